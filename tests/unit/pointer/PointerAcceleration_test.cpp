#include "pointer/PointerAcceleration.h"

#include "pointer/DesktopPointerScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorlix {
namespace {

TEST(PointerAccelerationTest, AControlSplitsIntoSpeedAndPrecision) {
  const struct {
    PointerAcceleration control;
    PointerAccelerationParts parts;
  } cases[] = {
      {{2, 1, 4}, {1, 1, true, 4}},   // X's default: the neutral speed with precision
      {{3, 1, 6}, {3, 2, true, 6}},   // speed 15 with precision
      {{1, 1, 1}, {1, 1, false, 1}},  // neutral, flat
      {{2, 1, 1}, {2, 1, false, 1}},  // speed 20, flat
      {{4, 2, 4}, {1, 1, true, 4}},   // not reduced by the server
      {{1, 1, 4}, {1, 2, true, 4}},   // no gain past the threshold: half the neutral speed
      {{5, 3, 0}, {5, 6, true, 0}},   // the server's polynomial acceleration
      {{0, 0, 4}, {1, 2, true, 4}},   // no factor counts as 1/1
      {{-3, 2, 1}, {1, 1, false, 1}}, // nor does a negative one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.control.numerator << "/" << c.control.denominator << " past " << c.control.threshold);
    EXPECT_EQ(SplitPointerAcceleration(c.control), c.parts);
  }
}

// Splitting undoes PointerAccelerationFor, and with the deceleration it gives every speed back.
TEST(PointerAccelerationTest, SplittingIsTheInverseOfTheControlForASpeed) {
  for (int speed = 1; speed <= 20; ++speed) {
    for (const int acceleration : {0, 1}) {
      SCOPED_TRACE(::testing::Message() << "speed " << speed << ", acceleration " << acceleration);
      const auto control = PointerAccelerationFor(speed, 6, acceleration);
      EXPECT_EQ(SplitPointerAcceleration(control).precision, acceleration != 0);
      EXPECT_EQ(SplitPointerAcceleration(control).threshold, acceleration != 0 ? 6 : 1);
      EXPECT_DOUBLE_EQ(MouseSpeedOf(control, *desktop_scale::ConstantDeceleration(speed)), speed);
    }
  }
  // Precision on always has a threshold that reads as precision.
  EXPECT_TRUE(SplitPointerAcceleration(PointerAccelerationFor(10, 0, 1)).precision);
}

TEST(PointerAccelerationTest, ASpeedIsReadFromTheControlAndTheDeceleration) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    PointerAcceleration control;
    double deceleration;
    double speed;
  } cases[] = {
      {{2, 1, 4}, 1.0, 10.0}, {{3, 1, 6}, 1.0, 15.0}, {{1, 1, 1}, 2.0, 5.0},
      {{2, 1, 6}, 5.0, 2.0},  {{1, 1, 1}, 1.6, 6.25}, {{9, 1, 1}, 1.0, 20.0},
      {{1, 1, 1}, 0.0, 10.0}, {{1, 1, 1}, nan, 10.0}, {{1, 1, 1}, 1e9, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deceleration);
    EXPECT_NEAR(MouseSpeedOf(c.control, c.deceleration), c.speed, 1e-6);
  }
}

// A speed keeps the threshold and precision's doubling as held; precision keeps the speed's factor.
TEST(PointerAccelerationTest, EachSettingChangesOnlyItsOwnPart) {
  const struct {
    PointerAcceleration held;
    int speed;
    PointerAcceleration withSpeed;
  } speeds[] = {
      {{2, 1, 4}, 10, {2, 1, 4}}, {{2, 1, 4}, 15, {3, 1, 4}},  {{2, 1, 4}, 5, {2, 1, 4}},
      {{3, 2, 1}, 20, {2, 1, 1}}, {{5, 3, 0}, 12, {12, 5, 0}}, {{2, 1, 4}, 0, {2, 1, 4}},
  };
  for (const auto& c : speeds) {
    SCOPED_TRACE(c.speed);
    EXPECT_EQ(WithMouseSpeed(c.held, c.speed), c.withSpeed);
  }
  const struct {
    PointerAcceleration held;
    int threshold1;
    int acceleration;
    PointerAcceleration withPrecision;
  } precisions[] = {
      {{2, 1, 4}, 6, 1, {2, 1, 4}}, // already on: the server's threshold stays
      {{4, 2, 4}, 6, 1, {4, 2, 4}}, // ...and so does its unreduced fraction
      {{2, 1, 4}, 0, 0, {1, 1, 1}}, {{3, 2, 1}, 6, 1, {3, 1, 6}}, {{3, 1, 6}, 0, 0, {3, 2, 1}},
      {{1, 1, 1}, 6, 1, {2, 1, 6}}, {{1, 1, 1}, 0, 1, {2, 1, 2}}, {{5, 3, 0}, 0, 0, {5, 6, 1}},
  };
  for (const auto& c : precisions) {
    SCOPED_TRACE(::testing::Message() << c.held.numerator << "/" << c.held.denominator << " past "
                                      << c.held.threshold << " to " << c.acceleration);
    EXPECT_EQ(WithPrecision(c.held, c.threshold1, c.acceleration), c.withPrecision);
  }
}

} // namespace
} // namespace vorlix
