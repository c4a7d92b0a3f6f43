#include "app/MainForm.h"

#include "config/IniFile.h"
#include "config/ModeDataFile.h"
#include "config/ProgramSettings.h"
#include "device/DeviceProtocol.h"
#include "device/VirtualMouse.h"
#include "macro/MacroCompiler.h"
#include "macro/MacroFile.h"
#include "macro/MacroNames.h"
#include "support/FactoryFolder.h"
#include "support/FakeHost.h"
#include "support/ImageFiles.h"
#include "support/RecordingSystemSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// One key press per macro, each its own key, so the slot a button plays tells which macro it is.
// A key's press and release, as the steps of a macro.
MacroLines Steps(int code) {
  char hex[5];
  std::snprintf(hex, sizeof hex, "%04X", code);
  return {std::string("1 K CODE:") + hex, "0 93", std::string("2 K CODE:") + hex};
}

// A macro file's content holding one key press: the header, then the steps.
MacroLines Press(int code) {
  MacroLines lines{"1"};
  for (std::string& line : Steps(code)) lines.push_back(std::move(line));
  return lines;
}

// A running window on real folders holding the factory modes, with macros "b" (key 5) and "c"
// (key 6), connected to the virtual mouse. What counts is what reaches the mouse and the files.
class MacroButtonsTest : public ::testing::Test {
protected:
  MacroButtonsTest() {
    dir = fs::temp_directory_path() /
          ("vorlix_macro_buttons_" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    for (const char* sub : {"work/configure", "work/data", "bin/Macro", "outside"})
      fs::create_directories(dir / sub);
    test::SeedFactoryFiles(dir / "work", "Default_Mode", false);
    Save(Macros(), "b", 5);
    Save(Macros(), "c", 6);
    Save(Files(dir / "outside"), "a", 4);
    Start();
  }
  ~MacroButtonsTest() override { fs::remove_all(dir); }

  // A new window on the same folders, as after closing the program and starting it again.
  void Start() {
    form.reset();
    form = std::make_unique<MainForm>(
        bus, system, host,
        MainForm::StartInfo{(dir / "work").string(), (dir / "bin" / "vorlix-driver").string(), 1920, 1080});
    form->FormCreate();
    form->FormActivate();
    form->DetectHIDDeviceCounterTimer();
    Click("pnl_mode1");
  }

  static MacroFile Files(const fs::path& folder) {
    return MacroFile(folder.string(), std::string(ProgramSettings::kDefaultMacroFileKey));
  }
  MacroFile Macros() const { return Files(dir / "bin" / "Macro"); }
  static void Save(const MacroFile& files, const std::string& name, int code) {
    files.SaveMacroContent(name, Press(code));
  }
  // The image the mouse must hold for the one-press macro of `code` in `slot`.
  MacroImage Image(int code, int slot) const {
    const RepeatSettings repeat{form->controls["cbCycle_Max"].checked, form->controls["cbCycle"].checked,
                                form->controls["edt_cycle"].caption};
    return MacroCompiler::EncodeStepScript(MacroCompiler::NormaliseMacro(Steps(code)), slot, repeat).image;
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
  void NewMacro(const std::string& name) {
    host.dialogScripts = {{"lbl_ok"}};
    host.onDialog = [name](Dialog& dialog) { dialog.Controls().SetCaption("edt_macro", name); };
    Click("lbl_new");
    host.onDialog = nullptr;
  }
  static std::vector<int> Slot(const ModeImage& image, int button) {
    const std::size_t first = modebyte::ButtonSlot(button);
    return {image[first], image[first + 1], image[first + 2]};
  }
  // Every settings and image file with its bytes.
  std::map<std::string, std::string> ModeFiles() const {
    std::map<std::string, std::string> files;
    for (const char* sub : {"configure", "data"})
      for (const auto& entry : fs::directory_iterator(dir / "work" / sub)) {
        std::ifstream file(entry.path(), std::ios::binary);
        files[entry.path().string()] = std::string(std::istreambuf_iterator<char>(file), {});
      }
    return files;
  }
  // The transfers that changed the mouse: mode and macro writes.
  int Writes() const {
    int writes = 0;
    for (const auto& transfer : bus.Log())
      if (transfer.kind == VirtualMouse::TransferKind::FeatureSet &&
          transfer.bytes[protocol::kCommandCode] < protocol::ReadModeCode(1))
        ++writes;
    return writes;
  }
  std::string ModeName(int mode) const {
    return form->controls[ModeBar::kNameLabels.at(static_cast<std::size_t>(mode - 1))].caption;
  }

  // Mode 1: Forward plays "c". Mode 2: Back plays "c", Middle plays "b". Both saved; mode 1 shown.
  void TwoModesWithMacros() {
    Click("pnl_mode2");
    AssignMacro(4, "c");
    AssignMacro(3, "b");
    Click("SaveConf");
    Click("pnl_mode1");
    AssignMacro(5, "c");
    Click("SaveConf");
    ASSERT_THAT(Slot(form->modeImages.working, 5), ElementsAre(9, 1, 0));
    ASSERT_THAT(host.messages, IsEmpty());
  }

  fs::path dir;
  test::FakeHost host;
  VirtualMouse bus;
  test::RecordingSystemSettings system;
  std::unique_ptr<MainForm> form;
};

// Loading "a" puts it in slot 0. Nothing of the window or the files changes, and Apply gives every
// button on "b" or "c", in every mode, its macro's new slot on the mouse, which holds that macro.
TEST_F(MacroButtonsTest, ALoadThatShiftsTheSlotsKeepsEveryButtonOnItsMacro) {
  TwoModesWithMacros();
  const auto files = ModeFiles();
  const ModeImages images = form->modeImages;
  LoadFromOutside("a");
  ASSERT_THAT(form->macroPage.SlotOrder(), ElementsAre("a", "b", "c"));
  EXPECT_THAT(host.messages, IsEmpty());
  EXPECT_EQ(ModeFiles(), files);

  ASSERT_TRUE(form->ApplyClick());
  EXPECT_THAT(Slot(bus.Mode(1), 5), ElementsAre(9, 2, 0));
  EXPECT_THAT(Slot(bus.Mode(2), 4), ElementsAre(9, 2, 0));
  EXPECT_THAT(Slot(bus.Mode(2), 3), ElementsAre(9, 1, 0));
  EXPECT_EQ(bus.MacroSlot(0), Image(4, 0));
  EXPECT_EQ(bus.MacroSlot(1), Image(5, 1));
  EXPECT_EQ(bus.MacroSlot(2), Image(6, 2));
  // The mouse got bound copies: the window's images, its files and its unsaved state are as they were.
  EXPECT_EQ(form->modeImages.working, images.working);
  for (int mode = 1; mode <= kModeCount; ++mode)
    EXPECT_EQ(form->modeImages.Stored(mode), images.Stored(mode));
  EXPECT_EQ(ModeFiles(), files);
  EXPECT_FALSE(form->unsavedChanges.ModeHasUnsavedChanges());
}

// Macros added while the program was closed change no button: after a restart Apply still gives
// the button the macro it shows.
TEST_F(MacroButtonsTest, AMacroAddedWhileClosedDoesNotRemapAButton) {
  Click("pnl_mode1");
  AssignMacro(4, "c");
  Click("SaveConf");
  ASSERT_TRUE(form->ApplyClick());
  ASSERT_THAT(Slot(bus.Mode(1), 4), ElementsAre(9, 1, 0));
  form.reset();
  Save(Macros(), "a", 4);
  Start();
  ASSERT_EQ(form->controls["Key4"].caption, "c");
  ASSERT_TRUE(form->ApplyClick());
  EXPECT_THAT(Slot(bus.Mode(1), 4), ElementsAre(9, 2, 0));
  EXPECT_EQ(bus.MacroSlot(2), Image(6, 2));
}

// A new, never recorded macro takes its slot empty, and compiling goes on: the button keeps its
// macro on the mouse.
TEST_F(MacroButtonsTest, AnEmptyNewMacroLeavesEveryButtonOnItsMacro) {
  AssignMacro(4, "c");
  Click("SaveConf");
  ASSERT_TRUE(form->ApplyClick());
  NewMacro("a");
  ASSERT_THAT(form->macroPage.SlotOrder(), ElementsAre("a", "b", "c"));
  ASSERT_TRUE(form->ApplyClick());
  EXPECT_THAT(Slot(bus.Mode(1), 4), ElementsAre(9, 2, 0));
  EXPECT_EQ(bus.MacroSlot(0), MacroImage{});
  EXPECT_EQ(bus.MacroSlot(1), Image(5, 1));
  EXPECT_EQ(bus.MacroSlot(2), Image(6, 2));
}

// Deleting a macro buttons play leaves the buttons naming it; Apply then writes nothing and says
// which mode, button and macro.
TEST_F(MacroButtonsTest, ApplyWritesNothingWhileAButtonNamesADeletedMacro) {
  TwoModesWithMacros();
  ASSERT_TRUE(form->ApplyClick());
  const ModeImage before = bus.Mode(2);
  SelectMacro("c");
  host.Answer(0);
  Click("lbl_delete");
  ASSERT_THAT(form->macroPage.SlotOrder(), ElementsAre("b"));
  EXPECT_THAT(host.messages, IsEmpty());
  EXPECT_EQ(form->controls["Key5"].caption, "c");

  bus.ClearLog();
  EXPECT_FALSE(form->ApplyClick());
  EXPECT_EQ(Writes(), 0);
  EXPECT_EQ(bus.Mode(2), before);
  ASSERT_EQ(host.messages.size(), 1u);
  const std::string& text = host.messages[0];
  EXPECT_THAT(text, HasSubstr("Mode 1 \"" + ModeName(1) +
                              "\", Forward button (Key5), macro \"c\": there is no macro"));
  EXPECT_THAT(text, HasSubstr("Mode 2 \"" + ModeName(2) + "\", Back button (Key4), macro \"c\""));
  EXPECT_THAT(text, ::testing::Not(HasSubstr("Middle")));
}

// With ten macros and Key4 on the last of them, loading an eleventh asks first, since "I" would
// leave the mouse; the list marks it, the picker no longer offers it and Apply refuses. Deleting
// the eleventh brings the button back, with no other step.
TEST_F(MacroButtonsTest, AnEleventhMacroAsksFirstAndDeletingItBringsTheButtonBack) {
  fs::remove(Macros().FilePath("b"));
  fs::remove(Macros().FilePath("c"));
  for (char name = 'A'; name <= 'J'; ++name) Save(Macros(), std::string(1, name), 4 + name - 'A');
  form->macroPage.FillMacroList(Macros().ListMacroFiles());
  AssignMacro(4, "I");
  Click("SaveConf");
  ASSERT_TRUE(form->ApplyClick());
  ASSERT_THAT(Slot(bus.Mode(1), 4), ElementsAre(9, 9, 0));

  Save(Files(dir / "outside"), "K", 20);
  host.dialogsShown.clear();
  host.Answer(0);
  LoadFromOutside("K");
  EXPECT_THAT(host.dialogsShown, ElementsAre(std::string(MacroPage::kPushOffTitle)));
  EXPECT_EQ(form->controls["macro_list"].items.back(), "9. I" + std::string(kOffTheMouseMark));
  EXPECT_FALSE(form->controls["lbl_new"].enabled);
  std::vector<std::string> offered;
  host.onDialog = [&](Dialog& dialog) { offered = dialog.Controls()["cb_macro_list"].items; };
  host.dialogScripts = {{"lbl_cancel"}};
  Click("Key5");
  Click("lbl_gaming_kbd_maro");
  host.onDialog = nullptr;
  EXPECT_EQ(offered.size(), 10u);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), "I"), 0);

  bus.ClearLog();
  host.messages.clear();
  EXPECT_FALSE(form->ApplyClick());
  EXPECT_EQ(Writes(), 0);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_THAT(host.messages[0], HasSubstr("Back button (Key4), macro \"I\": it is not among the ten"));

  SelectMacro("K");
  host.Answer(0);
  Click("lbl_delete");
  ASSERT_TRUE(form->ApplyClick());
  EXPECT_THAT(Slot(bus.Mode(1), 4), ElementsAre(9, 9, 0));
  EXPECT_EQ(bus.MacroSlot(9), Image(4 + 'I' - 'A', 9));
}

} // namespace
} // namespace vorlix
