#include "macro/MacroBinding.h"

#include "MacroTestFiles.h"
#include "config/FunctionKind.h"
#include "macro/MacroNames.h"
#include "support/FakeHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Why = MacroProblem::Why;

constexpr RepeatSettings kNeither{.looping = false, .cycles = false, .cycleCount = "1"};

class MacroBindingTest : public ::testing::Test {
protected:
  // One press of its own key per macro, so a slot's byte 5 tells which macro it holds.
  void SavePress(const std::string& name, int code) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "%04X", code);
    folder.Save(name, {std::string("1 K CODE:") + hex, "0 50", std::string("2 K CODE:") + hex});
  }
  // Button `button` of mode `mode` plays a macro: kind 9, a stale slot, and `name` as its caption.
  void MacroButton(int mode, int button, const std::string& name, std::uint8_t staleSlot = 7) {
    const auto m = static_cast<std::size_t>(mode - 1);
    const std::size_t slot = modebyte::ButtonSlot(button);
    input.modes[m][slot] = static_cast<std::uint8_t>(FunctionKind::Macro);
    input.modes[m][slot + 1] = staleSlot;
    if (!input.captions[m]) input.captions[m] = ButtonCaptions{};
    (*input.captions[m])[static_cast<std::size_t>(button - 1)] = name;
  }
  MousePlan Plan() {
    input.slotOrder = MacroSlotOrder(folder.files.ListMacroFiles());
    return MacroBinding(folder.files, host).CompileForMouse(input);
  }
  static int SlotOf(const ModeImage& image, int button) { return image[modebyte::ButtonSlot(button) + 1]; }

  test::MacroFolder folder;
  test::FakeHost host;
  MacroBinding::Input input{.slotOrder = {}, .repeat = kNeither, .modes = {}, .captions = {}};
};

// Each macro button gets the slot of the macro its caption names, whatever slot its bytes held;
// the name matches in any letter case; a button of another kind keeps its bytes even where its
// caption is a macro's name.
TEST_F(MacroBindingTest, AMacroButtonPlaysTheSlotOfTheMacroItNames) {
  SavePress("Aim", 0x04);
  SavePress("Fire", 0x05);
  SavePress("Jump", 0x06);
  MacroButton(1, 4, "Jump");
  MacroButton(1, 5, "fire", 0);
  MacroButton(3, 6, "Aim", 2);
  input.modes[1][modebyte::ButtonSlot(2)] = static_cast<std::uint8_t>(FunctionKind::MouseButton);
  input.modes[1][modebyte::ButtonSlot(2) + 1] = 2;
  input.captions[1] = ButtonCaptions{"", "Jump"};

  const MousePlan plan = Plan();
  ASSERT_TRUE(plan.Ready());
  EXPECT_EQ(SlotOf(plan.modes[0], 4), 2);
  EXPECT_EQ(SlotOf(plan.modes[0], 5), 1);
  EXPECT_EQ(SlotOf(plan.modes[2], 6), 0);
  EXPECT_EQ(SlotOf(plan.modes[1], 2), 2);
  EXPECT_EQ(plan.slotImages[2][5], 0x06);
  // Nothing else of the images moved.
  ModeImage expected = input.modes[0];
  expected[modebyte::ButtonSlot(4) + 1] = 2;
  expected[modebyte::ButtonSlot(5) + 1] = 1;
  EXPECT_EQ(plan.modes[0], expected);
  EXPECT_EQ(plan.modes[1], input.modes[1]);
}

// Every button whose macro would not play is named with its mode, button, macro and why; the
// button keeps its bytes, and a damaged macro no button names still stands in the way.
TEST_F(MacroBindingTest, EveryButtonWhoseMacroWouldNotPlayIsNamed) {
  for (int i = 0; i < 11; ++i) SavePress("m" + std::to_string(10 + i), 0x04 + i);
  folder.Save("bad", {"1 K CODE:00G5"});
  folder.Save("worse", {"1 K CODE:00G6"});
  // Slot order: "1. bad", "10. m18", "11. m19", "12. m20", "13. worse", "2. m10", ..., "9. m17".
  const std::vector<std::string> order = MacroSlotOrder(folder.files.ListMacroFiles());
  ASSERT_EQ(order.size(), 13u);
  const std::string offTheMouse = order[10];
  MacroButton(2, 4, "gone");
  MacroButton(2, 5, offTheMouse);
  MacroButton(4, 1, "bad");
  MacroButton(4, 2, "m10");
  MacroButton(5, 3, "");
  input.modes[0][modebyte::ButtonSlot(6)] = static_cast<std::uint8_t>(FunctionKind::Macro); // no captions

  const MousePlan plan = Plan();
  EXPECT_FALSE(plan.Ready());
  const std::string badText = folder.files.FilePath("bad") +
                              ": line 2: '1 K CODE:00G5' is not a key line ending in a four-digit code";
  EXPECT_THAT(plan.problems, ElementsAre(MacroProblem{1, 6, "", Why::kUnnamed, ""},
                                         MacroProblem{2, 4, "gone", Why::kMissing, ""},
                                         MacroProblem{2, 5, offTheMouse, Why::kOffTheMouse, ""},
                                         MacroProblem{4, 1, "bad", Why::kUnreadable, badText},
                                         MacroProblem{5, 3, "", Why::kUnnamed, ""}));
  EXPECT_EQ(SlotOf(plan.modes[1], 4), 7);
  EXPECT_EQ(SlotOf(plan.modes[3], 2), 5);

  const std::vector<std::string> lines =
      MacroBinding::ProblemLines(plan, {"Mouse", "Game", "", "Office", "Media"});
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1], "Mode 2 \"Game\", Back button (Key4), macro \"gone\": there is no macro of that name "
                      "in the Macro folder");
  EXPECT_EQ(lines[2], "Mode 2 \"Game\", Forward button (Key5), macro \"" + offTheMouse +
                          "\": it is not among the ten macros that reach the mouse");
  EXPECT_EQ(lines[3], "Mode 4 \"Office\", Left button (Key1), macro \"bad\": " + badText);
  EXPECT_THAT(lines[5], ::testing::StartsWith(folder.files.FilePath("worse") + ": line 2"));
}

// An empty macro takes its slot, empty, and the buttons of the later macros still play theirs.
TEST_F(MacroBindingTest, AnEmptyMacroLeavesTheOthersPlayable) {
  folder.files.SaveMacroContent("Aim", {});
  SavePress("Jump", 0x06);
  MacroButton(1, 4, "Jump", 0);
  MacroButton(1, 5, "Aim", 1);
  const MousePlan plan = Plan();
  ASSERT_TRUE(plan.Ready());
  EXPECT_EQ(SlotOf(plan.modes[0], 4), 1);
  EXPECT_EQ(SlotOf(plan.modes[0], 5), 0);
  EXPECT_EQ(plan.slotImages[0], MacroImage{});
  EXPECT_EQ(plan.slotImages[1][5], 0x06);
}

// The six buttons past Key6 are not on the Keys page, so nothing there could mend them: a macro
// kind in their slot is sent with the bytes it was loaded with, never bound by its caption nor
// refused, and the Macro page does not count it among the buttons playing a macro.
TEST_F(MacroBindingTest, AHiddenButtonKeepsItsBytesWhateverItsCaptionNames) {
  SavePress("Jump", 0x06);
  for (int button = 7; button <= kButtonCount; ++button) MacroButton(2, button, "开始菜单键", 3);
  MacroButton(2, 8, "Jump", 4);
  MacroButton(2, 1, "Jump");
  const MousePlan plan = Plan();
  ASSERT_TRUE(plan.Ready()) << MacroBinding::ProblemLines(plan, {}).front();
  ModeImage expected = input.modes[1];
  expected[modebyte::ButtonSlot(1) + 1] = 0;
  EXPECT_EQ(plan.modes[1], expected);
  EXPECT_THAT(MacroBinding::NamedMacros(2, input.modes[1], input.captions[1]),
              ElementsAre(vorlix::MacroButton{.mode = 2, .button = 1, .macro = "Jump"}));
}

} // namespace
} // namespace vorlix
