#pragma once

#include <QRgb>

namespace vorlix {

// The teal edge every control wears while it has the keyboard focus, so focus looks the same on
// labels, lists and track bars.
inline constexpr QRgb kFocusEdge = 0x1eccc2;

} // namespace vorlix
