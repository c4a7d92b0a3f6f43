#include "DeviceLinkFixture.h"

#include <functional>
#include <optional>

namespace vorlix::test {
namespace {

using Slots = std::array<MacroImage, kMacroSlotCount>;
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
  DeviceLink& Link() { return link; }

  void SetUp() override {
    Connect();
    for (int mode = 1; mode <= kModeCount; ++mode) {
      images.working = ImageOf(static_cast<std::uint8_t>(mode), static_cast<std::uint8_t>(0x10 * mode));
      images.StoreLoadedImage(mode);
    }
    images.SelectMode(kSelected);
    for (int slot = 0; slot < kMacroSlotCount; ++slot) slots[slot].fill(static_cast<std::uint8_t>(slot + 1));
    link.CompileMacros = [this] { return slots; };
    link.onModeSkipped = [this](int mode) { skipped.push_back(mode); };
    link.onVerified = [this](const DeviceLink::Verification& result) { verified = result; };
  }

  // Runs Apply and tells what it asked of the mouse.
  Traffic Apply(bool expected = true) {
    ForgetHistory();
    skipped.clear();
    verified.reset();
    EXPECT_EQ(link.ApplyClick(images), expected);
    return TrafficOf(mouse.Log());
  }

  // The pair of watch ticks that sees the mouse go and come back.
  void Reconnect() {
    mouse.Unplug();
    link.DetectHIDDeviceCounterTimer();
    mouse.Replug();
    link.DetectHIDDeviceCounterTimer();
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
  Slots slots{};
  Numbers skipped;
  std::optional<DeviceLink::Verification> verified;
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

  ASSERT_TRUE(verified.has_value());
  EXPECT_TRUE(verified->Clean()) << ::testing::PrintToString(verified->differing)
                                 << ::testing::PrintToString(verified->unverified);
  EXPECT_TRUE(link.MouseKnown());
  // The mouse holds every stored image and every compiled slot, and ends in the selected mode.
  for (int mode = 1; mode <= kModeCount; ++mode) EXPECT_EQ(mouse.Mode(mode), images.Stored(mode)) << mode;
  for (int slot = 0; slot < kMacroSlotCount; ++slot) EXPECT_EQ(mouse.MacroSlot(slot), slots[slot]) << slot;
  EXPECT_EQ(GetParam().expected.modes.back(), kSelected);
  EXPECT_TRUE(host.messages.empty());
}

const KnowledgeCase kKnowledgeCases[] = {
    {"FirstApplyOfAConnection", false, nullptr, {{1, 2, 4, 5, 3}, kAllModes, kAllSlots}},
    {"NothingChanged", true, nullptr, {{1, 2, 4, 5, 3}, {3}, {}}},
    {"OneModeChanged", true, [](auto& t) { t.images.Stored(2)[20] ^= 1; }, {{1, 2, 4, 5, 2, 3}, {2, 3}, {}}},
    {"SelectedModeChanged", true, [](auto& t) { t.images.Stored(3)[20] ^= 1; }, {{1, 2, 4, 5, 3}, {3}, {}}},
    {"OneMacroChanged", true, [](auto& t) { t.slots[4][7] ^= 1; }, {{1, 2, 4, 5, 3}, {3}, {4}}},
    {"MouseChangedBehindTheProgram",
     true,
     [](auto& t) { t.mouse.SetMode(4, ImageOf(4, 0x99)); },
     {{1, 2, 4, 5, 4, 3}, {4, 3}, {}}},
    {"AfterReconnect", true, [](auto& t) { t.Reconnect(); }, {{1, 2, 4, 5, 3}, kAllModes, kAllSlots}},
    {"AfterDefault", true, [](auto& t) { t.Link().ForgetMouse(); }, {{1, 2, 4, 5, 3}, kAllModes, kAllSlots}},
    // The write of mode 3 (after four reads of two transfers each) fails.
    {"AfterFailedApply",
     true,
     [](auto& t) {
       t.mouse.FailTransfer(9);
       EXPECT_FALSE(t.Link().ApplyClick(t.images));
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

  ASSERT_TRUE(verified.has_value());
  EXPECT_EQ(verified->differing, Numbers{2});
  EXPECT_TRUE(verified->unverified.empty());
  EXPECT_FALSE(link.MouseKnown());
}

TEST_F(PartialApplyTest, WrittenModeThatCannotBeReadBackIsNotVerified) {
  Apply();
  images.Stored(2)[20] ^= 1;
  // Four reads and two writes of two transfers each, then the command reading mode 2 back.
  mouse.FailTransfer(13);

  EXPECT_EQ(Apply(false).modes, (Numbers{2, 3}));

  ASSERT_TRUE(verified.has_value());
  EXPECT_TRUE(verified->differing.empty());
  EXPECT_EQ(verified->unverified, (Numbers{2, 3}));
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
  link.TntButtonClick(5, other); // slot 4

  EXPECT_EQ(Apply().slots, Numbers{4});
  EXPECT_EQ(mouse.MacroSlot(4), slots[4]);
}

TEST_F(PartialApplyTest, WithoutAMouseNothingIsKnown) {
  link.DropDeviceHandles();
  Apply();
  EXPECT_FALSE(link.MouseKnown());
  EXPECT_TRUE(mouse.Log().empty());
}

TEST_F(PartialApplyTest, MouseGoneDuringApplyLeavesTheNextConnectionUnknown) {
  // The watch ticks in the pause after the first mode write: the mouse is gone and back.
  int ticks = 0;
  host.onMessages = [&] {
    if (++ticks == 2) Reconnect();
  };
  ForgetHistory();
  link.ApplyClick(images);
  host.onMessages = nullptr;
  EXPECT_FALSE(link.MouseKnown());
  EXPECT_EQ(Apply().modes, kAllModes);
}

struct ComparisonCase {
  const char* name;
  DeviceLink::ModeComparison comparison;
  Traffic first;  // the first Apply of a connection, the mouse already holding the images
  Traffic second; // the next one, nothing changed
};

void PrintTo(const ComparisonCase& c, std::ostream* os) { *os << c.name; }

class ApplyComparison : public PartialApplyTest, public ::testing::WithParamInterface<ComparisonCase> {};

TEST_P(ApplyComparison, DecidesWhenModesAreReadFirst) {
  for (int mode = 1; mode <= kModeCount; ++mode) mouse.SetMode(mode, images.Stored(mode));
  link.compareModes = GetParam().comparison;

  EXPECT_EQ(Apply(), GetParam().first);
  EXPECT_EQ(Apply(), GetParam().second);
}

const ComparisonCase kComparisonCases[] = {
    {"AfterFullApply",
     DeviceLink::ModeComparison::kAfterFullApply,
     {{1, 2, 4, 5, 3}, kAllModes, kAllSlots},
     {{1, 2, 4, 5, 3}, {3}, {}}},
    {"Always",
     DeviceLink::ModeComparison::kAlways,
     {{1, 2, 4, 5, 3}, {3}, kAllSlots},
     {{1, 2, 4, 5, 3}, {3}, {}}},
    {"Never",
     DeviceLink::ModeComparison::kNever,
     {{1, 2, 4, 5, 3}, kAllModes, kAllSlots},
     {{1, 2, 4, 5, 3}, kAllModes, kAllSlots}},
};

INSTANTIATE_TEST_SUITE_P(Comparison, ApplyComparison, ::testing::ValuesIn(kComparisonCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorlix::test
