#pragma once

namespace vorlix {

// A slim scroll bar in the window's colours (dark track, grey handle turning teal under the
// pointer), for the lists and the texts that scroll inside a skinned page or dialog.
inline constexpr const char* kScrollBarStyle =
    "QScrollBar:vertical { background: #121519; width: 8px; margin: 0; }"
    "QScrollBar::handle:vertical { background: #2a313a; min-height: 16px; border-radius: 3px; }"
    "QScrollBar::handle:vertical:hover { background: #008080; }"
    "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
    "QScrollBar::add-page, QScrollBar::sub-page { background: none; }";

} // namespace vorlix
