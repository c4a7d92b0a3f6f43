#include "DeviceLinkFixture.h"

#include "form/UserError.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace vorlix::test {
namespace {

using Events = std::vector<std::string>;
using Slots = std::array<MacroImage, kMacroSlotCount>;

// A connected mouse, five distinct stored images and recording Apply hooks.
class ApplyTest : public DeviceLinkTest {
protected:
  void SetUp() override {
    Connect();
    for (int mode = 1; mode <= kModeCount; ++mode) {
      images.working = ImageOf(0, static_cast<std::uint8_t>(0x10 * mode));
      images.StoreLoadedImage(mode);
    }
    link.ApplyPointerSettings = [this] {
      ++pointerRuns;
      transfersBeforePointer = mouse.Log().size();
      busyDuringPointer = host.busyVisible;
    };
  }

  TransferLog ExpectedModes(std::initializer_list<int> order) const {
    TransferLog log;
    for (int mode : order) ExpectModeWrite(log, mode, images.Stored(mode));
    return log;
  }
  void AppendSlots(TransferLog& log, const Slots& slots) const {
    for (int slot = 0; slot < kMacroSlotCount; ++slot) ExpectMacroWrite(log, slot, slots[slot]);
  }
  int StepPauses() const { return static_cast<int>(std::count(host.pauses.begin(), host.pauses.end(), 200)); }

  ModeImages images;
  int pointerRuns = 0;
  std::size_t transfersBeforePointer = 0;
  bool busyDuringPointer = false;
};

struct OrderCase {
  int selected; // 0: none
  std::vector<int> order;
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << "selected mode " << c.selected; }

class ApplyWriteOrder : public ApplyTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(ApplyWriteOrder, WritesModesSelectedLastReadsThemBackThenTenZeroSlotsThenPointer) {
  images.SelectMode(GetParam().selected);

  EXPECT_TRUE(link.ApplyClick(images));

  TransferLog expected;
  for (int mode : GetParam().order) ExpectModeWrite(expected, mode, images.Stored(mode));
  for (int mode : GetParam().order) ExpectModeRead(expected, mode, images.Stored(mode));
  AppendSlots(expected, Slots{}); // no macro hook: ten zero slots
  EXPECT_EQ(mouse.Log(), expected);
  EXPECT_EQ(StepPauses(), static_cast<int>(GetParam().order.size()) + 2 * kMacroSlotCount);
  EXPECT_EQ(pointerRuns, 1);
  EXPECT_EQ(transfersBeforePointer, expected.size());
  EXPECT_TRUE(busyDuringPointer);
  EXPECT_FALSE(host.busyVisible);
  EXPECT_EQ(events, (Events{"labels:off", "labels:on"}));
}

INSTANTIATE_TEST_SUITE_P(SelectedMode, ApplyWriteOrder,
                         ::testing::Values(OrderCase{1, {2, 3, 4, 5, 1}}, OrderCase{2, {1, 3, 4, 5, 2}},
                                           OrderCase{3, {1, 2, 4, 5, 3}}, OrderCase{4, {1, 2, 3, 5, 4}},
                                           OrderCase{5, {1, 2, 3, 4, 5}}, OrderCase{0, {}}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.selected); });

TEST_F(ApplyTest, FullApplySendsTwentyFivePairsAndReadsFiveModesBackInUnderFivePointSevenSeconds) {
  images.SelectMode(2);
  const auto start = host.now;
  link.ApplyClick(images);
  EXPECT_EQ(mouse.Log().size(), 60u);
  // A read back needs no step pause: 100 ms on top of the writes' 5.5 s.
  EXPECT_EQ(host.now - start, 25u * 200 + 50u * 10 + 10u * 10);
}

TEST_F(ApplyTest, CompiledSlotsAreWrittenInHalves) {
  Slots slots{};
  for (int slot = 0; slot < kMacroSlotCount; ++slot) {
    slots[slot].fill(static_cast<std::uint8_t>(slot + 1));
    slots[slot][kMacroHalfSize] = 0xEE; // first byte of the second half
  }
  link.CompileMacros = [&] { return slots; };

  link.ApplyClick(images); // no mode selected

  TransferLog expected;
  AppendSlots(expected, slots);
  EXPECT_EQ(mouse.Log(), expected);
  EXPECT_EQ(mouse.MacroSlot(7), slots[7]);
}

struct ThirdModeFault {
  const char* name;
  int failingTransfer; // counted from Apply's first transfer
  TransferLog (*expected)(int command, int write, const ModeImages&);
};

void PrintTo(const ThirdModeFault& c, std::ostream* os) { *os << c.name; }

TransferLog CommandOfThirdFails(int command, int write, const ModeImages& images) {
  return {CommandTo(command, 1),           DataTo(write, images.Stored(1)), CommandTo(command, 2),
          DataTo(write, images.Stored(2)), CommandTo(command, 4, false),    DataTo(write, images.Stored(4))};
}
TransferLog DataOfThirdFails(int command, int write, const ModeImages& images) {
  return {CommandTo(command, 1), DataTo(write, images.Stored(1)),
          CommandTo(command, 2), DataTo(write, images.Stored(2)),
          CommandTo(command, 4), DataTo(write, images.Stored(4), false)};
}

class ApplyFailure : public ApplyTest, public ::testing::WithParamInterface<ThirdModeFault> {};

TEST_P(ApplyFailure, ThirdModeFailureEndsApplyAndRaisesTheFailureOnceAfterwards) {
  images.SelectMode(3); // order 1, 2, 4, 5, 3
  bool compiled = false;
  link.CompileMacros = [&] {
    compiled = true;
    return Slots{};
  };
  mouse.FailTransfer(GetParam().failingTransfer);

  EXPECT_FALSE(link.ApplyClick(images));

  EXPECT_EQ(mouse.Log(), GetParam().expected(link.handles.commandHandle, link.handles.writeHandle, images));
  EXPECT_FALSE(compiled);
  EXPECT_EQ(pointerRuns, 0);
  EXPECT_FALSE(host.busyVisible);
  EXPECT_EQ(events, (Events{"labels:off", "labels:on", "apply-failed"}));
  EXPECT_TRUE(link.transferFailed);
}

INSTANTIATE_TEST_SUITE_P(Faults, ApplyFailure,
                         ::testing::Values(ThirdModeFault{"CommandFails", 5, CommandOfThirdFails},
                                           ThirdModeFault{"DataReportFails", 6, DataOfThirdFails}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplyTest, MacroSlotFailureStopsAfterThatSlotWithoutPointerPhase) {
  images.SelectMode(0);
  mouse.FailTransfer(4 * 3 + 2); // second transfer of slot 3: its first data half

  EXPECT_FALSE(link.ApplyClick(images));

  EXPECT_EQ(mouse.Log().size(), 4u * 4); // slot 3 still sends its second half, then Apply stops
  EXPECT_EQ(pointerRuns, 0);
  EXPECT_EQ(events, (Events{"labels:off", "labels:on", "apply-failed"}));
}

TEST_F(ApplyTest, StartClearsAnEarlierFailure) {
  link.transferFailed = true;
  EXPECT_TRUE(link.ApplyClick(images));
  EXPECT_FALSE(link.transferFailed);
}

TEST_F(ApplyTest, WithoutMouseNothingIsSentNothingFailsAndPointerStillApplies) {
  link.DropDeviceHandles();
  images.SelectMode(1);

  EXPECT_TRUE(link.ApplyClick(images));

  EXPECT_TRUE(mouse.Log().empty());
  EXPECT_FALSE(link.transferFailed);
  EXPECT_EQ(StepPauses(), 25);
  EXPECT_EQ(host.pauses.size(), 25u);
  EXPECT_TRUE(host.sleeps.empty()); // no transfer, no gap after one
  EXPECT_EQ(pointerRuns, 1);
  EXPECT_EQ(events, (Events{"labels:off", "labels:on"}));
  EXPECT_FALSE(host.busyVisible);
}

TEST_F(ApplyTest, UnplugDuringApplyStopsAndRaisesTheFailure) {
  images.SelectMode(5);
  // Apply lets messages run once before the first step, then at the end of every step: unplug
  // once the second step is done.
  host.onMessages = [&] {
    if (host.pauses.size() == 2) mouse.Unplug();
  };

  EXPECT_FALSE(link.ApplyClick(images));

  EXPECT_EQ(mouse.Log().size(), 6u); // two modes, then the third's failed command and report
  EXPECT_EQ(pointerRuns, 0);
  EXPECT_EQ(events, (Events{"labels:off", "labels:on", "apply-failed"}));
}

TEST_F(ApplyTest, MacroErrorLeavesNoHalfStateAndIsPassedOn) {
  link.CompileMacros = []() -> Slots { throw UserError("Error: not a Hex String"); };

  EXPECT_THROW(link.ApplyClick(images), UserError);

  EXPECT_FALSE(host.busyVisible);
  EXPECT_EQ(events, (Events{"labels:off", "labels:on"}));
  link.CompileMacros = nullptr;
  EXPECT_TRUE(link.ApplyClick(images)); // the next Apply is not taken for a nested one
}

TEST_F(ApplyTest, ApplyStartedFromInsideApplyDoesNotRun) {
  // The product label is never disabled and runs Default, which runs Apply, from any message
  // Apply lets run; every time, only whole command and data pairs have been sent.
  images.SelectMode(2);
  int nestedClicks = 0;
  bool messagesInsideATransferPair = false;
  host.onMessages = [&] {
    messagesInsideATransferPair = messagesInsideATransferPair || mouse.Log().size() % 2 != 0;
    if (nestedClicks < 3) {
      ++nestedClicks;
      EXPECT_FALSE(link.ApplyClick(images));
    }
  };

  EXPECT_TRUE(link.ApplyClick(images));

  TransferLog expected = ExpectedModes({1, 3, 4, 5, 2});
  for (int mode : {1, 3, 4, 5, 2}) ExpectModeRead(expected, mode, images.Stored(mode));
  AppendSlots(expected, Slots{});
  EXPECT_EQ(mouse.Log(), expected);
  EXPECT_EQ(nestedClicks, 3);
  EXPECT_FALSE(messagesInsideATransferPair);
  EXPECT_EQ(pointerRuns, 1);
  EXPECT_EQ(events, (Events{"labels:off", "labels:on"}));
  EXPECT_FALSE(link.ApplyRunning());
}

TEST_F(ApplyTest, WatchSearchDuringApplyLeavesTheCommandLabelsDisabledUntilItEnds) {
  images.SelectMode(1);
  bool plugged = false;
  host.onMessages = [&] {
    if (host.pauses.size() != 2 || std::exchange(plugged, true)) return;
    mouse.interfaces.push_back(VirtualMouse::UnrelatedInterface(1)); // a stable change: search again
    link.DetectHIDDeviceCounterTimer();
  };

  EXPECT_TRUE(link.ApplyClick(images));

  EXPECT_EQ(events, (Events{"labels:off", "disable", "ver: Ver-12", "enable", "labels:off", "labels:on"}));
  EXPECT_EQ(pointerRuns, 1);
  host.onMessages = nullptr;
  events.clear();
  mouse.interfaces.pop_back();
  link.DetectHIDDeviceCounterTimer(); // after Apply the labels come back with the others
  EXPECT_EQ(events, (Events{"disable", "ver: Ver-12", "enable"}));
}

TEST_F(ApplyTest, StoredImagesAreReadWhenTheirStepRuns) {
  // An edit made while Apply processes messages reaches the mouse if its mode is still to come.
  images.SelectMode(5);
  host.onMessages = [&] {
    if (host.pauses.size() == 1) { // after the first mode step
      images.working = ImageOf(0, 0x77);
      images.CommitModeImage();
    }
  };
  link.ApplyClick(images);
  EXPECT_EQ(mouse.Mode(5), ImageOf(5, 0x77));
}

TEST_F(ApplyTest, EachWriteStepIsReportedUpToTheOneThatFailed) {
  images.SelectMode(5);
  std::vector<std::string> steps;
  link.onWriteStep = [&](const std::string& step, bool ok) {
    steps.push_back(step + (ok ? " ok" : " failed"));
  };
  link.transferFailed = true; // an earlier failure is neither reported nor lost by a single step
  link.WriteMode(1, images.Stored(1));
  EXPECT_TRUE(link.transferFailed);
  steps.clear();
  mouse.FailTransfer(5 * 2 + 5 * 2 + 2 * 4 + 2); // the data report of macro slot 2's first half

  EXPECT_FALSE(link.ApplyClick(images));

  EXPECT_EQ(steps, (std::vector<std::string>{"mode 1 ok", "mode 2 ok", "mode 3 ok", "mode 4 ok", "mode 5 ok",
                                             "macro slot 0 ok", "macro slot 1 ok", "macro slot 2 failed"}));
}

struct VerifyCase {
  const char* name;
  std::function<void(VirtualMouse&)> fault; // planted before Apply, order 1, 2, 4, 5, 3
  std::vector<int> differing;
  std::vector<int> unverified;
};

void PrintTo(const VerifyCase& c, std::ostream* os) { *os << c.name; }

class ApplyVerification : public ApplyTest, public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(ApplyVerification, WrittenModesAreReadBackAndAProblemIsToldOnceInsteadOfTheFailure) {
  images.SelectMode(3);
  link.onApplyFailed = [this] { events.push_back("apply-failed"); };
  std::vector<DeviceLink::Verification> results;
  link.onVerified = [&](const DeviceLink::Verification& result) { results.push_back(result); };
  GetParam().fault(mouse);

  const bool clean = GetParam().differing.empty() && GetParam().unverified.empty();
  EXPECT_EQ(link.ApplyClick(images), clean);

  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].differing, GetParam().differing);
  EXPECT_EQ(results[0].unverified, GetParam().unverified);
  EXPECT_EQ(events, (Events{"labels:off", "labels:on"})); // no second message, labels back
  EXPECT_FALSE(link.transferFailed);
  EXPECT_EQ(pointerRuns, 1); // the macros and pointer still went out
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ApplyVerification,
    ::testing::Values(
        VerifyCase{"Clean", [](VirtualMouse&) {}, {}, {}},
        VerifyCase{"WrongByteKept",
                   [](VirtualMouse& m) {
                     m.KeepWrongByte(VirtualMouse::WrongByte{4, 17, 0x99});
                   },
                   {4},
                   {}},
        // Transfers 11..20 are the read-backs in write order: 15 is mode 4's command.
        // Nothing read after a failed read is trusted.
        VerifyCase{"ReadCommandFails", [](VirtualMouse& m) { m.FailTransfer(15); }, {}, {4, 5, 3}},
        VerifyCase{"InputReportFails", [](VirtualMouse& m) { m.FailTransfer(20); }, {}, {3}},
        VerifyCase{"InputReportShort", [](VirtualMouse& m) { m.ShortenNextRead(10); }, {}, {1, 2, 4, 5, 3}},
        // Mode 2's answer stays queued; mode 4 would otherwise be read as mode 2.
        VerifyCase{"InputReportOfAnEarlierModeFails",
                   [](VirtualMouse& m) { m.FailTransfer(14); },
                   {},
                   {2, 4, 5, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplyTest, AModeEditedBetweenStepsIsComparedWithWhatWasSent) {
  images.SelectMode(5);
  bool edited = false;
  link.onVerified = [&](const DeviceLink::Verification& result) { EXPECT_TRUE(result.Clean()); };
  host.onMessages = [&] {
    if (host.pauses.size() == 2 && !std::exchange(edited, true)) {
      images.Stored(1) = ImageOf(1, 0x55); // mode 1 is already on the mouse
    }
  };
  EXPECT_TRUE(link.ApplyClick(images));
  EXPECT_TRUE(edited);
}

struct MessageCase {
  DeviceLink::Verification result;
  const char* text;
};

TEST(VerificationMessage, NamesEveryModeInPlainWords) {
  const MessageCase cases[] = {
      {{{3}, {}},
       "The mouse holds different settings for Mode 3 than were sent. Press Apply again; if it stays, the "
       "mouse "
       "may not support one of the values."},
      {{{1, 3}, {}},
       "The mouse holds different settings for Mode 1 and Mode 3 than were sent. Press Apply again; if it "
       "stays, "
       "the mouse may not support one of the values."},
      {{{}, {1, 2, 5}},
       "The settings of Mode 1, Mode 2 and Mode 5 could not be read back from the mouse, so they could not "
       "be "
       "verified."},
      {{{2}, {4}},
       "The mouse holds different settings for Mode 2 than were sent. Press Apply again; if it stays, the "
       "mouse "
       "may not support one of the values. The settings of Mode 4 could not be read back from the mouse, so "
       "they "
       "could not be verified."},
      {{{}, {}}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceLink::VerificationMessage(c.result), c.text);
}

} // namespace
} // namespace vorlix::test
