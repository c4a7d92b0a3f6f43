#include "pointer/PointerAcceleration.h"

#include <algorithm>
#include <numeric>

namespace vorlix {

namespace {
constexpr int kNeutralSpeed = 10;
constexpr int kMaximumSpeed = 20;
} // namespace

PointerAcceleration PointerAccelerationFor(int mouseSpeed, int threshold1, int acceleration) {
  const int speed = mouseSpeed >= 1 && mouseSpeed <= kMaximumSpeed ? mouseSpeed : kNeutralSpeed;
  PointerAcceleration result;
  result.numerator = std::max(speed, kNeutralSpeed);
  result.denominator = kNeutralSpeed;
  if (acceleration != 0) {
    result.numerator *= 2;
    result.threshold = std::max(threshold1, 1);
  } else {
    result.threshold = 1;
  }
  const int divisor = std::gcd(result.numerator, result.denominator);
  result.numerator /= divisor;
  result.denominator /= divisor;
  return result;
}

} // namespace vorlix
