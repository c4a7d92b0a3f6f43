#include "DeviceLinkFixture.h"

#include <functional>
#include <optional>

namespace vorlix::test {
namespace {

using Slots = MacroSlots;
using ModeState = ApplyReport::Mode;
using Numbers = std::vector<int>;

constexpr int kSelected = 3;
const Numbers kAllModes{1, 2, 4, 5, 3}; // the full write order with mode 3 selected
const Numbers kAllSlots{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

// What an Apply asked of the mouse, from its log: the modes it read (each accepted read command,
// before and after writing), the modes and macro slots it wrote, in order.
struct Traffic {
  Numbers reads;
  Numbers modes;
  Numbers slots;
  bool operator==(const Traffic&) const = default;
};

void PrintTo(const Traffic& traffic, std::ostream* os) {
  const auto list = [os](const char* name, const Numbers& numbers) {
    *os << name << " {";
    for (std::size_t k = 0; k < numbers.size(); ++k) *os << (k ? "," : "") << numbers[k];
    *os << "} ";
  };
  list("reads", traffic.reads);
  list("modes", traffic.modes);
  list("slots", traffic.slots);
}

Traffic TrafficOf(const TransferLog& log) {
  Traffic traffic;
  for (const Transfer& transfer : log) {
    if (transfer.kind != Kind::FeatureSet || !transfer.accepted) continue;
    const int code = transfer.bytes[protocol::kCommandCode];
    if (code >= protocol::ReadModeCode(1) && code <= protocol::ReadModeCode(kModeCount))
      traffic.reads.push_back(code - protocol::kReadModeBase);
    else if (code >= protocol::WriteModeCode(1) && code <= protocol::WriteModeCode(kModeCount))
      traffic.modes.push_back(code - protocol::kWriteModeBase);
    else if (code >= protocol::MacroHalfCode(0, 0) && code < protocol::MacroHalfCode(0, kMacroSlotCount))
      traffic.slots.push_back(code - protocol::kWriteMacroFirstHalf);
  }
  return traffic;
}

// A connected mouse, five distinct stored images with mode 3 selected, ten distinct compiled
// macros, and the results of each Apply recorded.
class PartialApplyTest : public DeviceLinkTest {
public:
  using DeviceLinkTest::mouse;
  MouseRecord& Record() { return record; }

  void SetUp() override {
    Connect();
    for (int mode = 1; mode <= kModeCount; ++mode) {
      images.working = ImageOf(static_cast<std::uint8_t>(mode), static_cast<std::uint8_t>(0x10 * mode));
      images.StoreLoadedImage(mode);
    }
    images.SelectMode(kSelected);
    for (int slot = 0; slot < kMacroSlotCount; ++slot)
      compiled[slot].fill(static_cast<std::uint8_t>(slot + 1));
  }

  // One Apply of the images and compiled slots.
  ApplyReport ApplyOnce() {
    slots = compiled;
    return DeviceLinkTest::Apply(images);
  }
  // Runs Apply and tells what it asked of the mouse.
  Traffic Apply(bool expected = true) {
    ForgetHistory();
    report = ApplyOnce();
    EXPECT_EQ(report.Succeeded(), expected);
    skipped = report.ModesIn(ModeState::kSkippedEqual);
    return TrafficOf(mouse.Log());
  }

  // The pair of watch ticks that sees the mouse go and come back.
  void Reconnect() {
    mouse.Unplug();
    Tick();
    mouse.Replug();
    Tick();
    ASSERT_NE(link.handles.commandHandle, -1);
  }

  // The mouse keeps a wrong byte in mode 2 through an Apply that writes mode 2.
  void ApplyRefusedByMouse() {
    mouse.KeepWrongByte(VirtualMouse::WrongByte{2, 20, 0xA5});
    images.Stored(2)[20] ^= 1;
    Apply(false);
    mouse.KeepWrongByte(std::nullopt);
  }

  ModeImages images;
  Slots compiled{};
  Numbers skipped;
  ApplyReport report;
};

struct KnowledgeCase {
  const char* name;
  bool applyFirst; // a full Apply before the one checked
  std::function<void(PartialApplyTest&)> between;
  Traffic expected;
};

void PrintTo(const KnowledgeCase& c, std::ostream* os) { *os << c.name; }

class ApplyWritesWhatDiffers : public PartialApplyTest,
                               public ::testing::WithParamInterface<KnowledgeCase> {};

TEST_P(ApplyWritesWhatDiffers, ReadsWritesAndVerifiesAsKnown) {
  if (GetParam().applyFirst) Apply();
  if (GetParam().between) GetParam().between(*this);

  EXPECT_EQ(Apply(), GetParam().expected);

  EXPECT_TRUE(report.Succeeded());
  EXPECT_TRUE(record.ModesKnown());
  // The mouse holds every stored image and every compiled slot, and ends in the selected mode.
  for (int mode = 1; mode <= kModeCount; ++mode) EXPECT_EQ(mouse.Mode(mode), images.Stored(mode)) << mode;
  for (int slot = 0; slot < kMacroSlotCount; ++slot) EXPECT_EQ(mouse.MacroSlot(slot), compiled[slot]) << slot;
  EXPECT_EQ(GetParam().expected.modes.back(), kSelected);
  EXPECT_TRUE(host.messages.empty());
}

const KnowledgeCase kKnowledgeCases[] = {
    {"FirstApplyOfAConnection", false, nullptr, {{1, 2, 4, 5, 3}, kAllModes, kAllSlots}},
    {"NothingChanged", true, nullptr, {{1, 2, 4, 5, 3}, {3}, {}}},
    {"OneModeChanged", true, [](auto& t) { t.images.Stored(2)[20] ^= 1; }, {{1, 2, 4, 5, 2, 3}, {2, 3}, {}}},
    {"SelectedModeChanged", true, [](auto& t) { t.images.Stored(3)[20] ^= 1; }, {{1, 2, 4, 5, 3}, {3}, {}}},
    {"OneMacroChanged", true, [](auto& t) { t.compiled[4][7] ^= 1; }, {{1, 2, 4, 5, 3}, {3}, {4}}},
    {"MouseChangedBehindTheProgram",
     true,
     [](auto& t) { t.mouse.SetMode(4, ImageOf(4, 0x99)); },
     {{1, 2, 4, 5, 4, 3}, {4, 3}, {}}},
    {"AfterReconnect", true, [](auto& t) { t.Reconnect(); }, {{1, 2, 4, 5, 3}, kAllModes, kAllSlots}},
    {"AfterDefault", true, [](auto& t) { t.Record().Forget(); }, {{1, 2, 4, 5, 3}, kAllModes, kAllSlots}},
    // The write of mode 3 (after four reads of two transfers each) fails.
    {"AfterFailedApply",
     true,
     [](auto& t) {
       t.mouse.FailTransfer(9);
       EXPECT_FALSE(t.ApplyOnce().Succeeded());
     },
     {{1, 2, 4, 5, 3}, kAllModes, kAllSlots}},
    {"AfterAModeTheMouseKeptWrong",
     true,
     [](auto& t) { t.ApplyRefusedByMouse(); },
     {{1, 2, 4, 5, 3}, kAllModes, kAllSlots}},
    // The command reading mode 2 fails: mode 2 and those after it are written without asking.
    {"AfterAFailedReadCommand",
     true,
     [](auto& t) { t.mouse.FailTransfer(3); },
     {{1, 2, 4, 5, 3}, {2, 4, 5, 3}, {}}},
    // The report answering it fails and its answer stays waiting: the reads after the writes
    // still compare each mode with its own answer.
    {"AfterAFailedReadReport",
     true,
     [](auto& t) { t.mouse.FailTransfer(4); },
     {{1, 2, 2, 4, 5, 3}, {2, 4, 5, 3}, {}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ApplyWritesWhatDiffers, ::testing::ValuesIn(kKnowledgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Switching the mouse's mode is one write of that mode, read back; the other modes are left, not
// missed, and what the record knew of them still holds for the next Apply.
TEST_F(PartialApplyTest, ASwitchWritesOnlyTheSelectedModeAndKeepsWhatIsKnown) {
  Apply();
  ForgetHistory();
  ApplyRequest request;
  request.modes[1] = images.Stored(2);
  request.selectedMode = 2;
  request.selectedOnly = true;

  report = sequence.Run(request);

  EXPECT_TRUE(report.Succeeded());
  EXPECT_EQ(TrafficOf(mouse.Log()), (Traffic{{2}, {2}, {}}));
  EXPECT_EQ(report.ModesIn(ModeState::kLeft), (Numbers{1, 3, 4, 5}));
  EXPECT_EQ(report.ModesIn(ModeState::kVerified), Numbers{2});
  EXPECT_EQ(mouse.ActiveMode(), 2);
  EXPECT_TRUE(record.ModesKnown());
  EXPECT_EQ(Apply(), (Traffic{{1, 2, 4, 5, 3}, {3}, {}}));
}

TEST_F(PartialApplyTest, SkippedModesAreTheOnesReadBackEqual) {
  Apply();
  images.Stored(5)[9] ^= 1;
  Apply();
  EXPECT_EQ(skipped, (Numbers{1, 2, 4}));
}

TEST_F(PartialApplyTest, ModeTheMouseKeepsWrongIsNamedOnAPartialApply) {
  Apply();
  mouse.KeepWrongByte(VirtualMouse::WrongByte{2, 20, 0xA5});
  images.Stored(2)[20] ^= 1;

  EXPECT_EQ(Apply(false).modes, (Numbers{2, 3}));

  EXPECT_EQ(report.ModesIn(ModeState::kDiffering), Numbers{2});
  EXPECT_TRUE(report.ModesIn(ModeState::kUnverified).empty());
  EXPECT_FALSE(record.ModesKnown());
}

TEST_F(PartialApplyTest, WrittenModeThatCannotBeReadBackIsNotVerified) {
  Apply();
  images.Stored(2)[20] ^= 1;
  // Four reads and two writes of two transfers each, then the command reading mode 2 back.
  mouse.FailTransfer(13);

  EXPECT_EQ(Apply(false).modes, (Numbers{2, 3}));

  EXPECT_TRUE(report.ModesIn(ModeState::kDiffering).empty());
  EXPECT_EQ(report.ModesIn(ModeState::kUnverified), (Numbers{2, 3}));
}

TEST_F(PartialApplyTest, AModeHoldingAnotherNumberIsStillComparedAndWritten) {
  Apply();
  // No earlier answer is waiting, so the mode's own answer stands and differs.
  mouse.SetMode(1, ImageOf(9, 0x10));

  EXPECT_EQ(Apply().modes, (Numbers{1, 3}));
  EXPECT_EQ(mouse.Mode(1), images.Stored(1));
}

TEST_F(PartialApplyTest, SlotWrittenFromTheServicePanelIsRememberedAsWritten) {
  Apply();
  MacroImage other{};
  other.fill(0x77);
  sequence.TntButtonClick(5, other); // slot 4

  EXPECT_EQ(Apply().slots, Numbers{4});
  EXPECT_EQ(mouse.MacroSlot(4), compiled[4]);
}

TEST_F(PartialApplyTest, WithoutAMouseNothingIsKnown) {
  link.DropDeviceHandles();
  Apply(false);
  EXPECT_TRUE(report.noMouse);
  EXPECT_TRUE(record.Empty());
  EXPECT_TRUE(mouse.Log().empty());
}

TEST_F(PartialApplyTest, MouseGoneDuringApplyLeavesTheNextConnectionUnknown) {
  // The watch ticks in the pause after the first mode write: the mouse is gone and back.
  int ticks = 0;
  host.onMessages = [&] {
    if (++ticks == 2) Reconnect();
  };
  ForgetHistory();
  EXPECT_TRUE(ApplyOnce().mouseLost);
  host.onMessages = nullptr;
  EXPECT_TRUE(record.Empty());
  EXPECT_EQ(Apply().modes, kAllModes);
}

// Another writer (vorlixctl, another window) on the same mouse between two Applies: it leaves a
// stamp this writer did not, so what this writer knew is forgotten and everything is written again,
// whatever the other wrote.
TEST_F(PartialApplyTest, AnotherWritersStampMakesTheNextApplyWriteEverything) {
  Apply();
  Writer otherWriter(mouse);
  ApplySequence& other = otherWriter.sequence;
  ASSERT_TRUE(otherWriter.link.OpenDevice(protocol::kVendorId, protocol::kProductId));
  ApplyRequest clear;
  clear.macroSlots = Slots{}; // as `vorlixctl apply --clear-macros` on a folder without macros
  ASSERT_TRUE(other.Run(clear).Succeeded());
  ASSERT_EQ(mouse.MacroSlot(4), MacroImage{});

  EXPECT_EQ(Apply(), (Traffic{{1, 2, 4, 5, 3}, kAllModes, kAllSlots}));
  for (int slot = 0; slot < kMacroSlotCount; ++slot) EXPECT_EQ(mouse.MacroSlot(slot), compiled[slot]) << slot;
  // The other writer now finds a stamp it did not leave in turn.
  ApplyRequest again = clear;
  ASSERT_TRUE(other.Run(again).Succeeded());
  EXPECT_EQ(mouse.MacroSlot(0), MacroImage{});
}

// The stamp changes before the first write: a writer cut off at its first report still leaves it.
TEST_F(PartialApplyTest, TheStampIsLeftBeforeTheFirstWrite) {
  Apply();
  const auto before = mouse.WriterStamp();
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ(record.Stamp(), before);
  mouse.FailTransfer(1);
  full = true;

  Apply(false);

  EXPECT_NE(mouse.WriterStamp(), before);
  EXPECT_EQ(record.Stamp(), mouse.WriterStamp());
}

struct ConnectionChange {
  const char* name;
  std::function<void(VirtualMouse&)> change; // between two watch ticks
};

void PrintTo(const ConnectionChange& c, std::ostream* os) { *os << c.name; }

class RecordForgottenWithinOneTick : public PartialApplyTest,
                                     public ::testing::WithParamInterface<ConnectionChange> {};

// The interface count is the same before and after: the watch still sees at its next tick that the
// mouse it holds is gone, opens the one there is and forgets the record.
TEST_P(RecordForgottenWithinOneTick, AfterUnplugAndReplugOrASwap) {
  Apply();
  ASSERT_FALSE(record.Empty());
  GetParam().change(mouse);

  Tick();

  EXPECT_EQ(events, (std::vector<std::string>{"disable", "ver: Ver-12", "enable"}));
  EXPECT_TRUE(record.Empty());
  EXPECT_EQ(Apply(), (Traffic{{1, 2, 4, 5, 3}, kAllModes, kAllSlots}));
  for (int slot = 0; slot < kMacroSlotCount; ++slot) EXPECT_EQ(mouse.MacroSlot(slot), compiled[slot]) << slot;
}

INSTANTIATE_TEST_SUITE_P(Changes, RecordForgottenWithinOneTick,
                         ::testing::Values(ConnectionChange{"UnplugAndReplug",
                                                            [](VirtualMouse& m) {
                                                              m.Unplug();
                                                              m.Replug();
                                                            }},
                                           // Another mouse of the same kind, with nothing in it.
                                           ConnectionChange{"SwapForAnotherMouse",
                                                            [](VirtualMouse& m) {
                                                              m.Unplug();
                                                              for (int mode = 1; mode <= kModeCount; ++mode)
                                                                m.SetMode(mode, ModeImage{});
                                                              m.Replug();
                                                            }}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ComparisonCase {
  const char* name;
  bool readModesFirst;
  bool full;
  Traffic first;  // the first Apply of a connection, the mouse already holding the images
  Traffic second; // the next one, nothing changed
};

void PrintTo(const ComparisonCase& c, std::ostream* os) { *os << c.name; }

class ApplyComparison : public PartialApplyTest, public ::testing::WithParamInterface<ComparisonCase> {};

TEST_P(ApplyComparison, DecidesWhenModesAreReadFirst) {
  for (int mode = 1; mode <= kModeCount; ++mode) mouse.SetMode(mode, images.Stored(mode));
  readModesFirst = GetParam().readModesFirst;
  full = GetParam().full;

  EXPECT_EQ(Apply(), GetParam().first);
  EXPECT_EQ(Apply(), GetParam().second);
}

const ComparisonCase kComparisonCases[] = {
    {"AfterFullApply", false, false, {{1, 2, 4, 5, 3}, kAllModes, kAllSlots}, {{1, 2, 4, 5, 3}, {3}, {}}},
    {"ReadModesFirst", true, false, {{1, 2, 4, 5, 3}, {3}, kAllSlots}, {{1, 2, 4, 5, 3}, {3}, {}}},
    {"Full", false, true, {{1, 2, 4, 5, 3}, kAllModes, kAllSlots}, {{1, 2, 4, 5, 3}, kAllModes, kAllSlots}},
};

INSTANTIATE_TEST_SUITE_P(Comparison, ApplyComparison, ::testing::ValuesIn(kComparisonCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorlix::test
