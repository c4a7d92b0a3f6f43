#include "buttons/KeysPage.h"
#include "buttons/LeftKeyWarning.h"
#include "form/NameCheck.h"
#include "form/WindowLayout.h"
#include "unit/buttons/KeysFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class KeysPageTest : public ::testing::Test, protected test::KeysRig {
protected:
  // The warnings shown so far.
  int Warnings() const {
    int count = 0;
    for (const std::string& caption : host.dialogsShown) count += caption == LeftKeyWarning::kText;
    return count;
  }
};

TEST_F(KeysPageTest, NamesAndBindingsAreAllRegistered) {
  EXPECT_THAT(CheckNames(controls, bindings), IsEmpty());
}

// A function row writes its three bytes into the target's slot and its exact caption onto the
// button, commits, and closes the menu; nothing else of the image moves.
TEST_F(KeysPageTest, FunctionRowWritesItsSlotAndCaptionAndClosesTheMenu) {
  struct Case {
    int button;
    const char* label;
    std::vector<int> slot;
    const char* caption;
  };
  const Case cases[] = {
      {4, "lbl_office_copy", {3, 1, 6}, "Copy"},
      {2, "lbl_msekey_rtilt", {2, 255, 0}, "Tilt Right"},
      {5, "lbl_media_vold", {4, 0, 233}, "Volume + "},
      {5, "lbl_media_voli", {4, 0, 234}, "Volume - "},
      {6, "lbl_media_next", {4, 0, 181}, "Next Track  "},
      {3, "lbl_media_stop", {4, 0, 183}, "Stop"},
      {3, "lbl_ie_stop", {4, 0, 183}, "WWW Stop"},
      {1, "lbl_office_email", {4, 1, 138}, "E-mail"},
      {6, "lbl_other_dpi", {8, 3, 0}, "DPI"},
      {4, "lbl_mode", {7, 0, 0}, "Mode Switch"},
      {4, "lbl_keyoff", {6, 0, 0}, "Key Off"},
  };
  for (const Case& c : cases) {
    images.working.fill(0x11);
    // Two of the first three keep the Left Key, so the rule never steps in.
    for (int button = 1; button <= 3; ++button) SetFunction(button, "lbl_msekey_left");
    ModeImage expected = images.working;
    const std::size_t slot = modebyte::ButtonSlot(c.button);
    for (std::size_t i = 0; i < 3; ++i) expected[slot + i] = static_cast<std::uint8_t>(c.slot[i]);
    Assign(c.button, c.label);
    EXPECT_EQ(images.working, expected) << c.label;
    EXPECT_EQ(Caption(c.button), c.caption) << c.label;
    ModeImage stored = expected;
    stored[modebyte::kModeNumber] = 2;
    EXPECT_EQ(images.Stored(2), stored) << c.label;
    ExpectClosed();
  }
  EXPECT_EQ(Warnings(), 0);
  EXPECT_EQ(page.pendingKind, 6);
  EXPECT_EQ(page.pendingCaption, "Key Off");
}

TEST_F(KeysPageTest, ModeSwitchWritesItsBytesWhateverWasThere) {
  Assign(4, "lbl_msekey_rtilt");
  Assign(4, "lbl_mode");
  EXPECT_THAT(Slot(4), ElementsAre(7, 0, 0));
  Assign(5, "lbl_mode"); // two buttons may carry the same function
  EXPECT_THAT(Slot(5), ElementsAre(7, 0, 0));
  EXPECT_EQ(Caption(4), Caption(5));
}

// The rule reads the functions of Key1..Key3 (their slot bytes), never the label texts: a macro
// named "Left Key" is no left key.
TEST_F(KeysPageTest, LeftKeyRuleWarnsOnlyWhenNoneOfTheFirstThreeCarriesTheLeftKey) {
  struct Case {
    const char* name;
    std::vector<std::string> first3; // function rows of Key1..Key3 before; "macro": a macro "Left Key"
    int button;
    const char* label;
    int warnings;
    const char* caption;
    std::vector<int> slot;
  };
  const Case cases[] = {
      {"left key taken off Key1",
       {"lbl_msekey_left", "lbl_msekey_right", "lbl_msekey_mid"},
       1,
       "lbl_msekey_right",
       1,
       "Left Key",
       {1, 1, 0}},
      {"Key2 keeps the rule",
       {"lbl_msekey_left", "lbl_msekey_left", "lbl_msekey_mid"},
       1,
       "lbl_office_copy",
       0,
       "Copy",
       {3, 1, 6}},
      {"Key3 keeps the rule",
       {"lbl_msekey_right", "lbl_msekey_mid", "lbl_msekey_left"},
       1,
       "lbl_keyoff",
       0,
       "Key Off",
       {6, 0, 0}},
      {"left key onto Key2 keeps it",
       {"lbl_msekey_right", "lbl_msekey_mid", "lbl_office_copy"},
       2,
       "lbl_msekey_left",
       0,
       "Left Key",
       {1, 1, 0}},
      {"a macro named Left Key is no left key",
       {"lbl_msekey_left", "macro", "lbl_msekey_mid"},
       1,
       "lbl_msekey_right",
       1,
       "Left Key",
       {1, 1, 0}},
  };
  for (const Case& c : cases) {
    host.dialogsShown.clear();
    for (int button = 1; button <= 3; ++button) {
      const std::string& row = c.first3[static_cast<std::size_t>(button - 1)];
      if (row == "macro")
        SetMacro(button, "Left Key", 1);
      else
        SetFunction(button, row);
    }
    Assign(c.button, c.label);
    EXPECT_EQ(Warnings(), c.warnings) << c.name;
    EXPECT_EQ(Caption(c.button), c.caption) << c.name;
    EXPECT_EQ(Slot(c.button), c.slot) << c.name;
    EXPECT_EQ(images.Stored(2)[modebyte::ButtonSlot(c.button)], c.slot[0]) << c.name;
    ExpectClosed();
  }
}

// With no left key on Key1..Key3 (a damaged image file), no assignment to Key4 can meet the rule:
// one warning, the Left Key function on Key4, committed and closed — never a second warning.
TEST_F(KeysPageTest, RuleThatCannotBeMetWarnsOnceAndEnds) {
  for (int button = 1; button <= 3; ++button) SetFunction(button, "lbl_keyoff");
  Assign(4, "lbl_office_copy");
  EXPECT_EQ(Warnings(), 1);
  EXPECT_EQ(Caption(4), "Left Key");
  EXPECT_THAT(Slot(4), ElementsAre(1, 1, 0));
  EXPECT_EQ(images.Stored(2)[modebyte::ButtonSlot(4)], 1);
  ExpectClosed();
  // The next action warns again, once.
  Assign(5, "lbl_office_paste");
  EXPECT_EQ(Warnings(), 2);
  EXPECT_EQ(Caption(5), "Left Key");
}

TEST_F(KeysPageTest, AssignmentWithoutTargetWritesNothingAndStillEnds) {
  for (int button = 1; button <= 3; ++button) controls.SetCaption(Key(button), "");
  images.working.fill(0x22);
  const ModeImage before = images.working;
  page.AssignKeyFunction(3, 1, 6, "Copy");
  EXPECT_EQ(Warnings(), 1);
  EXPECT_EQ(images.working, before);
  for (int button = 1; button <= kButtonCount; ++button) EXPECT_NE(Caption(button), "Copy") << button;
  ExpectClosed();
}

// Only the low byte of a pending value reaches the slot.
TEST_F(KeysPageTest, AssignmentStoresTheLowByteOfEachValue) {
  Click("Key4");
  page.AssignKeyFunction(0x109, 0x2FF, -1, "Macro 9");
  EXPECT_THAT(Slot(4), ElementsAre(9, 0xFF, 0xFF));
}

TEST_F(KeysPageTest, MacroPickerAssignsTheChosenEntryByItsIndex) {
  macros = {"Fire", "Jump"};
  Click("Key3");
  host.onDialog = [](Dialog& dialog) { dialog.Controls().SetItemIndex("cb_macro_list", 1); };
  host.dialogScripts = {{"lbl_ok"}};
  Click("lbl_gaming_kbd_maro");
  EXPECT_THAT(host.dialogsShown, ElementsAre("Macro Select"));
  EXPECT_THAT(Slot(3), ElementsAre(9, 1, 0));
  EXPECT_EQ(Caption(3), "Jump");
  EXPECT_EQ(page.pendingKind, 9);
  EXPECT_EQ(page.pendingCode1, 1);
  EXPECT_EQ(page.pendingCaption, "Jump");
  EXPECT_EQ(images.Stored(2)[modebyte::ButtonSlot(3) + 1], 1);
  ExpectClosed();
}

// Only ten macros have a slot on the mouse: the eleventh and twelfth are not offered, since their
// index would name a slot that does not exist.
TEST_F(KeysPageTest, MacroPickerOffersOnlyTheMacrosThatHaveASlot) {
  for (int i = 1; i <= 12; ++i) macros.push_back("m" + std::to_string(i));
  std::vector<std::string> offered;
  host.onDialog = [&](Dialog& dialog) { offered = dialog.Controls()["cb_macro_list"].items; };
  host.dialogScripts = {{"lbl_cancel"}};
  Click("Key4");
  Click("lbl_gaming_kbd_maro");
  EXPECT_EQ(offered, std::vector<std::string>(macros.begin(), macros.begin() + 10));
}

// A macro named "Left Key" put on the only left key leaves the mouse without a left click: the rule
// warns and gives Key1 the Left Key function back.
TEST_F(KeysPageTest, MacroNamedLeftKeyDoesNotSatisfyTheRule) {
  macros = {"Fire", "Left Key"};
  Click("Key1");
  host.onDialog = [](Dialog& dialog) {
    if (dialog.Controls().Has("cb_macro_list")) dialog.Controls().SetItemIndex("cb_macro_list", 1);
  };
  host.dialogScripts = {{"lbl_ok"}, {"lbl_ok"}};
  Click("lbl_gaming_kbd_maro");
  EXPECT_EQ(Warnings(), 1);
  EXPECT_EQ(Caption(1), "Left Key");
  EXPECT_THAT(Slot(1), ElementsAre(1, 1, 0));
}

// The "Macro" row closes the menus but keeps the target while the picker is open; OK without a
// selection, an empty list or Cancel change nothing.
TEST_F(KeysPageTest, MacroPickerWithoutAChoiceChangesNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> macros;
    std::vector<std::string> script;
  };
  const Case cases[] = {
      {"OK without a selection", {"Fire"}, {"lbl_ok"}},
      {"empty folder", {}, {"lbl_ok"}},
      {"Cancel", {"Fire"}, {"lbl_cancel"}},
  };
  for (const Case& c : cases) {
    macros = c.macros;
    images.working.fill(0x33);
    const ModeImage before = images.working;
    Click("Key2");
    bool targetKept = false;
    host.onDialog = [&](Dialog&) { targetKept = page.Target() == 2 && !controls["gbMenu"].visible; };
    host.dialogScripts = {c.script};
    Click("lbl_gaming_kbd_maro");
    EXPECT_TRUE(targetKept) << c.name;
    EXPECT_EQ(images.working, before) << c.name;
    EXPECT_EQ(Caption(2), "Right Key") << c.name;
    for (std::string_view panel : FunctionMenu::kPanels) EXPECT_FALSE(controls[panel].visible) << c.name;
    EXPECT_EQ(page.Target(), 2) << c.name;
  }
}

// Every button's menu, and every sub-panel it opens, lies beside the button's label: never over
// it nor over Save, Apply, Exit and Default, and inside the window's outline. The shown labels have
// theirs on their left, level with them where the commands leave room.
TEST_F(KeysPageTest, ButtonOpensTheMenuBesideItsLabel) {
  const auto overlap = [](Place a, Place b) {
    return a.left < b.Right() && b.left < a.Right() && a.top < b.Bottom() && b.top < a.Bottom();
  };
  const auto inside = [](Place a, Place outline) {
    return a.left >= outline.left && a.top >= outline.top && a.Right() <= outline.Right() &&
           a.Bottom() <= outline.Bottom();
  };
  const auto placeOf = [this](const std::string& name, Place offset) {
    const ControlState& state = controls[name];
    return Place{offset.left + state.left, offset.top + state.top, state.width, state.height};
  };
  struct Case {
    int button;
    Place menu; // {0, 0, 0, 0}: only the rules are checked
  };
  const Case cases[] = {{1, {321, 196, 217, 250}},
                        {2, {321, 224, 217, 250}},
                        {3, {321, 252, 217, 250}},
                        {4, {321, 290, 217, 250}},
                        {5, {321, 282, 217, 250}},
                        {6, {321, 290, 217, 250}},
                        {7, {}},
                        {8, {}},
                        {9, {}},
                        {10, {}},
                        {11, {}},
                        {12, {}}};
  for (const Case& c : cases) {
    Click(Key(c.button));
    const Place key = placeOf(Key(c.button), placeOf("page_MseKeys", {}));
    const Place menuPlace = placeOf("gbMenu", {});
    EXPECT_TRUE(controls["gbMenu"].visible) << c.button;
    if (c.menu.width != 0) {
      EXPECT_EQ(menuPlace.left, c.menu.left) << c.button;
      EXPECT_EQ(menuPlace.top, c.menu.top) << c.button;
    }
    std::vector<std::pair<std::string, Place>> panels{{"gbMenu", menuPlace}};
    for (int row = 0; row < FunctionMenu::kCategoryCount; ++row) {
      Enter(std::string(FunctionMenu::CategoryLabel(row)));
      const std::string panel(FunctionMenu::PanelName(FunctionMenu::CategoryPanel(row)));
      panels.emplace_back(panel, placeOf(panel, {}));
    }
    for (const auto& [name, place] : panels) {
      EXPECT_FALSE(overlap(place, key)) << "Key" << c.button << " " << name;
      for (const Place command : layout::kCommands) EXPECT_FALSE(overlap(place, command)) << c.button << name;
      EXPECT_TRUE(inside(place, layout::kFrame)) << "Key" << c.button << " " << name;
    }
    EXPECT_EQ(page.Target(), c.button);
    EXPECT_EQ(std::count(page.KeyTargets.begin(), page.KeyTargets.end(), 1), 1) << c.button;
  }
  // The tilt buttons change no highlight.
  EXPECT_TRUE(Highlighted("Key10"));
  EXPECT_FALSE(Highlighted("Key11"));
}

TEST_F(KeysPageTest, SecondButtonMovesTheMenuItsHighlightAndTheTarget) {
  Click("Key1");
  Enter("lbl_office");
  Enter("lbl_office_copy");
  Click("Key2");
  EXPECT_EQ(controls["gbMenu"].top, 224);
  EXPECT_EQ(menu.OpenSubPanel(), std::nullopt);
  EXPECT_FALSE(Highlighted("Key1"));
  EXPECT_TRUE(Highlighted("Key2"));
  EXPECT_EQ(page.Target(), 2);
  // Rows lit when the menu last changed are not under the pointer any more.
  EXPECT_FALSE(Highlighted("lbl_office"));
  EXPECT_FALSE(Highlighted("lbl_office_copy"));
  Click("lbl_office_paste");
  EXPECT_EQ(Caption(2), "Paste");
  EXPECT_EQ(Caption(1), "Left Key");
}

TEST_F(KeysPageTest, ClickBetweenTheRowsOfASubPanelClosesEverything) {
  Click("Key5");
  Enter("lbl_media");
  ASSERT_EQ(menu.OpenSubPanel(), "gbmedia");
  Click("gbmedia");
  ExpectClosed();
  EXPECT_EQ(Caption(5), "Forward Key");
}

// Loaded captions reach the labels only: the rule follows the image, whatever the labels say.
TEST_F(KeysPageTest, LoadedCaptionsReachTheLabelsButNotTheRule) {
  IniFile file("unused.ini");
  file.WriteString("Mode2", "Key1", "Copy");
  file.WriteString("Mode2", "Key2", "Left Key");
  for (const SettingKey& key : page.SettingsKeys()) key.load(file, "Mode2");
  EXPECT_EQ(Caption(1), "Copy");
  EXPECT_EQ(Caption(2), "Left Key");
  EXPECT_EQ(Caption(3), "");     // a missing key leaves the label empty
  Assign(2, "lbl_office_paste"); // Key1 still carries the Left Key function
  EXPECT_EQ(Warnings(), 0);
  Assign(1, "lbl_office_copy");
  EXPECT_EQ(Warnings(), 1);
}

// Clicks, moves and leaves in any order, also on controls the pointer could not reach just then,
// with a damaged settings file's empty labels half of the time: one target at most, one sub-panel
// at most, at most one warning per event, and nothing outside the button slots changes.
TEST_F(KeysPageTest, EventsInAnyOrderKeepTheMenuAndTheImageConsistent) {
  std::vector<std::pair<std::string, ControlEvent>> events;
  for (const auto& binding : bindings.All()) events.emplace_back(binding.control, binding.event);
  macros = {"Fire", "Left Key"};
  std::mt19937 random(11);
  images.working.fill(0x5A);
  for (int step = 0; step < 3000; ++step) {
    if (step % 500 == 0)
      for (int button = 1; button <= 3; ++button)
        controls.SetCaption(Key(button), step % 1000 ? "" : "Left Key");
    host.onDialog = [&](Dialog& dialog) {
      if (dialog.Controls().Has("cb_macro_list"))
        dialog.Controls().SetItemIndex("cb_macro_list", static_cast<int>(random() % 3) - 1);
    };
    host.dialogScripts = {{random() % 2 ? "lbl_ok" : "lbl_cancel"}};
    const int warningsBefore = Warnings();
    const auto& [control, event] = events[random() % events.size()];
    bindings.Dispatch(control, event);
    ASSERT_LE(Warnings(), warningsBefore + 1) << control;
    ASSERT_LE(std::count(page.KeyTargets.begin(), page.KeyTargets.end(), 1), 1) << control;
    int subPanels = 0;
    for (std::size_t i = 1; i < FunctionMenu::kPanels.size(); ++i)
      subPanels += controls[FunctionMenu::kPanels[i]].visible;
    ASSERT_LE(subPanels, 1) << control;
    for (std::size_t byte = 0; byte < images.working.size(); ++byte) {
      if (byte >= modebyte::kFirstButtonSlot && byte < modebyte::ButtonSlot(kButtonCount + 1)) continue;
      ASSERT_EQ(images.working[byte], 0x5A) << control << " byte " << byte;
    }
  }
}

} // namespace
} // namespace vorlix
