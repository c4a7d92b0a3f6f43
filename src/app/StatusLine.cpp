#include "app/StatusLine.h"

namespace vorlix {

StatusLine::StatusLine(ControlTable& controls) : controls_(controls) {}

void StatusLine::ShowConnectionStatus(const std::string& text) {
  // The watch repeats the text it found; only a change replaces an outcome.
  if (outcomeShown_ && text == connectionStatus_) return;
  connectionStatus_ = text;
  outcomeShown_ = false;
  controls_.SetCaption(kStatusLine, text);
}

void StatusLine::ShowOutcome(const std::string& text) {
  outcomeShown_ = true;
  controls_.SetCaption(kStatusLine, text);
}

void StatusLine::BeginAction() {
  if (!outcomeShown_) return;
  outcomeShown_ = false;
  controls_.SetCaption(kStatusLine, connectionStatus_);
}

} // namespace vorlix
