#include "app/StatusLine.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlix {
namespace {

// The connection holds the line; an outcome covers it until the next action begins; a change of
// the connection replaces it at once, the same text repeated does not.
TEST(StatusLineTest, AnOutcomeStaysUntilTheNextActionOrAConnectionChange) {
  ControlTable controls;
  ControlState label;
  label.name = StatusLine::kStatusLine;
  label.kind = ControlKind::kLabel;
  controls.Add(label);
  StatusLine line(controls);
  const auto shown = [&] { return controls[StatusLine::kStatusLine].caption; };

  line.ShowConnectionStatus("connected");
  EXPECT_EQ(shown(), "connected");
  line.ShowOutcome("applied");
  line.ShowConnectionStatus("connected");
  EXPECT_EQ(shown(), "applied") << "the watch repeats what it found";
  line.BeginAction();
  EXPECT_EQ(shown(), "connected") << "the next action";
  line.BeginAction();
  EXPECT_EQ(shown(), "connected");

  line.ShowOutcome("saved");
  line.ShowConnectionStatus("no mouse");
  EXPECT_EQ(shown(), "no mouse") << "a mouse that went away is told at once";
  line.BeginAction();
  EXPECT_EQ(shown(), "no mouse");
}

} // namespace
} // namespace vorlix
