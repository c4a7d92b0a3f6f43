#include "platform/linux/HidrawBus.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// A scratch folder standing in for /sys/class/hidraw, and a plain file that is no HID node.
class HidrawBusTest : public testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "hidraw_test_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    plainFile_ = root_ / "plain";
    std::ofstream(plainFile_) << "";
  }
  void TearDown() override { fs::remove_all(root_); }

  static int OpenDescriptorCount() {
    return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
  }

  fs::path root_;
  fs::path plainFile_;
};

TEST_F(HidrawBusTest, ListsNothingWithoutHidrawClass) {
  HidrawBus bus(root_ / "missing");
  EXPECT_THAT(bus.ListInterfaces(), testing::IsEmpty());
}

TEST_F(HidrawBusTest, ListsNodesByNumberAndIgnoresOtherEntries) {
  for (const char* name : {"hidraw10", "hidraw2", "hidraw0", "hidraw", "hidrawx", "hidraw1a", "input3"}) {
    fs::create_directory(root_ / name);
  }
  HidrawBus bus(root_, "/dev");
  EXPECT_THAT(bus.ListInterfaces(), testing::ElementsAre("/dev/hidraw0", "/dev/hidraw2", "/dev/hidraw10"));
}

TEST_F(HidrawBusTest, ListsNoInterfaceOnAMachineWithoutHidraw) {
  if (fs::exists("/sys/class/hidraw") && !fs::is_empty("/sys/class/hidraw")) {
    GTEST_SKIP() << "this machine has hidraw devices";
  }
  HidrawBus bus;
  EXPECT_THAT(bus.ListInterfaces(), testing::IsEmpty());
}

TEST_F(HidrawBusTest, OpenRefusesWhatIsNoHidrawNodeAndKeepsNothingOpen) {
  const int before = OpenDescriptorCount();
  HidrawBus bus(root_);
  for (const fs::path& path : {root_ / "hidraw0", fs::path("/dev/null"), plainFile_, root_}) {
    EXPECT_EQ(bus.Open(path.string()), HidBus::kNoHandle) << path;
  }
  EXPECT_EQ(OpenDescriptorCount(), before);
}

TEST_F(HidrawBusTest, EveryOperationFailsOnHandlesItDidNotOpen) {
  const int foreign = ::open(plainFile_.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(foreign, 0);
  HidrawBus bus(root_);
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
  EXPECT_EQ(fs::file_size(plainFile_), 0u);
  ::close(foreign);
}

TEST_F(HidrawBusTest, CloseLeavesDescriptorsItDidNotOpen) {
  const int foreign = ::open(plainFile_.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(foreign, 0);
  HidrawBus bus(root_);
  bus.Close(foreign);
  bus.Close(HidBus::kNoHandle);
  EXPECT_NE(::fcntl(foreign, F_GETFD), -1);
  ::close(foreign);
}

} // namespace
} // namespace vorlix
