#include "DeviceLinkFixture.h"

#include "support/TempDir.h"

#include <algorithm>
#include <memory>

namespace vorlix::test {
namespace {

// Two writers on one mouse: the link under test and a second program's link (vorlixctl, another
// window) on the same bus.
class WriterLockTest : public DeviceLinkTest {
protected:
  void SetUp() override {
    Connect();
    other.DeviceIdTable[0] = {protocol::kVendorId, protocol::kProductId};
    ASSERT_TRUE(other.OpenDevice(protocol::kVendorId, protocol::kProductId));
    other.onBusy = [this] { ++otherBusy; };
    for (int mode = 1; mode <= kModeCount; ++mode) {
      images.working = ImageOf(0, static_cast<std::uint8_t>(0x10 * mode));
      images.StoreLoadedImage(mode);
    }
    images.SelectMode(3);
  }

  FakeHost otherHost;
  DeviceLink other{mouse, otherHost};
  int otherBusy = 0;
  ModeImages images;
};

// Whatever the second writer tries while Apply runs is refused before it sends a report, so the
// mouse only ever sees Apply's own pairs, in order.
TEST_F(WriterLockTest, ASecondWriterIsRefusedWhileApplyRunsAndServedAfterwards) {
  struct Attempt {
    const char* name;
    std::function<void(DeviceLink&, ModeImages&)> run;
  };
  const Attempt attempts[] = {
      {"Apply", [](DeviceLink& l, ModeImages& i) { l.ApplyClick(i); }},
      {"write mode", [](DeviceLink& l, ModeImages& i) { l.btnWriteModeClick(2, i); }},
      {"read mode", [](DeviceLink& l, ModeImages& i) { l.btnReadModeClick(2, i); }},
      {"write macro slot", [](DeviceLink& l, ModeImages&) { l.TntButtonClick(1, MacroImage{}); }},
  };
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(attempt.name);
    link.ForgetMouse(); // each round is a first Apply, writing everything
    mouse.ClearLog();
    otherBusy = 0;
    ModeImages otherImages = images;
    std::size_t tried = 0;
    host.onMessages = [&] {
      if (tried++ == 3) attempt.run(other, otherImages);
    };
    ASSERT_TRUE(link.ApplyClick(images));
    host.onMessages = nullptr;

    EXPECT_EQ(otherBusy, 1);
    EXPECT_EQ(mouse.Log().size(), 60u) << "only Apply's own 25 pairs and 5 read-backs";
    EXPECT_TRUE(std::all_of(mouse.Log().begin(), mouse.Log().end(),
                            [&](const Transfer& t) { return t.handle != other.handles.commandHandle; }));
    // Once Apply has ended the same call goes through.
    mouse.ClearLog();
    attempt.run(other, otherImages);
    EXPECT_EQ(otherBusy, 1);
    EXPECT_FALSE(mouse.Log().empty());
    EXPECT_FALSE(mouse.WriterLocked());
  }
}

TEST_F(WriterLockTest, ApplyRefusedForABusyMouseSendsNothingAndKeepsTheLabels) {
  ASSERT_TRUE(other.LockWriter());
  int busy = 0;
  link.onBusy = [&] { ++busy; };
  EXPECT_FALSE(link.ApplyClick(images));
  EXPECT_EQ(busy, 1);
  EXPECT_TRUE(mouse.Log().empty());
  EXPECT_TRUE(events.empty()) << "the labels were never touched";
  EXPECT_FALSE(host.busyVisible);
  other.UnlockWriter();
  EXPECT_TRUE(link.ApplyClick(images));
}

// The lock goes with the handle it was taken on: a search that drops the handles mid-sequence
// gives it back, and the sequence's own end does not release another writer's lock.
TEST_F(WriterLockTest, DroppedHandlesGiveTheLockBack) {
  ASSERT_TRUE(link.LockWriter());
  link.DropDeviceHandles();
  EXPECT_FALSE(mouse.WriterLocked());
  ASSERT_TRUE(other.LockWriter());
  link.UnlockWriter();
  EXPECT_TRUE(mouse.WriterLocked());
  other.UnlockWriter();
}

// Two programs each keep their own virtual mouse on one file: the lock file makes them take turns,
// and the one whose turn it is starts from what the other left in the file.
TEST(VirtualMouseFileLock, TwoMiceOnOneFileTakeTurnsAndSeeEachOthersWrites) {
  TempDir temp;
  const auto file = temp.Path() / "virtual-mouse.ini";
  VirtualMouse first(file);
  VirtualMouse second(file);
  const int firstHandle = first.Open(VirtualMouse::MouseInterfaces()[1].path);
  const int secondHandle = second.Open(VirtualMouse::MouseInterfaces()[1].path);

  ASSERT_TRUE(first.TryLockWriter(firstHandle));
  EXPECT_FALSE(second.TryLockWriter(secondHandle));
  first.SetMode(2, ImageOf(2, 0x5A));
  first.UnlockWriter(firstHandle);

  ASSERT_TRUE(second.TryLockWriter(secondHandle));
  EXPECT_EQ(second.Mode(2), ImageOf(2, 0x5A));
  EXPECT_FALSE(first.TryLockWriter(firstHandle));
  second.UnlockWriter(secondHandle);
  EXPECT_TRUE(first.TryLockWriter(firstHandle));
}

} // namespace
} // namespace vorlix::test
