#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The editor's content: line 0 is the header "1", lines 1 ... n are macro lines ("0 v" delay,
// "1 name CODE:xxxx" key down, "2 name CODE:xxxx" key up). Item i of the visible list shows line
// i + 1; the header has no item.
using MacroLines = std::vector<std::string>;

inline constexpr std::string_view kContentHeader = "1";
// The delay inside an inserted click and between clicks.
inline constexpr std::string_view kClickDelay = "0 50";

enum class MouseButton { kLeft, kMiddle, kRight };

// "1 Left Key  CODE:0071" and its up line; mouse-button names carry a trailing blank, so two
// blanks stand before CODE:.
std::string MouseButtonLine(MouseButton button, bool down);

// Appends a click of `button`: the header first into an empty content, the delay "0 50" first
// when an event is there already, then down, "0 50", up.
void InsertMouseClick(MacroLines& lines, MouseButton button);

// Up Time: 93 -> 100, 95 -> 110, 50 -> 60 (the next ten, one further when the ones are 5 or
// more). A value that would pass the largest delay stays.
int LengthenDelay(int value);
// Down Time: 93 -> 80, 97 -> 70, 16 -> 0, never below 0; nothing for a delay of 0 or less.
std::optional<int> ShortenDelay(int value);

// Delete Key at item `item`: removes the key press there (the delay before it, the down line,
// the delay inside, the up line) as the editor's rules say. Returns false when nothing was removed
// (a delay selected, an up line with no press before it, an item out of range).
bool DeleteKeyPress(MacroLines& lines, int item);

// What the list shows for a line: "50 ms" for "0 50", the key's name for a key line
// ("A", "Left Key "), and the icon of its first digit (0 delay, 1 down, 2 up, 0 otherwise).
std::string ContentItemText(std::string_view line);
int ContentItemIcon(std::string_view line);

} // namespace vorlix
