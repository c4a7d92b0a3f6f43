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
// - precision on: the factor doubles beyond the first threshold (at least 2), as the desktop's
//   first threshold doubles motion (speed 10 with precision gives 2/1, the X server's own default).
// A speed outside 1..20 counts as 10. The fraction is reduced.
PointerAcceleration PointerAccelerationFor(int mouseSpeed, int threshold1, int acceleration);

// A core control as the two settings PointerAccelerationFor makes it of, its inverse: precision is
// on when the threshold is anything but 1 (past a threshold of several pixels only fast motion
// speeds up, and 0 is the server's polynomial acceleration of fast motion; a threshold of 1
// scales every motion alike, a plain gain), and then half the factor is the speed's. So X's
// default, 2/1 past 4 pixels, is the neutral speed with precision on. A factor that is not
// positive counts as 1/1.
struct PointerAccelerationParts {
  int speedNumerator = 1; // the speed's factor, reduced
  int speedDenominator = 1;
  bool precision = false;
  int threshold = 1;
  friend bool operator==(const PointerAccelerationParts&, const PointerAccelerationParts&) = default;
};
PointerAccelerationParts SplitPointerAcceleration(const PointerAcceleration& control);

// The held control with a new speed, as PointerAccelerationFor gives its factor: the threshold and
// precision's doubling stay as held.
PointerAcceleration WithMouseSpeed(const PointerAcceleration& held, int mouseSpeed);

// The held control with precision on or off: the speed's factor stays as held. A control that
// already has the precision asked for is left exactly as it is (X's default threshold 4 serves as
// well as the desktop's 6).
PointerAcceleration WithPrecision(const PointerAcceleration& held, int threshold1, int acceleration);

// The speed a control and a device's "Device Accel Constant Deceleration" give, as a
// MouseSensitivity 0..20: ten times the speed's factor divided by the deceleration (a deceleration
// that is not positive counts as 1). The inverse of the factor above and of the deceleration below
// the neutral speed (desktop_scale::ConstantDeceleration).
double MouseSpeedOf(const PointerAcceleration& control, double deceleration);

} // namespace vorlix
