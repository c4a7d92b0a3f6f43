#include "cli/CtlTool.h"
#include "config/IniFile.h"
#include "config/ModeDataFile.h"
#include "device/DeviceProtocol.h"
#include "device/VirtualMouse.h"
#include "macro/MacroFile.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vorlix::test {
namespace {

namespace fs = std::filesystem;
using Images = std::array<ModeImage, kModeCount>;

// A distinct image per mode, byte 0 its number, as the program's image files hold them.
Images SampleImages() {
  Images images{};
  for (int mode = 1; mode <= kModeCount; ++mode) {
    ModeImage& image = images[static_cast<std::size_t>(mode - 1)];
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(mode * 40 + i);
    image[modebyte::kModeNumber] = static_cast<std::uint8_t>(mode);
  }
  return images;
}

void WriteImages(const fs::path& dir, const Images& images) {
  fs::create_directories(dir);
  for (int mode = 1; mode <= kModeCount; ++mode) {
    IniFile file(dir / ModeDataFile::FileName(mode));
    ModeDataFile::Write(file, ModeDataFile::Section(mode), images[static_cast<std::size_t>(mode - 1)]);
    file.Save();
  }
}

Images ReadImages(const fs::path& dir) {
  Images images{};
  for (int mode = 1; mode <= kModeCount; ++mode)
    ModeDataFile::Read(IniFile(dir / ModeDataFile::FileName(mode)), ModeDataFile::Section(mode),
                       images[static_cast<std::size_t>(mode - 1)]);
  return images;
}

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

const std::vector<std::string> kMacro{"1", "1 A CODE:0004", "0 93", "2 A CODE:0004"};

class CtlToolTest : public ::testing::Test {
protected:
  int Run(CtlArguments::Command command, const fs::path& folder = {}, bool full = false, int mode = 0) {
    out.str("");
    err.str("");
    CtlTool tool(mouse, host, out, err);
    return tool.Run(CtlArguments{.command = command,
                                 .folder = folder.string(),
                                 .virtualFile = std::nullopt,
                                 .clearMacros = false,
                                 .full = full,
                                 .mode = mode});
  }
  // The sample images and a macro in `in`, applied to the mouse.
  Images AppliedWithAMacro() {
    const Images images = SampleImages();
    WriteImages(in, images);
    fs::create_directories(in / "Macro");
    MacroFile(in / "Macro", "Brolt").SaveMacroContent("m", kMacro);
    EXPECT_EQ(Run(CtlArguments::Command::kApply, in), CtlTool::kOk) << err.str();
    return images;
  }
  // A working folder in `in` whose mode 3 has Key4 play the macro "Jump" (slot 1 in its list), with
  // slot 0 in its image file; the images as written.
  Images WithAMacroButton() {
    Images images = SampleImages();
    images[2][key4] = 9;
    images[2][key4 + 1] = 0;
    images[2][key4 + 2] = 0;
    WriteImages(in / "data", images);
    WriteText(in / "configure" / "Mode3.ini", "[Mode3]\r\nKey4=Jump\r\n");
    fs::create_directories(in / "Macro");
    const MacroFile files(in / "Macro", "Brolt");
    files.SaveMacroContent("Aim", {});
    files.SaveMacroContent("Jump", kMacro);
    return images;
  }
  // The modes the mouse was told to take, in order.
  std::vector<int> ModeWrites() const {
    std::vector<int> modes;
    for (int code : Commands())
      if (code >= protocol::WriteModeCode(1) && code <= protocol::WriteModeCode(kModeCount))
        modes.push_back(code);
    return modes;
  }
  // The command codes the mouse was sent, in order.
  std::vector<int> Commands() const {
    std::vector<int> codes;
    for (const auto& transfer : mouse.Log())
      if (transfer.kind == VirtualMouse::TransferKind::FeatureSet)
        codes.push_back(transfer.bytes[protocol::kCommandCode]);
    return codes;
  }

  const std::size_t key4 = modebyte::ButtonSlot(4);
  TempDir temp;
  fs::path in = temp.Path() / "in";
  fs::path out_dir = temp.Path() / "out";
  VirtualMouse mouse;
  FakeHost host;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(CtlToolTest, ApplyThenReadModesGivesBackTheSameImages) {
  const Images images = SampleImages();
  WriteImages(in, images);
  fs::create_directories(in / "Macro");
  MacroFile(in / "Macro", "Brolt").SaveMacroContent("m", kMacro);
  fs::create_directories(out_dir);

  ASSERT_EQ(Run(CtlArguments::Command::kApply, in), CtlTool::kOk) << err.str();
  EXPECT_EQ(err.str(), "");
  for (int mode = 1; mode <= kModeCount; ++mode) EXPECT_EQ(mouse.Mode(mode), images[mode - 1]) << mode;
  EXPECT_NE(mouse.MacroSlot(0), MacroImage{});
  const std::string progress = out.str();
  EXPECT_EQ(std::count(progress.begin(), progress.end(), '\n'), kModeCount + kMacroSlotCount + 1);
  EXPECT_NE(progress.find("writing mode 1: ok\n"), std::string::npos);
  EXPECT_NE(progress.find("writing macro slot 9: ok\n"), std::string::npos);
  EXPECT_NE(progress.find("verified: the mouse holds the modes that were sent\n"), std::string::npos);

  ASSERT_EQ(Run(CtlArguments::Command::kVerify, in), CtlTool::kOk) << err.str();

  ASSERT_EQ(Run(CtlArguments::Command::kReadModes, out_dir), CtlTool::kOk) << err.str();
  EXPECT_EQ(ReadImages(out_dir), images);
  EXPECT_NE(out.str().find("reading mode 5: ok\n"), std::string::npos);
}

// A folder, FIFO or link named like a macro is no macro: it neither takes a slot nor stops Apply.
TEST_F(CtlToolTest, EntriesThatAreNoMacroFilesDoNotStopApply) {
  WriteImages(in, SampleImages());
  const fs::path macros = in / "Macro";
  fs::create_directories(macros / "a.spm");
  ASSERT_EQ(::mkfifo((macros / "b.spm").c_str(), 0600), 0);
  MacroFile(macros, "Brolt").SaveMacroContent("m", kMacro);
  fs::create_symlink(macros / "m.spm", macros / "c.spm");

  ASSERT_EQ(Run(CtlArguments::Command::kApply, in), CtlTool::kOk) << err.str();
  EXPECT_EQ(mouse.MacroSlot(0)[5], 0x04); // m's key A, in the first slot
  EXPECT_EQ(mouse.MacroSlot(1), MacroImage{});
}

// A macro button plays the macro its mode's settings file names, whatever slot its image file
// says, and verify expects the slot Apply gives it. An empty macro first takes slot 0, empty, and
// the others still reach the mouse. The files stay as they were.
TEST_F(CtlToolTest, ApplyBindsMacroButtonsByNameAndVerifyExpectsTheirSlots) {
  const Images images = WithAMacroButton();

  ASSERT_EQ(Run(CtlArguments::Command::kApply, in), CtlTool::kOk) << err.str();
  ModeImage bound = images[2];
  bound[key4 + 1] = 1;
  EXPECT_EQ(mouse.Mode(3), bound);
  EXPECT_EQ(mouse.MacroSlot(0), MacroImage{});
  EXPECT_EQ(mouse.MacroSlot(1)[5], 0x04); // Jump's key A
  EXPECT_EQ(Run(CtlArguments::Command::kVerify, in), CtlTool::kOk) << out.str() << err.str();
  EXPECT_EQ(ReadImages(in / "data"), images);
}

TEST_F(CtlToolTest, AWorkingFolderIsReadAndWrittenInItsDataFolderWithTheSelectedModeLast) {
  const Images images = SampleImages();
  WriteImages(in / "data", images);
  WriteText(in / "configure" / "GM.ini", "[GM]\r\ncbMode=2\r\n");

  ASSERT_EQ(Run(CtlArguments::Command::kApply, in), CtlTool::kOk) << err.str();
  EXPECT_EQ(ModeWrites(), (std::vector<int>{1, 2, 4, 5, 3}));

  mouse.SetMode(4, ModeImage{4, 9, 9});
  ASSERT_EQ(Run(CtlArguments::Command::kReadModes, in), CtlTool::kOk) << err.str();
  EXPECT_EQ(ReadImages(in / "data")[3], (ModeImage{4, 9, 9}));
  EXPECT_FALSE(fs::exists(in / ModeDataFile::FileName(1)));
}

TEST_F(CtlToolTest, ListShowsTheInterfacesRolesLengthsAndFirmware) {
  mouse.interfaces.insert(mouse.interfaces.begin(), VirtualMouse::UnrelatedInterface(1));
  ASSERT_EQ(Run(CtlArguments::Command::kList), CtlTool::kOk) << err.str();
  EXPECT_EQ(out.str(),
            "mouse 0x4321:0x6789\n"
            "  virtual-mouse:4321:6789:0  roles: none  report lengths: input 5, output 0, feature 0\n"
            "  virtual-mouse:4321:6789:1  roles: command  report lengths: input 0, output 0, feature 9\n"
            "  virtual-mouse:4321:6789:2  roles: write,read  report lengths: input 65, output 65, feature 0\n"
            "firmware version 12\n");
}

TEST_F(CtlToolTest, HelpAndVersionTouchNoDevice) {
  EXPECT_EQ(Run(CtlArguments::Command::kHelp), CtlTool::kOk);
  EXPECT_NE(out.str().find("read-modes [DIR]"), std::string::npos);
  EXPECT_EQ(Run(CtlArguments::Command::kVersion), CtlTool::kOk);
  EXPECT_EQ(out.str(), std::string(CtlTool::kVersionText) + "\n");
  EXPECT_EQ(mouse.OpenCalls(), 0);
}

struct ErrorCase {
  const char* name;
  CtlArguments::Command command;
  std::function<void(const fs::path& in, VirtualMouse& mouse)> arrange;
  int status;
  std::string message; // part of the one error line
  bool mouseTouched;
  bool full = false; // apply --full: the transfers counted are those of writing everything
  int mode = 3;      // select-mode's mode
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class CtlToolErrors : public CtlToolTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(CtlToolErrors, EachErrorIsOneLineWithItsStatusAndChangesNoFile) {
  const ErrorCase& c = GetParam();
  WriteImages(in, SampleImages());
  c.arrange(in, mouse);
  const Images before = ReadImages(in);
  const auto globalText = [this] { return fs::exists(in / "GM.ini") ? IniFile(in / "GM.ini").ToText() : ""; };
  const std::string globalBefore = globalText();
  const int opensBefore = mouse.OpenCalls();

  EXPECT_EQ(Run(c.command, in, c.full, c.mode), c.status);

  const std::string line = err.str();
  EXPECT_EQ(line.rfind("vorlixctl: ", 0), 0u) << line;
  EXPECT_NE(line.find(c.message), std::string::npos) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
  EXPECT_EQ(mouse.OpenCalls() > opensBefore, c.mouseTouched);
  EXPECT_EQ(ReadImages(in), before);
  EXPECT_EQ(globalText(), globalBefore) << "GM.ini selects a mode only after the mouse took it";
}

const auto kApply = CtlArguments::Command::kApply;
const auto kRead = CtlArguments::Command::kReadModes;
const auto kList = CtlArguments::Command::kList;
const auto kVerify = CtlArguments::Command::kVerify;
const auto kSelect = CtlArguments::Command::kSelectMode;

// Another program's write sequence holds the mouse.
void HeldByAnotherWriter(const fs::path&, VirtualMouse& mouse) {
  ASSERT_TRUE(mouse.TryLockWriter(mouse.Open(VirtualMouse::MouseInterfaces()[1].path)));
}

void Unopenable(const fs::path&, VirtualMouse& mouse) {
  for (auto& interface : mouse.interfaces) interface.openable = false;
}

// Key4 of mode 2 plays a macro its settings file names, and the Macro folder has none of that name.
void ButtonOnAMissingMacro(const fs::path& in, VirtualMouse&) {
  IniFile file(in / "Mode2_data.ini");
  file.WriteString("Mode2_data", "Data17", "9");
  file.Save();
  WriteText(in / "Mode2.ini", "[Mode2]\r\nKey4=Gone\r\n");
  fs::create_directories(in / "Macro");
}

void NoArrangement(const fs::path&, VirtualMouse&) {}

INSTANTIATE_TEST_SUITE_P(
    Cases, CtlToolErrors,
    ::testing::Values(
        ErrorCase{"MissingImageFile", kApply,
                  [](const fs::path& in, VirtualMouse&) { fs::remove(in / "Mode3_data.ini"); },
                  CtlTool::kBadFile, "Mode3_data.ini: no such file", false},
        ErrorCase{"MissingKey", kApply,
                  [](const fs::path& in, VirtualMouse&) {
                    WriteText(in / "Mode2_data.ini", "[Mode2_data]\r\nData0=2\r\n");
                  },
                  CtlTool::kBadFile, "Mode2_data.ini: key Data1 is missing from [Mode2_data]", false},
        ErrorCase{"NotAByte", kApply,
                  [](const fs::path& in, VirtualMouse&) {
                    IniFile file(in / "Mode4_data.ini");
                    file.WriteString("Mode4_data", "Data17", "300");
                    file.Save();
                  },
                  CtlTool::kBadFile, "Mode4_data.ini: key Data17 holds '300', not a byte (0 to 255)", false},
        ErrorCase{"BadMacroFile", kApply,
                  [](const fs::path& in, VirtualMouse&) { WriteText(in / "Macro" / "bad.spm", "zz\r\n"); },
                  CtlTool::kBadFile, "Error: not a Hex String", false},
        ErrorCase{"DamagedMacroLine", kApply,
                  [](const fs::path& in, VirtualMouse&) {
                    fs::create_directories(in / "Macro");
                    MacroFile(in / "Macro", "Brolt").SaveMacroContent("bad", {"1", "1 A CODE:00G4"});
                  },
                  CtlTool::kBadFile, "bad.spm: line 2: '1 A CODE:00G4' is not a key line", false},
        ErrorCase{
            "ButtonOnAMissingMacro", kApply, ButtonOnAMissingMacro, CtlTool::kBadFile,
            "Mode 2, Back button (Key4), macro \"Gone\": there is no macro of that name in the Macro folder",
            false},
        ErrorCase{"MacroFileTooLarge", kApply,
                  [](const fs::path& in, VirtualMouse&) {
                    WriteText(in / "Macro" / "big.spm", std::string(MacroFile::kMaxLines + 1, '\n'));
                  },
                  CtlTool::kBadFile, "big.spm\". File too large", false},
        ErrorCase{"NoMouseToApplyTo", kApply,
                  [](const fs::path&, VirtualMouse& mouse) { mouse.interfaces.clear(); }, CtlTool::kNoMouse,
                  "no mouse found (vendor 0x4321, product 0x6789)", false},
        ErrorCase{"NoMouseToList", kList, [](const fs::path&, VirtualMouse& mouse) { mouse.Unplug(); },
                  CtlTool::kNoMouse, "no mouse found", false},
        ErrorCase{"NoPermission", kRead, Unopenable, CtlTool::kNoPermission, "70-vorlix-driver.rules", true},
        ErrorCase{"WriteFails", kApply, [](const fs::path&, VirtualMouse& mouse) { mouse.FailTransfer(3); },
                  CtlTool::kTransferFailed, "transfer failed at writing mode 3", true, true},
        ErrorCase{"BusyApply", kApply, HeldByAnotherWriter, CtlTool::kBusy,
                  "Vorlix Driver is writing to the mouse; try again when it has finished.", true},
        ErrorCase{"BusyReadModes", kRead, HeldByAnotherWriter, CtlTool::kBusy,
                  "Vorlix Driver is writing to the mouse; try again when it has finished.", true},
        ErrorCase{"TargetThatIsAFolder", kRead,
                  [](const fs::path& in, VirtualMouse&) {
                    fs::remove(in / "Mode3_data.ini");
                    fs::create_directory(in / "Mode3_data.ini");
                  },
                  CtlTool::kBadFile, "Mode3_data.ini: it is not a regular file", false},
        ErrorCase{"WrongByteKeptByTheMouse", kApply,
                  [](const fs::path&, VirtualMouse& mouse) {
                    mouse.KeepWrongByte(VirtualMouse::WrongByte{3, 20, 0});
                  },
                  CtlTool::kDiffers, "The mouse holds different settings for Mode 3 than were sent.", true},
        ErrorCase{"ReadBackFails", kApply,
                  // Order 2, 3, 4, 5, 1: mode 3's input report; its answer stays queued.
                  [](const fs::path&, VirtualMouse& mouse) { mouse.FailTransfer(10 + 4); },
                  CtlTool::kTransferFailed, "Mode 1, Mode 3, Mode 4 and Mode 5 could not be read back", true,
                  true},
        ErrorCase{"VerifyReadFails", kVerify,
                  [](const fs::path&, VirtualMouse& mouse) { mouse.FailTransfer(6); },
                  CtlTool::kTransferFailed, "reading mode 3; the mouse could not be verified", true},
        ErrorCase{"VerifyMissingImageFile", kVerify,
                  [](const fs::path& in, VirtualMouse&) { fs::remove(in / "Mode5_data.ini"); },
                  CtlTool::kBadFile, "Mode5_data.ini: no such file", false},
        ErrorCase{"BusyVerify", kVerify, HeldByAnotherWriter, CtlTool::kBusy,
                  "Vorlix Driver is writing to the mouse; try again when it has finished.", true},
        ErrorCase{"ReadFails", kRead, [](const fs::path&, VirtualMouse& mouse) { mouse.FailTransfer(4); },
                  CtlTool::kTransferFailed, "transfer failed at reading mode 2", true},
        // select-mode as apply; GM.ini keeps its selection whenever the mouse did not switch.
        ErrorCase{"SelectNoMouse", kSelect, [](const fs::path&, VirtualMouse& mouse) { mouse.Unplug(); },
                  CtlTool::kNoMouse, "no mouse found", false},
        ErrorCase{"SelectNoPermission", kSelect, Unopenable, CtlTool::kNoPermission, "70-vorlix-driver.rules",
                  true},
        ErrorCase{"SelectBusy", kSelect, HeldByAnotherWriter, CtlTool::kBusy,
                  "Vorlix Driver is writing to the mouse; try again when it has finished.", true},
        ErrorCase{"SelectWriteFails", kSelect,
                  [](const fs::path&, VirtualMouse& mouse) { mouse.FailTransfer(1); },
                  CtlTool::kTransferFailed, "transfer failed at writing mode 3", true},
        ErrorCase{"SelectWrongByte", kSelect,
                  [](const fs::path&,
                     VirtualMouse& mouse) { mouse.KeepWrongByte(VirtualMouse::WrongByte{3, 20, 0}); },
                  CtlTool::kDiffers, "The mouse holds different settings for Mode 3 than were sent.", true},
        ErrorCase{"SelectMissingImageFile", kSelect,
                  [](const fs::path& in, VirtualMouse&) { fs::remove(in / "Mode3_data.ini"); },
                  CtlTool::kBadFile, "Mode3_data.ini: no such file", false},
        ErrorCase{"SelectUnreadableSettings", kSelect,
                  [](const fs::path& in, VirtualMouse&) { fs::create_directory(in / "Mode3.ini"); },
                  CtlTool::kBadFile, "Mode3.ini: it is not a regular file", false},
        // The switch needs nothing of GM.ini: the mouse plays the mode, and the line says why
        // GM.ini does not select it.
        ErrorCase{"SelectUnreadableGlobalSettings", kSelect,
                  [](const fs::path& in, VirtualMouse&) { fs::create_directory(in / "GM.ini"); },
                  CtlTool::kBadFile, "GM.ini: it is not a regular file; the mouse plays mode 3", true},
        ErrorCase{"SelectButtonOnAMissingMacro", kSelect, ButtonOnAMissingMacro, CtlTool::kBadFile,
                  "Mode 2, Back button (Key4), macro \"Gone\"", false, false, 2},
        ErrorCase{"SelectModeZero", kSelect, NoArrangement, CtlTool::kUsage, "no mode 0", false, false, 0},
        ErrorCase{"SelectModeSix", kSelect, NoArrangement, CtlTool::kUsage, "no mode 6", false, false, 6}),
    [](const auto& info) { return std::string(info.param.name); });

// A second apply reads the modes first and writes only what the mouse holds differently, and the
// selected mode last; --full writes all five. The macro slots are written every time.
TEST_F(CtlToolTest, ApplySkipsTheModesTheMouseAlreadyHolds) {
  Images images = AppliedWithAMacro();

  const struct {
    const char* name;
    std::function<void()> change;
    bool full;
    std::vector<int> written;
    std::vector<int> skipped;
  } cases[] = {
      {"nothing changed", nullptr, false, {1}, {2, 3, 4, 5}},
      {"mode 4 changed in the folder",
       [&] {
         images[3][20] ^= 1;
         WriteImages(in, images);
       },
       false,
       {4, 1},
       {2, 3, 5}},
      {"mode 2 changed on the mouse",
       [&] {
         mouse.SetMode(2, ModeImage{2, 7});
       },
       false,
       {2, 1},
       {3, 4, 5}},
      {"--full", nullptr, true, {2, 3, 4, 5, 1}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.change) c.change();
    mouse.ClearLog();
    ASSERT_EQ(Run(kApply, in, c.full), CtlTool::kOk) << err.str();
    EXPECT_EQ(ModeWrites(), c.written);
    std::string skipped;
    for (int mode : c.skipped) skipped += "Mode " + std::to_string(mode) + ": already equal, skipped\n";
    EXPECT_EQ(out.str().substr(0, skipped.size()), skipped);
    EXPECT_NE(out.str().find("writing macro slot 9: ok\n"), std::string::npos);
    for (int mode = 1; mode <= kModeCount; ++mode) EXPECT_EQ(mouse.Mode(mode), images[mode - 1]) << mode;
  }
}

// The mouse pulled out half-way: the run stops there, exits 1 and says what was not written.
TEST_F(CtlToolTest, AMouseUnpluggedDuringApplyIsAFailure) {
  WriteImages(in, SampleImages());
  fs::create_directories(in / "Macro");
  bool pulled = false;
  host.onMessages = [&] {
    if (host.pauses.size() == 3 && !std::exchange(pulled, true)) mouse.Unplug();
  };

  EXPECT_EQ(Run(kApply, in, true), CtlTool::kTransferFailed);

  EXPECT_EQ(ModeWrites().size(), 3u);
  EXPECT_NE(err.str().find("disconnected"), std::string::npos) << err.str();
  const std::string line = err.str();
  EXPECT_NE(line.find("not written: Mode 1, Mode 5 and macro slots 0,"), std::string::npos) << line;
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
}

TEST_F(CtlToolTest, AWrongByteInTheOneModeAPartialApplyWritesIsNamed) {
  Images images = AppliedWithAMacro();
  mouse.KeepWrongByte(VirtualMouse::WrongByte{4, 20, 0xA5});
  images[3][20] ^= 1;
  WriteImages(in, images);
  mouse.ClearLog();

  EXPECT_EQ(Run(kApply, in), CtlTool::kDiffers);
  EXPECT_EQ(ModeWrites(), (std::vector<int>{4, 1}));
  EXPECT_NE(out.str().find("verifying mode 4: differs\n"), std::string::npos);
  EXPECT_NE(err.str().find("The mouse holds different settings for Mode 4 than were sent."),
            std::string::npos)
      << err.str();
}

TEST_F(CtlToolTest, VerifyListsEachModeAndByteThatDiffers) {
  Images images = SampleImages();
  WriteImages(in, images);
  ASSERT_EQ(Run(kApply, in), CtlTool::kOk) << err.str();
  mouse.SetMode(2, [&] {
    ModeImage held = images[1];
    held[7] = 0x05;
    held[63] = 0xff;
    return held;
  }());

  EXPECT_EQ(Run(kVerify, in), CtlTool::kDiffers);

  char expected[160];
  std::snprintf(expected, sizeof expected,
                "mode 2 byte 7: mouse 0x05, file 0x%02x\nmode 2 byte 63: mouse 0xff, file 0x%02x\n",
                images[1][7], images[1][63]);
  EXPECT_EQ(out.str(), expected);
  EXPECT_EQ(err.str(), "vorlixctl: 1 of 5 modes differ from " + in.string() + "\n");
  std::vector<int> commands = Commands();
  commands.erase(commands.begin(), commands.end() - kModeCount);
  EXPECT_EQ(commands, (std::vector<int>{0x81, 0x82, 0x83, 0x84, 0x85})) << "verify only reads";
}

// A target that turns out not to be replaceable after the check (here: made a folder while the
// mouse is being read) puts back the files already replaced.
TEST_F(CtlToolTest, ReadModesReplacesAllFilesOrNone) {
  const Images old = SampleImages();
  WriteImages(in, old);
  mouse.SetMode(1, ModeImage{1, 7});
  mouse.onListInterfaces = [this] {
    fs::remove(in / "Mode3_data.ini");
    fs::create_directory(in / "Mode3_data.ini");
  };
  EXPECT_EQ(Run(kRead, in), CtlTool::kBadFile);
  mouse.onListInterfaces = nullptr;
  EXPECT_NE(err.str().find("Mode3_data.ini"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("; no file was changed"), std::string::npos) << err.str();
  const Images now = ReadImages(in);
  for (int mode : {1, 2, 4, 5}) EXPECT_EQ(now[mode - 1], old[mode - 1]) << mode;
  EXPECT_EQ(out.str().find("wrote"), std::string::npos);
}

// read-modes cannot read macros, so its folder has no Macro/: applying it must not blank the
// mouse's slots unless asked to.
TEST_F(CtlToolTest, ApplyWithoutAMacroFolderLeavesTheSlotsUnlessTold) {
  WriteImages(in, SampleImages());
  fs::create_directories(in / "Macro");
  MacroFile(in / "Macro", "Brolt").SaveMacroContent("m", kMacro);
  ASSERT_EQ(Run(kApply, in), CtlTool::kOk) << err.str();
  const MacroImage recorded = mouse.MacroSlot(0);
  ASSERT_NE(recorded, MacroImage{});
  fs::remove_all(in / "Macro");

  struct Case {
    bool clearMacros;
    MacroImage slot0;
    bool said;
  };
  for (const Case& c : {Case{false, recorded, true}, Case{true, MacroImage{}, false}}) {
    out.str("");
    err.str("");
    CtlTool tool(mouse, host, out, err);
    EXPECT_EQ(tool.Run({.command = kApply,
                        .folder = in.string(),
                        .virtualFile = std::nullopt,
                        .clearMacros = c.clearMacros}),
              CtlTool::kOk);
    EXPECT_EQ(mouse.MacroSlot(0), c.slot0) << c.clearMacros;
    EXPECT_EQ(out.str().find(CtlTool::kMacrosLeftAlone) != std::string::npos, c.said) << out.str();
    EXPECT_EQ(out.str().find("writing macro slot") != std::string::npos, c.clearMacros) << out.str();
  }
}

// select-mode writes the one mode, the bytes apply writes for it when it is selected (its settings
// file replayed, its macro buttons bound by name), and selects it in GM.ini; the other modes, the
// macro slots and a broken image file of another mode stay out of it.
TEST_F(CtlToolTest, SelectModeWritesThatModeAsApplyWouldAndSelectsItInGmIni) {
  const Images images = WithAMacroButton();
  WriteText(in / "data" / ModeDataFile::FileName(5), "broken");
  WriteText(in / "configure" / "GM.ini", "[GM]\r\nMode1=Work\r\ncbMode=0\r\nCycleFlag=1\r\n");
  for (int mode = 1; mode <= kModeCount; ++mode)
    mouse.SetMode(mode, ModeImage{static_cast<std::uint8_t>(mode), 7});
  MacroImage slot{};
  slot.fill(0x42);
  {
    DeviceLink link(mouse, host);
    ASSERT_TRUE(link.OpenDevice(protocol::kVendorId, protocol::kProductId));
    link.WriteMacroSlot(0, slot);
  }

  ASSERT_EQ(Run(kSelect, in, false, 3), CtlTool::kOk) << err.str();

  EXPECT_EQ(ModeWrites(), (std::vector<int>{3}));
  EXPECT_EQ(mouse.ActiveMode(), 3);
  EXPECT_TRUE(mouse.WriterStamp().has_value());
  for (int mode : {1, 2, 4, 5}) EXPECT_EQ(mouse.Mode(mode), (ModeImage{static_cast<std::uint8_t>(mode), 7}));
  // Only the slot its button plays is written (this run cannot know what the mouse holds there).
  EXPECT_EQ(mouse.MacroSlot(0), slot);
  EXPECT_EQ(mouse.MacroSlot(1)[5], 0x04); // Jump's key A
  const IniFile global(in / "configure" / "GM.ini");
  EXPECT_EQ(global.ReadInteger("GM", "cbMode", -1), 2);
  EXPECT_EQ(global.ReadString("GM", "Mode1", ""), "Work");
  EXPECT_EQ(global.ReadInteger("GM", "CycleFlag", 0), 1);
  EXPECT_EQ(out.str(), "writing mode 3: ok\nwriting macro slot 1: ok\nverified: the mouse holds the modes that were sent\n"
                       "selected mode 3 in " +
                           global.Path().string() + "\n");

  // What apply sends for mode 3 now that GM.ini selects it, on a mouse of its own.
  WriteImages(in / "data", images);
  VirtualMouse applied;
  CtlTool tool(applied, host, out, err);
  ASSERT_EQ(tool.Apply(in), CtlTool::kOk) << err.str();
  EXPECT_EQ(mouse.Mode(3), applied.Mode(3));
  EXPECT_EQ(mouse.Mode(3)[key4 + 1], 1) << "Key4 plays Jump, in slot 1";
}

// GM.ini turned into something else while the mouse switched: the mouse plays the mode, and the
// one line says so beside why GM.ini could not select it.
TEST_F(CtlToolTest, SelectModeSaysTheMouseSwitchedWhenGmIniCannotBeWritten) {
  WriteImages(in, SampleImages());
  WriteText(in / "GM.ini", "[GM]\r\ncbMode=0\r\n");
  mouse.onListInterfaces = [this] {
    fs::remove(in / "GM.ini");
    fs::create_directory(in / "GM.ini");
  };

  EXPECT_EQ(Run(kSelect, in, false, 2), CtlTool::kBadFile);

  EXPECT_EQ(mouse.ActiveMode(), 2);
  EXPECT_EQ(err.str(), "vorlixctl: " + (in / "GM.ini").string() +
                           ": it is not a regular file; the mouse plays mode 2\n");
}

TEST_F(CtlToolTest, AnUnusableBusEndsEveryDeviceCommandAsABadFile) {
  for (const auto command : {kList, kRead, kApply, kSelect}) {
    out.str("");
    err.str("");
    CtlTool tool(mouse, host, out, err);
    tool.busUnusable = "/x/virtual-mouse.ini: it is a link";
    EXPECT_EQ(tool.Run({.command = command,
                        .folder = in.string(),
                        .virtualFile = std::nullopt,
                        .clearMacros = false,
                        .mode = 1}),
              CtlTool::kBadFile);
    EXPECT_EQ(err.str(), "vorlixctl: /x/virtual-mouse.ini: it is a link\n");
  }
  EXPECT_EQ(mouse.OpenCalls(), 0);
}

TEST_F(CtlToolTest, AMissingFolderIsNamed) {
  for (const auto command : {kApply, kRead, kSelect}) {
    EXPECT_EQ(Run(command, temp.Path() / "nowhere", false, 1), CtlTool::kBadFile);
    EXPECT_EQ(err.str(), "vorlixctl: " + (temp.Path() / "nowhere").string() + ": no such folder\n");
  }
  EXPECT_EQ(mouse.OpenCalls(), 0);
}

} // namespace
} // namespace vorlix::test
