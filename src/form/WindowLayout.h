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
// The outline stays inside the top 633 rows, so a base picture control of 905 x 633 shows it whole;
// the function menus of the Keys page open inside it.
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
inline constexpr Place kCommandRow{414, 532, 410, 60};
// Six bars right of the command labels, drawn by the base picture; an ornament, not a reading.
inline constexpr Place kCommandMeter{767, 548, 54, 28};
// The footer band under the command row and the left panel holds two lines of text: how the last
// action ended, and what the mouse holds. Both stay inside the frame.
inline constexpr Place kStatusLine{414, 599, 410, 16};
inline constexpr Place kMouseStateLine{414, 615, 410, 16};
inline constexpr int kFooterTop = kStatusLine.top - 2;
static_assert(kFooterTop >= kCommandRow.Bottom() && kFooterTop >= kLeftPanel.Bottom());
static_assert(kMouseStateLine.top == kStatusLine.Bottom() && kMouseStateLine.Bottom() <= kFrame.Bottom());

// Button labels Key1..Key6 of the Keys page, page pixels (the shown ones; Key5 sits above Key4).
inline constexpr std::array kKeyLabels{Place{128, 52, 154, 22},  Place{128, 80, 154, 22},
                                       Place{128, 108, 154, 22}, Place{128, 168, 154, 22},
                                       Place{128, 138, 154, 22}, Place{128, 196, 154, 22}};

// The function menu of the Keys page. Its panels are children of the window; a panel's rows are
// 23 pixels high, the first at top 4 and the others 24.25 apart, rounded (4, 28, 53, 77, ...).
inline constexpr int kMenuRowHeight = 23;
constexpr int MenuRowTop(int row) { return 4 + (row * 97 + 2) / 4; }
inline constexpr int kMenuSliderWidth = 18;

// Track bars draw a thumb this wide; a stop's centre lies half a thumb in from the ends of the
// travel, which is where scale labels and the backgrounds' ticks line up with it.
inline constexpr int kTrackThumbWidth = 10;
constexpr int TrackStopCentre(Place track, int stops, int stop) {
  return track.left + kTrackThumbWidth / 2 + stop * (track.width - kTrackThumbWidth) / (stops - 1);
}
// A label of `width` centred under (or over) stop `stop`, with its top at `top`.
constexpr Place TrackStopLabel(Place track, int stops, int stop, int top, int width, int height) {
  return {TrackStopCentre(track, stops, stop) - width / 2, top, width, height};
}

// The DPI page, page pixels: three framed sections, top to bottom.
namespace dpi {
inline constexpr Place kSensitivityPanel{10, 8, 390, 102};
inline constexpr Place kSensitivityCaption{22, 14, 150, 20};
inline constexpr Place kXYSynch{262, 14, 126, 20};
// The box the background draws in the leading blanks of "XY synch"; the check mark shows in it.
inline constexpr Place kXYSynchBox{265, 17, 14, 14};
inline constexpr Place kXYSynchCheck{265, 14, 14, 20};
inline constexpr Place kXYTrack{44, 56, 344, 18};
inline constexpr int kXYStops = 11;
inline constexpr Place kXAxis{22, 36, 14, 16};
inline constexpr Place kYAxis{22, 78, 14, 16};
inline constexpr int kScaleLabelWidth = 28;
inline constexpr int kScaleLabelHeight = 16;

inline constexpr Place kReportPanel{10, 118, 390, 80};
inline constexpr Place kReportCaption{22, 124, 150, 20};
inline constexpr std::array kReportButtons{Place{22, 152, 84, 30}, Place{116, 152, 84, 30},
                                           Place{210, 152, 84, 30}, Place{304, 152, 84, 30}};
// The caption of a report-rate button lies over its picture, right of the picture's lamp.
inline constexpr int kReportLampWidth = 18;

inline constexpr Place kDpiPanel{10, 206, 390, 162};
inline constexpr Place kDpiCaption{22, 212, 60, 20};
inline constexpr int kLevels = 4;
inline constexpr int kLevelTop = 238;
inline constexpr int kLevelStep = 32;
inline constexpr int kDpiStops = 5;
inline constexpr int kStepLabelWidth = 40;
inline constexpr int kStepLabelHeight = 14;
// Level 1..4: its caption, its (hidden) colour button and its step track bar.
constexpr Place LevelCaption(int level) { return {34, kLevelTop + kLevelStep * (level - 1), 50, 16}; }
constexpr Place LevelButton(int level) { return {22, kLevelTop + kLevelStep * (level - 1) + 4, 8, 8}; }
constexpr Place LevelTrack(int level) { return {92, kLevelTop + kLevelStep * (level - 1), 290, 16}; }
constexpr Place StepLabel(int level, int stop) {
  const Place track = LevelTrack(level);
  return TrackStopLabel(track, kDpiStops, stop, track.Bottom() - 1, kStepLabelWidth, kStepLabelHeight);
}

// The sensor angle group is kept beyond the window's right edge, hidden.
inline constexpr Place kSensorDegreeGroup{500, 8, 200, 60};
} // namespace dpi

// The LED page, page pixels: one framed section per option group; an option is its state picture
// with its label to the right, four options to a row.
namespace led {
inline constexpr int kSectionLeft = 10;
inline constexpr int kSectionWidth = 390;
inline constexpr int kOptionLeft = 22;
inline constexpr int kOptionStep = 94;
inline constexpr int kDotSize = 20;
inline constexpr int kOptionLabelWidth = 66;
inline constexpr int kCaptionHeight = 20;
inline constexpr int kOptionRowStep = 28;
struct Section {
  int top;
  int rows; // rows of options
  constexpr Place Frame() const { return {kSectionLeft, top, kSectionWidth, 34 + kOptionRowStep * rows}; }
  constexpr Place Caption() const { return {kOptionLeft, top + 6, 200, kCaptionHeight}; }
  // Option `index` (0-based) of the section.
  constexpr Place Dot(int index) const {
    return {kOptionLeft + kOptionStep * (index % 4), top + 34 + kOptionRowStep * (index / 4), kDotSize,
            kDotSize};
  }
  constexpr Place Label(int index) const {
    const Place dot = Dot(index);
    return {dot.Right() + 4, dot.top, kOptionLabelWidth, kDotSize};
  }
};
inline constexpr Section kSwitch{8, 1};
inline constexpr Section kBrightness{78, 1};
inline constexpr Section kFrequency{148, 1};
inline constexpr Section kColour{218, 2};
// Hidden with everything in it; the background draws no frame for it.
inline constexpr Section kMotor{314, 1};
// A short bar of the colour an option names, drawn by the background just under its caption.
constexpr Place ColourSwatch(int index) {
  const Place label = kColour.Label(index);
  return {label.left + 1, label.Bottom() + 1, 18, 3};
}
} // namespace led

// The Macro page, page pixels: the macro list and the content of the selected macro in framed
// sections side by side, the editing buttons in a column to their right with the repeat settings
// under them, and the file buttons in a row along the bottom.
namespace macro {
inline constexpr Place kListPanel{10, 8, 132, 296};
inline constexpr Place kListCaption{22, 14, 114, 20};
inline constexpr Place kList{16, 40, 120, 258};
inline constexpr Place kContentPanel{148, 8, 138, 296};
inline constexpr Place kContentCaption{160, 14, 120, 20};
inline constexpr Place kContent{154, 40, 126, 258};

inline constexpr int kToolLeft = 292;
inline constexpr int kToolWidth = 104;
inline constexpr int kToolHeight = 26;
inline constexpr Place kRecord{kToolLeft + 4, 8, 96, 30};
// Mouse Left, Mouse Right, Mouse Mid, Delete Key, Up Time, Down Time.
constexpr Place Tool(int row) { return {kToolLeft, 46 + 31 * row, kToolWidth, kToolHeight}; }

// A repeat option: its label holds the box the background draws, and the mark stands in the box.
inline constexpr int kOptionIndent = 20;
// The count sits under its option, in line with the option's caption.
inline constexpr Place kLooping{kToolLeft + 2, 232, 102, 20};
inline constexpr Place kCycles{kToolLeft + 2, 256, 102, 20};
inline constexpr Place kCycleCount{kToolLeft + 2 + kOptionIndent, 280, 26, 22};
// Captions over a picture that draws an arrow at its left.
inline constexpr int kArrowIndent = 18;
constexpr Place OptionBox(const Place& option) { return {option.left + 2, option.top + 3, 14, 14}; }
constexpr Place OptionMark(const Place& option) { return {option.left + 2, option.top, 14, 20}; }

// New, Delete, Load, Save, Cancel.
inline constexpr int kFileButtonWidth = 72;
inline constexpr int kFileButtonHeight = 26;
constexpr Place FileButton(int index) { return {10 + 78 * index, 318, kFileButtonWidth, kFileButtonHeight}; }
// One line under the file buttons: where recording hears the keys.
inline constexpr Place kKeySourceCaption{12, 350, 386, 18};
} // namespace macro

// The base picture control and the page backgrounds (page pixels; wider than the page panel, whose
// right edge hides the last columns).
inline constexpr Place kBase{0, 0, 905, 633};
inline constexpr Place kPageBackground{0, 0, 425, 379};

// System page, page pixels. Four slider rows, top to bottom: double-click speed, pointer speed,
// X-wheel speed, Y-wheel speed; each has its caption above the track bar and the numbers
// "0".."10" below it, each under the thumb's place for that position. The two options sit under
// the pointer speed and the Y-wheel rows; their mark stands in a box before the caption.
inline constexpr int kSystemSliderMaximum = 10;
inline constexpr std::array kSystemSliders{Place{40, 34, 330, 22}, Place{40, 112, 330, 22},
                                           Place{40, 214, 330, 22}, Place{40, 290, 330, 22}};
inline constexpr std::array kSystemOptions{Place{40, 156, 260, 20}, Place{40, 334, 260, 20}};
// One line under the last option: where Apply writes the settings.
inline constexpr Place kSystemDesktopHint{20, 358, 385, 14};

constexpr Place SystemCaption(const Place& slider) { return {slider.left, slider.top - 22, 260, 18}; }
constexpr Place SystemNumber(const Place& slider, int position) {
  return {TrackStopCentre(slider, kSystemSliderMaximum + 1, position) - 10, slider.Bottom() + 2, 20, 14};
}
constexpr Place SystemMarkBox(const Place& option) { return {option.left + 2, option.top + 3, 14, 14}; }

// The firmware version stands in the title bar before the minimise box, right of its label, whose
// caption is no word for the user and stays hidden (it only places the version).
inline constexpr Place kVersionLabel{600, 54, 111, 16};
inline constexpr Place kVersionValue{711, 54, 60, 16};

} // namespace layout
} // namespace vorlix
