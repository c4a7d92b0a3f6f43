#include "buttons/FunctionMenu.h"
#include "unit/buttons/KeysFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class FunctionMenuTest : public ::testing::Test, protected test::KeysRig {
protected:
  std::vector<std::string> HighlightedCategories() const {
    std::vector<std::string> lit;
    for (int row = 0; row < FunctionMenu::kCategoryCount; ++row)
      if (Highlighted(std::string(FunctionMenu::CategoryLabel(row))))
        lit.emplace_back(FunctionMenu::CategoryLabel(row));
    return lit;
  }
  void page_MseKeysClickIfOpen() {
    if (controls["gbMenu"].visible) page.page_MseKeysClick();
  }
  int VisibleSubPanels() const {
    int count = 0;
    for (std::size_t i = 1; i < FunctionMenu::kPanels.size(); ++i)
      count += controls[FunctionMenu::kPanels[i]].visible;
    return count;
  }
};

TEST_F(FunctionMenuTest, PanelsHaveTheirRowsNumbersAndSliders) {
  struct Case {
    const char* panel;
    const char* slider;
    int rows, width, height, sliderLeft;
  };
  for (const Case c :
       {Case{"gbMenu", "TB_menu", 10, 217, 250, 185}, Case{"gbbasekeys", "TB_basekeys", 7, 187, 178, 152},
        Case{"gbgaming", "TB_gaming", 5, 187, 129, 152}, Case{"gboffice", "TB_office", 9, 187, 226, 152},
        Case{"gbmedia", "TB_media", 8, 187, 202, 152}, Case{"gbie", "TB_ie", 7, 187, 178, 152},
        Case{"gbwin8", "TB_win8", 8, 187, 202, 152}, Case{"gbos", "TB_os", 7, 187, 178, 152},
        Case{"gbother", "TB_other", 4, 187, 106, 152}}) {
    const ControlState& panel = controls[c.panel];
    EXPECT_EQ(panel.width, c.width) << c.panel;
    EXPECT_EQ(panel.height, c.height) << c.panel;
    EXPECT_TRUE(panel.parent.empty()) << c.panel; // a child of the window
    EXPECT_FALSE(panel.visible) << c.panel;
    const ControlState& picture = controls[std::string("img_") + c.panel];
    EXPECT_FALSE(picture.enabled) << c.panel; // its clicks reach the panel
    const ControlState& slider = controls[c.slider];
    EXPECT_EQ(slider.maximum, c.rows - 1) << c.panel;
    EXPECT_EQ(slider.left, c.sliderLeft) << c.panel;
    EXPECT_EQ(slider.height, c.height) << c.panel;
    const std::string last = std::string("lbl_") + c.panel + "_no" + std::to_string(c.rows);
    EXPECT_EQ(controls[last].caption, std::to_string(c.rows)) << c.panel;
    EXPECT_FALSE(controls.Has(std::string("lbl_") + c.panel + "_no" + std::to_string(c.rows + 1))) << c.panel;
  }
  // Row tops as the pictures draw them.
  std::vector<int> tops;
  for (const char* row : {"lbl_basekeys", "lbl_gaming", "lbl_office", "lbl_media", "lbl_ie", "lbl_win8",
                          "lbl_os", "lbl_other", "lbl_mode", "lbl_keyoff"})
    tops.push_back(controls[row].top);
  EXPECT_THAT(tops, ElementsAre(4, 28, 53, 77, 101, 125, 150, 174, 198, 222));
  EXPECT_EQ(controls["lbl_keyoff"].left, 30);
  EXPECT_EQ(controls["lbl_keyoff"].width, 145);
  EXPECT_EQ(controls["lbl_office_copy"].width, 123);
  EXPECT_EQ(controls["lbl_office_copy"].parent, "gboffice");
  EXPECT_EQ(controls["lbl_extend8"].top, 174);
  // The sub-menu marker points right and stands apart from its category's text and highlight.
  for (int row = 0; row < FunctionMenu::kCategoryCount; ++row) {
    const ControlState& category = controls[std::string(FunctionMenu::CategoryLabel(row))];
    const ControlState& marker = controls["lbl_extend" + std::to_string(row + 1)];
    EXPECT_EQ(marker.caption, "\u203A") << row;
    EXPECT_GE(marker.left, category.left + category.width) << row;
    EXPECT_EQ(marker.top, category.top) << row;
  }
}

// Each category opens its own sub-panel level with its row, on the side away from the key label:
// for Key1 left of the menu, over the menu's number column.
TEST_F(FunctionMenuTest, CategoryHoverOpensItsSubPanelAtItsRowAlone) {
  const int rowTops[] = {4, 28, 53, 77, 101, 125, 150, 174};
  Click("Key1");
  for (int row = 0; row < FunctionMenu::kCategoryCount; ++row) {
    const std::string label(FunctionMenu::CategoryLabel(row));
    const std::string panel(FunctionMenu::PanelName(FunctionMenu::CategoryPanel(row)));
    Enter(label);
    EXPECT_TRUE(controls[panel].visible) << label;
    EXPECT_EQ(VisibleSubPanels(), 1) << label;
    EXPECT_EQ(controls[panel].left + controls[panel].width, 321 + 22) << label;
    EXPECT_EQ(controls[panel].top, 196 + rowTops[row]) << label;
    EXPECT_THAT(HighlightedCategories(), ElementsAre(label));
    EXPECT_EQ(controls[label].fillColour, FunctionMenu::kTeal);
    EXPECT_EQ(controls["TB_menu"].position, row);
    Leave(label); // into the sub-panel: the category stays lit
    EXPECT_THAT(HighlightedCategories(), ElementsAre(label));
  }
}

TEST_F(FunctionMenuTest, MovingDownSwapsTheSubPanelsAndTheHighlight) {
  Click("Key4");
  Enter("lbl_basekeys");
  Leave("lbl_basekeys");
  Enter("lbl_gaming");
  EXPECT_EQ(menu.OpenSubPanel(), "gbgaming");
  EXPECT_EQ(VisibleSubPanels(), 1);
  EXPECT_THAT(HighlightedCategories(), ElementsAre("lbl_gaming"));
}

TEST_F(FunctionMenuTest, DirectRowClosesEverySubPanelAndEveryCategory) {
  Click("Key2");
  Enter("lbl_win8");
  Leave("lbl_win8");
  for (const auto& [row, position] : {std::pair{"lbl_mode", 8}, std::pair{"lbl_keyoff", 9}}) {
    Enter(row);
    EXPECT_EQ(VisibleSubPanels(), 0) << row;
    EXPECT_TRUE(controls["gbMenu"].visible) << row;
    EXPECT_THAT(HighlightedCategories(), IsEmpty());
    EXPECT_TRUE(Highlighted(row));
    EXPECT_EQ(controls["TB_menu"].position, position);
    Leave(row);
    EXPECT_FALSE(Highlighted(row));
  }
}

TEST_F(FunctionMenuTest, CategoryLeftWithoutItsSubPanelGoesDark) {
  Click("Key2");
  Enter("lbl_os");
  menu.HideKeyMenus();
  Leave("lbl_os");
  EXPECT_THAT(HighlightedCategories(), IsEmpty());
}

TEST_F(FunctionMenuTest, FunctionRowHoverMovesItsPanelsSliderAndHighlight) {
  Click("Key3");
  Enter("lbl_ie");
  for (const auto& [row, position] :
       {std::pair{"lbl_ie_home", 0}, std::pair{"lbl_ie_stop", 4}, std::pair{"lbl_ie_favorites", 6}}) {
    Enter(row);
    EXPECT_TRUE(Highlighted(row));
    EXPECT_EQ(controls["TB_ie"].position, position);
    Leave(row);
    EXPECT_FALSE(Highlighted(row));
    EXPECT_EQ(controls["TB_ie"].position, position); // the slider stays where the row was
  }
  EXPECT_EQ(controls["TB_menu"].position, 4);
}

// The keyboard in the open menu (opened for Key2): which rows end up lit, which sub-panel is shown,
// and what Key2 ends up carrying.
TEST_F(FunctionMenuTest, KeysMoveTheHighlightAndChoose) {
  using enum MenuKey;
  struct Case {
    const char* name;
    std::vector<MenuKey> keys;
    std::vector<std::string> lit; // highlighted rows of every panel, while the menu is open
    const char* subPanel;         // nullptr: none shown
    bool open;
    const char* caption; // of Key2 afterwards
  };
  const std::vector<MenuKey> office{kDown, kDown, kDown};
  auto then = [](std::vector<MenuKey> keys, std::initializer_list<MenuKey> more) {
    keys.insert(keys.end(), more);
    return keys;
  };
  const Case cases[] = {
      {"first Down", {kDown}, {"lbl_basekeys"}, "gbbasekeys", true, "Right Key"},
      {"first Up wraps to the last row", {kUp}, {"lbl_keyoff"}, nullptr, true, "Right Key"},
      {"Down onto a category opens it", office, {"lbl_office"}, "gboffice", true, "Right Key"},
      {"Down past the last row wraps",
       std::vector<MenuKey>(11, kDown),
       {"lbl_basekeys"},
       "gbbasekeys",
       true,
       "Right Key"},
      {"Down onto a direct row", std::vector<MenuKey>(9, kDown), {"lbl_mode"}, nullptr, true, "Right Key"},
      {"Right goes into the sub-panel",
       then(office, {kRight}),
       {"lbl_office", "lbl_office_copy"},
       "gboffice",
       true,
       "Right Key"},
      {"Return on a category goes in too",
       then(office, {kReturn}),
       {"lbl_office", "lbl_office_copy"},
       "gboffice",
       true,
       "Right Key"},
      {"Down in the sub-panel",
       then(office, {kRight, kDown, kDown}),
       {"lbl_office", "lbl_office_cut"},
       "gboffice",
       true,
       "Right Key"},
      {"Up in the sub-panel wraps",
       then(office, {kRight, kUp}),
       {"lbl_office", "lbl_office_email"},
       "gboffice",
       true,
       "Right Key"},
      {"Left goes back to the category",
       then(office, {kRight, kDown, kLeft}),
       {"lbl_office"},
       "gboffice",
       true,
       "Right Key"},
      {"Down after Left moves on in the main panel",
       then(office, {kRight, kLeft, kDown}),
       {"lbl_media"},
       "gbmedia",
       true,
       "Right Key"},
      {"Return on a function row assigns it",
       then(office, {kRight, kDown, kReturn}),
       {},
       nullptr,
       false,
       "Paste"},
      {"Return on a direct row assigns it", {kUp, kReturn}, {}, nullptr, false, "Key Off"},
      {"Return on the Macro row opens the picker",
       {kDown, kDown, kRight, kUp, kReturn},
       {},
       nullptr,
       false,
       "Fire"},
      {"Escape closes", then(office, {kRight, kEscape}), {}, nullptr, false, "Right Key"},
      {"Return with no row lit does nothing", {kReturn}, {}, nullptr, true, "Right Key"},
      {"Left in the main panel does nothing",
       {kDown, kLeft},
       {"lbl_basekeys"},
       "gbbasekeys",
       true,
       "Right Key"},
      {"Right on a direct row does nothing", {kUp, kRight}, {"lbl_keyoff"}, nullptr, true, "Right Key"},
  };
  for (const Case& c : cases) {
    controls.SetCaption("Key2", "Right Key");
    macros = {"Fire"};
    host.onDialog = [](Dialog& dialog) { dialog.Controls().SetItemIndex("cb_macro_list", 0); };
    host.dialogScripts = {{"lbl_ok"}};
    Click("Key2");
    for (const MenuKey key : c.keys) EXPECT_TRUE(page.MenuKeyDown(key)) << c.name;
    std::vector<std::string> lit = HighlightedCategories();
    for (const CatalogueFunction& function : FunctionCatalogue())
      if (Highlighted(std::string(function.labelName))) lit.emplace_back(function.labelName);
    // A closed menu's rows are dark again when it next opens.
    if (c.open) {
      EXPECT_EQ(lit, c.lit) << c.name;
    }
    const std::optional<std::string_view> shown = menu.OpenSubPanel();
    EXPECT_EQ(shown, c.subPanel ? std::optional<std::string_view>(c.subPanel) : std::nullopt) << c.name;
    EXPECT_EQ(controls["gbMenu"].visible, c.open) << c.name;
    EXPECT_EQ(Caption(2), c.caption) << c.name;
    page_MseKeysClickIfOpen();
  }
}

// The highlight the pointer leaves is where the keys go on from, and the sliders follow the keys.
TEST_F(FunctionMenuTest, KeysGoOnFromTheRowThePointerLit) {
  Click("Key3");
  Enter("lbl_media");
  page.MenuKeyDown(MenuKey::kDown);
  EXPECT_THAT(HighlightedCategories(), ElementsAre("lbl_ie"));
  EXPECT_EQ(controls["TB_menu"].position, 4);
  Enter("lbl_ie_stop");
  Leave("lbl_ie_stop");
  page.MenuKeyDown(MenuKey::kDown);
  EXPECT_TRUE(Highlighted("lbl_ie_refresh"));
  EXPECT_EQ(controls["TB_ie"].position, 5);
}

TEST_F(FunctionMenuTest, KeysAreLeftToOthersWhileTheMenuIsClosed) {
  for (const MenuKey key : {MenuKey::kDown, MenuKey::kReturn, MenuKey::kEscape})
    EXPECT_FALSE(page.MenuKeyDown(key));
  Click("Key1");
  page.MenuKeyDown(MenuKey::kEscape);
  ExpectClosed();
  EXPECT_FALSE(page.MenuKeyDown(MenuKey::kDown));
  EXPECT_EQ(Caption(1), "Left Key");
}

} // namespace
} // namespace vorlix
