#pragma once

#include <array>

namespace vorlix::skingen {

struct Box {
  int left;
  int top;
  int width;
  int height;
  constexpr int Right() const { return left + width; }
  constexpr int Bottom() const { return top + height; }
};

// Places of the main window's controls (window pixels) that the base picture is drawn around.
// Fixed by the window: page area, tabs, command labels, product label, minimise and close.
// Chosen here (the window leaves them open): tab height, the mode bar below the mouse showcase
// in the left panel, and the frame outline.
namespace layout {

inline constexpr Box kWindow{0, 0, 901, 681};
// The outline stays inside the top 633 rows, so a base picture control of 905 x 633 shows it whole,
// and reaches far enough right and down to hold the function menus of the Keys page (a sub-menu
// opened from Key1 ends at x 894; the lowest ones, opened from Key4, end at y 638).
inline constexpr Box kFrame{12, 22, 886, 610};
inline constexpr Box kTitleBar{12, 22, 886, 66};
inline constexpr Box kMinimize{784, 53, 18, 18};
inline constexpr Box kClose{808, 53, 18, 18};

inline constexpr Box kLeftPanel{44, 96, 354, 500};
inline constexpr Box kProductLabel{80, 107, 233, 19};
inline constexpr Box kShowcase{60, 140, 322, 384};

// Mode bar: five tiles side by side, mode N at left kModeFirst.left + (N - 1) * kModeStep.
inline constexpr Box kModeFirst{52, 540, 62, 40};
inline constexpr int kModeStep = 69;
inline constexpr int kModeCount = 5;

// Tab panels; each holds its caption label and, at its bottom, the 7-pixel underline picture.
inline constexpr int kTabHeight = 40;
inline constexpr std::array kTabs{Box{420, 96, 69, kTabHeight}, Box{492, 96, 69, kTabHeight},
                                  Box{562, 96, 78, kTabHeight}, Box{640, 96, 69, kTabHeight},
                                  Box{710, 96, 69, kTabHeight}};
inline constexpr int kUnderlineHeight = 7;

// Page panels: the page background picture sits at their top left; 410 of its 425 columns show.
inline constexpr Box kPage{414, 144, 410, 376};

// "Save", "Apply", "Exit", "Default".
inline constexpr std::array kCommands{Box{424, 544, 68, 36}, Box{498, 544, 60, 36}, Box{562, 544, 64, 36},
                                      Box{630, 544, 123, 36}};
inline constexpr int kApplyCommand = 1;
inline constexpr Box kCommandRow{414, 532, 410, 60};

// Button labels Key1..Key6 of the Keys page, page pixels (the shown ones; Key5 sits above Key4).
inline constexpr std::array kKeyLabels{Box{128, 52, 154, 22},  Box{128, 80, 154, 22},
                                       Box{128, 108, 154, 22}, Box{128, 168, 154, 22},
                                       Box{128, 138, 154, 22}, Box{128, 196, 154, 22}};

} // namespace layout
} // namespace vorlix::skingen
