#pragma once

#include "form/ControlTable.h"
#include "form/Host.h"

#include <cstdint>
#include <string>

namespace vorlix {

// The line at the bottom of the window: the connection stays there, and the outcome of the last
// Save, Apply or Default shows over it until it has aged.
class StatusLine {
public:
  static constexpr const char* kStatusLine = "lbl_Status";
  // An outcome gives way to the connection at the first watch tick after this long.
  static constexpr std::uint32_t kOutcomeMilliseconds = 4000;

  StatusLine(ControlTable& controls, Host& host);

  void ShowConnectionStatus(const std::string& text);
  void ShowOutcome(const std::string& text);
  // At each watch tick: an outcome shown long enough gives the line back to the connection.
  void Age();

private:
  ControlTable& controls_;
  Host& host_;
  std::string connectionStatus_;
  bool outcomeShown_ = false;
  std::uint32_t outcomeSince_ = 0;
};

} // namespace vorlix
