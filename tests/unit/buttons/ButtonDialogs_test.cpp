#include "buttons/LeftKeyWarning.h"
#include "buttons/MacroPicker.h"
#include "form/NameCheck.h"
#include "support/FakeHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ButtonDialogsTest : public ::testing::Test {
protected:
  ButtonDialogsTest() {
    skins.SetFolder("skins", "png");
    skins.SetFileExists([](const std::string& path) { return path == "skins/other.png"; });
  }
  Skins skins;
  test::FakeHost host;
  std::vector<std::pair<int, std::string>> picks;
  MacroPicker::Pick Record() {
    return [this](int index, const std::string& name) { picks.emplace_back(index, name); };
  }
};

TEST_F(ButtonDialogsTest, BothDialogsWearTheOtherPictureAtTheirSize) {
  LeftKeyWarning warning(skins, host);
  MacroPicker picker(skins, host, {}, Record());
  for (Dialog* dialog : {static_cast<Dialog*>(&warning), static_cast<Dialog*>(&picker)}) {
    EXPECT_EQ(dialog->Width(), 295);
    EXPECT_EQ(dialog->Height(), 158);
    EXPECT_THAT(CheckNames(dialog->Controls(), dialog->Handlers()), IsEmpty());
  }
  EXPECT_EQ(warning.Controls()["img_leftkeybase"].picture, "other");
  EXPECT_EQ(warning.Controls()["img_leftkeybase"].height, 154);
  EXPECT_EQ(picker.Controls()["img_macrobase"].picture, "other");
  EXPECT_EQ(picker.Controls()["img_macrobase"].height, 156);
  EXPECT_EQ(warning.Controls()["lbl_title"].caption, "Please Keep One 'Left Key'!");
  EXPECT_EQ(picker.Controls()["lbl_title"].caption, "Macro Select");
}

TEST_F(ButtonDialogsTest, MissingPictureLeavesTheDialogsUsable) {
  skins.SetFileExists([](const std::string&) { return false; });
  LeftKeyWarning warning(skins, host);
  EXPECT_EQ(warning.Controls()["img_leftkeybase"].picture, "");
  warning.Handlers().Dispatch("lbl_ok", ControlEvent::kClick);
  EXPECT_TRUE(warning.Closed());
}

TEST_F(ButtonDialogsTest, WarningOkOnlyCloses) {
  LeftKeyWarning warning(skins, host);
  EXPECT_FALSE(warning.Closed());
  warning.Handlers().Dispatch("lbl_ok", ControlEvent::kClick);
  EXPECT_TRUE(warning.Closed());
  EXPECT_EQ(warning.GetResult(), Dialog::Result::kOk);
}

TEST_F(ButtonDialogsTest, PickerListsTheNamesInTheGivenOrderWithNoneSelected) {
  MacroPicker picker(skins, host, {"b", "A", "10. odd"}, Record());
  EXPECT_THAT(picker.Controls()["cb_macro_list"].items, ElementsAre("b", "A", "10. odd"));
  EXPECT_EQ(picker.Controls()["cb_macro_list"].itemIndex, -1);
}

TEST_F(ButtonDialogsTest, PickerOkAssignsTheSelectedIndexAndNameThenCloses) {
  MacroPicker picker(skins, host, {"Fire", "Jump"}, Record());
  picker.Handlers().Dispatch("lbl_ok", ControlEvent::kClick);
  EXPECT_THAT(picks, IsEmpty());
  EXPECT_FALSE(picker.Closed());
  picker.Controls().SetItemIndex("cb_macro_list", 1);
  picker.Handlers().Dispatch("lbl_ok", ControlEvent::kClick);
  EXPECT_THAT(picks, ElementsAre(std::pair{1, std::string("Jump")}));
  EXPECT_TRUE(picker.Closed());
  EXPECT_EQ(picker.GetResult(), Dialog::Result::kOk);
}

TEST_F(ButtonDialogsTest, PickerCancelOnlyCloses) {
  MacroPicker picker(skins, host, {"Fire"}, Record());
  picker.Controls().SetItemIndex("cb_macro_list", 0);
  picker.Handlers().Dispatch("lbl_cancel", ControlEvent::kClick);
  EXPECT_THAT(picks, IsEmpty());
  EXPECT_EQ(picker.GetResult(), Dialog::Result::kCancel);
}

} // namespace
} // namespace vorlix
