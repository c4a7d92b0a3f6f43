#include "app/MainForm.h"

#include "config/IniFile.h"
#include "config/ModeDataFile.h"
#include "config/ProgramSettings.h"
#include "device/VirtualMouse.h"
#include "macro/MacroCompiler.h"
#include "macro/MacroFile.h"
#include "support/FakeHost.h"
#include "support/ImageFiles.h"
#include "support/RecordingSystemSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// One key press per macro, each its own key, so the slot a button plays tells which macro it is.
// A key's press and release, as the steps of a macro.
MacroLines Steps(const std::string& key, int code) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "%04X", code);
  return {"1 " + key + " CODE:" + hex, "0 93", "2 " + key + " CODE:" + hex};
}

// A macro file's content holding one key press: the header, then the steps.
MacroLines Press(const std::string& key, int code) {
  MacroLines lines{"1"};
  for (std::string& line : Steps(key, code)) lines.push_back(std::move(line));
  return lines;
}

// A running window on real folders, with macros "b" and "c", connected to the virtual mouse.
class MacroButtonsTest : public ::testing::Test {
protected:
  MacroButtonsTest() {
    dir = fs::temp_directory_path() /
          ("vorlix_macro_buttons_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    for (const char* sub : {"work/configure", "work/data", "bin/Macro", "outside"})
      fs::create_directories(dir / sub);
    test::WriteImageFiles(dir / "work" / "data");
    Files(dir / "bin" / "Macro").SaveMacroContent("b", Press("B", 5));
    Files(dir / "bin" / "Macro").SaveMacroContent("c", Press("C", 6));
    Files(dir / "outside").SaveMacroContent("a", Press("A", 4));
    form = std::make_unique<MainForm>(
        bus, system, host,
        MainForm::StartInfo{(dir / "work").string(), (dir / "bin" / "vorlix-driver").string(), 1920, 1080});
    form->FormCreate();
    form->FormActivate();
    form->DetectHIDDeviceCounterTimer();
  }
  ~MacroButtonsTest() override { fs::remove_all(dir); }

  static MacroFile Files(const fs::path& folder) {
    return MacroFile(folder.string(), std::string(ProgramSettings::kDefaultMacroFileKey));
  }
  void Click(const std::string& control) {
    ASSERT_TRUE(form->bindings.Dispatch(control, ControlEvent::kClick)) << control;
  }
  // Key`button` gets the macro `name` through the menu's "Macro" row and the picker.
  void AssignMacro(int button, const std::string& name) {
    host.onDialog = [name](Dialog& dialog) {
      const auto& items = dialog.Controls()["cb_macro_list"].items;
      dialog.Controls().SetItemIndex(
          "cb_macro_list", static_cast<int>(std::find(items.begin(), items.end(), name) - items.begin()));
    };
    host.dialogScripts = {{"lbl_ok"}};
    Click("Key" + std::to_string(button));
    Click("lbl_gaming_kbd_maro");
    host.onDialog = nullptr;
  }
  void SelectMacro(const std::string& name) {
    const auto order = form->macroPage.SlotOrder();
    const auto it = std::find(order.begin(), order.end(), name);
    ASSERT_NE(it, order.end()) << name;
    form->controls.SetItemIndex("macro_list", static_cast<int>(it - order.begin()));
  }
  void LoadFromOutside(const std::string& name) {
    host.fileAnswers = {(dir / "outside" / (name + ".spm")).string()};
    Click("lbl_load");
  }
  static std::vector<int> Slot(const ModeImage& image, int button) {
    const std::size_t first = modebyte::ButtonSlot(button);
    return {image[first], image[first + 1], image[first + 2]};
  }
  std::vector<int> FileSlot(int mode, int button) {
    const IniFile file(dir / "work" / "data" / ModeDataFile::FileName(mode));
    ModeImage image{};
    ModeDataFile::Read(file, ModeDataFile::Section(mode), image);
    return Slot(image, button);
  }
  std::string FileCaption(int mode, int button) {
    const std::string section = "Mode" + std::to_string(mode);
    return IniFile(dir / "work" / "configure" / (section + ".ini"))
        .ReadString(section, "Key" + std::to_string(button), "?");
  }
  std::string Caption(int button) { return form->controls["Key" + std::to_string(button)].caption; }

  // Mode 1: Forward plays "c". Mode 2: Back plays "c", Middle plays "b". Both saved; mode 1 shown.
  void TwoModesWithMacros() {
    form->modeBar.pnl_modeClick(2);
    AssignMacro(4, "c");
    AssignMacro(3, "b");
    Click("SaveConf");
    form->modeBar.pnl_modeClick(1);
    AssignMacro(5, "c");
    Click("SaveConf");
    ASSERT_THAT(Slot(form->modeImages.working, 5), ElementsAre(9, 1, 0));
    ASSERT_THAT(FileSlot(2, 4), ElementsAre(9, 1, 0));
  }

  fs::path dir;
  test::FakeHost host;
  VirtualMouse bus;
  test::RecordingSystemSettings system;
  std::unique_ptr<MainForm> form;
};

// Loading "a" puts it in slot 0: every button on "b" or "c", in every mode, follows its macro, in
// the window, the stored images, the mode files and, after Apply, on the mouse.
TEST_F(MacroButtonsTest, ButtonsFollowTheirMacroWhenALoadShiftsTheSlots) {
  TwoModesWithMacros();
  LoadFromOutside("a");
  ASSERT_THAT(form->macroPage.SlotOrder(), ElementsAre("a", "b", "c"));
  EXPECT_THAT(host.messages, IsEmpty());

  EXPECT_EQ(Caption(5), "c");
  EXPECT_THAT(Slot(form->modeImages.working, 5), ElementsAre(9, 2, 0));
  EXPECT_THAT(Slot(form->modeImages.Stored(1), 5), ElementsAre(9, 2, 0));
  EXPECT_THAT(Slot(form->modeImages.Stored(2), 4), ElementsAre(9, 2, 0));
  EXPECT_THAT(Slot(form->modeImages.Stored(2), 3), ElementsAre(9, 1, 0));
  EXPECT_THAT(FileSlot(1, 5), ElementsAre(9, 2, 0));
  EXPECT_THAT(FileSlot(2, 4), ElementsAre(9, 2, 0));
  EXPECT_EQ(FileCaption(2, 4), "c");

  Click("Apply");
  const RepeatSettings repeat{form->controls["cbCycle_Max"].checked, form->controls["cbCycle"].checked,
                              form->controls["edt_cycle"].caption};
  const MacroImage c =
      MacroCompiler::EncodeStepScript(MacroCompiler::NormaliseMacro(Steps("C", 6)), 2, repeat).image;
  EXPECT_EQ(bus.MacroSlot(2), c);
  EXPECT_THAT(Slot(bus.Mode(1), 5), ElementsAre(9, 2, 0));
  EXPECT_THAT(Slot(bus.Mode(2), 4), ElementsAre(9, 2, 0));

  // The other mode, reloaded from its files, agrees too.
  form->modeBar.pnl_modeClick(2);
  EXPECT_EQ(Caption(4), "c");
  EXPECT_EQ(Caption(3), "b");
  EXPECT_THAT(Slot(form->modeImages.working, 4), ElementsAre(9, 2, 0));
  EXPECT_THAT(Slot(form->modeImages.working, 3), ElementsAre(9, 1, 0));
}

// Deleting "c" switches its buttons off in every mode and says once which ones, by mode and name.
TEST_F(MacroButtonsTest, DeletingAMacroTellsOnceWhichButtonsLostIt) {
  TwoModesWithMacros();
  SelectMacro("c");
  host.Answer(0);
  Click("lbl_delete");
  ASSERT_THAT(form->macroPage.SlotOrder(), ElementsAre("b"));
  ASSERT_EQ(host.messages.size(), 1u);
  const std::string& text = host.messages[0];
  EXPECT_THAT(text, ::testing::HasSubstr("Mode 1 \"" + form->controls["MouseMode"].caption +
                                         "\", Forward button: \"c\", now \"Key Off\""));
  EXPECT_THAT(text, ::testing::HasSubstr("Mode 2 \"" + form->controls["Win8Mode"].caption +
                                         "\", Back button: \"c\", now \"Key Off\""));
  EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("Middle")));

  EXPECT_EQ(Caption(5), "Key Off");
  EXPECT_THAT(Slot(form->modeImages.working, 5), ElementsAre(6, 0, 0));
  EXPECT_THAT(Slot(form->modeImages.Stored(2), 4), ElementsAre(6, 0, 0));
  EXPECT_THAT(Slot(form->modeImages.Stored(2), 3), ElementsAre(9, 0, 0));
  EXPECT_THAT(FileSlot(2, 4), ElementsAre(6, 0, 0));
  EXPECT_EQ(FileCaption(2, 4), "Key Off");
  EXPECT_THAT(FileSlot(2, 3), ElementsAre(9, 0, 0));
  EXPECT_EQ(FileCaption(2, 3), "b");
}

// A New that sorts ahead of the assigned macro moves it too; the unsaved rest of the selected mode
// stays unsaved: its file only gets the moved button's keys.
TEST_F(MacroButtonsTest, ANewMacroSortedAheadMovesTheButtonAndLeavesUnsavedEditsUnsaved) {
  TwoModesWithMacros();
  const std::vector<int> savedKey2 = FileSlot(1, 2);
  const std::string savedCaption2 = FileCaption(1, 2);
  Click("Key2");
  Click("lbl_office_copy");
  host.dialogScripts = {{"lbl_ok"}};
  host.onDialog = [](Dialog& dialog) { dialog.Controls().SetCaption("edt_macro", "a"); };
  Click("lbl_new");
  host.onDialog = nullptr;
  ASSERT_THAT(form->macroPage.SlotOrder(), ElementsAre("a", "b", "c"));
  EXPECT_THAT(FileSlot(1, 5), ElementsAre(9, 2, 0));
  EXPECT_EQ(FileCaption(1, 2), savedCaption2);
  EXPECT_EQ(FileSlot(1, 2), savedKey2);
  EXPECT_THAT(Slot(form->modeImages.working, 2), ElementsAre(3, 1, 6));
  EXPECT_EQ(Caption(2), "Copy");
}

} // namespace
} // namespace vorlix
