#include "follow/Follower.h"

#include "support/FakeHost.h"
#include "support/FakeTimer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlix::test {
namespace {

namespace fs = std::filesystem;
using Result = FollowedMouse::Result;
using Since = FollowedMouse::Since;
using Names = std::vector<std::string>;

// A mouse whose answers the test scripts; it records every switch asked of it.
class ScriptedMouse : public FollowedMouse {
public:
  Outcome SelectMode(int mode) override {
    selects.push_back(mode);
    Outcome outcome;
    if (!outcomes.empty()) {
      outcome = outcomes.front();
      outcomes.pop_front();
    }
    if (outcome.result == Result::kSwitched) since = Since::kUnchanged;
    return outcome;
  }
  Since SinceLastSwitch() override { return since; }

  std::vector<int> selects;
  std::deque<Outcome> outcomes; // consumed front to back; switched when empty
  Since since = Since::kOtherConnection;
};

const FollowedMouse::Outcome kBusyNow{Result::kBusy, "another writer has the mouse"};
const FollowedMouse::Outcome kNoMouseNow{Result::kNoMouse, "no mouse found"};

constexpr const char* kRules = "[Follow]\nEnabled=1\nDefault=0\n[Applications]\nfirefox=2\nsteam=3\ncode=2\n";

class FollowerTest : public ::testing::Test {
protected:
  void WriteRules(const std::string& text) {
    std::ofstream(rules, std::ios::binary | std::ios::trunc) << text;
  }
  Names LogLines() const {
    Names lines;
    std::istringstream in(log.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // The log lines that tell a switch, without the line saying following is on.
  Names SwitchLines() const {
    Names lines;
    for (const std::string& line : LogLines())
      if (line.find(": mode ") != std::string::npos) lines.push_back(line);
    return lines;
  }

  TempDir dir;
  fs::path rules = dir.Path() / "Applications.ini";
  FakeHost host;
  FakeTimer timer{host};
  ScriptedMouse mouse;
  std::ostringstream log;
  Follower follower{rules, mouse, timer, log};
};

TEST_F(FollowerTest, SwitchesWhenTheWantedModeChangesAndNeverWritesTheModeItSelected) {
  WriteRules(kRules);
  const struct {
    Names front;
    std::vector<int> selects; // all so far
  } steps[] = {
      {{"Navigator", "firefox"}, {2}},
      {{"firefox"}, {2}},    // the same mode, nobody else wrote
      {{"kate"}, {2}},       // no rule, Default=0: left as it is
      {{"STEAM"}, {2, 3}},   // letter case does not matter
      {{"code"}, {2, 3, 2}}, // another application of mode 2
      {{"firefox"}, {2, 3, 2}},
      {{}, {2, 3, 2}}, // nothing can be told in front
  };
  for (const auto& step : steps) {
    follower.FocusChanged(step.front);
    EXPECT_EQ(mouse.selects, step.selects) << (step.front.empty() ? "" : step.front.back());
  }
  EXPECT_EQ(SwitchLines(),
            (Names{"firefox: mode 2: switched", "steam: mode 3: switched", "code: mode 2: switched"}));
  EXPECT_EQ(follower.Selected(), 2);
  EXPECT_EQ(timer.starts, 0);
}

TEST_F(FollowerTest, LeavesTheMouseWhenFollowingIsOffOrNoModeIsWanted) {
  const struct {
    const char* name;
    std::optional<std::string> file; // none: no rules file
    std::optional<Names> front;      // none: no report came yet
    std::vector<int> selects;
  } cases[] = {
      {"no file", std::nullopt, Names{"firefox"}, {}},
      {"Enabled=0", "[Follow]\nEnabled=0\nDefault=1\n[Applications]\nfirefox=2\n", Names{"firefox"}, {}},
      {"no Enabled", "[Follow]\nDefault=1\n[Applications]\nfirefox=2\n", Names{"firefox"}, {}},
      {"bad Enabled", "[Follow]\nEnabled=yes\n[Applications]\nfirefox=2\n", Names{"firefox"}, {}},
      {"Default=0, no rule", kRules, Names{"kate"}, {}},
      {"no Default, no rule", "[Follow]\nEnabled=1\n[Applications]\nfirefox=2\n", Names{"kate"}, {}},
      {"no report yet", "[Follow]\nEnabled=1\nDefault=4\n", std::nullopt, {}},
      {"Default=4, no rule",
       "[Follow]\nEnabled=1\nDefault=4\n[Applications]\nfirefox=2\n",
       Names{"kate"},
       {4}},
      {"Default=4, nothing in front", "[Follow]\nEnabled=1\nDefault=4\n", Names{}, {4}},
  };
  for (const auto& c : cases) {
    TempDir caseDir;
    const fs::path path = caseDir.Path() / "Applications.ini";
    if (c.file) std::ofstream(path, std::ios::binary) << *c.file;
    ScriptedMouse caseMouse;
    std::ostringstream caseLog;
    Follower caseFollower(path, caseMouse, timer, caseLog);
    if (c.front) caseFollower.FocusChanged(*c.front);
    caseFollower.RulesChanged();
    caseFollower.MouseMayHaveChanged();
    EXPECT_EQ(caseMouse.selects, c.selects) << c.name;
    if (!c.selects.empty()) {
      EXPECT_NE(caseLog.str().find("no rule (Default): mode 4: switched\n"), std::string::npos) << c.name;
    }
  }
}

TEST_F(FollowerTest, BusyMouseIsTriedAgainUntilFreeAndThenGetsTheNewestMode) {
  WriteRules(kRules);
  mouse.outcomes = {kBusyNow, kBusyNow, kBusyNow};
  follower.FocusChanged({"firefox"});
  EXPECT_TRUE(timer.Running());
  timer.Advance(Follower::kBusyRetryMs); // still busy
  EXPECT_EQ(mouse.selects, (std::vector<int>{2, 2}));
  follower.FocusChanged({"steam"}); // still busy: mode 3 is owed now
  timer.Advance(Follower::kBusyRetryMs);
  EXPECT_EQ(mouse.selects, (std::vector<int>{2, 2, 3, 3}));
  EXPECT_EQ(host.now, 2u * Follower::kBusyRetryMs);
  EXPECT_FALSE(timer.Running());
  EXPECT_EQ(follower.Selected(), 3);
  // One line for the wait, one for the switch.
  EXPECT_EQ(SwitchLines(), (Names{"firefox: mode 2: another writer has the mouse; trying again",
                                  "steam: mode 3: switched"}));

  // An owed switch no one wants any more is dropped.
  mouse.outcomes = {kBusyNow};
  follower.FocusChanged({"firefox"});
  follower.FocusChanged({"kate"});
  EXPECT_FALSE(timer.Running());
  timer.Advance(10 * Follower::kBusyRetryMs);
  EXPECT_EQ(mouse.selects, (std::vector<int>{2, 2, 3, 3, 2}));
}

TEST_F(FollowerTest, WithoutAMouseItWaitsForOneAndThenSelectsTheModeOfTheApplicationInFront) {
  WriteRules(kRules);
  mouse.outcomes = {kNoMouseNow, kNoMouseNow, kNoMouseNow};
  follower.FocusChanged({"firefox"});
  EXPECT_FALSE(timer.Running());  // no polling: a device coming tells
  follower.MouseMayHaveChanged(); // another HID device
  follower.FocusChanged({"steam"});
  follower.MouseMayHaveChanged(); // the mouse
  EXPECT_EQ(mouse.selects, (std::vector<int>{2, 2, 3, 3}));
  EXPECT_EQ(SwitchLines(),
            (Names{"firefox: mode 2: no mouse found; waiting for the mouse", "steam: mode 3: switched"}));

  // Unplugged and plugged in again meanwhile: the mouse plays what it played before.
  mouse.since = Since::kOtherConnection;
  follower.MouseMayHaveChanged();
  EXPECT_EQ(mouse.selects, (std::vector<int>{2, 2, 3, 3, 3}));
  // Another writer's change of the mouse is left to stand.
  mouse.since = Since::kOtherWriter;
  follower.MouseMayHaveChanged();
  EXPECT_EQ(mouse.selects, (std::vector<int>{2, 2, 3, 3, 3}));
}

// The virtual mouse's file changes with every try, and each change tells the follower to look.
TEST_F(FollowerTest, AFailedSwitchIsTriedAgainAtTheNextChangeNotAtEachChangeOfTheMouse) {
  WriteRules(kRules);
  mouse.outcomes = {{Result::kFailed, "the mouse holds different settings for Mode 2"}};
  follower.FocusChanged({"firefox"});
  mouse.since = Since::kUnchanged; // its stamp was left before the write
  follower.MouseMayHaveChanged();
  follower.MouseMayHaveChanged();
  EXPECT_EQ(mouse.selects, (std::vector<int>{2}));
  EXPECT_FALSE(follower.Selected());
  follower.FocusChanged({"code"}); // mode 2 again, but now tried again
  EXPECT_EQ(mouse.selects, (std::vector<int>{2, 2}));
  EXPECT_EQ(SwitchLines(), (Names{"firefox: mode 2: failed: the mouse holds different settings for Mode 2",
                                  "code: mode 2: switched"}));
}

TEST_F(FollowerTest, AnotherWritersSwitchStandsUntilTheApplicationInFrontChanges) {
  WriteRules(kRules);
  follower.FocusChanged({"firefox"});
  mouse.since = Since::kOtherWriter; // the window selected another mode
  follower.FocusChanged({"firefox", "Navigator"});
  follower.RulesChanged();
  follower.FocusChanged({"code"}); // mode 2 too, but another application: 2 again
  EXPECT_EQ(mouse.selects, (std::vector<int>{2, 2}));
  follower.FocusChanged({"firefox"}); // and now the switch stands
  EXPECT_EQ(mouse.selects, (std::vector<int>{2, 2}));
}

TEST_F(FollowerTest, ARulesFileChangedOnDiskIsReadAgainAndItsProblemsToldOncePerChange) {
  WriteRules(kRules);
  follower.FocusChanged({"firefox"});
  WriteRules(std::string(kRules) + "firefox=5\nno mode here\n");
  follower.RulesChanged(); // the first rule still wins
  EXPECT_EQ(mouse.selects, (std::vector<int>{2}));
  WriteRules("[Follow]\nEnabled=1\n[Applications]\nno mode here\nfirefox=4\n");
  follower.RulesChanged();
  follower.RulesChanged();
  follower.FocusChanged({"firefox"});
  EXPECT_EQ(mouse.selects, (std::vector<int>{2, 4}));
  WriteRules("[Follow]\nEnabled=0\n[Applications]\nno mode here\nfirefox=4\n");
  follower.RulesChanged();
  const Names lines = LogLines();
  const auto told = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("'no mode here'") != std::string::npos;
  });
  EXPECT_EQ(told, 3) << log.str(); // once for each of the three files that hold it
  EXPECT_EQ(lines.back(), "following is off (no Enabled=1 in [Follow]) in " + rules.string());
}

} // namespace
} // namespace vorlix::test
