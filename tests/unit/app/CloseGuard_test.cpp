#include "app/CloseGuard.h"

#include <gtest/gtest.h>

#include <optional>

namespace vorlix {
namespace {

TEST(CloseGuardTest, CloseGoesAheadWhileNothingHoldsIt) {
  CloseGuard guard;
  int closes = 0;
  guard.onDeferredClose = [&] { ++closes; };
  EXPECT_FALSE(guard.Defer());
  EXPECT_FALSE(guard.Pending());
  { const CloseGuard::Hold hold = guard.Begin(); }
  EXPECT_EQ(closes, 0);
}

// A timer tick or a second handler may start its own hold inside Apply's: the close waits for the
// outermost one.
TEST(CloseGuardTest, RememberedCloseRunsOnceWhenTheLastHoldEnds) {
  CloseGuard guard;
  int closes = 0;
  guard.onDeferredClose = [&] { ++closes; };
  std::optional<CloseGuard::Hold> outer(std::in_place, guard);
  {
    const CloseGuard::Hold inner = guard.Begin();
    EXPECT_TRUE(guard.Defer());
    EXPECT_TRUE(guard.Defer()); // a second request changes nothing
  }
  EXPECT_EQ(closes, 0);
  EXPECT_TRUE(guard.Pending());
  outer.reset();
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(guard.Pending());
  EXPECT_FALSE(guard.Busy());
  EXPECT_FALSE(guard.Defer());
}

// The deferred close may itself be refused (GM.ini cannot be written) and asked for again.
TEST(CloseGuardTest, ACloseDuringTheDeferredCloseIsNotHeldBack) {
  CloseGuard guard;
  bool deferredInside = true;
  guard.onDeferredClose = [&] { deferredInside = guard.Defer(); };
  {
    const CloseGuard::Hold hold = guard.Begin();
    guard.Defer();
  }
  EXPECT_FALSE(deferredInside);
}

} // namespace
} // namespace vorlix
