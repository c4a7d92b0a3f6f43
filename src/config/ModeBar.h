#pragma once

#include "form/Page.h"

namespace vorlix {

// The mode bar below the mouse: five mode tiles with their names, which select the mode being
// edited.
class ModeBar : public Page {
public:
  explicit ModeBar(FormContext context);
};

} // namespace vorlix
