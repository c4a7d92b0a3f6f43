#include "app/StatusLine.h"

#include "support/FakeHost.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace vorlix {
namespace {

// The connection holds the line; an outcome covers it until the first tick at least
// kOutcomeMilliseconds after it, also across the tick counter's wrap, and a connection change
// meanwhile shows once the outcome has aged.
TEST(StatusLineTest, AnOutcomeCoversTheConnectionUntilItHasAged) {
  for (const std::uint32_t start : {0u, 0xFFFFFFFFu - 1000u}) {
    SCOPED_TRACE(start);
    ControlTable controls;
    ControlState label;
    label.name = StatusLine::kStatusLine;
    label.kind = ControlKind::kLabel;
    controls.Add(label);
    test::FakeHost host;
    host.now = start;
    StatusLine line(controls, host);
    const auto shown = [&] { return controls[StatusLine::kStatusLine].caption; };

    line.ShowConnectionStatus("no mouse");
    EXPECT_EQ(shown(), "no mouse");
    line.ShowOutcome("applied");
    line.ShowConnectionStatus("connected");
    EXPECT_EQ(shown(), "applied") << "the connection waits under the outcome";
    host.Advance(StatusLine::kOutcomeMilliseconds - 1);
    line.Age();
    EXPECT_EQ(shown(), "applied");
    host.Advance(1);
    line.Age();
    EXPECT_EQ(shown(), "connected");
    line.ShowConnectionStatus("no mouse");
    EXPECT_EQ(shown(), "no mouse") << "with no outcome shown a connection change shows at once";
  }
}

} // namespace
} // namespace vorlix
