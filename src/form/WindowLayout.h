#pragma once

#include "form/ControlRow.h"

#include <array>

namespace vorlix {

// The main window's places, in window pixels unless a comment says page pixels. The controls and
// the skin generator both read them here, so a picture and the control that shows it never drift.
// Fixed by the window: page area, tabs, command labels, product label, minimise and close.
// Chosen here (the window leaves them open): tab height, the mode bar below the mouse showcase
// in the left panel, and the frame outline.
namespace layout {

inline constexpr Place kWindow{0, 0, 901, 681};
// The outline stays inside the top 633 rows, so a base picture control of 905 x 633 shows it whole,
// and reaches far enough right and down to hold the function menus of the Keys page (a sub-menu
// opened from Key1 ends at x 894; the lowest ones, opened from Key4, end at y 638).
inline constexpr Place kFrame{12, 22, 886, 610};
inline constexpr Place kTitleBar{12, 22, 886, 66};
inline constexpr Place kMinimize{784, 53, 18, 18};
inline constexpr Place kClose{808, 53, 18, 18};

inline constexpr Place kLeftPanel{44, 96, 354, 500};
inline constexpr Place kProductLabel{80, 107, 233, 19};
inline constexpr Place kShowcase{60, 140, 322, 384};

// Mode bar: five tiles side by side, mode N at left kModeFirst.left + (N - 1) * kModeStep.
inline constexpr Place kModeFirst{52, 540, 62, 40};
inline constexpr int kModeStep = 69;
inline constexpr int kModeCount = 5;

// Tab panels; each holds its caption label and, at its bottom, the 7-pixel underline picture.
inline constexpr int kTabHeight = 40;
inline constexpr std::array kTabs{Place{420, 96, 69, kTabHeight}, Place{492, 96, 69, kTabHeight},
                                  Place{562, 96, 78, kTabHeight}, Place{640, 96, 69, kTabHeight},
                                  Place{710, 96, 69, kTabHeight}};
inline constexpr int kUnderlineHeight = 7;

// Page panels: the page background picture sits at their top left; 410 of its 425 columns show.
inline constexpr Place kPage{414, 144, 410, 376};

// "Save", "Apply", "Exit", "Default".
inline constexpr std::array kCommands{Place{424, 544, 68, 36}, Place{498, 544, 60, 36},
                                      Place{562, 544, 64, 36}, Place{630, 544, 123, 36}};
inline constexpr int kApplyCommand = 1;
inline constexpr Place kCommandRow{414, 532, 410, 60};

// Button labels Key1..Key6 of the Keys page, page pixels (the shown ones; Key5 sits above Key4).
inline constexpr std::array kKeyLabels{Place{128, 52, 154, 22},  Place{128, 80, 154, 22},
                                       Place{128, 108, 154, 22}, Place{128, 168, 154, 22},
                                       Place{128, 138, 154, 22}, Place{128, 196, 154, 22}};

// The base picture control and the page backgrounds (page pixels; wider than the page panel, whose
// right edge hides the last columns).
inline constexpr Place kBase{0, 0, 905, 633};
inline constexpr Place kPageBackground{0, 0, 425, 379};
// Track bars: the thumb's width, which sets where each position's thumb stands (see ThumbCentre).
inline constexpr int kTrackBarThumbWidth = 10;

// The horizontal centre of a track bar's thumb at `position` of 0..`maximum` (page pixels).
constexpr int ThumbCentre(const Place& bar, int position, int maximum) {
  return bar.left + kTrackBarThumbWidth / 2 + position * (bar.width - kTrackBarThumbWidth) / maximum;
}

// System page, page pixels. Four slider rows, top to bottom: double-click speed, pointer speed,
// X-wheel speed, Y-wheel speed; each has its caption above the track bar and the numbers
// "0".."10" below it, each under the thumb's place for that position. The two options sit under
// the pointer speed and the Y-wheel rows; their mark stands in a box before the caption.
inline constexpr int kSystemSliderMaximum = 10;
inline constexpr std::array kSystemSliders{Place{40, 34, 330, 22}, Place{40, 112, 330, 22},
                                           Place{40, 214, 330, 22}, Place{40, 290, 330, 22}};
inline constexpr std::array kSystemOptions{Place{40, 156, 260, 20}, Place{40, 334, 260, 20}};

constexpr Place SystemCaption(const Place& slider) { return {slider.left, slider.top - 22, 260, 18}; }
constexpr Place SystemNumber(const Place& slider, int position) {
  return {ThumbCentre(slider, position, kSystemSliderMaximum) - 10, slider.Bottom() + 2, 20, 14};
}
constexpr Place SystemMarkBox(const Place& option) { return {option.left + 2, option.top + 3, 14, 14}; }

// The version labels lie beyond the window's right edge, as the form has them.
inline constexpr Place kVersionLabel{912, 72, 111, 16};
inline constexpr Place kVersionValue{1023, 72, 60, 16};

} // namespace layout
} // namespace vorlix
