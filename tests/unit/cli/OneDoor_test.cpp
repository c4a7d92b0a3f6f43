// Every writer of the mouse (vorlixctl and the follower here) goes through one service, so a mode
// switch gives the same bytes whichever writer makes it; judged by what reaches the mouse.
#include "apply/MouseService.h"
#include "cli/CtlTool.h"
#include "config/IniFile.h"
#include "config/ModeDataFile.h"
#include "device/VirtualMouse.h"
#include "macro/MacroFile.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlix::test {
namespace {

namespace fs = std::filesystem;

const std::size_t key4 = modebyte::ButtonSlot(4);
const std::size_t key5 = modebyte::ButtonSlot(5);

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

void WriteImage(const fs::path& dir, int mode, const ModeImage& image) {
  fs::create_directories(dir);
  IniFile file(dir / ModeDataFile::FileName(mode));
  ModeDataFile::Write(file, ModeDataFile::Section(mode), image);
  file.Save();
}

ModeImage Plain(int mode) {
  ModeImage image{};
  image[modebyte::kModeNumber] = static_cast<std::uint8_t>(mode);
  image[modebyte::kReportRate] = static_cast<std::uint8_t>(mode);
  return image;
}

ModeImage WithMacroButton(ModeImage image, std::size_t button, std::uint8_t slot) {
  image[button] = 9;
  image[button + 1] = slot;
  image[button + 2] = 0;
  return image;
}

// A key A, B or C pressed and released: each macro compiles to its own bytes.
std::vector<std::string> Keystroke(const char* key, const char* code) {
  return {"1", std::string("1 ") + key + " CODE:" + code, "0 93", std::string("2 ") + key + " CODE:" + code};
}

// How a writer switches the mouse to a mode of the folder; true when it says it did.
struct Writer {
  const char* name;
  std::function<bool(VirtualMouse&, FakeHost&, const fs::path&, int)> select;
};

const Writer kWriters[] = {
    {"vorlixctl select-mode",
     [](VirtualMouse& mouse, FakeHost& host, const fs::path& dir, int mode) {
       std::ostringstream out, err;
       CtlTool tool(mouse, host, out, err);
       return tool.SelectMode(dir, mode) == CtlTool::kOk;
     }},
    {"the follower",
     [](VirtualMouse& mouse, FakeHost& host, const fs::path& dir, int mode) {
       ServiceFollowedMouse followed(mouse, host, WorkingFolder(FolderLayout::Of(dir)));
       return followed.SelectMode(mode).result == FollowedMouse::Result::kSwitched;
     }},
};

class OneDoorTest : public ::testing::TestWithParam<Writer> {
protected:
  int Ctl(CtlArguments::Command command) {
    std::ostringstream out, err;
    CtlTool tool(mouse, host, out, err);
    const int status =
        tool.Run(CtlArguments{.command = command, .folder = dir.string(), .virtualFile = std::nullopt});
    log = out.str() + err.str();
    return status;
  }
  // Mode 1's Forward button plays gamma and mode 2's Back button beta; applied, so the mouse has
  // beta in slot 0 and gamma in slot 1.
  void AppliedBetaAndGamma() {
    WriteImage(dir / "data", 1, WithMacroButton(Plain(1), key5, 0));
    WriteImage(dir / "data", 2, WithMacroButton(Plain(2), key4, 0));
    for (int mode = 3; mode <= kModeCount; ++mode) WriteImage(dir / "data", mode, Plain(mode));
    WriteText(dir / "configure" / "GM.ini", "[GM]\r\ncbMode=0\r\n");
    WriteText(dir / "configure" / "Mode1.ini", "[Mode1]\r\nKey5=gamma\r\n");
    WriteText(dir / "configure" / "Mode2.ini", "[Mode2]\r\nKey4=beta\r\n");
    fs::create_directories(dir / "Macro");
    macros.SaveMacroContent("beta", Keystroke("B", "0005"));
    macros.SaveMacroContent("gamma", Keystroke("G", "000a"));
    ASSERT_EQ(Ctl(CtlArguments::Command::kApply), CtlTool::kOk) << log;
    beta = mouse.MacroSlot(0);
    gamma = mouse.MacroSlot(1);
    ASSERT_NE(beta, gamma);
    ASSERT_EQ(mouse.Mode(2)[key4 + 1], 0);
  }

  TempDir temp;
  fs::path dir = temp.Path() / "w";
  MacroFile macros{dir / "Macro", "Brolt"};
  VirtualMouse mouse;
  FakeHost host;
  std::string log;
  MacroImage beta{};
  MacroImage gamma{};
};

// A macro added from outside moves beta and gamma one slot on: the switch writes the slots its
// buttons play, and mode 1 (on the mouse, playing gamma's old slot) follows, so no button plays
// another macro than its caption names, and verify agrees.
TEST_P(OneDoorTest, ASwitchAfterAMacroWasAddedRewritesTheSlotsItsButtonsPlay) {
  AppliedBetaAndGamma();
  macros.SaveMacroContent("aaa", Keystroke("A", "0004"));

  ASSERT_TRUE(GetParam().select(mouse, host, dir, 2)) << GetParam().name;

  EXPECT_EQ(mouse.ActiveMode(), 2);
  EXPECT_EQ(mouse.Mode(2)[key4 + 1], 1);
  EXPECT_EQ(mouse.MacroSlot(1), beta);
  EXPECT_EQ(mouse.Mode(1)[key5 + 1], 2);
  EXPECT_EQ(mouse.MacroSlot(2), gamma);
  EXPECT_EQ(Ctl(CtlArguments::Command::kVerify), CtlTool::kOk) << log;
}

// A mode on the mouse that plays a slot the switch would change, whose file cannot be read, could
// not be put right: nothing is written.
TEST_P(OneDoorTest, ASwitchThatWouldLeaveAnUnreadableModeOnAnotherMacroWritesNothing) {
  AppliedBetaAndGamma();
  macros.SaveMacroContent("aaa", Keystroke("A", "0004"));
  WriteText(dir / "data" / ModeDataFile::FileName(1), "[Mode1]\r\nData0=1\r\n");
  const auto writes = mouse.Log().size();

  EXPECT_FALSE(GetParam().select(mouse, host, dir, 2));

  EXPECT_EQ(mouse.MacroSlot(1), gamma);
  EXPECT_EQ(mouse.Mode(2)[key4 + 1], 0);
  for (std::size_t i = writes; i < mouse.Log().size(); ++i)
    EXPECT_NE(mouse.Log()[i].kind, VirtualMouse::TransferKind::Write) << i;
}

// Only what the mode needs stands in the way: a macro no button of it plays that cannot be
// deciphered, another mode's unreadable image, a GM.ini that cannot be read.
TEST_P(OneDoorTest, ASwitchReadsOnlyWhatItsModeNeeds) {
  AppliedBetaAndGamma();
  WriteText(dir / "Macro" / "broken.spm", "not hex\r\n");
  WriteText(dir / "data" / ModeDataFile::FileName(4), "[Mode4]\r\n");

  EXPECT_TRUE(GetParam().select(mouse, host, dir, 3)) << GetParam().name;
  EXPECT_EQ(mouse.ActiveMode(), 3);

  WriteText(dir / "configure" / "GM.ini", std::string(2 << 20, 'x'));
  // The mouse switches; the selection cannot be kept in that GM.ini, which vorlixctl says.
  GetParam().select(mouse, host, dir, 5);
  EXPECT_EQ(mouse.ActiveMode(), 5);
}

INSTANTIATE_TEST_SUITE_P(Writers, OneDoorTest, ::testing::ValuesIn(kWriters), [](const auto& info) {
  return std::string(info.param.name[0] == 'v' ? "Ctl" : "Follower");
});

// A folder without GM.ini gets a whole one, as the window would show it, not a fragment.
TEST(OneDoorSelect, AMissingGmIniIsWrittenWhole) {
  TempDir temp;
  const fs::path dir = temp.Path();
  for (int mode = 1; mode <= kModeCount; ++mode) WriteImage(dir, mode, Plain(mode));
  VirtualMouse mouse;
  FakeHost host;
  std::ostringstream out, err;
  CtlTool tool(mouse, host, out, err);

  ASSERT_EQ(tool.SelectMode(dir, 2), CtlTool::kOk) << err.str();

  const IniFile global(dir / "GM.ini");
  EXPECT_EQ(global.ReadInteger("GM", "cbMode", -1), 1);
  EXPECT_EQ(global.ReadString("GM", "Mode3", ""), "Mode3");
  EXPECT_EQ(global.ReadString("GM", "Cycle_Count", ""), "1");
}

} // namespace
} // namespace vorlix::test
