#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

// How the view draws a control.
enum class ControlKind : std::uint8_t {
  kPage,          // a page panel: a plain container
  kPanel,         // a panel with click, enter and leave, optionally with a caption
  kLabel,         // a clickable text label; when not transparent its fill shows
  kPicture,       // a skin picture
  kTrackBar,      // a skinned track bar: minimum, maximum, position
  kListBox,       // a list of text items with one selection
  kOwnerDrawList, // a list whose rows are an icon from a picture strip and a text
  kComboBox,      // a drop-down list of text items with one selection
  kEdit,          // a single-line edit: text, maximum length, digits only
  kOption,        // not drawn: a hidden radio or check box that holds an option's state
  kTimer,         // not drawn: `enabled` starts and stops it, `interval` is its period
};

// What a control is to a screen reader and to the keyboard. `kAuto` derives it from the kind and
// the bindings: a label or panel with a Click is a push button, a track bar a slider, and so on.
enum class AccessRole : std::uint8_t {
  kAuto,
  kNone, // part of another control (a check box's mark, a tile's picture): neither read nor reached
  kStaticText,
  kPicture,
  kPushButton,
  kPageTab,
  kCheckBox,
  kRadioButton,
  kSlider,
  kList,
  kComboBox,
  kMenuItem,
  kEdit,
  kStatusBar,
};

// Colours are 0x00BBGGRR values, as the window's colour constants are written.
using Colour = std::uint32_t;

// What the view needs to know of one control. The model changes these; the view re-reads a control
// after it changed and never keeps state of its own.
struct ControlState {
  std::string name;
  ControlKind kind = ControlKind::kPanel;
  std::string parent; // empty: the window itself

  // Only placed controls get a widget; the others hold state for the routines that switch them.
  bool placed = false;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  std::string caption; // labels and panels: the caption; edits: the text
  int fontPixels = 0;  // 0: the view's default
  bool bold = false;
  bool centred = false;
  bool wordWrap = false;            // labels: break the caption into lines
  bool elide = false;               // labels: one line, cut with "…" when too long (the whole in the hint)
  int indent = 0;                   // labels: pixels left free before the caption (a box drawn there)
  std::optional<Colour> fontColour; // none: the view's default text colour
  std::optional<Colour> fillColour; // drawn behind a non-transparent label; none: the highlight
  std::string hint;                 // shown when the pointer rests on the control
  AccessRole role = AccessRole::kAuto;
  // Check boxes, radio buttons and tabs: the control whose state is theirs, a hidden option's
  // `checked` or, for any other kind, its visibility (a "√" mark, a tab's page).
  std::string stateOf;
  std::string labelledBy; // the control whose caption names this one (a track bar's caption)

  bool visible = true;
  bool enabled = true;
  bool transparent = true; // labels: false shows the fill
  bool checked = false;    // options
  std::string picture;     // skin name shown ("title_base_3"); empty while none was loaded
  int interval = 0;        // timers: milliseconds

  // Track bars.
  int minimum = 0;
  int maximum = 10;
  int position = 0;

  // List boxes, owner-drawn lists and combo boxes.
  std::vector<std::string> items;
  std::vector<int> icons; // owner-drawn lists: the icon of each item, an index into `iconStrip`
  std::string iconStrip;  // skin of 24 x 24 icons side by side
  int itemIndex = -1;     // selected item, -1 for none
  int topIndex = 0;       // first item shown
  bool sorted = false;    // items are kept sorted as text

  // Edits.
  int maxLength = 0; // 0: no limit
  bool digitsOnly = false;
};

} // namespace vorlix
