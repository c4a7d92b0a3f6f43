#pragma once

namespace vorlix {

// Hover hints in the window's colours (dark ground, light text, teal edge) instead of the
// toolkit's pale yellow. Needs the application object.
void ApplyToolTipLook();

} // namespace vorlix
