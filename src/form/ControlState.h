#pragma once

#include <cstdint>
#include <string>

namespace vorlix {

// How the view draws a control of the main window.
enum class ControlKind : std::uint8_t {
  kPage,     // a page panel: a plain container
  kPanel,    // a panel with click, enter and leave, optionally with a caption
  kLabel,    // a clickable text label; when not transparent its teal fill shows
  kPicture,  // a skin picture
  kTrackBar, // a skinned track bar
  kTimer,    // not drawn: `enabled` starts and stops it, `interval` is its period
};

// What the view needs to know of one control. The model changes these; the view re-reads a control
// after it changed and never keeps state of its own.
struct ControlState {
  std::string name;
  ControlKind kind = ControlKind::kPanel;
  std::string parent; // empty: the main window itself

  // Only placed controls get a widget; the others exist for the routines that switch them until
  // their page's layout is in.
  bool placed = false;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  std::string caption;
  int fontPixels = 0; // 0: the view's default
  bool bold = false;
  bool centred = false;

  bool visible = true;
  bool enabled = true;
  bool transparent = true; // labels: false shows the highlight fill
  std::string picture;     // skin name shown ("title_base_3"); empty while none was loaded
  int interval = 0;        // timers: milliseconds
  int position = 0;        // track bars
};

} // namespace vorlix
