#include "macro/MacroPage.h"

#include "MacroTestFiles.h"
#include "form/FileAccess.h"
#include "form/NameCheck.h"
#include "form/UserError.h"
#include "macro/DesCipher.h"
#include "macro/MacroNameDialog.h"
#include "macro/MacroNames.h"
#include "support/FakeHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <sys/stat.h>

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
    host.onDialog = nullptr;
  }
  std::vector<std::string> FileLines(const std::string& name) {
    return folder.files.LoadMacroContent(name).lines;
  }
  std::string FileBytes(const std::string& name) { return folder.files.ReadFileText(name); }
  // Every file of the Macro folder with its bytes, to show that nothing was written.
  std::map<std::string, std::string> FolderBytes() {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder.dir.Path())) {
      std::ifstream file(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] = std::string(std::istreambuf_iterator<char>(file), {});
    }
    return files;
  }
  // Runs `action`, which must be refused with `message`.
  void ExpectRefused(const std::function<void()>& action, std::string_view message) {
    try {
      action();
      ADD_FAILURE() << "not refused";
    } catch (const UserError& error) {
      EXPECT_EQ(error.what(), std::string(message));
    }
  }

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
  host.Answer(0);
  Click("lbl_delete");
  EXPECT_FALSE(fs::exists(folder.dir.Path() / "Delta.spm"));
  EXPECT_TRUE(Control("lbl_new").enabled);
  EXPECT_EQ(Control("macro_list").items.size(), 9u);
  EXPECT_EQ(Control("macro_list").itemIndex, -1);
}

TEST_F(MacroPageTest, NewCreatesAnEmptyFileListsItAndSelectsIt) {
  folder.Save("b", {"1 A CODE:0004"});
  List();
  page.mmo_macro_content = {"1", "0 50"};
  NewMacro("a");
  EXPECT_THAT(host.dialogsShown, ElementsAre("Macro Name"));
  EXPECT_EQ(FileBytes("a"), "");
  EXPECT_THAT(page.mmo_macro_list, ElementsAre("a", "b"));
  EXPECT_THAT(Control("macro_list").items, ElementsAre("1. a", "2. b"));
  EXPECT_EQ(Control("macro_list").itemIndex, 0);
  EXPECT_THAT(page.mmo_macro_content, IsEmpty());
  EXPECT_EQ(page.SaveTarget(), "a");
}

// The new macro is the highlighted item wherever its number sorts it, so the target of the next
// edit is always in view; the edit commands come on with it.
TEST_F(MacroPageTest, NewSelectsItsItemWhereverTheListSortsIt) {
  struct Case {
    std::vector<std::string> listed;
    std::string made;
  };
  const Case cases[] = {
      {{}, "first"},
      {{"b", "c"}, "a"},
      {{"a", "b", "c", "d", "e", "f", "g", "h"}, "z"},       // "9. z"
      {{"a", "b", "c", "d", "e", "f", "g", "h", "i"}, "zz"}, // "10. zz" sorts second
  };
  for (const Case& c : cases) {
    for (const auto& entry : fs::directory_iterator(folder.dir.Path())) fs::remove(entry.path());
    for (const std::string& name : c.listed) folder.Save(name, {});
    List();
    for (std::string_view command : MacroPage::kEditCommands)
      EXPECT_FALSE(Control(std::string(command)).enabled);
    NewMacro(c.made);
    const auto& list = Control("macro_list");
    ASSERT_GE(list.itemIndex, 0) << c.made;
    EXPECT_EQ(MacroPage::MacroNameFromItem(list.items.at(static_cast<std::size_t>(list.itemIndex))), c.made);
    for (std::string_view command : MacroPage::kEditCommands)
      EXPECT_TRUE(Control(std::string(command)).enabled) << command << " after New " << c.made;
  }
}

// Names become file names in the Macro folder: a name that is empty, taken (ignoring case) or not
// a plain file name is refused with its message and the dialog stays open.
TEST_F(MacroPageTest, NewRefusesNamesThatCannotBeAMacroFile) {
  folder.Save("jump", {});
  List();
  // Files that came after the listing: the list does not know them, the folder does.
  folder.Save("late", {"1 A CODE:0004"});
  const std::string late = FileBytes("late");
  fs::create_symlink(folder.dir.Path() / "nowhere", folder.dir.Path() / "ghost.spm");
  struct Case {
    std::string name;
    std::string message;
  };
  const Case cases[] = {
      {"", "Macro Name Empty"},
      {"JUMP", "Macro Name already exists"},
      {"late", "Macro Name already exists"},
      {"ghost", "Macro Name already exists"},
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
  EXPECT_THAT(folder.files.ListMacroFiles(), ::testing::UnorderedElementsAre("jump", "late"));
  EXPECT_EQ(FileBytes("late"), late);
  EXPECT_FALSE(fs::exists(folder.dir.Path() / "nowhere"));
  EXPECT_THAT(page.mmo_macro_list, ElementsAre("jump"));
  EXPECT_EQ(page.SaveTarget(), std::nullopt);
}

// The file comes first: a macro whose file cannot be made (its folder has gone) is neither listed
// nor a target.
TEST_F(MacroPageTest, NewThatCannotCreateItsFileListsNothing) {
  page.SetMacroFolder((folder.dir.Path() / "gone").string(), std::string(test::kTestKey));
  NewMacro("x");
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_THAT(host.messages[0], ::testing::StartsWith("Cannot create file"));
  EXPECT_THAT(page.mmo_macro_list, IsEmpty());
  EXPECT_EQ(page.SaveTarget(), std::nullopt);
}

// An edit needs a macro to be saved into. The last "New" is that macro only until another is
// selected or the list changes; without one every edit, a click included, is refused with the
// message and changes neither the editor nor any file.
class EditsWithoutASaveTarget;
struct NoTargetCase {
  const char* name;
  void (EditsWithoutASaveTarget::*arrange)();
};

void PrintTo(const NoTargetCase& c, std::ostream* os) { *os << c.name; }

class EditsWithoutASaveTarget : public MacroPageTest, public ::testing::WithParamInterface<NoTargetCase> {
public:
  void NothingMadeYet() {}
  void DialogsMacroDeleted() {
    NewMacro("c");
    Click("lbl_MseLeft");
    Select("c");
    host.Answer(0);
    Click("lbl_delete");
  }
  // "A" holds a click; "B", made last, takes two right clicks; then A is selected and deleted.
  void AnotherSelectedThenDeleted() {
    TwoMacrosThenSelectTheFirst();
    host.Answer(0);
    Click("lbl_delete");
  }
  // As above, but a file is loaded: the editor keeps A's lines, which must not reach B.
  void AnotherSelectedThenAFileLoaded() {
    TwoMacrosThenSelectTheFirst();
    test::MacroFolder elsewhere;
    elsewhere.Save("x", {});
    host.fileAnswers.push_back(elsewhere.files.FilePath("x"));
    Click("lbl_load");
  }

private:
  void TwoMacrosThenSelectTheFirst() {
    NewMacro("A");
    Click("lbl_MseLeft");
    NewMacro("B");
    Click("lbl_MseRight");
    Click("lbl_MseRight");
    Select("A");
  }
};

TEST_P(EditsWithoutASaveTarget, AreOffAndRefusedAndChangeNothing) {
  (this->*GetParam().arrange)();
  ASSERT_EQ(page.SaveTarget(), std::nullopt);
  // Greyed, so the click that would be refused is not offered.
  for (std::string_view command : MacroPage::kEditCommands)
    EXPECT_FALSE(Control(std::string(command)).enabled) << command;
  const MacroLines content = page.mmo_macro_content;
  const auto files = FolderBytes();
  ExpectRefused([this] { Click("lbl_MseMid"); }, MacroPage::kNoSaveTarget);
  if (content.size() > 2) {
    SelectItem(1); // the delay inside the first click
    ExpectRefused([this] { Click("lbl_delay"); }, MacroPage::kNoSaveTarget);
    ExpectRefused([this] { Click("lbl_delkey"); }, MacroPage::kNoSaveTarget);
  }
  EXPECT_EQ(page.mmo_macro_content, content);
  EXPECT_EQ(Control("macro_content").items.size(), content.empty() ? 0 : content.size() - 1);
  EXPECT_EQ(FolderBytes(), files);
}

INSTANTIATE_TEST_SUITE_P(
    Page, EditsWithoutASaveTarget,
    ::testing::Values(NoTargetCase{"NothingMadeYet", &EditsWithoutASaveTarget::NothingMadeYet},
                      NoTargetCase{"DialogsMacroDeleted", &EditsWithoutASaveTarget::DialogsMacroDeleted},
                      NoTargetCase{"AnotherSelectedThenDeleted",
                                   &EditsWithoutASaveTarget::AnotherSelectedThenDeleted},
                      NoTargetCase{"AnotherSelectedThenAFileLoaded",
                                   &EditsWithoutASaveTarget::AnotherSelectedThenAFileLoaded}),
    [](const auto& info) { return std::string(info.param.name); });

// A New that makes nothing (cancelled, or a name already taken) leaves the macro being edited as
// the target: the editor still shows its lines, and the next click goes into its file.
TEST_F(MacroPageTest, ANewThatMakesNothingKeepsTheMacroBeingEdited) {
  NewMacro("a");
  Click("lbl_MseLeft");
  const std::vector<std::vector<std::string>> scripts{{"lbl_cancel"}, {"lbl_ok"}};
  const std::vector<std::string> names{"b", "A"};
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    const std::size_t before = FileLines("a").size();
    NewMacro(names[i], scripts[i]);
    EXPECT_EQ(page.SaveTarget(), std::optional<std::string>("a")) << names[i];
    Click("lbl_MseRight");
    EXPECT_GT(FileLines("a").size(), before) << names[i];
    EXPECT_EQ(FileLines("a"), page.mmo_macro_content) << names[i];
  }
  EXPECT_THAT(folder.files.ListMacroFiles(), ElementsAre("a"));
}

// Delete names the macro and asks, starting on Cancel; Cancel leaves the file, the list, the selection and
// the lines.
TEST_F(MacroPageTest, DeleteAsksFirstAndCancelKeepsEverything) {
  folder.Save("a", {"1 A CODE:0004", "2 A CODE:0004"});
  folder.Save("b", {});
  List();
  Select("a");
  std::string asked;
  std::string defaultButton;
  host.onDialog = [&asked, &defaultButton](Dialog& dialog) {
    asked = dialog.Controls()["lbl_message"].caption;
    defaultButton = dialog.DefaultButton();
  };
  host.Answer(1);
  Click("lbl_delete");
  EXPECT_EQ(asked, "Delete the macro \"a\"? Its file is removed from the Macro folder.");
  EXPECT_EQ(defaultButton, "btn_answer2") << "Return and Space give Cancel";
  EXPECT_TRUE(fs::exists(folder.dir.Path() / "a.spm"));
  EXPECT_THAT(Control("macro_list").items, ElementsAre("1. a", "2. b"));
  EXPECT_EQ(Control("macro_list").itemIndex, 0);
  EXPECT_THAT(page.mmo_macro_content, ElementsAre("1", "1 A CODE:0004", "2 A CODE:0004"));
  Click("lbl_delete"); // closed without an answer: the same as Cancel
  EXPECT_TRUE(fs::exists(folder.dir.Path() / "a.spm"));
}

// It also says on the page's line why nothing was deleted, until a macro is selected.
TEST_F(MacroPageTest, DeleteWithoutSelectionOnlyRenumbersAndEmptiesTheContent) {
  folder.Save("a", {});
  List();
  page.mmo_macro_content = {"1", "0 50"};
  Click("lbl_delete");
  EXPECT_TRUE(host.dialogsShown.empty());
  EXPECT_TRUE(fs::exists(folder.dir.Path() / "a.spm"));
  EXPECT_THAT(Control("macro_list").items, ElementsAre("1. a"));
  EXPECT_THAT(page.mmo_macro_content, IsEmpty());
  EXPECT_EQ(Control("lbl_REC_source").caption, MacroPage::kDeleteNothingSelected);
  Select("a");
  EXPECT_EQ(Control("lbl_REC_source").caption, page.KeySourceLine());
}

// The question names the buttons of every mode that play the macro (its name in any letter case),
// and only those; past three it counts the others, so the question fits its box.
TEST_F(MacroPageTest, DeleteOfAMacroThatButtonsPlayNamesThoseButtons) {
  folder.Save("jump", {});
  folder.Save("run", {});
  List();
  page.assignedMacros = [] {
    return std::vector<MacroButton>{
        {.mode = 2, .button = 4, .macro = "jump"}, {.mode = 1, .button = 6, .macro = "run"},
        {.mode = 5, .button = 7, .macro = "JUMP"}, {.mode = 3, .button = 1, .macro = "run"},
        {.mode = 3, .button = 2, .macro = "run"},  {.mode = 4, .button = 12, .macro = "run"},
        {.mode = 5, .button = 3, .macro = "run"}};
  };
  struct Case {
    std::string macro;
    std::string asked;
  };
  const Case cases[] = {
      {"jump", "Delete the macro \"jump\"? Its file is removed from the Macro folder. Buttons that play it: "
               "Mode 2, Button 4; Mode 5, Button 7."},
      {"run", "Delete the macro \"run\"? Its file is removed from the Macro folder. Buttons that play it: "
              "Mode 1, Button 6; Mode 3, Button 1; Mode 3, Button 2 and 2 more."},
  };
  for (const Case& c : cases) {
    Select(c.macro);
    std::string asked;
    host.onDialog = [&asked](Dialog& dialog) { asked = dialog.Controls()["lbl_message"].caption; };
    host.Answer(1);
    Click("lbl_delete");
    EXPECT_EQ(asked, c.asked);
  }
  page.assignedMacros = [] { return std::vector<MacroButton>{{.mode = 3, .button = 1, .macro = "run"}}; };
  Select("jump");
  std::string asked;
  host.onDialog = [&asked](Dialog& dialog) { asked = dialog.Controls()["lbl_message"].caption; };
  host.Answer(1);
  Click("lbl_delete");
  EXPECT_EQ(asked, "Delete the macro \"jump\"? Its file is removed from the Macro folder.");
}

// A file that cannot be removed (here a folder took its place after the listing) stays listed,
// and the user is told why.
TEST_F(MacroPageTest, AMacroWhoseFileCannotBeDeletedStaysListed) {
  folder.Save("folder", {});
  List();
  fs::remove(folder.dir.Path() / "folder.spm");
  fs::create_directory(folder.dir.Path() / "folder.spm");
  controls.SetItemIndex("macro_list", 0);
  host.Answer(0);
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

// The chooser opens in the Macro folder, offering macro files; a cancelled one changes nothing.
TEST_F(MacroPageTest, LoadOpensTheChooserInTheMacroFolder) {
  folder.Save("a", {});
  List();
  const auto files = FolderBytes();
  Click("lbl_load");
  EXPECT_THAT(host.fileRequests, ElementsAre("Load"));
  EXPECT_THAT(host.fileFolders, ElementsAre(folder.dir.Path().string()));
  EXPECT_THAT(host.fileFilters, ElementsAre(std::string(MacroPage::kLoadFilter)));
  EXPECT_EQ(FolderBytes(), files);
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

// A file that could not be loaded whole is shown as far as it was read, and is no longer the
// selected macro: no edit may save that part over the whole file, whatever "New" made before.
struct DamagedFile {
  const char* what;
  std::function<void(const fs::path&)> write;
  std::string message; // empty: the open error naming the file, "File too large"
  std::size_t linesKept;
};

void PrintTo(const DamagedFile& c, std::ostream* os) { *os << c.what; }

class SelectingADamagedMacro : public MacroPageTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(SelectingADamagedMacro, ShowsWhatWasReadAndSavesNothingOverIt) {
  const DamagedFile& c = GetParam();
  c.write(folder.dir.Path() / "bad.spm");
  List();
  NewMacro("other"); // the dialog's macro would be the target if nothing were selected
  const auto files = FolderBytes();
  const std::string message =
      c.message.empty() ? "Cannot open file \"" + folder.files.FilePath("bad") + "\". File too large"
                        : c.message;
  ExpectRefused([this] { Select("bad"); }, message);
  EXPECT_EQ(page.mmo_macro_content.size(), c.linesKept);
  EXPECT_EQ(Control("macro_list").itemIndex, -1);
  EXPECT_EQ(page.SaveTarget(), std::nullopt);
  ExpectRefused([this] { Click("lbl_MseLeft"); }, MacroPage::kNoSaveTarget);
  if (c.linesKept > 2) {
    SelectItem(1);
    ExpectRefused([this] { Click("lbl_delay"); }, MacroPage::kNoSaveTarget);
  }
  EXPECT_EQ(page.mmo_macro_content.size(), c.linesKept);
  EXPECT_EQ(FolderBytes(), files);
}

// Thirteen lines, the ninth not hex text: the eight before it are read.
void BadNinthLine(const fs::path& path) {
  std::string text;
  for (int line = 1; line <= 13; ++line)
    text += (line == 9 ? std::string("XYZ")
                       : DesEncryptHex(line == 1 ? "1" : "0 5" + std::to_string(line), test::kTestKey)) +
            "\r\n";
  std::ofstream(path, std::ios::binary) << text;
}

INSTANTIATE_TEST_SUITE_P(Page, SelectingADamagedMacro,
                         ::testing::Values(DamagedFile{"BadLineInTheMiddle", BadNinthLine,
                                                       "Error: not a Hex String", 8},
                                           DamagedFile{"TooManyLines",
                                                       [](const fs::path& path) {
                                                         std::ofstream(path, std::ios::binary)
                                                             << std::string(MacroFile::kMaxLines + 1, '\n');
                                                       },
                                                       "", 0},
                                           DamagedFile{"TooManyBytes",
                                                       [](const fs::path& path) {
                                                         std::ofstream(path, std::ios::binary)
                                                             << std::string(kMacroFileCap + 1, 'A');
                                                       },
                                                       "", 0}),
                         [](const auto& info) { return std::string(info.param.what); });

// A file the program may read may grow past what a macro file may hold by the next edit (its LF
// line ends saved as CR LF): the edit is refused with the file's message, and file and editor
// stay as they were, so the file still loads.
TEST_F(MacroPageTest, AnEditThatWouldSaveBeyondTheBoundIsRefusedAndChangesNothing) {
  const std::string line = DesEncryptHex(std::string(64, 'a'), test::kTestKey) + "\n";
  const std::size_t lines = kMacroFileCap / line.size();
  std::string text;
  for (std::size_t i = 0; i < lines; ++i) text += line;
  ASSERT_LE(text.size(), kMacroFileCap); // LF fits, CR LF does not
  ASSERT_GT(text.size() + lines, kMacroFileCap);
  ASSERT_LE(lines + 4, MacroFile::kMaxLines); // the bytes refuse it, not the lines
  std::ofstream(folder.dir.Path() / "big.spm", std::ios::binary) << text;
  List();
  Select("big");
  ASSERT_EQ(page.mmo_macro_content.size(), lines);
  ExpectRefused([this] { Click("lbl_MseLeft"); },
                "Cannot create file \"" + folder.files.FilePath("big") + "\". File too large");
  EXPECT_EQ(FileBytes("big"), text);
  EXPECT_EQ(page.mmo_macro_content.size(), lines);
  EXPECT_EQ(Control("macro_content").items.size(), lines - 1);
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
  NewMacro("a");
  Click("lbl_MseLeft");
  EXPECT_EQ(Control("macro_content").items.size(), 3u);
  EXPECT_EQ(Control("macro_content").itemIndex, 2);
  Click("lbl_MseMid");
  EXPECT_THAT(Control("macro_content").items,
              ElementsAre("Left Key ", "50 ms", "Left Key ", "50 ms", "Mid Key ", "50 ms", "Mid Key "));
  EXPECT_EQ(Control("macro_content").itemIndex, 6);
  EXPECT_EQ(FileLines("a"), page.mmo_macro_content);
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
  const int listed = Control("macro_list").itemIndex;
  struct Step {
    int item;
    const char* label;
  };
  for (const Step& step : {Step{1, "lbl_delay"}, Step{3, "lbl_delay_d"}, Step{5, "lbl_delay_d"} /* 0 stays */,
                           Step{0, "lbl_delay"} /* not a delay */}) {
    SelectItem(step.item);
    Click(step.label);
    EXPECT_EQ(Control("macro_content").itemIndex, step.item) << step.label << " at " << step.item;
    EXPECT_EQ(Control("macro_list").itemIndex, listed) << step.label << " at " << step.item;
  }
  EXPECT_THAT(FileLines("a"), ElementsAre("1", "1 A CODE:0004", "0 100", "2 A CODE:0004", "0 70",
                                          "1 B CODE:0005", "0 0", "2 B CODE:0005"));
  EXPECT_EQ(Control("macro_content").items[1], "100 ms");
  EXPECT_EQ(Control("macro_content").items[3], "70 ms");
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
  NewMacro("a");
  host.pauses.clear();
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
  // A click whose work fails (no macro to save into: a loaded file changed the list) still ends
  // on the normal picture.
  test::MacroFolder elsewhere;
  elsewhere.Save("x", {});
  host.fileAnswers.push_back(elsewhere.files.FilePath("x"));
  Click("lbl_load");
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

namespace vorlix {
namespace {

// Another program replaces the shown macro's file: the next edit reads the file again and says
// so, and never writes the old content with the edit over the other program's.
TEST_F(MacroPageTest, AnEditOnAFileChangedElsewhereReloadsItAndWritesNothing) {
  const std::vector<std::string> ours{"1 A CODE:0004", "0 50", "2 A CODE:0004"};
  struct Case {
    const char* what;
    std::vector<std::string> theirs; // empty: the file was removed
  };
  const Case cases[] = {
      {"other content", {"1 Ctrl CODE:1111", "0 80", "2 Ctrl CODE:1111"}},
      {"same size, other keys", {"1 B CODE:0005", "0 50", "2 B CODE:0005"}},
      {"removed", {}},
  };
  for (const Case& c : cases) {
    folder.Save("Fire", ours);
    List();
    Select("Fire");
    test::MacroFolder elsewhere;
    if (c.theirs.empty()) {
      fs::remove(folder.files.FilePath("Fire"));
    } else {
      elsewhere.Save("Fire", c.theirs);
      fs::copy_file(elsewhere.files.FilePath("Fire"), folder.files.FilePath("Fire"),
                    fs::copy_options::overwrite_existing);
    }
    const auto before = FolderBytes();
    EXPECT_THROW(Click("lbl_MseRight"), UserError) << c.what;
    EXPECT_EQ(FolderBytes(), before) << c.what;
    if (c.theirs.empty()) continue;
    std::vector<std::string> theirs{"1"};
    theirs.insert(theirs.end(), c.theirs.begin(), c.theirs.end());
    EXPECT_EQ(page.mmo_macro_content, theirs) << c.what;
    // The next edit goes onto what the other program wrote.
    Click("lbl_MseRight");
    theirs.insert(theirs.end(), {"0 50", "1 Right Key  CODE:0073", "0 50", "2 Right Key  CODE:0073"});
    EXPECT_EQ(FileLines("Fire"), theirs) << c.what;
  }
}

// With ten macros and an eleventh loaded (Load does not count), New stays off, the items past the
// tenth say they are not on the mouse, and their names still read back.
TEST_F(MacroPageTest, MacrosPastTheTenthAreMarkedAndNewStaysOff) {
  for (char name = 'a'; name <= 'j'; ++name) folder.Save(std::string(1, name), {});
  List();
  test::MacroFolder elsewhere;
  elsewhere.Save("k", {});
  host.fileAnswers.push_back(elsewhere.files.FilePath("k"));
  Click("lbl_load");
  const std::string mark(kOffTheMouseMark);
  EXPECT_THAT(Control("macro_list").items, ElementsAre("1. a", "10. j", "11. k", "2. b", "3. c", "4. d",
                                                       "5. e", "6. f", "7. g", "8. h", "9. i" + mark));
  EXPECT_FALSE(Control("lbl_new").enabled);
  EXPECT_EQ(page.SlotOrder(), MacroSlotOrder(folder.files.ListMacroFiles()));
  EXPECT_EQ(page.SlotOrder().back(), "i");
  page.lbl_newClick();
  EXPECT_THAT(host.dialogsShown, IsEmpty());
  EXPECT_EQ(MacroNameProblem("x" + mark), std::string(kMacroNameMark));
}

// A Load that would push a macro a button plays off the mouse asks first; Cancel copies nothing
// and leaves the list as it was. A Load that pushes off no such macro asks nothing.
TEST_F(MacroPageTest, LoadThatPushesAnAssignedMacroOffTheMouseAsksFirst) {
  for (char name = 'a'; name <= 'j'; ++name) folder.Save(std::string(1, name), {});
  List();
  test::MacroFolder elsewhere;
  elsewhere.Save("k", {});
  struct Case {
    std::vector<MacroButton> assigned;
    std::optional<std::size_t> answer; // nothing: not asked
    bool loaded;
  };
  const auto buttons = [](std::initializer_list<const char*> names) {
    std::vector<MacroButton> assigned;
    for (const char* name : names) assigned.push_back({.mode = 1, .button = 4, .macro = name});
    return assigned;
  };
  for (const Case& c : {Case{buttons({"c", "I"}), 1, false}, Case{buttons({"c"}), std::nullopt, true},
                        Case{buttons({"i"}), 0, true}}) {
    fs::remove(folder.files.FilePath("k"));
    List();
    const auto items = Control("macro_list").items;
    page.assignedMacros = [&c] { return c.assigned; };
    host.dialogsShown.clear();
    if (c.answer) host.Answer(*c.answer);
    host.fileAnswers.push_back(elsewhere.files.FilePath("k"));
    Click("lbl_load");
    EXPECT_EQ(host.dialogsShown.size(), c.answer ? 1u : 0u) << c.assigned.front().macro;
    EXPECT_EQ(fs::exists(folder.files.FilePath("k")), c.loaded) << c.assigned.front().macro;
    if (!c.loaded) {
      EXPECT_EQ(Control("macro_list").items, items);
    }
    host.dialogScripts.clear();
  }
}

// Names that differ only in letter case are one macro: a Load replaces the listed one's file and
// lists no second one, and a folder holding both lists them once.
TEST_F(MacroPageTest, NamesThatDifferOnlyInCaseAreOneMacro) {
  folder.Save("Jump", {"1 A CODE:0004"});
  List();
  test::MacroFolder elsewhere;
  elsewhere.Save("JUMP", {"1 B CODE:0005"});
  host.fileAnswers.push_back(elsewhere.files.FilePath("JUMP"));
  Click("lbl_load");
  EXPECT_THAT(Control("macro_list").items, ElementsAre("1. Jump"));
  EXPECT_THAT(folder.files.ListMacroFiles(), ElementsAre("Jump"));
  EXPECT_EQ(FileBytes("Jump"), elsewhere.files.ReadFileText("JUMP"));

  fs::copy_file(elsewhere.files.FilePath("JUMP"), folder.dir.Path() / "JUMP.spm");
  List();
  EXPECT_EQ(Control("macro_list").items.size(), 1u);
  EXPECT_EQ(MacroSlotOrder(folder.files.ListMacroFiles()).size(), 1u);
}

} // namespace
} // namespace vorlix
