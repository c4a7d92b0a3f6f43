#include "app/StatusLine.h"

namespace vorlix {

StatusLine::StatusLine(ControlTable& controls, Host& host) : controls_(controls), host_(host) {}

void StatusLine::ShowConnectionStatus(const std::string& text) {
  connectionStatus_ = text;
  if (!outcomeShown_) controls_.SetCaption(kStatusLine, text);
}

void StatusLine::ShowOutcome(const std::string& text) {
  outcomeShown_ = true;
  outcomeSince_ = host_.TickCount();
  controls_.SetCaption(kStatusLine, text);
}

void StatusLine::Age() {
  // Unsigned difference: the tick counter wraps.
  if (outcomeShown_ && host_.TickCount() - outcomeSince_ >= kOutcomeMilliseconds) {
    outcomeShown_ = false;
    controls_.SetCaption(kStatusLine, connectionStatus_);
  }
}

} // namespace vorlix
