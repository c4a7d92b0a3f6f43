#include "DeviceLinkFixture.h"

#include "form/FileAccess.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>
#include <utility>

namespace vorlix::test {
namespace {

namespace fs = std::filesystem;

class VirtualMouseFile : public ::testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("vorlix-device-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    file = dir / VirtualMouse::kPersistenceFileName;
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Text() const {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // A mode write through the link must fail, leave the mouse as it was and say which file.
  static void ExpectWriteRefused(VirtualMouse& mouse, const fs::path& path) {
    FakeHost host;
    DeviceLink link(mouse, host);
    ASSERT_TRUE(link.OpenDevice(protocol::kVendorId, protocol::kProductId));

    link.WriteMode(1, ImageOf(1, 3));

    EXPECT_TRUE(link.transferFailed);
    EXPECT_EQ(mouse.Mode(1), ModeImage{});
    EXPECT_EQ(mouse.FileError(), "Unable to write to " + path.string());
  }

  fs::path dir;
  fs::path file;
};

TEST_F(VirtualMouseFile, WhatApplyWroteSurvivesANewEmulator) {
  MacroImage slot{};
  slot.fill(0x42);
  slot[127] = 0x99;
  {
    VirtualMouse mouse(file);
    FakeHost host;
    DeviceLink link(mouse, host);
    MouseRecord record;
    ApplySequence sequence(link, record);
    mouse.SetFirmwareVersion(31);
    ASSERT_TRUE(link.OpenDevice(protocol::kVendorId, protocol::kProductId));
    ModeImages images;
    images.working = ImageOf(0, 0xA5);
    images.SelectMode(2);
    images.CommitModeImage();
    MacroSlots slots{};
    slots[6] = slot;
    ASSERT_TRUE(sequence.Run(RequestOf(images, slots)).Succeeded());
  }

  VirtualMouse reopened(file);
  EXPECT_EQ(reopened.Mode(2), ImageOf(2, 0xA5));
  EXPECT_EQ(reopened.Mode(1), ModeImage{});
  EXPECT_EQ(reopened.MacroSlot(6), slot);
  EXPECT_EQ(reopened.FirmwareVersion(), 31);
  // Readable decimal keys, and no temporary file left behind.
  const auto text = Text();
  EXPECT_NE(text.find("[Mode2]\r\nData0=2\r\nData1=165\r\n"), std::string::npos);
  EXPECT_NE(text.find("[Macro6]\r\nData0=66\r\n"), std::string::npos);
  EXPECT_NE(text.find("Data127=153"), std::string::npos);
  EXPECT_NE(text.find("[Device]\r\nFirmwareVersion=31"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator{}), 1);
}

TEST_F(VirtualMouseFile, MissingFileGivesAFactoryFreshMouse) {
  VirtualMouse mouse(file);
  EXPECT_EQ(mouse.FirmwareVersion(), VirtualMouse::kDefaultFirmwareVersion);
  EXPECT_EQ(mouse.Mode(5), ModeImage{});
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(VirtualMouseFile, ValuesAByteCannotHoldAreIgnored) {
  std::ofstream(file) << "[Mode1]\nData0=1\nData1=300\nData2=-4\nData3=abc\nData4=$10\n"
                         "[Device]\nFirmwareVersion=999\n";
  VirtualMouse mouse(file);
  ModeImage expected{};
  expected[0] = 1;
  expected[4] = 0x10;
  EXPECT_EQ(mouse.Mode(1), expected);
  EXPECT_EQ(mouse.FirmwareVersion(), VirtualMouse::kDefaultFirmwareVersion);
}

TEST_F(VirtualMouseFile, AWrongByteSetInTheFileIsKeptByEveryWriteAndByTheFile) {
  struct Case {
    const char* setting;
    bool planted;
  };
  const Case cases[] = {{"3,20,165", true},  {"3,63,0", true},   {"3,64,1", false}, {"6,1,1", false},
                        {"3,20,256", false}, {"3,20,1x", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    std::ofstream(file) << "[Device]\nKeepWrongByte=" << c.setting << "\n";
    VirtualMouse mouse(file);
    FakeHost host;
    DeviceLink link(mouse, host);
    ASSERT_TRUE(link.OpenDevice(protocol::kVendorId, protocol::kProductId));

    link.WriteMode(3, ImageOf(3, 7));

    EXPECT_EQ(mouse.Mode(3) != ImageOf(3, 7), c.planted);
    // The setting stays in the file for the next run, or is dropped with a value it cannot hold.
    EXPECT_EQ(Text().find(std::string("KeepWrongByte=") + c.setting) != std::string::npos, c.planted);
  }
}

TEST_F(VirtualMouseFile, TheFileCountsTheWritesOfEachMode) {
  {
    VirtualMouse mouse(file);
    FakeHost host;
    DeviceLink link(mouse, host);
    ASSERT_TRUE(link.OpenDevice(protocol::kVendorId, protocol::kProductId));
    for (int mode : {3, 1, 3}) link.WriteMode(mode, ImageOf(static_cast<std::uint8_t>(mode), 7));
    mouse.FailTransfer(2); // a write the mouse did not take is not counted
    link.WriteMode(5, ImageOf(5, 7));
  }
  EXPECT_NE(Text().find("ModeWrites=1,0,2,0,0\r\n"), std::string::npos);
  EXPECT_EQ(VirtualMouse(file).ModeWrites(3), 2u);
}

// The mouse plays the mode written last; its file says which, and a new emulator reads it back.
TEST_F(VirtualMouseFile, TheFileSaysWhichModeIsActive) {
  {
    VirtualMouse mouse(file);
    EXPECT_EQ(mouse.ActiveMode(), std::nullopt);
    FakeHost host;
    DeviceLink link(mouse, host);
    ASSERT_TRUE(link.OpenDevice(protocol::kVendorId, protocol::kProductId));
    link.WriteMacroSlot(0, MacroImage{});
    EXPECT_EQ(Text().find("ActiveMode="), std::string::npos) << "no mode written yet";
    for (int mode : {2, 4}) link.WriteMode(mode, ImageOf(static_cast<std::uint8_t>(mode), 7));
    mouse.FailTransfer(2); // a write the mouse did not take switches nothing
    link.WriteMode(5, ImageOf(5, 7));
    EXPECT_EQ(mouse.ActiveMode(), 4);
  }
  EXPECT_NE(Text().find("ActiveMode=4\r\n"), std::string::npos);
  EXPECT_EQ(VirtualMouse(file).ActiveMode(), 4);
}

TEST_F(VirtualMouseFile, AnActiveModeThatIsNoModeIsIgnored) {
  for (const char* value : {"", "0", "6", "-1", "x", "3x"}) {
    std::ofstream(file) << "[Device]\nActiveMode=" << value << "\n";
    EXPECT_EQ(VirtualMouse(file).ActiveMode(), std::nullopt) << value;
  }
  std::ofstream(file) << "[Device]\nActiveMode=5\n";
  EXPECT_EQ(VirtualMouse(file).ActiveMode(), 5);
}

// A script pulls the mouse out of a running program through its file and plugs it in again; the
// bus is listed (as the connection watch does) after each change of the file.
TEST_F(VirtualMouseFile, PresentInTheFileUnplugsAndReplugsTheMouse) {
  VirtualMouse mouse(file);
  const struct {
    const char* device; // the [Device] section's lines
    bool plugged;
  } steps[] = {
      {"Present=0\n", false}, {"Present=0\nFirmwareVersion=3\n", false}, {"", true}, {"Present=0\n", false},
      {"Present=1\n", true},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.device);
    std::ofstream(file) << "[Device]\n" << step.device;
    EXPECT_EQ(mouse.ListInterfaces().size(), step.plugged ? 3u : 0u);
    EXPECT_EQ(mouse.Plugged(), step.plugged);
  }
  // Unplugged by the program itself, the mouse stays out while the file says nothing new.
  mouse.Unplug();
  mouse.ListInterfaces();
  EXPECT_FALSE(mouse.Plugged());
}

TEST_F(VirtualMouseFile, WriteThatCannotBeKeptIsRefused) {
  const fs::path missing = dir / "missing-folder" / VirtualMouse::kPersistenceFileName;
  VirtualMouse mouse(missing);
  ExpectWriteRefused(mouse, missing);
}

// A file the emulator could not read is someone else's or something else: it is never replaced
// (it once became zeros, or a link became a plain file); the write is refused and says why.
TEST_F(VirtualMouseFile, FileThatCannotBeReadIsNeverRewritten) {
  const fs::path linked = dir / "elsewhere.ini";
  std::ofstream(linked) << "[Device]\nFirmwareVersion=7\n";
  const std::string oversized = "[Device]\nFirmwareVersion=7\n" + std::string(kSettingsFileCap, ';');
  const struct {
    const char* name;
    std::function<void()> make;
    std::function<bool()> unchanged;
    bool rootReadsIt = false;
  } cases[] = {
      {"link", [&] { fs::create_symlink(linked, file); },
       [&] { return fs::is_symlink(file) && fs::file_size(linked) == 27; }},
      {"oversized", [&] { std::ofstream(file, std::ios::binary) << oversized; },
       [&] { return Text() == oversized; }},
      {"other owner's private file",
       [&] {
         std::ofstream(file) << "[Device]\nFirmwareVersion=7\n";
         fs::permissions(file, fs::perms::none);
       },
       [&] { return fs::file_size(file) == 27; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.rootReadsIt && ::geteuid() == 0) {
      std::cout << "skipped " << c.name << ": root reads any file\n";
      continue;
    }
    fs::remove(file);
    c.make();
    VirtualMouse mouse(file);
    EXPECT_EQ(mouse.FirmwareVersion(), VirtualMouse::kDefaultFirmwareVersion);
    ExpectWriteRefused(mouse, file);
    EXPECT_TRUE(c.unchanged());
  }
}

// One writer of the window or of vorlixctl on a mouse kept in a file: its own link, record, watch
// and sequence on its own emulator, as two programs would have.
struct FileWriter {
  explicit FileWriter(const fs::path& file) : mouse(file) {}
  ApplyReport Apply(const ModeImages& images, MacroSlots slots) {
    return writer.sequence.Run(RequestOf(images, slots));
  }

  VirtualMouse mouse;
  Writer writer{mouse};
};

ModeImages SampleImages() {
  ModeImages images;
  for (int mode = 1; mode <= kModeCount; ++mode) {
    images.working = ImageOf(0, static_cast<std::uint8_t>(0x10 * mode));
    images.StoreLoadedImage(mode);
  }
  images.SelectMode(1);
  return images;
}

MacroSlots SampleSlots() {
  MacroSlots slots{};
  for (int slot = 0; slot < kMacroSlotCount; ++slot) slots[slot].fill(static_cast<std::uint8_t>(slot + 1));
  return slots;
}

// The window applies, vorlixctl clears the slots through the same file, the window applies again:
// it finds vorlixctl's stamp in the file and writes the slots again instead of taking them as
// written.
TEST_F(VirtualMouseFile, TwoProgramsOnOneFileSeeEachOthersStamp) {
  FileWriter window(file);
  FileWriter ctl(file);
  const ModeImages images = SampleImages();
  window.writer.watch.DetectHIDDeviceCounterTimer();
  ASSERT_TRUE(window.Apply(images, SampleSlots()).Succeeded());
  EXPECT_NE(Text().find("WriterStamp=" + std::to_string(*window.writer.record.Stamp()) + "\r\n"),
            std::string::npos);
  // Nothing changed: the second Apply leaves the slots.
  EXPECT_EQ(window.Apply(images, SampleSlots()).SlotsIn(ApplyReport::Slot::kSkipped).size(),
            std::size_t(kMacroSlotCount));

  ctl.writer.watch.DetectHIDDeviceCounterTimer();
  ASSERT_TRUE(ctl.Apply(images, MacroSlots{}).Succeeded());
  ASSERT_EQ(VirtualMouse(file).MacroSlot(3), MacroImage{});

  const ApplyReport again = window.Apply(images, SampleSlots());
  EXPECT_TRUE(again.Succeeded());
  EXPECT_EQ(again.SlotsIn(ApplyReport::Slot::kWritten).size(), std::size_t(kMacroSlotCount));
  EXPECT_EQ(VirtualMouse(file).MacroSlot(3), SampleSlots()[3]);
}

// "Present=0" written into the file while Apply writes the slots: the watch tick in the next pause
// sees the mouse gone, Apply stops there and says so, and the slots it did not reach are named.
TEST_F(VirtualMouseFile, UnplugThroughTheFileDuringApplyIsAFailure) {
  FileWriter window(file);
  window.writer.watch.DetectHIDDeviceCounterTimer();
  const ModeImages images = SampleImages();
  MacroSlots old{};
  for (auto& slot : old) slot.fill(0x0D);
  ASSERT_TRUE(window.Apply(images, old).Succeeded());
  window.writer.host.pauses.clear();
  bool pulled = false;
  window.writer.host.onMessages = [&] {
    // After both halves of slot 4: five mode steps, then two pauses per slot.
    if (window.writer.host.pauses.size() != 5 + 2 * 5 || std::exchange(pulled, true)) return;
    std::ofstream(file, std::ios::app) << "Present=0\r\n";
    window.writer.watch.DetectHIDDeviceCounterTimer();
  };

  const ApplyReport report = window.writer.sequence.Run([&] {
    ApplyRequest request = RequestOf(images, SampleSlots());
    request.full = true;
    return request;
  }());

  EXPECT_TRUE(report.mouseLost);
  EXPECT_FALSE(report.Succeeded());
  EXPECT_EQ(report.SlotsIn(ApplyReport::Slot::kWritten), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(report.SlotsIn(ApplyReport::Slot::kUntouched), (std::vector<int>{5, 6, 7, 8, 9}));
  const ApplyOutcome outcome = DescribeApply(report);
  EXPECT_EQ(outcome.status, ApplyTexts::kLostStatus);
  EXPECT_NE(outcome.message.find("macro slots 5, 6, 7, 8 and 9"), std::string::npos) << outcome.message;
  const VirtualMouse kept(file);
  EXPECT_EQ(kept.MacroSlot(4), SampleSlots()[4]);
  EXPECT_EQ(kept.MacroSlot(5), old[5]);
  EXPECT_FALSE(window.writer.link.HoldsMouse());
}

TEST(VirtualMouse, IdentityChangesWithEveryReplugAndEndsWithTheHandle) {
  VirtualMouse mouse;
  const std::string path = VirtualMouse::MouseInterfaces()[1].path;
  const int first = mouse.Open(path);
  const std::string identity = mouse.Identity(first);
  EXPECT_FALSE(identity.empty());
  EXPECT_EQ(mouse.Identity(mouse.Open(path)), identity);
  mouse.Unplug();
  EXPECT_EQ(mouse.Identity(first), "");
  mouse.Replug();
  const std::string replugged = mouse.Identity(mouse.Open(path));
  EXPECT_FALSE(replugged.empty());
  EXPECT_NE(replugged, identity);
}

TEST_F(VirtualMouseFile, AStampThatIsNoNumberIsNoStamp) {
  for (const char* value : {"", "abc", "-1", "12x", "99999999999999999999999"}) {
    std::ofstream(file) << "[Device]\nWriterStamp=" << value << "\n";
    VirtualMouse mouse(file);
    EXPECT_EQ(mouse.WriterStamp(), std::nullopt) << value;
  }
  std::ofstream(file) << "[Device]\nWriterStamp=18446744073709551615\n";
  EXPECT_EQ(VirtualMouse(file).WriterStamp(), 18446744073709551615ull);
}

TEST_F(DeviceLinkTest, EmulatorFailsExactlyTheNthTransfer) {
  Connect();
  mouse.FailTransfer(2);
  link.WriteMode(1, ImageOf(1, 1));
  link.WriteMode(2, ImageOf(2, 2));
  ASSERT_EQ(mouse.Log().size(), 4u);
  EXPECT_TRUE(mouse.Log()[0].accepted);
  EXPECT_FALSE(mouse.Log()[1].accepted);
  EXPECT_TRUE(mouse.Log()[2].accepted);
  EXPECT_TRUE(mouse.Log()[3].accepted);
  EXPECT_EQ(mouse.Mode(1), ModeImage{});
  EXPECT_EQ(mouse.Mode(2), ImageOf(2, 2));
}

TEST_F(DeviceLinkTest, DataReportWithoutAnnouncingCommandIsIgnoredByTheFirmware) {
  Connect();
  std::array<std::uint8_t, protocol::kDataReportSize> report{};
  report.fill(7);
  std::size_t written = 0;
  EXPECT_TRUE(link.WriteReport(link.handles.writeHandle, report, written));
  for (int mode = 1; mode <= kModeCount; ++mode) EXPECT_EQ(mouse.Mode(mode), ModeImage{});
}

TEST_F(DeviceLinkTest, HandlesOpenedBeforeUnplugStayDeadAfterReplug) {
  Connect();
  const int oldCommand = link.handles.commandHandle;
  mouse.Unplug();
  EXPECT_EQ(mouse.ListInterfaces().size(), 0u);
  mouse.Replug();
  EXPECT_EQ(mouse.ListInterfaces().size(), 3u);
  HidBus::Attributes attributes;
  EXPECT_FALSE(mouse.GetAttributes(oldCommand, attributes));
}

TEST_F(DeviceLinkTest, ReadWithNothingQueuedFailsInsteadOfWaiting) {
  Connect();
  std::array<std::uint8_t, protocol::kDataReportSize> report{};
  std::size_t read = 0;
  EXPECT_FALSE(link.ReadReport(link.handles.readHandle, report, read));
}

TEST(VirtualMouse, LogKeepsRecentTransfersAndFaultsStillCountEveryTransfer) {
  VirtualMouse mouse;
  const int handle = mouse.Open(VirtualMouse::MouseInterfaces()[1].path);
  const std::array<std::uint8_t, protocol::kCommandReportSize> report{0, protocol::kQueryFirmwareVersion};
  for (std::size_t i = 0; i < VirtualMouse::kLogLimit + 10; ++i)
    ASSERT_TRUE(mouse.SetFeature(handle, report));
  EXPECT_LE(mouse.Log().size(), VirtualMouse::kLogLimit);
  EXPECT_GT(mouse.Log().size(), VirtualMouse::kLogLimit / 2);

  mouse.ClearLog();
  mouse.FailTransfer(2);
  EXPECT_TRUE(mouse.SetFeature(handle, report));
  EXPECT_FALSE(mouse.SetFeature(handle, report));
  EXPECT_TRUE(mouse.SetFeature(handle, report));
}

} // namespace
} // namespace vorlix::test
