#include "apply/MouseService.h"
#include "cli/CtlTool.h"
#include "device/DeviceLink.h"
#include "device/DeviceProtocol.h"
#include "device/VirtualMouse.h"
#include "follow/ApplicationRules.h"
#include "follow/Follower.h"
#include "support/FactoryFolder.h"
#include "support/FakeHost.h"
#include "support/FakeTimer.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace vorlix::test {
namespace {

namespace fs = std::filesystem;
using Since = FollowedMouse::Since;

// The follower on vorlixctl's select-mode and a virtual mouse kept in a file, as `vorlixctl follow
// --virtual FILE DIR` runs it, with the clock of FakeHost.
class FollowOnVirtualMouse : public ::testing::Test {
protected:
  // A working folder with the factory files and the rules, made before the follower reads it.
  static fs::path Seeded(const fs::path& work) {
    SeedFactoryFiles(work, "Default_", false);
    std::ofstream(CtlTool::SettingsFolder(work) / ApplicationRules::kFileName, std::ios::binary)
        << "[Follow]\nEnabled=1\nDefault=0\n[Applications]\nfirefox=3\nsteam=5\ncode=2\n";
    return work;
  }
  // What the mouse's file says it plays.
  std::optional<int> ActiveMode() const { return VirtualMouse(mouseFile).ActiveMode(); }
  // Another writer selects `mode`, as the window or a shortcut's vorlixctl would.
  void OtherWriterSelects(int mode) {
    std::ostringstream out, err;
    ASSERT_EQ(CtlTool(mouse, host, out, err).SelectMode(work, mode), CtlTool::kOk) << err.str();
  }

  TempDir dir;
  fs::path work = Seeded(dir.Path() / "work");
  fs::path mouseFile = dir.Path() / "virtual-mouse.ini";
  FakeHost host;
  FakeTimer timer{host};
  VirtualMouse mouse{mouseFile};
  ServiceFollowedMouse followed{mouse, host, WorkingFolder(FolderLayout::Of(work))};
  std::ostringstream log;
  Follower follower{CtlTool::SettingsFolder(work) / ApplicationRules::kFileName, followed, timer, log};
};

// From the report of the application in front to the mouse holding its mode, on the mouse's own
// clock: the transfers' pauses and the step pause of the one mode write.
TEST_F(FollowOnVirtualMouse, TheMouseHoldsTheModeWithin300MillisecondsOfTheFocusReport) {
  for (const auto& [application, mode] : {std::pair{"firefox", 3}, {"steam", 5}, {"code", 2}}) {
    const std::uint32_t reported = host.now;
    follower.FocusChanged({application});
    const std::uint32_t elapsed = host.now - reported;
    EXPECT_EQ(ActiveMode(), mode) << application;
    EXPECT_LE(elapsed, 300u) << application;
    RecordProperty(std::string("virtual_ms_") + application, static_cast<int>(elapsed));
  }
  EXPECT_NE(log.str().find("code: mode 2: switched\n"), std::string::npos) << log.str();
}

TEST_F(FollowOnVirtualMouse, TheStampTellsAnotherWriterAndAReplug) {
  follower.FocusChanged({"firefox"});
  EXPECT_EQ(followed.SinceLastSwitch(), Since::kUnchanged);
  OtherWriterSelects(1);
  EXPECT_EQ(followed.SinceLastSwitch(), Since::kOtherWriter);
  follower.FocusChanged({"firefox", "Navigator"}); // the same application: mode 1 stands
  EXPECT_EQ(ActiveMode(), 1);
  follower.FocusChanged({"code"});
  follower.FocusChanged({"firefox"});
  EXPECT_EQ(ActiveMode(), 3);

  // Pulled out through its file, as a script does it.
  const auto writes = mouse.ModeWrites(3);
  mouse.Unplug();
  EXPECT_EQ(followed.SinceLastSwitch(), Since::kOtherConnection);
  follower.MouseMayHaveChanged();
  EXPECT_NE(log.str().find("firefox: mode 3: no mouse found"), std::string::npos) << log.str();
  mouse.Replug();
  follower.MouseMayHaveChanged();
  EXPECT_EQ(mouse.ModeWrites(3), writes + 1);
  EXPECT_EQ(followed.SinceLastSwitch(), Since::kUnchanged);
}

TEST_F(FollowOnVirtualMouse, ABusyMouseGetsTheNewestModeWhenTheOtherWriterIsDone) {
  DeviceLink other(mouse, host);
  ASSERT_TRUE(other.OpenDevice(protocol::kVendorId, protocol::kProductId));
  ASSERT_TRUE(other.LockWriter());
  follower.FocusChanged({"firefox"});
  timer.Advance(Follower::kBusyRetryMs);
  follower.FocusChanged({"steam"});
  EXPECT_EQ(mouse.ModeWrites(3) + mouse.ModeWrites(5), 0u);
  // The command's error, once, as a part of the line.
  EXPECT_NE(log.str().find("firefox: mode 3: Vorlix Driver is writing to the mouse; try again when it has "
                           "finished; trying again\n"),
            std::string::npos)
      << log.str();
  other.UnlockWriter();
  timer.Advance(Follower::kBusyRetryMs);
  EXPECT_EQ(ActiveMode(), 5);
  EXPECT_EQ(mouse.ModeWrites(3), 0u);
  EXPECT_FALSE(timer.Running());
}

} // namespace
} // namespace vorlix::test
