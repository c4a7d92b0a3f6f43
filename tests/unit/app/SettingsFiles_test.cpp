#include "app/MainForm.h"

#include "cli/CtlTool.h"

#include "config/FileSetReplacement.h"
#include "config/IniFile.h"
#include "config/ModeDataFile.h"
#include "device/VirtualMouse.h"
#include "form/FileAccess.h"
#include "form/UserError.h"
#include "support/FakeHost.h"
#include "support/FileBytes.h"
#include "support/ImageFiles.h"
#include "support/RecordingSystemSettings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// An image file's text with `first` at byte 0 and byte i = first + i elsewhere.
std::string ImageText(int mode, int first) {
  std::string text = "[Mode" + std::to_string(mode) + "_data]\r\n";
  for (int i = 0; i < 64; ++i)
    text += "Data" + std::to_string(i) + "=" + std::to_string((first + i) % 256) + "\r\n";
  return text;
}
ModeImage ImageOf(int first) {
  ModeImage image{};
  for (std::size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<std::uint8_t>((first + static_cast<int>(i)) % 256);
  return image;
}

// The bytes the DPI and LED pages own (report rate, level, light, motor, DPI steps) cleared. A settings
// file without their keys still sets them on loading: a missing option key selects the group's first
// option, whose handler writes its byte. Tests of files without page keys compare the rest.
ModeImage OutsidePageBytes(ModeImage image) {
  for (std::size_t i : {3, 4, 5, 6, 7, 60, 61, 62, 63}) image[i] = 0;
  return image;
}

// A main window on a real working folder with configure/ and data/.
class SettingsFilesTest : public ::testing::Test {
protected:
  SettingsFilesTest() {
    dir = fs::temp_directory_path() /
          ("vorlix_files_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(work() / "configure");
    test::WriteImageFiles(work() / "data");
    fs::create_directories(dir / "bin");
  }
  ~SettingsFilesTest() override { fs::remove_all(dir); }

  fs::path work() const { return dir / "work"; }
  fs::path Configure(const std::string& name) const { return work() / "configure" / name; }
  fs::path Data(const std::string& name) const { return work() / "data" / name; }

  MainForm& Form() {
    form = std::make_unique<MainForm>(
        bus, system, host,
        MainForm::StartInfo{work().string(), (dir / "bin" / "vorlix-driver").string(), 1920, 1080});
    form->appPaths.SetBaseDir(work().string());
    return *form;
  }
  // No window, an empty configure/ and data/ with its five image files: for each case of a table.
  void EmptyFolder() {
    form.reset();
    fs::remove_all(work());
    fs::create_directories(work() / "configure");
    test::WriteImageFiles(work() / "data");
  }
  // The same on empty configure/ and data/ folders, for each case of a table.
  MainForm& RunningInAnEmptyFolder() {
    EmptyFolder();
    return Running();
  }
  // Created, activated and connected, as a user finds the window.
  MainForm& Running() {
    Form().FormCreate();
    form->FormActivate();
    form->DetectHIDDeviceCounterTimer();
    return *form;
  }
  std::vector<std::string> Labels(const char* field) {
    std::vector<std::string> names;
    for (const char* name : {"SaveConf", "DefaultSetting", "Btn_Exit", "Apply"})
      if (std::string(field) == "enabled" ? form->controls[name].enabled : !form->controls[name].enabled)
        names.emplace_back(name);
    return names;
  }

  fs::path dir;
  test::FakeHost host;
  VirtualMouse bus;
  test::RecordingSystemSettings system;
  std::unique_ptr<MainForm> form;
};

TEST_F(SettingsFilesTest, NoKeyIsProvidedTwiceOrOutsideTheFileOrder) {
  for (const std::string& problem : Form().modeFiles.SettingKeyProblems())
    EXPECT_EQ(problem.rfind("no page provides ", 0), 0u) << problem;
}

// Enable at the merge of the DPI, LED and System pages: every key has exactly one page.
TEST_F(SettingsFilesTest, EveryKeyOfTheFilesHasExactlyOnePage) {
  EXPECT_THAT(Form().modeFiles.SettingKeyProblems(), IsEmpty());
}

// An image file cut short, missing or not a file makes its mode unreadable: told once with the
// file and why, its stored image neither zeros nor the previous mode's bytes, and Apply sends
// nothing, naming the mode and the file. (Before, the cut file went to the mouse as zeros and the
// missing one as mode 2's bytes, both with "Settings applied".)
TEST_F(SettingsFilesTest, ImageFileThatIsNotWholeIsToldAndItsModeIsNeverSent) {
  const struct {
    const char* name;
    int mode;
    std::function<void(const fs::path&)> spoil;
    const char* why;
  } cases[] = {
      {"cut to 200 bytes", 2, [](const fs::path& p) { fs::resize_file(p, 200); },
       "is missing from [Mode2_data]"},
      {"missing", 3, [](const fs::path& p) { fs::remove(p); }, "no such file"},
      {"folder", 4,
       [](const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
       },
       "it is not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    form.reset();
    fs::remove_all(work() / "data");
    fs::create_directories(work() / "data");
    for (int mode = 1; mode <= kModeCount; ++mode)
      WriteBytes(Data(ModeDataFile::FileName(mode)), ImageText(mode, mode * 40));
    WriteBytes(Configure("GM.ini"), "[GM]\r\ncbMode=0\r\n");
    host.messages.clear();
    MainForm& f = Running();
    ASSERT_THAT(host.messages, IsEmpty());
    const fs::path file = Data(ModeDataFile::FileName(c.mode));

    c.spoil(file);
    f.modeBar.pnl_modeClick(1);
    f.modeBar.pnl_modeClick(1);

    ASSERT_EQ(host.messages.size(), 1u) << "told once";
    EXPECT_THAT(host.messages[0], HasSubstr("Mode " + std::to_string(c.mode) + " cannot be read from \"" +
                                            file.string() + "\""));
    EXPECT_THAT(host.messages[0], HasSubstr(c.why));
    ModeImage kept = ImageOf(c.mode * 40);
    kept[0] = static_cast<std::uint8_t>(c.mode);
    EXPECT_EQ(f.modeImages.Stored(c.mode), kept);
    EXPECT_EQ(f.modeFiles.Problem(c.mode).has_value(), true);

    std::array<unsigned, kModeCount> writes{};
    for (int mode = 1; mode <= kModeCount; ++mode)
      writes[static_cast<std::size_t>(mode - 1)] = bus.ModeWrites(mode);
    f.controls.SetEnabled("Apply", true);
    EXPECT_FALSE(f.ApplyClick());
    // The others go to the mouse; the one that cannot be read is never sent, and the user is told.
    for (int mode = 1; mode <= kModeCount; ++mode)
      EXPECT_EQ(bus.ModeWrites(mode) - writes[static_cast<std::size_t>(mode - 1)], mode == c.mode ? 0u : 1u)
          << "mode " << mode;
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_THAT(host.messages[1], HasSubstr("Mode " + std::to_string(c.mode) + " cannot be read from \"" +
                                            file.string() + "\": "));
    EXPECT_EQ(f.controls[MainForm::kStatusLine].caption, ApplyTexts::kNotSentStatus);
    EXPECT_THAT(Labels("enabled"), ElementsAre("SaveConf", "DefaultSetting", "Btn_Exit", "Apply"));
  }
}

// A mode whose image file cannot be read (a key gone, or the whole file) is never saved from
// what the page happens to hold: selecting it offers the factory copy, naming the file and why;
// left as it is, Save refuses and writes nothing, so no byte nobody read or set reaches a file.
TEST_F(SettingsFilesTest, AnUnreadableModeOffersItsFactoryCopyAndIsNeverSavedFromGuesses) {
  const std::string factory = ImageText(3, 120);
  const struct {
    const char* name;
    std::function<void(const fs::path&)> spoil;
    const char* why;
    std::size_t answer; // 0: use the factory copy, 1: leave it
  } cases[] = {
      {"Data17 removed, left",
       [](const fs::path& p) {
         WriteBytes(p, [] {
           std::string text = ImageText(3, 30);
           return text.erase(text.find("Data17="), text.find("Data18=") - text.find("Data17="));
         }());
       },
       "key Data17 is missing from [Mode3_data]", 1},
      {"missing, left", [](const fs::path& p) { fs::remove(p); }, "no such file", 1},
      {"cut short, factory copy", [](const fs::path& p) { WriteBytes(p, "[Mode3_data]\r\nData0=3\r\n"); },
       "key Data1 is missing from [Mode3_data]", 0},
      {"missing, factory copy", [](const fs::path& p) { fs::remove(p); }, "no such file", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyFolder();
    WriteBytes(Data("Default_Mode3_data.ini"), factory);
    WriteBytes(Configure("GM.ini"), "[GM]\r\ncbMode=0\r\n");
    const fs::path file = Data(ModeDataFile::FileName(3));
    c.spoil(file);
    const bool existed = fs::exists(file);
    const std::string before = existed ? ReadBytes(file) : "";
    host.messages.clear();
    MainForm& f = Running();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_THAT(host.messages[0],
                HasSubstr("Mode 3 cannot be read from \"" + file.string() + "\": " + c.why));
    EXPECT_THAT(host.messages[0],
                HasSubstr("select it to replace the file with its factory copy, or use Default."));

    std::vector<std::string> questions;
    host.onDialog = [&](Dialog& dialog) { questions.push_back(dialog.Controls()["lbl_message"].caption); };
    host.Answer(c.answer);
    f.modeBar.pnl_modeClick(3);
    host.onDialog = nullptr;
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0], "Mode 3 cannot be read from \"" + file.string() + "\": " + c.why + ". " +
                                MainForm::kFactoryCopyQuestion);
    host.messages.clear();
    f.SaveConfClick();
    if (c.answer == 1) {
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_THAT(host.messages[0],
                  StartsWith("Mode 3 was not saved: it cannot be read from \"" + file.string()));
      EXPECT_EQ(f.controls[MainForm::kStatusLine].caption, MainForm::kSaveFailedStatus);
      EXPECT_EQ(fs::exists(file) ? ReadBytes(file) : "<missing>", existed ? before : "<missing>");
      EXPECT_FALSE(fs::exists(Configure("Mode3.ini")));
      continue;
    }
    EXPECT_THAT(host.messages, IsEmpty());
    // The factory's bytes, Data8..Data43 and Data60..Data63 with them, not zeros.
    const ModeDataFile::Reading saved = ModeDataFile::ReadFile(file, 3);
    ASSERT_TRUE(saved.image) << saved.problem;
    ModeImage expected = ImageOf(120);
    expected[0] = (*saved.image)[0];
    EXPECT_EQ(*saved.image, expected);
  }
}

// A Default cut short (the program killed between two renames) is finished at the next start when
// every new file is there, and undone when one is gone; the window says which before it reads a
// file, and shows one set of modes, never a mix.
TEST_F(SettingsFilesTest, ADefaultCutShortIsFinishedOrUndoneAtTheNextStart) {
  const struct {
    const char* name;
    bool loseANewFile;
    const char* told;
    const char* kept;
  } cases[] = {
      {"every new file there", false, "it has been finished: its 11 files hold the new settings.", "factory"},
      {"a new file lost", true, "it has been undone: its 11 files are as before it.", "mine"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EmptyFolder();
    std::vector<std::string> targets{Configure("GM.ini").string()};
    for (int mode = 1; mode <= kModeCount; ++mode)
      targets.push_back(Configure("Mode" + std::to_string(mode) + ".ini").string());
    for (int mode = 1; mode <= kModeCount; ++mode)
      targets.push_back(Data(ModeDataFile::FileName(mode)).string());
    for (std::size_t i = 0; i < 6; ++i)
      WriteBytes(targets[i], i == 0 ? "[GM]\r\nMode1=mine\r\n" : "[x]\r\nKey1=mine\r\n");
    std::map<std::string, std::string> mine, factory;
    for (std::size_t i = 0; i < targets.size(); ++i) {
      mine[targets[i]] = ReadBytes(targets[i]);
      factory[targets[i]] = i == 0  ? "[GM]\r\nMode1=factory\r\n"
                            : i < 6 ? "[x]\r\nKey1=factory\r\n"
                                    : ReadBytes(targets[i]) + ";factory\r\n";
    }
    const pid_t child = ::fork();
    if (child == 0) {
      FileSetReplacement set;
      for (const std::string& target : targets) set.Stage(target, factory[target]);
      int steps = 0;
      // The journal and 22 temporary files, then three renames.
      set.onStep = [&] {
        if (++steps == 1 + 22 + 3) ::_exit(0);
      };
      set.Commit();
      ::_exit(1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    if (c.loseANewFile)
      for (const auto& entry : fs::directory_iterator(work() / "data"))
        if (entry.path().filename().string().starts_with(".vorlix-save-") &&
            ReadBytes(entry.path()).ends_with(";factory\r\n")) {
          fs::remove(entry.path());
          break;
        }
    host.messages.clear();
    Running();
    ASSERT_FALSE(host.messages.empty());
    EXPECT_THAT(host.messages[0], HasSubstr(c.told));
    for (const std::string& target : targets)
      EXPECT_EQ(ReadBytes(target), (std::string(c.kept) == "mine" ? mine : factory)[target]) << target;
    for (const char* sub : {"configure", "data"})
      for (const auto& entry : fs::directory_iterator(work() / sub))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".vorlix")) << entry.path();
  }
}

// vorlixctl refuses the same files with the same reason: one reader for both.
TEST_F(SettingsFilesTest, VorlixctlRefusesTheImageFilesTheWindowCannotRead) {
  WriteBytes(Configure("GM.ini"), "[GM]\r\ncbMode=0\r\n");
  fs::resize_file(Data("Mode2_data.ini"), 200);
  MainForm& f = Running();
  ASSERT_TRUE(f.modeFiles.Problem(2));
  std::ostringstream out;
  std::ostringstream err;
  VirtualMouse ctlMouse;
  CtlTool tool(ctlMouse, host, out, err);
  EXPECT_EQ(tool.Apply(work()), CtlTool::kBadFile);
  const std::string reason = f.modeFiles.Problem(2)->substr(f.modeFiles.Problem(2)->find("\": ") + 3);
  EXPECT_THAT(err.str(), HasSubstr(Data("Mode2_data.ini").string() + ": " + reason));
}

TEST_F(SettingsFilesTest, AllImageFilesMissingLeaveEveryModeWithoutBytesAndUnsendable) {
  fs::remove_all(work() / "data");
  MainForm& f = Form();
  f.LoadAllModes();
  EXPECT_EQ(host.messages.size(), 1u);
  for (int mode = 1; mode <= kModeCount; ++mode) {
    EXPECT_EQ(f.modeImages.Stored(mode), ModeImage{}) << mode;
    EXPECT_TRUE(f.modeFiles.Problem(mode)) << mode;
  }
}

TEST_F(SettingsFilesTest, StartUpSelectsTheModeOfGmIniAndTakesItsImage) {
  WriteBytes(Configure("GM.ini"), "[GM]\r\nMode2=Fps\r\ncbMode=4\r\n");
  ModeImage image{};
  image[0] = 9;
  image[7] = 44;
  WriteBytes(Data("Mode5_data.ini"), test::ImageFileText(5, image));
  MainForm& f = Form();
  f.FormCreate();
  EXPECT_EQ(f.modeImages.SelectedMode(), 5);
  EXPECT_EQ(f.modeImages.working[0], 5);
  EXPECT_EQ(f.modeImages.working[7], 44);
  EXPECT_EQ(f.modeBar.ModeName(2), "Fps");
  EXPECT_EQ(f.modeBar.ModeName(1), "");
}

// Without GM.ini the window still has a mode to edit and send: the first, as vorlixctl takes it.
TEST_F(SettingsFilesTest, StartUpWithoutGmIniSelectsTheFirstModeAndKeepsTheDesignNames) {
  WriteBytes(Configure("Mode1.ini"), "[Mode1]\r\nKey1=Copy\r\n");
  MainForm& f = Form();
  f.FormCreate();
  EXPECT_EQ(f.modeImages.SelectedMode(), 1);
  EXPECT_EQ(f.modeBar.ModeName(1), "Mode1");
  EXPECT_EQ(f.controls["Key1"].caption, "Copy");
}

TEST_F(SettingsFilesTest, SelectingAModeReloadsItsFilesAndDropsUnsavedEdits) {
  WriteBytes(Data("Mode2_data.ini"), ImageText(2, 2));
  WriteBytes(Configure("Mode2.ini"), "[Mode2]\r\nKey4=Copy\r\n");
  MainForm& f = Running();
  f.modeBar.pnl_modeClick(2);
  EXPECT_EQ(f.controls["Key4"].caption, "Copy");
  EXPECT_EQ(f.controls["Key1"].caption, "") << "a missing key reads as empty text";
  EXPECT_EQ(OutsidePageBytes(f.modeImages.working), OutsidePageBytes(ImageOf(2)));
  const ModeImage loaded = f.modeImages.working;
  // An edit as a page makes it: the working image and the stored image, not yet saved. Byte 44 is
  // one no settings key writes, so only the reload of the image file can bring it back.
  ASSERT_NE(loaded[44], 99);
  f.modeImages.working[44] = 99;
  f.modeImages.CommitModeImage();
  f.controls.SetCaption("Key4", "Paste");
  host.Answer(1); // Don't Save
  f.modeBar.pnl_modeClick(1);
  f.modeBar.pnl_modeClick(2);
  // The step bars stand where the first load put them, so the second runs no step handler and
  // bytes 60..63 keep the image file's values, as the settings rules say.
  EXPECT_EQ(OutsidePageBytes(f.modeImages.working), OutsidePageBytes(loaded));
  EXPECT_EQ(f.modeImages.working[44], loaded[44]);
  EXPECT_EQ(f.modeImages.Stored(2), f.modeImages.working);
  EXPECT_EQ(f.controls["Key4"].caption, "Copy");
}

TEST_F(SettingsFilesTest, SaveWritesTheSelectedModeAndReadsBackAfterARestart) {
  MainForm& f = Running();
  f.modeBar.pnl_modeClick(2);
  f.modeImages.working[8] = 3;
  f.modeImages.working[44] = 200;
  f.controls.SetCaption("Key1", "Copy");
  f.controls.SetCaption("Key9", "开始菜单键");
  const ModeImage saved = f.modeImages.working;
  f.SaveConfClick();
  EXPECT_THAT(host.messages, IsEmpty());
  EXPECT_EQ(f.modeImages.Stored(2), saved);
  EXPECT_THAT(Labels("enabled"), ElementsAre("SaveConf", "DefaultSetting", "Btn_Exit", "Apply"));
  EXPECT_FALSE(host.busyVisible);
  EXPECT_EQ(host.busyShows, 1);
  EXPECT_FALSE(fs::exists(Configure("Mode1.ini")));
  const std::string text = ReadBytes(Configure("Mode2.ini"));
  EXPECT_EQ(text.rfind("[Mode2]\r\nKey1=Copy\r\nKey2=Right Key\r\n", 0), 0u) << text;

  f.controls.SetCaption("GameMode", "Sniper");
  bus.Unplug(); // nothing to ask about the mouse
  f.DetectHIDDeviceCounterTimer();
  ASSERT_TRUE(f.FormCloseQuery());
  bus.Replug();
  form.reset();
  MainForm& again = Running();
  EXPECT_EQ(again.modeImages.SelectedMode(), 2);
  // Saved before any page option was chosen, so no option key was written (see OutsidePageBytes).
  EXPECT_EQ(OutsidePageBytes(again.modeImages.working), OutsidePageBytes(saved));
  EXPECT_EQ(again.controls["Key1"].caption, "Copy");
  EXPECT_EQ(again.controls["Key9"].caption, "开始菜单键");
  EXPECT_EQ(again.modeBar.ModeName(3), "Sniper");
}

TEST_F(SettingsFilesTest, SaveWithoutASelectedModeOrBeforeActivationWritesNothing) {
  std::vector<std::string> images;
  for (int mode = 1; mode <= kModeCount; ++mode)
    images.push_back(ReadBytes(Data(ModeDataFile::FileName(mode))));
  MainForm& f = Form();
  f.FormCreate();
  f.SaveConfClick(); // SkipSave still set
  f.modeBar.pnl_modeClick(1);
  f.SaveConfClick();
  EXPECT_TRUE(f.FormCloseQuery());
  f.FormActivate();
  f.modeBar.ResetModeBar();
  f.SaveConfClick();
  EXPECT_TRUE(fs::is_empty(work() / "configure"));
  for (int mode = 1; mode <= kModeCount; ++mode)
    EXPECT_EQ(ReadBytes(Data(ModeDataFile::FileName(mode))), images[static_cast<std::size_t>(mode - 1)]);
  EXPECT_THAT(host.messages, IsEmpty());
}

// The settings file and the image file are saved together: with the data folder gone, neither
// is written, the image file's failure is told, and the window is usable again.
TEST_F(SettingsFilesTest, FailedSaveTellsWhyAndRestoresTheLabelsAndBusyWindow) {
  MainForm& f = Running();
  f.modeBar.pnl_modeClick(3);
  fs::remove_all(work() / "data");
  WriteBytes(work() / "data", "a file where the folder was");
  f.SaveConfClick();
  EXPECT_THAT(host.messages,
              ElementsAre("Cannot create file \"" + (work() / "data" / "Mode3_data.ini").string() +
                          "\". Not a directory"));
  EXPECT_FALSE(fs::exists(Configure("Mode3.ini")));
  EXPECT_TRUE(fs::is_empty(work() / "configure")) << "no journal, no temporary";
  EXPECT_THAT(Labels("enabled"), ElementsAre("SaveConf", "DefaultSetting", "Btn_Exit", "Apply"));
  EXPECT_FALSE(host.busyVisible);
}

TEST_F(SettingsFilesTest, FailedSaveKeepsTheOldFileWhole) {
  const std::string old = "[Mode1]\r\nKey1=Left Key\r\n";
  WriteBytes(Configure("GM.ini"), "[GM]\r\ncbMode=0\r\n");
  WriteBytes(Configure("Mode1.ini"), old);
  const std::string image = ReadBytes(Data("Mode1_data.ini"));
  MainForm& f = Running();
  fs::remove(Configure("Mode1.ini"));
  fs::create_directory_symlink(dir, Configure("Mode1.ini")); // not a file of ours to replace
  f.controls.SetCaption("Key1", "Copy");
  f.SaveConfClick();
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_TRUE(fs::is_symlink(Configure("Mode1.ini")));
  EXPECT_EQ(ReadBytes(Data("Mode1_data.ini")), image) << "the save ended at the first file";
}

TEST_F(SettingsFilesTest, GmIniHoldsThePageKeysThenTheGlobalOnesInOrder) {
  MainForm& f = Running();
  f.modeBar.pnl_modeClick(4);
  f.macroPage.lbl_cycleClick();
  f.controls.SetCaption("edt_cycle", "7");
  ASSERT_TRUE(f.FormCloseQuery());
  const IniFile gm(Configure("GM.ini"));
  EXPECT_EQ(gm.ReadString("GM", "Key6", "?"), "DPI");
  EXPECT_EQ(gm.ReadInteger("GM", "cbMode", -1), 3);
  EXPECT_EQ(gm.ReadString("GM", "Mode5", "?"), "Mode5");
  EXPECT_EQ(gm.ReadString("GM", "Cycle_Count", "?"), "7");
  const std::string text = ReadBytes(Configure("GM.ini"));
  std::vector<std::string> keys;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos && at + 2 < text.size();
       at = text.find("\r\n", at + 2))
    keys.push_back(text.substr(at + 2, text.find('=', at) - at - 2));
  ASSERT_GE(keys.size(), 12u);
  EXPECT_THAT(std::vector<std::string>(keys.begin(), keys.begin() + 2), ElementsAre("Key1", "Key2"));
  EXPECT_THAT(std::vector<std::string>(keys.end() - 11, keys.end()),
              ElementsAre("Mode1", "Mode2", "Mode3", "Mode4", "Mode5", "cbMode", "Cycle_Max", "CycleMaxFlag",
                          "Cycle", "CycleFlag", "Cycle_Count"));
}

// The stored toggles arrive through their clicks: box keys set the box, flag keys the state. The
// Cycles click, which runs last, always enables the count, also after Looping was loaded on.
TEST_F(SettingsFilesTest, RepeatSettingsLoadThroughTheirClicks) {
  struct Case {
    const char* keys;
    bool looping, cycles, countEnabled;
  };
  for (const Case c : {Case{"CycleMaxFlag=1\r\nCycleFlag=0", true, false, true},
                       Case{"CycleMaxFlag=0\r\nCycleFlag=1", false, true, true},
                       Case{"CycleMaxFlag=0\r\nCycleFlag=0", false, false, true},
                       Case{"CycleMaxFlag=1\r\nCycleFlag=1", false, true, true}}) {
    WriteBytes(Configure("GM.ini"), std::string("[GM]\r\n") + c.keys + "\r\nCycle_Count=3\r\n");
    MainForm& f = Form();
    f.FormCreate();
    EXPECT_EQ(f.macroPage.cycleMax, c.looping) << c.keys;
    EXPECT_EQ(f.macroPage.cycle, c.cycles) << c.keys;
    EXPECT_EQ(f.controls["cbCycle_Max"].checked, c.looping) << c.keys;
    EXPECT_EQ(f.controls["lbl_cycle_max_check"].visible, c.looping) << c.keys;
    EXPECT_EQ(f.controls["cbCycle"].checked, c.cycles) << c.keys;
    EXPECT_EQ(f.controls["lbl_cycle_check"].visible, c.cycles) << c.keys;
    EXPECT_EQ(f.controls["edt_cycle"].enabled, c.countEnabled) << c.keys;
    EXPECT_EQ(f.controls["edt_cycle"].caption, "3");
  }
}

TEST_F(SettingsFilesTest, DefaultRestoresOnlyExistingTargetsReloadsAndApplies) {
  for (const char* name : {"GM.ini", "Mode1.ini", "Mode2.ini", "Mode3.ini", "Mode5.ini"}) {
    WriteBytes(Configure(name), "[x]\r\nmine=1\r\n");
    WriteBytes(Configure(std::string("Default_") + name), "");
  }
  WriteBytes(Configure("Default_GM.ini"), "[GM]\nMode1=Factory\ncbMode=1\n");
  WriteBytes(Configure("Default_Mode2.ini"), "[Mode2]\nKey2=Copy\n");
  WriteBytes(Configure("Default_Mode4.ini"), "[Mode4]\nKey2=Paste\n");
  WriteBytes(Configure("Mode3.ini"), "[Mode3]\r\nmine=1\r\n");
  fs::remove(Configure("Default_Mode3.ini")); // no factory copy: the user's file stays
  for (int mode = 1; mode <= kModeCount; ++mode) {
    WriteBytes(Data(ModeDataFile::FileName(mode)), ImageText(mode, 1));
    WriteBytes(Data("Default_" + ModeDataFile::FileName(mode)), ImageText(mode, 10 * mode));
  }
  MainForm& f = Running();
  bus.ClearLog();
  host.Answer(0);
  f.DefaultSettingClick();

  EXPECT_THAT(host.messages, IsEmpty());
  EXPECT_EQ(ReadBytes(Configure("GM.ini")), "[GM]\r\nMode1=Factory\r\ncbMode=1\r\n");
  EXPECT_EQ(ReadBytes(Configure("Mode2.ini")), "[Mode2]\r\nKey2=Copy\r\n");
  EXPECT_EQ(ReadBytes(Configure("Mode3.ini")), "[Mode3]\r\nmine=1\r\n");
  EXPECT_FALSE(fs::exists(Configure("Mode4.ini"))) << "a missing target is not created";
  EXPECT_EQ(f.modeBar.ModeName(1), "Factory");
  EXPECT_EQ(f.modeImages.SelectedMode(), 2);
  EXPECT_TRUE(f.LoadOnModeClick);
  EXPECT_EQ(f.controls["Key2"].caption, "Copy");
  for (int mode = 1; mode <= kModeCount; ++mode) {
    ModeImage factory = ImageOf(10 * mode);
    factory[0] = static_cast<std::uint8_t>(mode);
    // The selected mode's settings file has no page keys (see OutsidePageBytes).
    const auto compared = [mode](const ModeImage& image) {
      return mode == 2 ? OutsidePageBytes(image) : image;
    };
    EXPECT_EQ(compared(f.modeImages.Stored(mode)), compared(factory)) << mode;
    EXPECT_EQ(compared(bus.Mode(mode)), compared(factory)) << "Apply sent mode " << mode;
    EXPECT_EQ(bus.Mode(mode), f.modeImages.Stored(mode)) << "Apply sent mode " << mode;
  }
  EXPECT_THAT(Labels("enabled"), ElementsAre("SaveConf", "DefaultSetting", "Btn_Exit", "Apply"));
  EXPECT_FALSE(host.busyVisible);
}

// Default replaces every file or none: whatever stops it part-way, all files and the window stay
// as they were, and the message says why. (Before, a folder in place of Mode5_data.ini left GM.ini,
// Mode1-5.ini and Mode1-4_data.ini replaced while the window showed the old names and values.)
TEST_F(SettingsFilesTest, DefaultThatCannotReplaceEveryFileReplacesNoneAndTellsWhy) {
  struct Case {
    const char* name;
    fs::path spoiled;
    std::string message;
  };
  const std::vector<Case> cases{
      {"unreadable factory file", Configure("Default_Mode2.ini"),
       "Cannot open file \"" + Configure("Default_Mode2.ini").string() + "\". Not a regular file"},
      {"settings file that is a folder", Configure("Mode2.ini"),
       "Cannot create file \"" + Configure("Mode2.ini").string() + "\". Not a regular file"},
      {"image file that is a folder", Data("Mode5_data.ini"),
       "Cannot create file \"" + Data("Mode5_data.ini").string() + "\". Not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    form.reset();
    for (const fs::path& folder : {work() / "configure", work() / "data"}) {
      fs::remove_all(folder);
      fs::create_directories(folder);
    }
    WriteBytes(Configure("GM.ini"), "[GM]\r\nMode1=Mine\r\ncbMode=0\r\n");
    WriteBytes(Configure("Default_GM.ini"), "[GM]\nMode1=Factory\ncbMode=1\n");
    for (int mode = 1; mode <= kModeCount; ++mode) {
      const std::string name = "Mode" + std::to_string(mode) + ".ini";
      WriteBytes(Configure(name), "[Mode" + std::to_string(mode) + "]\r\nKey1=Copy\r\n");
      WriteBytes(Configure("Default_" + name), "[Mode" + std::to_string(mode) + "]\nKey1=Paste\n");
      WriteBytes(Data(ModeDataFile::FileName(mode)), ImageText(mode, 1));
      WriteBytes(Data("Default_" + ModeDataFile::FileName(mode)), ImageText(mode, 10 * mode));
    }
    host.messages.clear();
    MainForm& f = Running();
    ASSERT_THAT(host.messages, IsEmpty());
    const ModeImages before = f.modeImages;
    fs::remove(c.spoiled);
    fs::create_directory(c.spoiled);
    const auto configure = test::FolderListing(work() / "configure");
    const auto data = test::FolderListing(work() / "data");
    bus.ClearLog();
    host.Answer(0);
    f.DefaultSettingClick();

    EXPECT_THAT(host.messages, ElementsAre(c.message + MainForm::kDefaultUnchangedMessage));
    EXPECT_EQ(test::FolderListing(work() / "configure"), configure)
        << "no file replaced, no temporary file left";
    EXPECT_EQ(test::FolderListing(work() / "data"), data);
    EXPECT_EQ(f.modeBar.ModeName(1), "Mine");
    EXPECT_EQ(f.controls["Key1"].caption, "Copy");
    for (int mode = 1; mode <= kModeCount; ++mode) EXPECT_EQ(f.modeImages.Stored(mode), before.Stored(mode));
    EXPECT_EQ(f.controls[MainForm::kStatusLine].caption, MainForm::kDefaultFailedStatus);
    EXPECT_THAT(Labels("enabled"), ElementsAre("SaveConf", "DefaultSetting", "Btn_Exit", "Apply"));
    EXPECT_FALSE(host.busyVisible);
    EXPECT_TRUE(bus.Log().empty()) << "no Apply after a failed Default";
  }
}

// A missing image file would leave its mode unsendable, so Default makes it from its factory
// copy; a missing settings file stays missing.
TEST_F(SettingsFilesTest, DefaultMakesAMissingImageFileButNoMissingSettingsFile) {
  for (int mode = 1; mode <= kModeCount; ++mode)
    WriteBytes(Data("Default_" + ModeDataFile::FileName(mode)), ImageText(mode, 10 * mode));
  WriteBytes(Configure("Default_Mode4.ini"), "[Mode4]\nKey2=Paste\n");
  fs::remove(Data("Mode3_data.ini"));
  MainForm& f = Running();
  ASSERT_TRUE(f.modeFiles.Problem(3));
  host.messages.clear();
  host.Answer(0);
  f.DefaultSettingClick();
  EXPECT_THAT(host.messages, IsEmpty());
  EXPECT_EQ(ReadBytes(Data("Mode3_data.ini")), ImageText(3, 30));
  EXPECT_EQ(f.modeFiles.Problem(3), std::nullopt);
  EXPECT_FALSE(fs::exists(Configure("Mode4.ini")));
  EXPECT_EQ(f.controls[MainForm::kStatusLine].caption, MainForm::kDefaultStatus);
}

// Whatever the settings files hold, a load ends with the files' defaults and never throws; an
// image file is read whole or not at all.
TEST_F(SettingsFilesTest, DamagedSettingsFilesLoadAsDefaultsAndDamagedImageFilesAsNothing) {
  static const char kJunk[] = "\0\x01\xFF[GM\n=\n[\n]]\ncbMode=\x80\x81\n";
  const std::vector<std::string> texts{
      "",
      "\xEF\xBB\xBF[GM]\r\ncbMode=2\r\n",
      "[GM]\r\ncbMode=1\r\n[GM]\r\ncbMode=3\r\ncbMode=4\r\n",
      std::string(kJunk, sizeof kJunk - 1),
      "[GM]\ncbMode=99999999999999999999\nMode1=" + std::string(5000, 'x') + "\n",
      "[Mode1_data]\nData0=zz\nData5=-300\n",
  };
  for (const std::string& text : texts) {
    WriteBytes(Configure("GM.ini"), text);
    WriteBytes(Configure("Mode1.ini"), text);
    MainForm& f = Form();
    EXPECT_NO_THROW(f.FormCreate()) << text;
    EXPECT_LE(f.modeBar.ModeName(1).size(), IniFile::kMaxValueLength);
    if (const auto mode = f.modeImages.SelectedMode()) {
      EXPECT_EQ(f.modeImages.working[0], *mode);
      EXPECT_EQ(f.modeImages.Stored(*mode)[0], *mode);
    }
    EXPECT_THAT(host.messages, IsEmpty()) << "a damaged file is still a readable one";
  }
  // Keys that are not bytes, or missing, would reach the mouse as guesses: every such file is
  // told, in one message, and its mode keeps no bytes from it.
  fs::remove(Configure("GM.ini"));
  for (int mode = 1; mode <= kModeCount; ++mode)
    WriteBytes(Data(ModeDataFile::FileName(mode)),
               "[" + ModeDataFile::Section(mode) + "]\nData0=zz\nData5=-300\nData7=300\nData9=0x\n");
  host.messages.clear();
  MainForm& f = Form();
  f.FormCreate();
  ASSERT_EQ(host.messages.size(), 1u);
  for (int mode = 1; mode <= kModeCount; ++mode) {
    EXPECT_THAT(host.messages[0], HasSubstr(Data(ModeDataFile::FileName(mode)).string() +
                                            "\": key Data0 holds 'zz', not a byte"));
    EXPECT_TRUE(f.modeFiles.Problem(mode)) << mode;
    // The selected mode holds what its page keys replayed, and is never sent either.
    if (mode != f.modeImages.SelectedMode()) {
      EXPECT_EQ(f.modeImages.Stored(mode), ModeImage{}) << mode;
    }
  }
}

// vorlixctl and the window send the same bytes for one folder, also when the selected mode's
// settings file disagrees with its image file (the window replays it over the image).
TEST_F(SettingsFilesTest, VorlixctlApplySendsWhatTheWindowSends) {
  const std::vector<std::string> settings{
      "[Mode3]\r\nReportRate=3\r\nDPI=2\r\nTB_Step1=2\r\nTB_Step4=9\r\nBreatheColor=4\r\n",
      "[Mode3]\r\nLEDSwitch=1\r\nBreathe=2\r\nFreq=0\r\nSensorDegree=3\r\nXYFlag=1\r\n",
      "[Mode3]\r\nKey1=Copy\r\n",
      "[Mode3]\r\nReportRate=7\r\nTB_Step2=0\r\n",
  };
  for (const std::string& text : settings) {
    SCOPED_TRACE(text);
    for (int mode = 1; mode <= kModeCount; ++mode)
      WriteBytes(Data(ModeDataFile::FileName(mode)), ImageText(mode, 7 * mode));
    WriteBytes(Configure("GM.ini"), "[GM]\r\ncbMode=2\r\n");
    WriteBytes(Configure("Mode3.ini"), text);
    VirtualMouse windowMouse;
    VirtualMouse ctlMouse;
    {
      MainForm window(
          windowMouse, system, host,
          MainForm::StartInfo{work().string(), (dir / "bin" / "vorlix-driver").string(), 1920, 1080});
      window.FormCreate();
      window.DetectHIDDeviceCounterTimer();
      window.ApplyClick();
    }
    std::ostringstream out;
    std::ostringstream err;
    CtlTool tool(ctlMouse, host, out, err);
    ASSERT_EQ(tool.Apply(work()), CtlTool::kOk) << err.str();
    for (int mode = 1; mode <= kModeCount; ++mode)
      EXPECT_EQ(ctlMouse.Mode(mode), windowMouse.Mode(mode)) << mode;
    ModeImage file = ImageOf(21);
    file[0] = 3;
    if (text.find("ReportRate=3") != std::string::npos) {
      EXPECT_NE(ctlMouse.Mode(3), file) << "replayed";
    }
  }
}

// A settings or image file that is there but cannot be read is never taken for an empty one: the
// window says which file and why, once, and the mode keeps what it had, so the next Apply sends
// that and not defaults, or, for an image file, nothing.
TEST_F(SettingsFilesTest, UnreadableFilesAreReportedAndLeaveTheirModeAsItWas) {
  struct Spoil {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* why;
  };
  const std::vector<Spoil> spoils{
      {"link to the user's own file",
       [this](const fs::path& p) {
         WriteBytes(dir / "own.ini", ReadBytes(p));
         fs::remove(p);
         fs::create_symlink(dir / "own.ini", p);
       },
       "it is a link"},
      {"folder",
       [](const fs::path& p) {
         fs::remove(p);
         fs::create_directory(p);
       },
       "it is not a regular file"},
      {"FIFO",
       [](const fs::path& p) {
         fs::remove(p);
         ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
       },
       "it is not a regular file"},
      {"over-size file",
       [](const fs::path& p) { WriteBytes(p, "[x]\r\n" + std::string(kSettingsFileCap, ';')); },
       "it is larger than"},
  };
  const std::vector<std::string> files{"data/Mode2_data.ini", "configure/Mode2.ini", "data/Mode4_data.ini"};
  for (const std::string& file : files) {
    for (const Spoil& spoil : spoils) {
      SCOPED_TRACE(file + ", " + spoil.name);
      fs::remove_all(dir / "own.ini");
      for (int mode = 1; mode <= kModeCount; ++mode)
        WriteBytes(Data(ModeDataFile::FileName(mode)), ImageText(mode, 10 * mode));
      WriteBytes(Configure("GM.ini"), "[GM]\r\ncbMode=1\r\n");
      WriteBytes(Configure("Mode2.ini"), "[Mode2]\r\nReportRate=3\r\nBreatheColor=4\r\nTB_Step1=2\r\n");
      host.messages.clear();
      MainForm& f = Running();
      ASSERT_THAT(host.messages, IsEmpty());
      const ModeImages before = f.modeImages;
      ASSERT_EQ(f.modeImages.Stored(2)[3], 4) << "the settings file's 1000 Hz";

      spoil.make(work() / file);
      f.modeBar.pnl_modeClick(2); // reloads every file

      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_NE(host.messages[0].find((work() / file).string()), std::string::npos) << host.messages[0];
      EXPECT_NE(host.messages[0].find(spoil.why), std::string::npos) << host.messages[0];
      const int spoiled = file.find("Mode4") != std::string::npos ? 4 : 2;
      EXPECT_EQ(f.modeImages.Stored(spoiled), before.Stored(spoiled));
      EXPECT_EQ(f.modeImages.working, f.modeImages.Stored(2));
      const unsigned writes = bus.ModeWrites(spoiled);
      const bool applied = f.ApplyClick();
      if (file.starts_with("data/")) {
        EXPECT_FALSE(applied);
        EXPECT_EQ(bus.ModeWrites(spoiled), writes) << "a mode whose image file cannot be read is never sent";
      } else {
        EXPECT_EQ(bus.Mode(spoiled), before.Stored(spoiled)) << "Apply sends what the mode had";
      }
      fs::remove_all(work() / file);
    }
  }
}

// Each command's outcome shows on the status line over the connection and stays, however long the
// user takes (watch ticks change nothing), until the user's next action.
TEST_F(SettingsFilesTest, CommandOutcomeStaysOnTheStatusLineUntilTheNextAction) {
  const struct {
    const char* name;
    std::function<void(MainForm&)> run;
    std::string status;
  } cases[] = {
      {"save", [](MainForm& f) { f.modeBar.pnl_modeClick(2), f.SaveConfClick(); }, "Saved Mode 2."},
      {"save fails",
       [this](MainForm& f) {
         fs::remove_all(work() / "data");
         WriteBytes(work() / "data", "a file where the folder was");
         f.modeBar.pnl_modeClick(3);
         f.SaveConfClick();
       },
       MainForm::kSaveFailedStatus},
      {"apply", [](MainForm& f) { f.ApplyClick(); }, MainForm::kAppliedStatus},
      {"apply not taken",
       [this](MainForm& f) {
         bus.FailTransfer(1);
         f.ApplyClick();
       },
       MainForm::kApplyFailedStatus},
      {"apply the mouse holds differently",
       [this](MainForm& f) {
         bus.KeepWrongByte(VirtualMouse::WrongByte{3, 20, 0xA5});
         f.modeBar.pnl_modeClick(3);
         f.ApplyClick();
         bus.KeepWrongByte(std::nullopt);
       },
       MainForm::kApplyDiffersStatus},
      {"default",
       [this](MainForm& f) {
         host.Answer(0);
         f.DefaultSettingClick();
       },
       MainForm::kDefaultStatus},
      {"default whose apply is not taken",
       [this](MainForm& f) {
         bus.FailTransfer(1);
         host.Answer(0);
         f.DefaultSettingClick();
       },
       MainForm::kApplyFailedStatus},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainForm& f = RunningInAnEmptyFolder();
    ASSERT_EQ(f.controls[MainForm::kStatusLine].caption, "Mouse connected, firmware 12");
    c.run(f);
    EXPECT_EQ(f.controls[MainForm::kStatusLine].caption, c.status);
    host.Advance(60'000);
    f.DetectHIDDeviceCounterTimer();
    EXPECT_EQ(f.controls[MainForm::kStatusLine].caption, c.status);
    f.bindings.Dispatch("pnl_page3", ControlEvent::kClick);
    EXPECT_EQ(f.controls[MainForm::kStatusLine].caption, "Mouse connected, firmware 12");
  }
}

// A page edit as a click makes it: another report rate on the DPI page.
int EditReportRate(MainForm& f) {
  const int rate = f.modeImages.working[modebyte::kReportRate] == 3 ? 2 : 3;
  f.dpiPage.btn_hzClick(rate);
  return rate;
}

// The question's text, as the dialog shows it.
struct AskedQuestions {
  explicit AskedQuestions(test::FakeHost& host) {
    host.onDialog = [this](Dialog& dialog) { texts.push_back(dialog.Controls()["lbl_message"].caption); };
  }
  std::vector<std::string> texts;
};

TEST_F(SettingsFilesTest, LeavingAnEditedModeAsksAndDoesWhatTheAnswerSays) {
  const struct {
    const char* name;
    std::size_t answer;
    bool switched;
    bool saved;
  } cases[] = {
      {"Save", 0, true, true},
      {"Don't Save", 1, true, false},
      {"Cancel", 2, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainForm& f = RunningInAnEmptyFolder();
    f.modeBar.pnl_modeClick(2);
    f.SaveConfClick();
    const std::string savedFile = ReadBytes(Data("Mode2_data.ini"));
    const int rate = EditReportRate(f);
    ASSERT_TRUE(f.unsavedChanges.ModeHasUnsavedChanges());
    AskedQuestions asked(host);
    host.Answer(c.answer);
    f.modeBar.pnl_modeClick(4);
    EXPECT_THAT(asked.texts, ElementsAre("Save the changes to Mode 2?"));
    EXPECT_EQ(f.modeImages.SelectedMode(), c.switched ? 4 : 2);
    EXPECT_EQ(f.controls["rb7_2"].checked, !c.switched);
    if (!c.switched) {
      EXPECT_EQ(f.modeImages.working[modebyte::kReportRate], rate) << "the edit stays";
    }
    EXPECT_EQ(ReadBytes(Data("Mode2_data.ini")) != savedFile, c.saved);
    EXPECT_EQ(IniFile(Configure("Mode2.ini")).ReadInteger("Mode2", "ReportRate", -1) == rate - 1, c.saved);
    EXPECT_THAT(host.messages, IsEmpty());
    host.onDialog = nullptr;
    form.reset();
  }
}

TEST_F(SettingsFilesTest, NothingIsAskedWhenNothingWouldBeLost) {
  const struct {
    const char* name;
    std::function<void(MainForm&)> run;
  } cases[] = {
      {"no edit", [](MainForm&) {}},
      {"an edit undone",
       [](MainForm& f) {
         f.dpiPage.btn_hzClick(1);
         f.SaveConfClick();
         f.dpiPage.btn_hzClick(3);
         f.dpiPage.btn_hzClick(1);
       }},
      {"an edit saved",
       [](MainForm& f) {
         EditReportRate(f);
         f.SaveConfClick();
       }},
      {"an edit then Default",
       [this](MainForm& f) {
         EditReportRate(f);
         host.Answer(0);
         f.DefaultSettingClick();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainForm& f = Running();
    f.modeBar.pnl_modeClick(1);
    c.run(f);
    const std::size_t shown = host.dialogsShown.size();
    EXPECT_FALSE(f.unsavedChanges.ModeHasUnsavedChanges());
    f.modeBar.pnl_modeClick(3);
    EXPECT_EQ(f.modeImages.SelectedMode(), 3);
    // What the mouse lacks is asked about only with a mouse; here the files alone are judged.
    bus.Unplug();
    f.DetectHIDDeviceCounterTimer();
    EXPECT_TRUE(f.FormCloseQuery());
    EXPECT_EQ(host.dialogsShown.size(), shown);
    form.reset();
    bus.Replug();
  }
}

TEST_F(SettingsFilesTest, ClosingWithAnEditedModeAsksFirst) {
  const struct {
    const char* name;
    std::optional<std::size_t> answer; // none: the system ends the program, nobody is asked
    bool closes;
    bool saved;
  } cases[] = {
      {"Save", 0, true, true},
      {"Don't Save", 1, true, false},
      {"Cancel", 2, false, false},
      {"ended by the system", std::nullopt, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MainForm& f = RunningInAnEmptyFolder();
    f.modeBar.pnl_modeClick(5);
    const int rate = EditReportRate(f);
    bus.Unplug(); // only the files' question
    f.DetectHIDDeviceCounterTimer();
    const std::size_t shown = host.dialogsShown.size();
    if (c.answer) host.Answer(*c.answer);
    EXPECT_EQ(f.FormCloseQuery(c.answer.has_value()), c.closes);
    bus.Replug();
    EXPECT_EQ(host.dialogsShown.size(), shown + (c.answer ? 1 : 0));
    EXPECT_EQ(IniFile(Configure("Mode5.ini")).ReadInteger("Mode5", "ReportRate", -1) == rate - 1, c.saved);
    // GM.ini is written by every close that goes through, as before.
    EXPECT_EQ(fs::exists(Configure("GM.ini")), c.closes);
    form.reset();
  }
}

TEST_F(SettingsFilesTest, DefaultAsksAndACancelChangesNothing) {
  WriteBytes(Configure("Mode1.ini"), "[Mode1]\r\nKey2=Copy\r\n");
  WriteBytes(Configure("Default_Mode1.ini"), "[Mode1]\r\nKey2=Right Key\r\n");
  MainForm& f = Running();
  f.modeBar.pnl_modeClick(1);
  bus.ClearLog();
  AskedQuestions asked(host);
  host.Answer(1);
  f.TntLabel13Click(); // the product name runs Default too
  EXPECT_THAT(asked.texts, ElementsAre(MainForm::kDefaultQuestion));
  EXPECT_EQ(ReadBytes(Configure("Mode1.ini")), "[Mode1]\r\nKey2=Copy\r\n");
  EXPECT_EQ(f.controls["Key2"].caption, "Copy");
  EXPECT_TRUE(bus.Log().empty()) << "nothing applied";
  EXPECT_THAT(Labels("enabled"), ElementsAre("SaveConf", "DefaultSetting", "Btn_Exit", "Apply"));
}

// A refused Apply says why in its message and leaves the status line alone.
// An earlier outcome never stands for an Apply another writer kept from the mouse.
TEST_F(SettingsFilesTest, RefusedApplySaysSoOnTheLine) {
  MainForm& f = Running();
  f.ApplyClick();
  ASSERT_EQ(f.controls[MainForm::kStatusLine].caption, MainForm::kAppliedStatus);
  ASSERT_TRUE(bus.TryLockWriter(bus.Open(VirtualMouse::MouseInterfaces()[1].path)));
  f.ApplyClick();
  EXPECT_THAT(host.messages, ElementsAre(DeviceLink::kBusyMessage));
  EXPECT_EQ(f.controls[MainForm::kStatusLine].caption, ApplyTexts::kBusyStatus);
}

} // namespace
} // namespace vorlix
