#include "app/ForeignModeSwitch.h"

namespace vorlix {

void ForeignModeSwitch::Known() {
  known_ = fileMode_();
  offer_.reset();
}

bool ForeignModeSwitch::Notice() {
  const int mode = fileMode_();
  // A file gone or spoilt selects nothing: there is no mode to follow.
  if (mode == 0 || mode == known_) return false;
  known_ = mode;
  playing_ = mode;
  offer_ = mode;
  return true;
}

std::optional<int> ForeignModeSwitch::TakeOffer() {
  const std::optional<int> offer = offer_;
  offer_.reset();
  return offer;
}

} // namespace vorlix
