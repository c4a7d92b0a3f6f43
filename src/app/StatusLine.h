#pragma once

#include "form/ControlTable.h"

#include <string>

namespace vorlix {

// The line at the bottom of the window: the connection stays there, and the outcome of the last
// Save, Apply or Default shows over it until the user's next action, so it can still be read after
// a message box. A change of the connection replaces the outcome: a mouse that went away must be
// seen at once.
class StatusLine {
public:
  static constexpr const char* kStatusLine = "lbl_Status";

  explicit StatusLine(ControlTable& controls);

  void ShowConnectionStatus(const std::string& text);
  void ShowOutcome(const std::string& text);
  // Before each click, key or edit of the user: the outcome of an earlier one gives the line back
  // to the connection.
  void BeginAction();

private:
  ControlTable& controls_;
  std::string connectionStatus_;
  bool outcomeShown_ = false;
};

} // namespace vorlix
