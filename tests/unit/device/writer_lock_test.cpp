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
    ASSERT_TRUE(other.OpenDevice(protocol::kVendorId, protocol::kProductId));
    for (int mode = 1; mode <= kModeCount; ++mode) {
      images.working = ImageOf(0, static_cast<std::uint8_t>(0x10 * mode));
      images.StoreLoadedImage(mode);
    }
    images.SelectMode(3);
  }

  // Counts the refusals of the other writer's sequences.
  void Note(const ApplyReport& report) {
    if (report.refused == ApplyReport::Refusal::kBusy) ++otherBusy;
  }

  FakeHost otherHost;
  DeviceLink other{mouse, otherHost};
  MouseRecord otherRecord;
  ApplySequence otherSequence{other, otherRecord};
  int otherBusy = 0;
  ModeImages images;
};

// Whatever the second writer tries while Apply runs is refused before it sends a report, so the
// mouse only ever sees Apply's own pairs, in order.
TEST_F(WriterLockTest, ASecondWriterIsRefusedWhileApplyRunsAndServedAfterwards) {
  struct Attempt {
    const char* name;
    std::function<ApplyReport(ApplySequence&, ModeImages&)> run;
  };
  const Attempt attempts[] = {
      {"Apply", [](ApplySequence& s, ModeImages& i) { return s.Run(RequestOf(i)); }},
      {"write mode", [](ApplySequence& s, ModeImages& i) { return s.btnWriteModeClick(2, i.Stored(2)); }},
      {"read mode", [](ApplySequence& s, ModeImages& i) { return s.btnReadModeClick(2, i.Stored(2)); }},
      {"write macro slot", [](ApplySequence& s, ModeImages&) { return s.TntButtonClick(1, MacroImage{}); }},
  };
  for (const Attempt& attempt : attempts) {
    SCOPED_TRACE(attempt.name);
    record.Forget(); // each round is a first Apply, writing everything
    mouse.ClearLog();
    otherBusy = 0;
    ModeImages otherImages = images;
    std::size_t tried = 0;
    host.onMessages = [&] {
      if (tried++ == 3) Note(attempt.run(otherSequence, otherImages));
    };
    ASSERT_TRUE(Apply(images).Succeeded());
    host.onMessages = nullptr;

    EXPECT_EQ(otherBusy, 1);
    EXPECT_EQ(mouse.Log().size(), 60u) << "only Apply's own 25 pairs and 5 read-backs";
    EXPECT_TRUE(std::all_of(mouse.Log().begin(), mouse.Log().end(),
                            [&](const Transfer& t) { return t.handle != other.handles.commandHandle; }));
    // Once Apply has ended the same call goes through.
    mouse.ClearLog();
    Note(attempt.run(otherSequence, otherImages));
    EXPECT_EQ(otherBusy, 1);
    EXPECT_FALSE(mouse.Log().empty());
    EXPECT_FALSE(mouse.WriterLocked());
  }
}

TEST_F(WriterLockTest, ApplyRefusedForABusyMouseSendsNothingAndLeavesNoStamp) {
  ASSERT_TRUE(other.LockWriter());
  const auto stamp = mouse.WriterStamp();
  const ApplyReport report = Apply(images);
  EXPECT_EQ(report.refused, ApplyReport::Refusal::kBusy);
  EXPECT_EQ(DescribeApply(report).message, DeviceLink::kBusyMessage);
  EXPECT_TRUE(mouse.Log().empty());
  EXPECT_EQ(mouse.WriterStamp(), stamp);
  EXPECT_EQ(host.busyShows, 0);
  other.UnlockWriter();
  EXPECT_TRUE(Apply(images).Succeeded());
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
