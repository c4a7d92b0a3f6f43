#include "platform/linux/hid/HidrawBus.h"

#include "device/HidDiscovery.h"
#include "support/HidDescriptors.h"
#include "support/HidrawFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace vorlix::test {
namespace {

namespace fs = std::filesystem;
using descriptors::kBootMouse;
using descriptors::kVendorCollection;
using testing::ElementsAre;

std::vector<std::uint8_t> MouseThenVendor() {
  std::vector<std::uint8_t> both = kBootMouse;
  both.insert(both.end(), kVendorCollection.begin(), kVendorCollection.end());
  return both;
}

// A desk of three nodes: a plain mouse, a node with a mouse and a vendor collection, a vendor
// node; and a plain file that is no HID node.
class HidrawBusTest : public testing::Test {
protected:
  void SetUp() override {
    fixture.AddNode(0, 0x1111, 0x2222, kBootMouse);
    fixture.AddNode(1, 0x4321, 0x6789, MouseThenVendor());
    fixture.AddNode(3, 0x4321, 0x6789, kVendorCollection);
    std::ofstream(plainFile()) << "";
  }

  fs::path plainFile() const { return fixture.DeviceDir() / "plain"; }
  std::string Dev(const std::string& name) const { return (fixture.DeviceDir() / name).string(); }

  static int OpenDescriptorCount() {
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
  }

  HidrawFixture fixture;
  HidrawBus bus{fixture.ClassDir(), fixture.DeviceDir()};
};

TEST_F(HidrawBusTest, ListsNothingWithoutHidrawClass) {
  HidrawBus missing(fixture.ClassDir() / "missing", fixture.DeviceDir());
  EXPECT_THAT(missing.ListInterfaces(), testing::IsEmpty());
}

TEST_F(HidrawBusTest, ListsNodesByNumberAndIgnoresOtherEntries) {
  const fs::path classDir = fixture.DeviceDir() / "class";
  for (const char* name : {"hidraw10", "hidraw2", "hidraw0", "hidraw", "hidrawx", "hidraw1a", "input3"}) {
    fs::create_directories(classDir / name);
  }
  HidrawBus bare(classDir, "/dev");
  // Without a readable descriptor a node is one interface.
  EXPECT_THAT(bare.ListInterfaces(), ElementsAre("/dev/hidraw0", "/dev/hidraw2", "/dev/hidraw10"));
}

TEST_F(HidrawBusTest, ListsOneInterfacePerTopLevelCollection) {
  EXPECT_THAT(bus.ListInterfaces(),
              ElementsAre(Dev("hidraw0"), Dev("hidraw1#1"), Dev("hidraw1#2"), Dev("hidraw3")));
}

TEST_F(HidrawBusTest, ReadsEachDeviceDescriptorOnceAndAgainForTheNextDeviceOnItsNode) {
  ASSERT_EQ(bus.ListInterfaces().size(), 4u);
  // Only an arriving device changes what sysfs shows; the bus keeps what it read.
  fixture.RewriteDescriptor(0, MouseThenVendor());
  EXPECT_EQ(bus.ListInterfaces().size(), 4u);

  fixture.AddNode(1, 0x4321, 0x6789, kVendorCollection); // another device takes hidraw1
  EXPECT_THAT(bus.ListInterfaces(), ElementsAre(Dev("hidraw0"), Dev("hidraw1"), Dev("hidraw3")));
  fixture.RemoveNode(3); // unplugged, seen gone, then a new device on the same number
  EXPECT_THAT(bus.ListInterfaces(), ElementsAre(Dev("hidraw0"), Dev("hidraw1")));
  fixture.AddNode(3, 0x4321, 0x6789, MouseThenVendor());
  EXPECT_THAT(bus.ListInterfaces(),
              ElementsAre(Dev("hidraw0"), Dev("hidraw1"), Dev("hidraw3#1"), Dev("hidraw3#2")));
}

TEST_F(HidrawBusTest, CountsListedInterfacesWhoseNodeThisUserMayOpen) {
  // The /dev stand-ins are plain files, which take no hidraw ioctl: a count that opened them
  // would find none.
  EXPECT_EQ(CountHidInterfaces(bus), 4);
  fixture.RemoveDeviceNode(1);
  EXPECT_EQ(CountHidInterfaces(bus), 2);
}

TEST_F(HidrawBusTest, AMouseNodeThisUserMayNotOpenIsAccessDenied) {
  EXPECT_FALSE(bus.AccessDenied(0x4321, 0x6789));
  // A node of another device, or a mouse node gone from /dev, is no mouse kept out.
  fs::permissions(fixture.DeviceNode(0), fs::perms::none);
  fixture.RemoveDeviceNode(1);
  EXPECT_FALSE(bus.AccessDenied(0x4321, 0x6789));
  fs::permissions(fixture.DeviceNode(3), fs::perms::owner_read);
  if (::geteuid() == 0) {
    std::cout << "skipped the denied node: root opens any file\n";
    return;
  }
  EXPECT_TRUE(bus.AccessDenied(0x4321, 0x6789));
  EXPECT_FALSE(bus.AccessDenied(0x1111, 0x3333));
}

TEST_F(HidrawBusTest, CanOpenOnlyListedInterfaces) {
  bus.ListInterfaces();
  for (const std::string& path :
       {Dev("hidraw1"), Dev("hidraw1#3"), Dev("hidraw1#0"), Dev("hidraw3#1"), Dev("hidraw2"),
        plainFile().string(), std::string("/dev/null"), (fixture.ClassDir() / "hidraw0").string()}) {
    EXPECT_FALSE(bus.CanOpen(path)) << path;
  }
  EXPECT_TRUE(bus.CanOpen(Dev("hidraw1#2")));
}

TEST_F(HidrawBusTest, OpenRefusesWhatIsNoHidrawNodeAndKeepsNothingOpen) {
  const int before = OpenDescriptorCount();
  for (const std::string& path : {Dev("hidraw0"), Dev("hidraw1#2"), Dev("hidraw2"), plainFile().string(),
                                  std::string("/dev/null"), fixture.DeviceDir().string()}) {
    EXPECT_EQ(bus.Open(path), HidBus::kNoHandle) << path;
  }
  EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST_F(HidrawBusTest, EveryOperationFailsOnHandlesItDidNotOpen) {
  const int foreign = ::open(plainFile().c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(foreign, 0);
  std::array<std::uint8_t, 65> report{};
  for (const int handle : {HidBus::kNoHandle, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO, foreign}) {
    SCOPED_TRACE(handle);
    HidBus::Attributes attributes;
    HidBus::Capabilities capabilities;
    EXPECT_FALSE(bus.GetAttributes(handle, attributes));
    EXPECT_FALSE(bus.GetCapabilities(handle, capabilities));
    EXPECT_FALSE(bus.SetFeature(handle, std::span(report).first(9)));
    EXPECT_FALSE(bus.GetFeature(handle, std::span(report).first(9)));
    std::size_t transferred = 99;
    EXPECT_FALSE(bus.Write(handle, report, transferred));
    EXPECT_EQ(transferred, 0u);
    transferred = 99;
    EXPECT_FALSE(bus.Read(handle, report, transferred));
    EXPECT_EQ(transferred, 0u);
  }
  EXPECT_EQ(fs::file_size(plainFile()), 0u);
  ::close(foreign);
}

TEST_F(HidrawBusTest, CloseLeavesDescriptorsItDidNotOpen) {
  const int foreign = ::open(plainFile().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(foreign, 0);
  bus.Close(foreign);
  bus.Close(HidBus::kNoHandle);
  EXPECT_NE(::fcntl(foreign, F_GETFD), -1);
  ::close(foreign);
}

} // namespace
} // namespace vorlix::test
