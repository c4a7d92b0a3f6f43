#pragma once

#include <functional>
#include <optional>

namespace vorlix {

// Tells a switch of the mouse's mode that another program made (the follower, vorlixctl
// select-mode) while the window is open. Such a program writes the mode to the mouse and then
// selects it in GM.ini, which the window itself writes only when it closes: a selection in the
// file other than the one the window last read or wrote is another program's switch. Read from the
// file rather than learnt from the writer stamp alone: the stamp changes before the file does, so
// a watch tick between the two would see the stamp and miss the mode.
class ForeignModeSwitch {
public:
  // GM.ini's selected mode, 1..5, or 0 when it holds none (no file, a value outside the bar).
  using FileMode = std::function<int()>;

  explicit ForeignModeSwitch(FileMode fileMode) : fileMode_(std::move(fileMode)) {}

  // The window has just read or written GM.ini: its selection is the window's own.
  void Known();
  // Reads the file; true when another program switched the mouse since the window last knew it.
  // The mode it switched to is then the one the mouse plays, and waits to be offered to the user.
  bool Notice();
  // The switch not yet offered, taken once.
  std::optional<int> TakeOffer();
  // The window selected a mode (a click, or a switch the user took): the mouse plays what the
  // window's next Apply sends last.
  void Selected() { playing_.reset(); }
  // The mode another program left the mouse playing while the window edits another one.
  std::optional<int> Playing() const { return playing_; }

private:
  FileMode fileMode_;
  int known_ = 0;
  std::optional<int> playing_;
  std::optional<int> offer_;
};

} // namespace vorlix
