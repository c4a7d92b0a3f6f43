#include "config/ModeBar.h"

#include "config/NameDialog.h"
#include "form/NameCheck.h"
#include "support/FakeHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ModeBarTest : public ::testing::Test {
protected:
  ModeBarTest() {
    skins.SetFolder("skins", "png");
    skins.SetFileExists([this](const std::string& path) { return present.count(path) > 0; });
    bar.onLeavingMode = [this] { events.push_back("leaving"); };
    bar.onModeSelected = [this](int mode) { events.push_back("selected " + std::to_string(mode)); };
  }
  const ControlState& Control(const std::string& name) { return controls[name]; }
  std::vector<int> Checked() {
    std::vector<int> modes;
    for (int mode = 1; mode <= kModeCount; ++mode)
      if (Control("rb7_" + std::to_string(mode)).checked) modes.push_back(mode);
    return modes;
  }
  std::vector<std::string> Pictures() {
    std::vector<std::string> pictures;
    for (int mode = 1; mode <= kModeCount; ++mode)
      pictures.push_back(Control("img_mode" + std::to_string(mode)).picture);
    return pictures;
  }

  std::set<std::string> present{"skins/mode_base_1.png", "skins/mode_base_2.png", "skins/mode_base_3.png",
                                "skins/mode_conf_base.png", "skins/btn_base_1.png"};
  ControlTable controls;
  Bindings bindings;
  Skins skins;
  test::FakeHost host;
  ModeImages images;
  ModeBar bar{{controls, bindings, skins, host}, images};
  std::vector<std::string> events;
};

TEST_F(ModeBarTest, NamesAndBindingsAreAllRegistered) {
  EXPECT_THAT(CheckNames(controls, bindings), IsEmpty());
  EXPECT_EQ(Control("MouseMode").caption, "Mode1");
  EXPECT_EQ(Control("OfficeMode").caption, "Mode5");
  EXPECT_EQ(Control("pnl_mode3").left, 52 + 2 * 69);
  EXPECT_FALSE(Control("pnl_mode1").enabled);
  EXPECT_FALSE(Control("ModeMenu").visible);
  EXPECT_THAT(Checked(), IsEmpty());
}

// The panel, its name and its picture all select their mode the same way.
TEST_F(ModeBarTest, ClickOnPanelNameOrPictureSelectsThatModeAlone) {
  struct Case {
    const char* control;
    int mode;
  };
  for (const Case c : {Case{"pnl_mode1", 1}, Case{"GameMode", 3}, Case{"img_mode5", 5}, Case{"Win8Mode", 2},
                       Case{"pnl_mode4", 4}, Case{"MediaMode", 4}}) {
    events.clear();
    ASSERT_TRUE(bindings.Dispatch(c.control, ControlEvent::kClick)) << c.control;
    EXPECT_THAT(Checked(), ElementsAre(c.mode)) << c.control;
    EXPECT_EQ(images.SelectedMode(), c.mode);
    EXPECT_EQ(images.FlaggedMode(), c.mode);
    std::vector<std::string> expected(kModeCount, "mode_base_1");
    expected[static_cast<std::size_t>(c.mode - 1)] = "mode_base_3";
    EXPECT_EQ(Pictures(), expected) << c.control;
    EXPECT_THAT(events, ElementsAre("leaving", "selected " + std::to_string(c.mode))) << c.control;
  }
}

TEST_F(ModeBarTest, LeavingShowsSelectedOrNormalAfterTheHoverPicture) {
  struct Case {
    const char* control;
    const char* picture;
    const char* afterLeave;
  };
  bar.pnl_modeClick(2);
  for (const Case c :
       {Case{"pnl_mode2", "img_mode2", "mode_base_3"}, Case{"Win8Mode", "img_mode2", "mode_base_3"},
        Case{"pnl_mode4", "img_mode4", "mode_base_1"}, Case{"MediaMode", "img_mode4", "mode_base_1"}}) {
    bindings.Dispatch(c.control, ControlEvent::kMouseEnter);
    EXPECT_EQ(Control(c.picture).picture, "mode_base_2") << c.control;
    bindings.Dispatch(c.control, ControlEvent::kMouseLeave);
    EXPECT_EQ(Control(c.picture).picture, c.afterLeave) << c.control;
  }
}

TEST_F(ModeBarTest, MissingHoverPictureLeavesThePictureAsItWas) {
  present.erase("skins/mode_base_2.png");
  bar.pnl_modeClick(1);
  bar.pnl_modeMouseEnter(1);
  EXPECT_EQ(Control("img_mode1").picture, "mode_base_3");
}

TEST_F(ModeBarTest, SelectedModeIsSavedAsItsIndexAndNothingWhenNoneIsSelected) {
  const SettingKeys keys = bar.SettingsKeys();
  std::vector<std::string_view> names;
  for (const auto& key : keys) names.push_back(key.key);
  EXPECT_THAT(names, ElementsAre("Mode1", "Mode2", "Mode3", "Mode4", "Mode5", "cbMode"));

  IniFile file = IniFile::FromText("[GM]\r\ncbMode=3\r\n");
  keys[5].save(file, "GM");
  EXPECT_EQ(file.ReadInteger("GM", "cbMode", -1), 3) << "no selection keeps the old value";
  bar.pnl_modeClick(5);
  keys[5].save(file, "GM");
  EXPECT_EQ(file.ReadInteger("GM", "cbMode", -1), 4);
}

TEST_F(ModeBarTest, LoadedIndexSelectsByClickAndOutsideTheRangeSelectsNothing) {
  const SettingKeys keys = bar.SettingsKeys();
  struct Case {
    const char* text;
    std::vector<int> checked;
  };
  for (const Case& c : std::vector<Case>{{"cbMode=4", {5}},
                                         {"cbMode=0", {1}},
                                         {"", {1}}, // a missing key reads as 0
                                         {"cbMode=5", {}},
                                         {"cbMode=-1", {}},
                                         {"cbMode=x", {1}}}) {
    bar.pnl_modeClick(3);
    events.clear();
    keys[5].load(IniFile::FromText(std::string("[GM]\n") + c.text + "\n"), "GM");
    EXPECT_EQ(Checked(), c.checked) << c.text;
    EXPECT_EQ(events.size(), c.checked.empty() ? 0u : 2u) << c.text;
    EXPECT_EQ(images.FlaggedMode().value_or(0), c.checked.empty() ? 0 : c.checked[0]) << c.text;
  }
}

TEST_F(ModeBarTest, NamesRoundTripThroughTheirKeys) {
  const SettingKeys keys = bar.SettingsKeys();
  IniFile file = IniFile::FromText("");
  controls.SetCaption("GameMode", "Sniper");
  for (const auto& key : keys) key.save(file, "GM");
  EXPECT_EQ(file.ReadString("GM", "Mode3", "?"), "Sniper");
  EXPECT_EQ(file.ReadString("GM", "Mode5", "?"), "Mode5");

  const IniFile loaded = IniFile::FromText("[GM]\nMode1=Fps\nMode3=\n");
  for (std::size_t i = 0; i < 5; ++i) keys[i].load(loaded, "GM");
  EXPECT_EQ(bar.ModeName(1), "Fps");
  EXPECT_EQ(bar.ModeName(3), "");
  EXPECT_EQ(bar.ModeName(2), "") << "a missing name reads as empty text";
}

// The menu renames the selected mode, so a right-click on any tile selects that tile first (as its
// click does, asking the same question) and then offers the menu beside it; a refused selection
// offers none.
TEST_F(ModeBarTest, RightClickSelectsTheTileThenOffersTheMenu) {
  struct Case {
    const char* control;
    int selectedBefore; // 0: none
    bool mayChange;
    int selectedAfter;
    bool menu;
  };
  const Case cases[] = {
      {"GameMode", 0, true, 3, true},   {"pnl_mode2", 3, true, 2, true},   {"img_mode3", 3, true, 3, true},
      {"OfficeMode", 1, true, 5, true}, {"pnl_mode4", 2, false, 2, false},
  };
  for (const Case& c : cases) {
    bar.onModeChanging = nullptr;
    if (c.selectedBefore == 0)
      bar.ResetModeBar();
    else
      bar.pnl_modeClick(c.selectedBefore);
    bar.onModeChanging = [&c] { return c.mayChange; };
    events.clear();
    ASSERT_TRUE(bindings.Dispatch(c.control, ControlEvent::kRightClick)) << c.control;
    EXPECT_THAT(Checked(), ElementsAre(c.selectedAfter)) << c.control;
    EXPECT_EQ(Control("ModeMenu").visible, c.menu) << c.control;
    if (c.menu) {
      const ControlState& tile = Control("pnl_mode" + std::to_string(c.selectedAfter));
      EXPECT_LT(Control("ModeMenu").top + Control("ModeMenu").height, tile.top) << c.control;
      EXPECT_LE(Control("ModeMenu").left + Control("ModeMenu").width, 44 + 354)
          << "stays inside the left panel";
    }
    // A right-click on the selected tile selects nothing again.
    const bool selects = c.selectedBefore != c.selectedAfter;
    EXPECT_EQ(events.size(), selects ? 2u : 0u) << c.control;
    if (c.menu) {
      // From one item to the next the pointer stays inside the menu.
      bindings.Dispatch("MenuName", ControlEvent::kMouseLeave);
      EXPECT_TRUE(Control("ModeMenu").visible) << c.control;
    }
    bindings.Dispatch("ModeMenu", ControlEvent::kMouseLeave);
    EXPECT_FALSE(Control("ModeMenu").visible);
  }
  bar.onModeChanging = nullptr;
  bar.ModeMenuPopup(1);
  bar.pnl_modeClick(2);
  EXPECT_FALSE(Control("ModeMenu").visible) << "a click on a mode closes the menu";
}

// "Applications…" hands the mode being edited to the window, which owns the rules; without a
// selected mode it has nothing to hand.
TEST_F(ModeBarTest, ApplicationsItemOpensTheSelectedModesRules) {
  EXPECT_EQ(Control("MenuApplications").caption, "Applications\u2026");
  std::vector<int> opened;
  bar.onApplications = [&opened](int mode) { opened.push_back(mode); };
  ASSERT_TRUE(bindings.Dispatch("pnl_mode4", ControlEvent::kRightClick));
  ASSERT_TRUE(Control("ModeMenu").visible);
  ASSERT_TRUE(bindings.Dispatch("MenuApplications", ControlEvent::kClick));
  EXPECT_FALSE(Control("ModeMenu").visible);
  bar.ResetModeBar();
  bar.MenuApplicationsClick();
  EXPECT_THAT(opened, ElementsAre(4));
}

TEST_F(ModeBarTest, NameDialogRenamesTheSelectedModeOnOk) {
  struct Case {
    int selected; // 0: none
    std::vector<std::string> script;
    std::string typed;
    std::string expected; // caption of the selected mode (or of mode 1 with none selected)
  };
  for (const Case& c : std::vector<Case>{{2, {"lbl_ok"}, "Sniper", "Sniper"},
                                         {2, {"lbl_ok"}, "", "Mode2"},
                                         {2, {"lbl_cancel"}, "Sniper", "Mode2"},
                                         {4, {"lbl_ok"}, "123456789012345", "123456789012345"},
                                         {0, {"lbl_ok"}, "Sniper", "Mode1"}}) {
    for (int mode = 1; mode <= kModeCount; ++mode)
      controls.SetCaption(ModeBar::kNameLabels[static_cast<std::size_t>(mode - 1)],
                          "Mode" + std::to_string(mode));
    if (c.selected == 0) {
      bar.ResetModeBar();
    } else {
      bar.pnl_modeClick(c.selected);
    }
    host.dialogScripts = {c.script};
    host.onDialog = [&](Dialog& dialog) { dialog.Controls().SetCaption("edtmode", c.typed); };
    bindings.Dispatch("MenuName", ControlEvent::kClick);
    ASSERT_EQ(host.dialogsShown.back(), "Configure New Name");
    EXPECT_EQ(bar.ModeName(c.selected == 0 ? 1 : c.selected), c.expected) << c.typed;
    for (int mode = 1; mode <= kModeCount; ++mode) {
      if (mode != c.selected) {
        EXPECT_EQ(bar.ModeName(mode), "Mode" + std::to_string(mode));
      }
    }
  }
}

// The box starts with the selected mode's name, cut to the fifteen characters it takes (whole
// characters, never half of one); with no mode selected it starts empty.
TEST_F(ModeBarTest, NameDialogStartsWithTheSelectedModesName) {
  struct Case {
    int selected;
    std::string name;
    std::string shown;
  };
  for (const Case& c : std::vector<Case>{{3, "Sniper", "Sniper"},
                                         {2, "A very long mode name", "A very long mod"},
                                         {5,
                                          "\xC3\x9C"
                                          "berschallmodus extra",
                                          "\xC3\x9C"
                                          "berschallmodus"},
                                         {4, "", ""},
                                         {0, "Sniper", ""}}) {
    const int mode = c.selected == 0 ? 1 : c.selected;
    controls.SetCaption(ModeBar::kNameLabels[static_cast<std::size_t>(mode - 1)], c.name);
    if (c.selected == 0)
      bar.ResetModeBar();
    else
      bar.pnl_modeClick(c.selected);
    std::string shown = "(not shown)";
    host.dialogScripts = {{"lbl_cancel"}};
    host.onDialog = [&](Dialog& dialog) { shown = dialog.Controls()["edtmode"].caption; };
    bindings.Dispatch("MenuName", ControlEvent::kClick);
    EXPECT_EQ(shown, c.shown) << c.name;
    EXPECT_EQ(bar.ModeName(mode), c.name) << "Cancel keeps the name";
  }
}

TEST_F(ModeBarTest, NameDialogHasItsLookAndAFifteenCharacterEdit) {
  NameDialog dialog(skins, host, controls, images);
  EXPECT_THAT(CheckNames(dialog.Controls(), dialog.Handlers()), IsEmpty());
  EXPECT_EQ(dialog.Width(), 474);
  EXPECT_EQ(dialog.Height(), 230);
  EXPECT_EQ(dialog.Controls()["edtmode"].maxLength, 15);
  EXPECT_EQ(dialog.Controls()["lbl_title"].caption, "Configure New Name");
  EXPECT_EQ(dialog.Controls()["img_modeconfbase"].picture, "mode_conf_base");
  EXPECT_EQ(dialog.Controls()["img_ok"].picture, "btn_base_1");
  EXPECT_EQ(dialog.Controls()["img_cancel"].picture, "btn_base_1");
  EXPECT_EQ(dialog.DefaultButton(), "lbl_ok");
  dialog.lbl_cancelClick();
  EXPECT_EQ(dialog.GetResult(), Dialog::Result::kCancel);
}

} // namespace
} // namespace vorlix
