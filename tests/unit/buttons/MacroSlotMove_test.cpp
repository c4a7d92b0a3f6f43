#include "buttons/MacroSlotMove.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<int> Slot(const ModeImage& image, int button) {
  const std::size_t first = modebyte::ButtonSlot(button);
  return {image[first], image[first + 1], image[first + 2]};
}
void SetSlot(ModeImage& image, int button, std::vector<int> bytes) {
  const std::size_t first = modebyte::ButtonSlot(button);
  for (std::size_t i = 0; i < 3; ++i) image[first + i] = static_cast<std::uint8_t>(bytes[i]);
}
std::vector<std::string> Names(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("m" + std::to_string(i));
  return names;
}

// One mode with a macro button: Forward (Key5) plays slot `slot`, the left key on Key1, "Copy" on Key2.
struct Mode {
  explicit Mode(int slot, std::string caption) {
    image.fill(0x44);
    SetSlot(image, 1, {1, 1, 0});
    SetSlot(image, 2, {3, 1, 6});
    SetSlot(image, 5, {9, slot, 0});
    captions.fill("Key Off");
    captions[0] = "Left Key";
    captions[1] = "Copy";
    captions[4] = std::move(caption);
  }
  ModeImage image{};
  ButtonCaptions captions{};
};

// The button follows its macro by name; a macro that is gone or has no slot any more leaves the
// button on "Key Off".
TEST(MacroSlotMoveTest, AMacroButtonFollowsItsMacroOrIsSwitchedOff) {
  struct Case {
    const char* name;
    std::vector<std::string> before, after;
    int slot;
    std::vector<int> expected;
    std::string caption;
    bool lost;
  };
  const std::vector<std::string> ten = Names(10);
  std::vector<std::string> tenPlusNew = ten;
  tenPlusNew.insert(tenPlusNew.begin() + 1, "m10a"); // sorted in ahead: m10 falls to slot 11
  const Case cases[] = {
      {"load ahead of it shifts it", {"b", "c"}, {"a", "b", "c"}, 1, {9, 2, 0}, "c", false},
      {"deleting one ahead of it pulls it forward", {"a", "b", "c"}, {"a", "c"}, 2, {9, 1, 0}, "c", false},
      {"its own deletion switches it off", {"a", "b", "c"}, {"a", "c"}, 1, {6, 0, 0}, "Key Off", true},
      {"pushed past the tenth slot", ten, tenPlusNew, 9, {6, 0, 0}, "Key Off", true},
      {"pulled back into the slots", tenPlusNew, ten, 10, {9, 9, 0}, "m10", false},
  };
  for (const Case& c : cases) {
    const std::string before = c.before[static_cast<std::size_t>(c.slot)];
    Mode mode(c.slot, before);
    const ModeImage untouched = mode.image;
    const auto changes = MacroSlotMove(c.before, c.after).Follow(mode.image, &mode.captions);
    EXPECT_THAT(Slot(mode.image, 5), ::testing::ElementsAreArray(c.expected)) << c.name;
    EXPECT_EQ(mode.captions[4], c.caption) << c.name;
    ASSERT_EQ(changes.size(), 1u) << c.name;
    EXPECT_EQ(changes[0].button, 5) << c.name;
    EXPECT_EQ(changes[0].macro, before) << c.name;
    EXPECT_EQ(changes[0].lost, c.lost) << c.name;
    EXPECT_EQ(changes[0].caption, c.caption) << c.name;
    for (std::size_t i = 0; i < mode.image.size(); ++i)
      if (i < modebyte::ButtonSlot(5) || i >= modebyte::ButtonSlot(6)) {
        EXPECT_EQ(mode.image[i], untouched[i]) << c.name << " byte " << i;
      }
  }
}

// Nothing to do: an unchanged order, a button on another function, a slot beyond the old list
// (its macro is unknown), and a macro that kept its slot.
TEST(MacroSlotMoveTest, ButtonsWhoseMacroKeptItsSlotOrIsUnknownAreLeftAlone) {
  struct Case {
    const char* name;
    std::vector<std::string> before, after;
    std::vector<int> forward;
  };
  const Case cases[] = {
      {"same order", {"a", "b"}, {"a", "b"}, {9, 1, 0}},
      {"not a macro", {"a", "b"}, {"b"}, {3, 1, 6}},
      {"slot beyond the old list", {"a", "b"}, {"b"}, {9, 7, 0}},
      {"kept its slot", {"a", "b"}, {"a", "b", "c"}, {9, 1, 0}},
  };
  for (const Case& c : cases) {
    Mode mode(0, "b");
    SetSlot(mode.image, 5, c.forward);
    const Mode before = mode;
    EXPECT_THAT(MacroSlotMove(c.before, c.after).Follow(mode.image, &mode.captions), IsEmpty()) << c.name;
    EXPECT_EQ(mode.image, before.image) << c.name;
    EXPECT_EQ(mode.captions, before.captions) << c.name;
  }
}

// A label that named another macro than its slot played is set to the one the slot plays.
TEST(MacroSlotMoveTest, TheCaptionIsSetToTheMacroTheSlotPlays) {
  Mode mode(1, "c");
  const auto changes = MacroSlotMove({"a", "b"}, {"a", "b", "c"}).Follow(mode.image, &mode.captions);
  EXPECT_THAT(Slot(mode.image, 5), ElementsAre(9, 1, 0));
  EXPECT_EQ(mode.captions[4], "b");
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_FALSE(changes[0].lost);
}

// Without the mode's captions (no settings file) the slots still follow.
TEST(MacroSlotMoveTest, SlotsFollowWithoutCaptions) {
  Mode mode(0, "b");
  SetSlot(mode.image, 3, {9, 1, 0});
  const auto changes = MacroSlotMove({"a", "b"}, {"b"}).Follow(mode.image, nullptr);
  EXPECT_THAT(Slot(mode.image, 3), ElementsAre(9, 0, 0));
  EXPECT_THAT(Slot(mode.image, 5), ElementsAre(6, 0, 0));
  ASSERT_EQ(changes.size(), 2u);
}

// A lost macro named "Left Key" that was the only left key on Key1..Key3 gives way to the Left Key,
// never to "Key Off": the mouse must keep a left button. By caption where known, else by slot bytes.
TEST(MacroSlotMoveTest, TheOnlyLeftKeyLostWithItsMacroBecomesTheLeftKeyAgain) {
  struct Case {
    const char* name;
    bool captionsKnown;
    std::vector<int> key1;
    std::vector<int> key2;
    std::vector<int> expectedKey2;
  };
  const Case cases[] = {
      {"captions: none left", true, {3, 1, 6}, {9, 0, 0}, {1, 1, 0}},
      {"bytes: none left", false, {3, 1, 6}, {9, 0, 0}, {1, 1, 0}},
      {"bytes: Key1 is one", false, {1, 1, 0}, {9, 0, 0}, {6, 0, 0}},
  };
  for (const Case& c : cases) {
    Mode mode(1, "b");
    SetSlot(mode.image, 1, c.key1);
    SetSlot(mode.image, 2, c.key2);
    mode.captions[0] = "Copy";
    mode.captions[1] = "Left Key";
    const auto changes = MacroSlotMove({"Left Key", "b"}, {"b"})
                             .Follow(mode.image, c.captionsKnown ? &mode.captions : nullptr);
    EXPECT_THAT(Slot(mode.image, 2), ::testing::ElementsAreArray(c.expectedKey2)) << c.name;
    EXPECT_THAT(Slot(mode.image, 5), ElementsAre(9, 0, 0)) << c.name;
    ASSERT_EQ(changes.size(), 2u) << c.name;
    EXPECT_TRUE(changes[0].lost) << c.name;
    if (c.captionsKnown) {
      EXPECT_EQ(mode.captions[1], "Left Key") << c.name;
    }
  }
}

// A macro button on Key4 is never turned into a left key: the rule only looks at Key1..Key3.
TEST(MacroSlotMoveTest, ALostButtonPastTheThirdStaysOff) {
  Mode mode(0, "a");
  mode.captions[0] = "Copy";
  SetSlot(mode.image, 1, {3, 1, 6});
  MacroSlotMove({"a"}, {}).Follow(mode.image, &mode.captions);
  EXPECT_THAT(Slot(mode.image, 5), ElementsAre(6, 0, 0));
  EXPECT_EQ(mode.captions[4], "Key Off");
}

} // namespace
} // namespace vorlix
