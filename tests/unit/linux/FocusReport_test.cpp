#include "platform/linux/focus/FocusReport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

using Names = std::vector<std::string>;

TEST(FocusReportTest, ReportsEachChangeOnceWithoutEmptyOrRepeatedNames) {
  std::vector<Names> reports;
  FocusReport report([&](const Names& names) { reports.push_back(names); });
  report.Send({});                                      // the first report, even of nothing
  report.Send({"", ""});                                // still nothing
  report.Send({"firefox", "Firefox", "", "firefox"});   // a browser window
  report.Send({"firefox", "Firefox", "firefox"});       // another window of it
  report.Send({"hl2_linux", "hl2_linux", "hl2_linux"}); // a game
  report.Send({});                                      // no window
  EXPECT_THAT(reports,
              ::testing::ElementsAre(Names{}, Names{"firefox", "Firefox"}, Names{"hl2_linux"}, Names{}));
}

} // namespace
} // namespace vorlix
