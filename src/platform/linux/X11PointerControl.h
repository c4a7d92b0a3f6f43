#pragma once

#include "platform/linux/PointerAcceleration.h"

namespace vorlix {

// Sets the running X server's core pointer acceleration and threshold, on a connection of its own
// to the display the environment names. False, with nothing changed, when there is no display to
// reach.
bool PushPointerAcceleration(const PointerAcceleration& acceleration);

} // namespace vorlix
