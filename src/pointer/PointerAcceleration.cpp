#include "pointer/PointerAcceleration.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace vorlix {

namespace {
constexpr int kNeutralSpeed = 10;
constexpr int kMaximumSpeed = 20;

PointerAcceleration Reduced(PointerAcceleration control) {
  const int divisor = std::gcd(control.numerator, control.denominator);
  control.numerator /= divisor;
  control.denominator /= divisor;
  return control;
}

// The control's factor multiplied by numerator / denominator, reduced. The server's values are
// 16-bit, so this never overflows.
PointerAcceleration Times(PointerAcceleration control, int numerator, int denominator) {
  control.numerator *= numerator;
  control.denominator *= denominator;
  return Reduced(control);
}

PointerAcceleration Joined(const PointerAccelerationParts& parts) {
  return Times({parts.speedNumerator, parts.speedDenominator, parts.threshold}, parts.precision ? 2 : 1, 1);
}

// The speed's factor as PointerAccelerationFor gives it.
PointerAccelerationParts SpeedFactor(int mouseSpeed) {
  const int speed = mouseSpeed >= 1 && mouseSpeed <= kMaximumSpeed ? mouseSpeed : kNeutralSpeed;
  const auto factor = Reduced({std::max(speed, kNeutralSpeed), kNeutralSpeed, 1});
  return {factor.numerator, factor.denominator, false, 1};
}

int PrecisionThreshold(int threshold1, bool precision) { return precision ? std::max(threshold1, 2) : 1; }
} // namespace

PointerAcceleration PointerAccelerationFor(int mouseSpeed, int threshold1, int acceleration) {
  auto parts = SpeedFactor(mouseSpeed);
  parts.precision = acceleration != 0;
  parts.threshold = PrecisionThreshold(threshold1, parts.precision);
  return Joined(parts);
}

PointerAccelerationParts SplitPointerAcceleration(const PointerAcceleration& control) {
  const bool precision = control.threshold != 1;
  PointerAcceleration factor{1, 1, control.threshold};
  if (control.numerator > 0 && control.denominator > 0) factor = control;
  factor = Times(factor, 1, precision ? 2 : 1);
  return {factor.numerator, factor.denominator, precision, control.threshold};
}

PointerAcceleration WithMouseSpeed(const PointerAcceleration& held, int mouseSpeed) {
  auto parts = SplitPointerAcceleration(held);
  const auto speed = SpeedFactor(mouseSpeed);
  parts.speedNumerator = speed.speedNumerator;
  parts.speedDenominator = speed.speedDenominator;
  return Joined(parts);
}

PointerAcceleration WithPrecision(const PointerAcceleration& held, int threshold1, int acceleration) {
  auto parts = SplitPointerAcceleration(held);
  const bool precision = acceleration != 0;
  if (parts.precision == precision) return held;
  parts.precision = precision;
  parts.threshold = PrecisionThreshold(threshold1, precision);
  return Joined(parts);
}

double MouseSpeedOf(const PointerAcceleration& control, double deceleration) {
  const auto parts = SplitPointerAcceleration(control);
  if (!(deceleration > 0) || !std::isfinite(deceleration)) deceleration = 1;
  const double factor = static_cast<double>(parts.speedNumerator) / parts.speedDenominator;
  return std::clamp(kNeutralSpeed * factor / deceleration, 0.0, static_cast<double>(kMaximumSpeed));
}

} // namespace vorlix
