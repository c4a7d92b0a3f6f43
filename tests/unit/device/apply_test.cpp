#include "DeviceLinkFixture.h"

#include "form/UserError.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace vorlix::test {
namespace {

using Events = std::vector<std::string>;
using Numbers = std::vector<int>;
using Slots = MacroSlots;
using ModeState = ApplyReport::Mode;
using SlotState = ApplyReport::Slot;

// A connected mouse, five distinct stored images and a recording pointer hook.
class ApplyTest : public DeviceLinkTest {
protected:
  void SetUp() override {
    Connect();
    for (int mode = 1; mode <= kModeCount; ++mode) {
      images.working = ImageOf(0, static_cast<std::uint8_t>(0x10 * mode));
      images.StoreLoadedImage(mode);
    }
    pointer = [this] {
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
  void AppendSlots(TransferLog& log, const Slots& written) const {
    for (int slot = 0; slot < kMacroSlotCount; ++slot) ExpectMacroWrite(log, slot, written[slot]);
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

  const ApplyReport report = Apply(images);

  EXPECT_TRUE(report.Succeeded());
  TransferLog expected;
  for (int mode : GetParam().order) ExpectModeWrite(expected, mode, images.Stored(mode));
  for (int mode : GetParam().order) ExpectModeRead(expected, mode, images.Stored(mode));
  AppendSlots(expected, Slots{});
  EXPECT_EQ(mouse.Log(), expected);
  EXPECT_EQ(StepPauses(), static_cast<int>(GetParam().order.size()) + 2 * kMacroSlotCount);
  EXPECT_EQ(pointerRuns, 1);
  EXPECT_TRUE(report.pointerApplied);
  EXPECT_EQ(transfersBeforePointer, expected.size());
  EXPECT_TRUE(busyDuringPointer);
  EXPECT_FALSE(host.busyVisible);
  std::vector<std::string> steps;
  for (const auto& step : report.steps) steps.push_back(step.name);
  EXPECT_EQ(steps.size(), GetParam().order.size() + kMacroSlotCount);
  if (GetParam().selected != 0) {
    EXPECT_EQ(steps[GetParam().order.size() - 1], "mode " + std::to_string(GetParam().selected));
  }
  EXPECT_EQ(report.SlotsIn(SlotState::kWritten).size(), std::size_t(kMacroSlotCount));
}

INSTANTIATE_TEST_SUITE_P(SelectedMode, ApplyWriteOrder,
                         ::testing::Values(OrderCase{1, {2, 3, 4, 5, 1}}, OrderCase{2, {1, 3, 4, 5, 2}},
                                           OrderCase{3, {1, 2, 4, 5, 3}}, OrderCase{4, {1, 2, 3, 5, 4}},
                                           OrderCase{5, {1, 2, 3, 4, 5}}, OrderCase{0, {}}),
                         [](const auto& info) { return "Mode" + std::to_string(info.param.selected); });

TEST_F(ApplyTest, FullApplySendsTwentyFivePairsAndReadsFiveModesBackInUnderFivePointSevenSeconds) {
  images.SelectMode(2);
  const auto start = host.now;
  Apply(images);
  EXPECT_EQ(mouse.Log().size(), 60u);
  // A read back needs no step pause: 100 ms on top of the writes' 5.5 s.
  EXPECT_EQ(host.now - start, 25u * 200 + 50u * 10 + 10u * 10);
}

TEST_F(ApplyTest, SlotsAreWrittenInHalvesAndLeftAloneWhenNotAskedFor) {
  Slots compiled{};
  for (int slot = 0; slot < kMacroSlotCount; ++slot) {
    compiled[slot].fill(static_cast<std::uint8_t>(slot + 1));
    compiled[slot][kMacroHalfSize] = 0xEE; // first byte of the second half
  }
  slots = compiled;

  Apply(images); // no mode selected

  TransferLog expected;
  AppendSlots(expected, compiled);
  EXPECT_EQ(mouse.Log(), expected);
  EXPECT_EQ(mouse.MacroSlot(7), compiled[7]);

  mouse.ClearLog();
  slots.reset();
  const ApplyReport report = Apply(images);
  EXPECT_TRUE(mouse.Log().empty());
  EXPECT_EQ(report.SlotsIn(SlotState::kLeft).size(), std::size_t(kMacroSlotCount));
  EXPECT_TRUE(report.Succeeded());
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

TEST_P(ApplyFailure, ThirdModeFailureEndsApplyAndTheReportSaysWhere) {
  images.SelectMode(3); // order 1, 2, 4, 5, 3
  mouse.FailTransfer(GetParam().failingTransfer);

  const ApplyReport report = Apply(images);

  EXPECT_EQ(mouse.Log(), GetParam().expected(link.handles.commandHandle, link.handles.writeHandle, images));
  EXPECT_FALSE(report.Succeeded());
  EXPECT_EQ(report.failedStep, "writing mode 4");
  EXPECT_EQ(report.ModesIn(ModeState::kWritten), (Numbers{1, 2}));
  EXPECT_EQ(report.ModesIn(ModeState::kFailed), (Numbers{4}));
  EXPECT_EQ(report.ModesIn(ModeState::kUntouched), (Numbers{3, 5}));
  EXPECT_EQ(report.SlotsIn(SlotState::kUntouched).size(), std::size_t(kMacroSlotCount));
  EXPECT_FALSE(report.mouseLost);
  EXPECT_EQ(pointerRuns, 0);
  EXPECT_FALSE(host.busyVisible);
  EXPECT_TRUE(link.transferFailed);
  EXPECT_EQ(DescribeApply(report).status, ApplyTexts::kFailedStatus);
  EXPECT_EQ(DescribeApply(report).message, ApplyTexts::kFailedMessage);
}

INSTANTIATE_TEST_SUITE_P(Faults, ApplyFailure,
                         ::testing::Values(ThirdModeFault{"CommandFails", 5, CommandOfThirdFails},
                                           ThirdModeFault{"DataReportFails", 6, DataOfThirdFails}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ApplyTest, MacroSlotFailureStopsAfterThatSlotWithoutPointerPhase) {
  images.SelectMode(0);
  mouse.FailTransfer(4 * 3 + 2); // second transfer of slot 3: its first data half

  const ApplyReport report = Apply(images);

  EXPECT_EQ(mouse.Log().size(), 4u * 4); // slot 3 still sends its second half, then Apply stops
  EXPECT_EQ(pointerRuns, 0);
  EXPECT_EQ(report.failedStep, "writing macro slot 3");
  EXPECT_EQ(report.SlotsIn(SlotState::kWritten), (Numbers{0, 1, 2}));
  EXPECT_EQ(report.SlotsIn(SlotState::kUntouched), (Numbers{4, 5, 6, 7, 8, 9}));
}

TEST_F(ApplyTest, StartClearsAnEarlierFailure) {
  link.transferFailed = true;
  EXPECT_TRUE(Apply(images).Succeeded());
  EXPECT_FALSE(link.transferFailed);
}

TEST_F(ApplyTest, WithoutMouseNothingIsSentNothingFailsAndPointerStillApplies) {
  link.DropDeviceHandles();
  images.SelectMode(1);

  const ApplyReport report = Apply(images);

  EXPECT_TRUE(report.noMouse);
  EXPECT_TRUE(report.failedStep.empty());
  EXPECT_FALSE(report.Succeeded()); // nothing reached a mouse
  EXPECT_EQ(DescribeApply(report).status, ApplyTexts::kNoMouseStatus);
  EXPECT_TRUE(mouse.Log().empty());
  EXPECT_FALSE(link.transferFailed);
  EXPECT_EQ(StepPauses(), 25);
  EXPECT_EQ(host.pauses.size(), 25u);
  EXPECT_TRUE(host.sleeps.empty()); // no transfer, no gap after one
  EXPECT_EQ(pointerRuns, 1);
  EXPECT_FALSE(host.busyVisible);
}

// The mouse goes away in the pause after the second mode: nothing more is sent, and the report
// says the mouse was lost and what was not written.
TEST_F(ApplyTest, UnplugDuringApplyStopsAndIsAFailure) {
  images.SelectMode(5);
  host.onMessages = [&] {
    if (host.pauses.size() == 2) mouse.Unplug();
  };

  const ApplyReport report = Apply(images);

  EXPECT_EQ(mouse.Log().size(), 4u); // two modes, then nothing
  EXPECT_TRUE(report.mouseLost);
  EXPECT_FALSE(report.Succeeded());
  EXPECT_EQ(report.ModesIn(ModeState::kWritten), (Numbers{1, 2}));
  EXPECT_EQ(report.ModesIn(ModeState::kUntouched), (Numbers{3, 4, 5}));
  EXPECT_EQ(report.SlotsIn(SlotState::kUntouched).size(), std::size_t(kMacroSlotCount));
  EXPECT_EQ(pointerRuns, 0);
  const ApplyOutcome outcome = DescribeApply(report);
  EXPECT_EQ(outcome.status, ApplyTexts::kLostStatus);
  EXPECT_NE(
      outcome.message.find("not written: Mode 3, Mode 4, Mode 5 and macro slots 0, 1, 2, 3, 4, 5, 6, 7, "
                           "8 and 9."),
      std::string::npos)
      << outcome.message;
}

TEST_F(ApplyTest, AnErrorOfThePointerPhaseLeavesNoHalfStateAndIsPassedOn) {
  pointer = [] { throw UserError("Unable to write to /x/pointer"); };

  EXPECT_THROW(Apply(images), UserError);

  EXPECT_FALSE(host.busyVisible);
  EXPECT_FALSE(sequence.Running());
  EXPECT_FALSE(mouse.WriterLocked());
  pointer = nullptr;
  EXPECT_TRUE(Apply(images).Succeeded()); // the next Apply is not taken for a nested one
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
      EXPECT_EQ(Apply(images).refused, ApplyReport::Refusal::kRunning);
    }
  };

  EXPECT_TRUE(Apply(images).Succeeded());

  TransferLog expected = ExpectedModes({1, 3, 4, 5, 2});
  for (int mode : {1, 3, 4, 5, 2}) ExpectModeRead(expected, mode, images.Stored(mode));
  AppendSlots(expected, Slots{});
  EXPECT_EQ(mouse.Log(), expected);
  EXPECT_EQ(nestedClicks, 3);
  EXPECT_FALSE(messagesInsideATransferPair);
  EXPECT_EQ(pointerRuns, 1);
  EXPECT_FALSE(sequence.Running());
}

// Another device coming during Apply changes the count, not the mouse: Apply goes on, the
// controls stay as they are.
TEST_F(ApplyTest, AnotherDeviceArrivingDuringApplyLeavesItRunning) {
  images.SelectMode(1);
  bool plugged = false;
  host.onMessages = [&] {
    if (host.pauses.size() != 2 || std::exchange(plugged, true)) return;
    mouse.interfaces.push_back(VirtualMouse::UnrelatedInterface(1));
    Tick();
  };

  const ApplyReport report = Apply(images);

  EXPECT_TRUE(report.Succeeded());
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(pointerRuns, 1);
  EXPECT_EQ(watch.lastHidCount, 4);
}

// The mouse unplugged and plugged in again between two steps: the watch opens it anew, and Apply
// writes nothing more to it, since its lock went with the old handles.
TEST_F(ApplyTest, ReplugDuringApplyEndsItAndNothingMoreIsWritten) {
  images.SelectMode(1);
  std::size_t transfersAtReplug = 0;
  host.onMessages = [&] {
    if (host.pauses.size() != 2 || transfersAtReplug != 0) return;
    mouse.Unplug();
    mouse.Replug();
    Tick();
    transfersAtReplug = mouse.Log().size();
  };

  const ApplyReport report = Apply(images);

  EXPECT_EQ(events, (Events{"disable", "ver: Ver-12", "enable"}));
  EXPECT_EQ(mouse.Log().size(), transfersAtReplug); // the version query, then nothing
  EXPECT_TRUE(report.mouseLost);
  EXPECT_FALSE(report.Succeeded());
  EXPECT_EQ(pointerRuns, 0);
  EXPECT_FALSE(mouse.WriterLocked());
}

TEST_F(ApplyTest, TheRequestIsSentAsItWasWhenApplyBegan) {
  // An edit made while Apply processes messages goes with the next Apply.
  images.SelectMode(5);
  const ModeImage before = images.Stored(5);
  host.onMessages = [&] {
    if (host.pauses.size() == 1) { // after the first mode step
      images.working = ImageOf(0, 0x77);
      images.CommitModeImage();
    }
  };
  EXPECT_TRUE(Apply(images).Succeeded());
  EXPECT_EQ(mouse.Mode(5), before);
  host.onMessages = nullptr;
  EXPECT_TRUE(Apply(images).Succeeded());
  EXPECT_EQ(mouse.Mode(5), ImageOf(5, 0x77));
}

TEST_F(ApplyTest, EachWriteStepIsReportedUpToTheOneThatFailed) {
  images.SelectMode(5);
  link.transferFailed = true; // an earlier failure is not lost by a single step
  link.WriteMode(1, images.Stored(1));
  EXPECT_TRUE(link.transferFailed);
  mouse.FailTransfer(5 * 2 + 5 * 2 + 2 * 4 + 2); // the data report of macro slot 2's first half

  const ApplyReport report = Apply(images);

  std::vector<std::string> steps;
  for (const auto& step : report.steps) steps.push_back(step.name + (step.ok ? " ok" : " failed"));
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

TEST_P(ApplyVerification, WrittenModesAreReadBackAndAProblemIsReportedInsteadOfAFailure) {
  images.SelectMode(3);
  GetParam().fault(mouse);

  const ApplyReport report = Apply(images);

  const bool clean = GetParam().differing.empty() && GetParam().unverified.empty();
  EXPECT_EQ(report.Succeeded(), clean);
  EXPECT_EQ(report.ModesIn(ModeState::kDiffering), GetParam().differing);
  EXPECT_EQ(report.ModesIn(ModeState::kUnverified), GetParam().unverified);
  EXPECT_TRUE(report.failedStep.empty());
  EXPECT_FALSE(link.transferFailed);
  EXPECT_EQ(pointerRuns, 1); // the macros and pointer still went out
  EXPECT_EQ(DescribeApply(report).message, VerificationMessage(report));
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
        VerifyCase{"ReadCommandFails", [](VirtualMouse& m) { m.FailTransfer(15); }, {}, {3, 4, 5}},
        VerifyCase{"InputReportFails", [](VirtualMouse& m) { m.FailTransfer(20); }, {}, {3}},
        VerifyCase{"InputReportShort", [](VirtualMouse& m) { m.ShortenNextRead(10); }, {}, {1, 2, 3, 4, 5}},
        // Mode 2's answer stays queued; mode 4 would otherwise be read as mode 2.
        VerifyCase{"InputReportOfAnEarlierModeFails",
                   [](VirtualMouse& m) { m.FailTransfer(14); },
                   {},
                   {2, 3, 4, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

ApplyReport ReportWith(std::initializer_list<int> differing, std::initializer_list<int> unverified) {
  ApplyReport report;
  report.modes.fill(ModeState::kVerified);
  for (int mode : differing) report.modes[mode - 1] = ModeState::kDiffering;
  for (int mode : unverified) report.modes[mode - 1] = ModeState::kUnverified;
  return report;
}

TEST(VerificationMessage, NamesEveryModeInPlainWords) {
  const struct {
    ApplyReport report;
    const char* text;
  } cases[] = {
      {ReportWith({3}, {}),
       "The mouse holds different settings for Mode 3 than were sent. Press Apply again; if it stays, the "
       "mouse may not support one of the values."},
      {ReportWith({1, 3}, {}),
       "The mouse holds different settings for Mode 1 and Mode 3 than were sent. Press Apply again; if it "
       "stays, the mouse may not support one of the values."},
      {ReportWith({}, {1, 2, 5}),
       "The settings of Mode 1, Mode 2 and Mode 5 could not be read back from the mouse, so they could not "
       "be verified."},
      {ReportWith({2}, {4}),
       "The mouse holds different settings for Mode 2 than were sent. Press Apply again; if it stays, the "
       "mouse may not support one of the values. The settings of Mode 4 could not be read back from the "
       "mouse, so they could not be verified."},
      {ReportWith({}, {}), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(VerificationMessage(c.report), c.text);
}

// Every kind of report in the user's words: the status line and the message.
TEST(DescribeApply, TellsEachOutcomeOnce) {
  ApplyReport busy;
  busy.refused = ApplyReport::Refusal::kBusy;
  ApplyReport running;
  running.refused = ApplyReport::Refusal::kRunning;
  ApplyReport notSent = ReportWith({}, {});
  notSent.modes[1] = ModeState::kNotSent;
  ApplyReport noMode = ReportWith({}, {});
  noMode.modes.fill(ModeState::kNotAsked);
  const struct {
    const char* name;
    ApplyReport report;
    std::string status;
    std::string message;
    bool succeeded;
  } cases[] = {
      {"applied", ReportWith({}, {}), ApplyTexts::kAppliedStatus, "", true},
      // An earlier outcome must not stand on the line for an Apply that did not run.
      {"busy", busy, ApplyTexts::kBusyStatus, DeviceLink::kBusyMessage, false},
      {"running", running, "", "", false},
      {"differs", ReportWith({2}, {}), ApplyTexts::kDiffersStatus, VerificationMessage(ReportWith({2}, {})),
       false},
      {"unverified", ReportWith({}, {2}), ApplyTexts::kNotVerifiedStatus,
       VerificationMessage(ReportWith({}, {2})), false},
      {"not sent", notSent, ApplyTexts::kNotSentStatus,
       "Mode 2 was not sent to the mouse: its image file could not be read.", false},
      // The slots and the pointer went through, but no mode did: not told as "applied".
      {"no mode selected", noMode, ApplyTexts::kNoModeStatus, "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DescribeApply(c.report).status, c.status);
    EXPECT_EQ(DescribeApply(c.report).message, c.message);
    EXPECT_EQ(c.report.Succeeded(), c.succeeded);
  }
}

} // namespace
} // namespace vorlix::test
