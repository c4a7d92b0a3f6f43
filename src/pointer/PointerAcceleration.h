#pragma once

namespace vorlix {

// The X server's core pointer control: motion beyond `threshold` pixels at once is multiplied by
// numerator / denominator (what `xset m` sets).
struct PointerAcceleration {
  int numerator = 1;
  int denominator = 1;
  int threshold = 0;
  friend bool operator==(const PointerAcceleration&, const PointerAcceleration&) = default;
};

// The desktop's pointer speed (MouseSensitivity 1..20, 10 = unchanged motion) and its precision
// setting (acceleration on or off, first threshold) as a core pointer control:
// - the factor is speed / 10, so 10 leaves motion as it is and 20 doubles it; the core control can
//   only scale motion beyond its threshold, and a factor below 1 would make a slow hand outrun a
//   faster one, so speeds below 10 keep the factor 1;
// - precision off: the factor applies to every motion beyond one pixel (threshold 1), the nearest
//   the core control comes to a plain gain;
// - precision on: the factor doubles beyond the first threshold, as the desktop's first threshold
//   doubles motion (speed 10 with precision gives 2/1, the X server's own default).
// A speed outside 1..20 counts as 10. The fraction is reduced.
PointerAcceleration PointerAccelerationFor(int mouseSpeed, int threshold1, int acceleration);

} // namespace vorlix
