#pragma once

#include "form/Page.h"

namespace vorlix {

// The LED page (`page_BreathLED`): breathing effect, brightness, frequency, colour and motor.
class LedPage : public Page {
public:
  explicit LedPage(FormContext context);
};

} // namespace vorlix
