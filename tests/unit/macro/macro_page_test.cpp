#include "macro/MacroPage.h"

#include "MacroTestFiles.h"
#include "form/NameCheck.h"
#include "form/UserError.h"
#include "macro/MacroNameDialog.h"
#include "macro/MacroNames.h"
#include "support/FakeHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MacroPageTest : public ::testing::Test {
protected:
  MacroPageTest() {
    skins.SetFolder("skins", "png");
    skins.SetFileExists([](const std::string&) { return true; });
    page.SetMacroFolder(folder.dir.Path().string(), std::string(test::kTestKey));
  }

  const ControlState& Control(const std::string& name) { return controls[name]; }
  void List() { page.FillMacroList(folder.files.ListMacroFiles()); }
  void Click(const std::string& control) { bindings.Dispatch(control, ControlEvent::kClick); }
  void Select(const std::string& name) {
    const auto& items = Control("macro_list").items;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (MacroPage::MacroNameFromItem(items[i]) == name)
        controls.SetItemIndex("macro_list", static_cast<int>(i));
    bindings.Dispatch("macro_list", ControlEvent::kChange);
  }
  void SelectItem(int item) { controls.SetItemIndex("macro_content", item); }
  // Opens "New", types `name` and clicks through `script`.
  void NewMacro(const std::string& name, std::vector<std::string> script = {"lbl_ok"}) {
    host.onDialog = [name](Dialog& dialog) { dialog.Controls().SetCaption("edt_macro", name); };
    host.dialogScripts.push_back(std::move(script));
    Click("lbl_new");
  }
  std::vector<std::string> FileLines(const std::string& name) {
    return folder.files.LoadMacroContent(name).lines;
  }
  std::string FileBytes(const std::string& name) { return folder.files.ReadFileText(name); }

  test::MacroFolder folder;
  ControlTable controls;
  Bindings bindings;
  Skins skins;
  test::FakeHost host;
  MacroPage page{{controls, bindings, skins, host}};
};

TEST_F(MacroPageTest, NamesAndBindingsAreAllRegistered) {
  EXPECT_THAT(CheckNames(controls, bindings), IsEmpty());
  EXPECT_EQ(Control("lbl_REC").caption, "Start");
  EXPECT_EQ(Control("lbl_cycle").caption, "Cycles(1-9)");
  EXPECT_EQ(Control("edt_cycle").caption, "1");
  EXPECT_EQ(Control("macro_content").iconStrip, "macro_icons");
  MacroNameDialog dialog(skins, host, [](const std::string&) { return true; });
  EXPECT_THAT(CheckNames(dialog.Controls(), dialog.Handlers()), IsEmpty());
  EXPECT_EQ(dialog.Width(), 295);
  EXPECT_EQ(dialog.Height(), 158);
  EXPECT_EQ(dialog.Controls()["img_macronamebase"].picture, "other");
  EXPECT_EQ(dialog.Controls()["lbl_title"].caption, "Macro Name");
  EXPECT_EQ(dialog.FocusControl(), "edt_macro");
}

// The list numbers the names in their order ignoring case and then sorts the items as text, so
// with ten macros "10." sits after "1." and the tenth name takes the second slot.
TEST_F(MacroPageTest, TenMacrosAreNumberedInNameOrderAndListedAsText) {
  for (const char* name :
       {"echo", "Alpha", "juliet", "bravo", "Delta", "charlie", "golf", "Foxtrot", "india", "hotel"})
    folder.Save(name, {});
  List();
  EXPECT_THAT(Control("macro_list").items,
              ElementsAre("1. Alpha", "10. juliet", "2. bravo", "3. charlie", "4. Delta", "5. echo",
                          "6. Foxtrot", "7. golf", "8. hotel", "9. india"));
  EXPECT_EQ(page.macroCount, 10);
  EXPECT_FALSE(Control("lbl_new").enabled);
  EXPECT_EQ(page.SlotOrder()[1], "juliet");
  EXPECT_EQ(page.SlotOrder(), MacroSlotOrder(folder.files.ListMacroFiles()));

  Select("Delta");
  Click("lbl_delete");
  EXPECT_FALSE(fs::exists(folder.dir.Path() / "Delta.spm"));
  EXPECT_TRUE(Control("lbl_new").enabled);
  EXPECT_EQ(Control("macro_list").items.size(), 9u);
  EXPECT_EQ(Control("macro_list").itemIndex, -1);
}

TEST_F(MacroPageTest, NewCreatesAnEmptyFileListsItAndMakesItTheSaveTarget) {
  folder.Save("b", {"1 A CODE:0004"});
  List();
  page.mmo_macro_content = {"1", "0 50"};
  NewMacro("a");
  EXPECT_THAT(host.dialogsShown, ElementsAre("Macro Name"));
  EXPECT_EQ(FileBytes("a"), "");
  EXPECT_THAT(page.mmo_macro_list, ElementsAre("a", "b"));
  EXPECT_THAT(Control("macro_list").items, ElementsAre("1. a", "2. b"));
  EXPECT_EQ(Control("macro_list").itemIndex, -1);
  EXPECT_THAT(page.mmo_macro_content, IsEmpty());
  EXPECT_EQ(page.SaveTarget(), "a");
}

// Names become file names in the Macro folder: a name that is empty, taken (ignoring case) or not
// a plain file name is refused with its message and the dialog stays open.
TEST_F(MacroPageTest, NewRefusesNamesThatCannotBeAMacroFile) {
  folder.Save("jump", {});
  List();
  struct Case {
    std::string name;
    std::string message;
  };
  const Case cases[] = {
      {"", "Macro Name Empty"},
      {"JUMP", "Macro Name already exists"},
      {"../escape", std::string(kMacroNameSeparator)},
      {"a\\b", std::string(kMacroNameSeparator)},
      {"..", std::string(kMacroNameDots)},
      {"tab\there", std::string(kMacroNameControl)},
      {[] { // 150 characters the field takes, 300 bytes the file system would have to
         std::string name;
         for (int i = 0; i < 150; ++i) name += "\u00e9";
         return name;
       }(),
       std::string(kMacroNameTooLong)},
  };
  for (const Case& c : cases) {
    host.messages.clear();
    // The dialog lives only while it is shown: its closing is noted then.
    bool shown = false;
    bool closed = false;
    host.onDialog = [&](Dialog& dialog) {
      dialog.Controls().SetCaption("edt_macro", c.name);
      dialog.onClose = [&closed] { closed = true; };
      shown = true;
    };
    host.dialogScripts.push_back({"lbl_ok"});
    Click("lbl_new");
    EXPECT_THAT(host.messages, ElementsAre(c.message)) << c.name;
    EXPECT_TRUE(shown) << c.name;
    EXPECT_FALSE(closed) << c.name;
  }
  EXPECT_THAT(folder.files.ListMacroFiles(), ElementsAre("jump"));
  EXPECT_THAT(page.mmo_macro_list, ElementsAre("jump"));
}

// The file comes first: a macro whose file cannot be made is neither listed nor a target.
TEST_F(MacroPageTest, NewThatCannotCreateItsFileListsNothing) {
  fs::create_directory(folder.dir.Path() / "x.spm");
  NewMacro("x");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_THAT(host.messages[0], ::testing::StartsWith("Cannot create file"));
  EXPECT_THAT(page.mmo_macro_list, IsEmpty());
  EXPECT_EQ(page.SaveTarget(), std::nullopt);
}

// An edit needs a macro to be saved into; after a cancelled dialog, or once the dialog's macro is
// deleted, there is none, and the edit is refused rather than written to a doubtful name.
TEST_F(MacroPageTest, EditsWithoutASaveTargetAreRefusedAndChangeNothing) {
  NewMacro("a");
  NewMacro("b", {"lbl_cancel"});
  EXPECT_EQ(page.SaveTarget(), std::nullopt);
  Click("lbl_MseLeft");
  SelectItem(1);
  EXPECT_THROW(
      {
        try {
          page.lbl_delayClick();
        } catch (const UserError& error) {
          EXPECT_EQ(std::string(error.what()), MacroPage::kNoSaveTarget);
          throw;
        }
      },
      UserError);
  EXPECT_EQ(page.mmo_macro_content[2], "0 50");
  EXPECT_EQ(FileBytes("a"), "");
  EXPECT_FALSE(fs::exists(folder.dir.Path() / "b.spm"));

  NewMacro("c");
  Select("c");
  Click("lbl_delete");
  Click("lbl_MseLeft");
  SelectItem(1);
  EXPECT_THROW(page.lbl_delayClick(), UserError);
  EXPECT_FALSE(fs::exists(folder.dir.Path() / "c.spm"));
}

TEST_F(MacroPageTest, DeleteWithoutSelectionOnlyRenumbersAndEmptiesTheContent) {
  folder.Save("a", {});
  List();
  page.mmo_macro_content = {"1", "0 50"};
  Click("lbl_delete");
  EXPECT_TRUE(fs::exists(folder.dir.Path() / "a.spm"));
  EXPECT_THAT(Control("macro_list").items, ElementsAre("1. a"));
  EXPECT_THAT(page.mmo_macro_content, IsEmpty());
}

// A file that cannot be removed stays listed, and the user is told why.
TEST_F(MacroPageTest, AMacroWhoseFileCannotBeDeletedStaysListed) {
  fs::create_directory(folder.dir.Path() / "folder.spm");
  List();
  controls.SetItemIndex("macro_list", 0);
  EXPECT_THROW(page.lbl_deleteClick(), UserError);
  EXPECT_THAT(page.mmo_macro_list, ElementsAre("folder"));
  EXPECT_TRUE(fs::is_directory(folder.dir.Path() / "folder.spm"));
}

TEST_F(MacroPageTest, LoadCopiesTheChosenFileOverOneOfTheSameNameAndListsItOnce) {
  test::MacroFolder elsewhere;
  elsewhere.Save("a", {"1 B CODE:0005"});
  folder.Save("a", {"1 A CODE:0004"});
  List();
  page.mmo_macro_content = {"1", "0 50"};
  host.fileAnswers.push_back((elsewhere.dir.Path() / "a.spm").string());
  Click("lbl_load");
  EXPECT_THAT(host.fileFilters, ElementsAre("LoadFile(*.spm)|*.spm"));
  EXPECT_EQ(FileBytes("a"), elsewhere.files.ReadFileText("a"));
  EXPECT_THAT(Control("macro_list").items, ElementsAre("1. a"));
  EXPECT_EQ(Control("macro_list").itemIndex, -1);
  EXPECT_THAT(page.mmo_macro_content, ElementsAre("1", "0 50"));
}

TEST_F(MacroPageTest, LoadOfAFileThatIsNoMacroSaysSoAndCopiesNothing) {
  test::MacroFolder elsewhere;
  std::ofstream(elsewhere.dir.Path() / "notes.txt") << "text";
  struct Case {
    fs::path source;
    const char* message;
  };
  for (const Case& c : {Case{elsewhere.dir.Path() / "notes.txt", "Not a macro file"},
                        Case{elsewhere.dir.Path() / "gone.spm", "Cannot open file"}}) {
    host.fileAnswers.push_back(c.source.string());
    try {
      page.lbl_loadClick();
      ADD_FAILURE() << c.source;
    } catch (const UserError& error) {
      EXPECT_THAT(error.what(), ::testing::StartsWith(c.message));
    }
  }
  EXPECT_THAT(folder.files.ListMacroFiles(), IsEmpty());
  host.fileAnswers.clear();
  page.lbl_loadClick(); // cancelled: nothing happens
}

TEST_F(MacroPageTest, SelectingAMacroShowsItsLinesWithTheirIcons) {
  folder.Save("a", {"1 A CODE:0004", "0 93", "2 A CODE:0004"});
  List();
  Select("a");
  EXPECT_THAT(page.mmo_macro_content, ElementsAre("1", "1 A CODE:0004", "0 93", "2 A CODE:0004"));
  EXPECT_THAT(Control("macro_content").items, ElementsAre("A", "93 ms", "A"));
  EXPECT_THAT(Control("macro_content").icons, ElementsAre(1, 0, 2));
  EXPECT_THAT(host.pauses, ElementsAre(10));
}

// A line that is not hex text ends the read with its message; the lines before it are shown.
TEST_F(MacroPageTest, SelectingAMacroWithABadLineKeepsTheLinesReadBefore) {
  folder.Save("a", {"1 A CODE:0004"});
  {
    std::ofstream file(folder.dir.Path() / "a.spm", std::ios::app | std::ios::binary);
    file << "XYZ\r\n";
  }
  List();
  controls.SetItemIndex("macro_list", 0);
  EXPECT_THROW(page.macro_listClick(), UserError);
  EXPECT_THAT(page.mmo_macro_content, ElementsAre("1", "1 A CODE:0004"));
  EXPECT_THAT(Control("macro_content").items, ElementsAre("A"));
}

// A file removed behind the program's back between listing and selecting: its message, an empty
// content, and the list as it was.
TEST_F(MacroPageTest, SelectingAMacroWhoseFileVanishedSaysSo) {
  folder.Save("a", {"1 A CODE:0004"});
  List();
  page.mmo_macro_content = {"1", "0 50"};
  fs::remove(folder.dir.Path() / "a.spm");
  controls.SetItemIndex("macro_list", 0);
  try {
    page.macro_listClick();
    ADD_FAILURE() << "no message";
  } catch (const UserError& error) {
    EXPECT_THAT(error.what(), ::testing::HasSubstr("a.spm"));
  }
  EXPECT_THAT(page.mmo_macro_content, IsEmpty());
  EXPECT_THAT(Control("macro_list").items, ElementsAre("1. a"));
}

TEST_F(MacroPageTest, MouseClicksAreAppendedAndTheLastItemSelected) {
  Click("lbl_MseLeft"); // no macro yet: the click waits in the editor
  EXPECT_EQ(Control("macro_content").items.size(), 3u);
  EXPECT_EQ(Control("macro_content").itemIndex, 2);
  Click("lbl_MseMid");
  EXPECT_THAT(Control("macro_content").items,
              ElementsAre("Left Key ", "50 ms", "Left Key ", "50 ms", "Mid Key ", "50 ms", "Mid Key "));
  EXPECT_EQ(Control("macro_content").itemIndex, 6);
  EXPECT_THAT(folder.files.ListMacroFiles(), IsEmpty());
}

TEST_F(MacroPageTest, AClickIsKeptInTheMacrosFileAtOnce) {
  NewMacro("a");
  Click("lbl_MseRight");
  EXPECT_THAT(FileLines("a"), ElementsAre("1", "1 Right Key  CODE:0073", "0 50", "2 Right Key  CODE:0073"));
}

TEST_F(MacroPageTest, DelayEditsReplaceTheLineKeepTheSelectionAndSave) {
  folder.Save("a",
              {"1 A CODE:0004", "0 93", "2 A CODE:0004", "0 97", "1 B CODE:0005", "0 0", "2 B CODE:0005"});
  List();
  Select("a");
  SelectItem(1);
  Click("lbl_delay");
  SelectItem(3);
  Click("lbl_delay_d");
  SelectItem(5);
  Click("lbl_delay_d"); // 0 stays 0
  SelectItem(0);
  Click("lbl_delay"); // not a delay
  EXPECT_THAT(FileLines("a"), ElementsAre("1", "1 A CODE:0004", "0 100", "2 A CODE:0004", "0 70",
                                          "1 B CODE:0005", "0 0", "2 B CODE:0005"));
  EXPECT_EQ(Control("macro_content").items[1], "100 ms");
}

TEST_F(MacroPageTest, DeleteKeyRemovesThePressAndSavesWhatIsLeft) {
  folder.Save("a",
              {"1 A CODE:0004", "0 93", "2 A CODE:0004", "0 40", "1 B CODE:0005", "0 70", "2 B CODE:0005"});
  List();
  Select("a");
  SelectItem(0);
  Click("lbl_delkey");
  EXPECT_THAT(Control("macro_content").items, ElementsAre("B", "70 ms", "B"));
  EXPECT_THAT(FileLines("a"), ElementsAre("1", "1 B CODE:0005", "0 70", "2 B CODE:0005"));
  SelectItem(2);
  Click("lbl_delkey");
  EXPECT_THAT(page.mmo_macro_content, IsEmpty());
  EXPECT_EQ(FileBytes("a"), ""); // an emptied macro is an empty file
}

// A click shows the pressed picture while it works and through the 200 ms pause, then the normal
// one; the pointer over a button shows the hover picture.
TEST_F(MacroPageTest, ButtonsShowPressedThenNormalAndHoverPictures) {
  std::vector<std::string> duringPause;
  host.onMessages = [&] { duringPause.push_back(Control("img_MseLeft").picture); };
  Click("lbl_MseLeft");
  EXPECT_THAT(host.pauses, ElementsAre(MacroPage::kFeedbackMilliseconds));
  EXPECT_THAT(duringPause, ElementsAre("macro_btn3_3"));
  EXPECT_EQ(Control("img_MseLeft").picture, "macro_btn3_1");
  bindings.Dispatch("lbl_delay_d", ControlEvent::kMouseEnter);
  EXPECT_EQ(Control("img_delay_d").picture, "macro_btn5_2");
  bindings.Dispatch("lbl_delay_d", ControlEvent::kMouseLeave);
  EXPECT_EQ(Control("img_delay_d").picture, "macro_btn5_1");
  // A click whose work fails (no macro to save into) still ends on the normal picture.
  SelectItem(0);
  EXPECT_THROW(Click("lbl_delkey"), UserError);
  EXPECT_EQ(Control("img_delkey").picture, "macro_btn3_1");
}

TEST_F(MacroPageTest, SaveCompilesAndCancelOnlyGivesFeedback) {
  int compilations = 0;
  page.CompileMacros = [&] { ++compilations; };
  Click("lbl_save");
  Click("lbl_cancle");
  EXPECT_EQ(compilations, 1);
  EXPECT_EQ(Control("img_cancel").picture, "macro_btn1_1");
}

TEST_F(MacroPageTest, LoopingAndCyclesExcludeEachOtherAndSwitchTheCount) {
  Click("lbl_cycle_max");
  EXPECT_TRUE(page.cycleMax);
  EXPECT_FALSE(page.cycle);
  EXPECT_TRUE(Control("cbCycle_Max").checked);
  EXPECT_FALSE(Control("edt_cycle").enabled);
  Click("lbl_cycle");
  EXPECT_TRUE(page.cycle);
  EXPECT_FALSE(page.cycleMax);
  EXPECT_FALSE(Control("lbl_cycle_max_check").visible);
  EXPECT_TRUE(Control("edt_cycle").enabled);
  Click("lbl_cycle_max");
  Click("lbl_cycle_max"); // Looping off again: the count stays off until Cycles is clicked
  EXPECT_FALSE(page.cycleMax);
  EXPECT_FALSE(page.cycle);
  EXPECT_FALSE(Control("edt_cycle").enabled);
  // The mark stands over its box and takes a click like the caption.
  Click("lbl_cycle");
  Click("lbl_cycle_check");
  EXPECT_FALSE(page.cycle);
}

} // namespace
} // namespace vorlix
