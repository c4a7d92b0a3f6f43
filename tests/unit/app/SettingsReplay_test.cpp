// The settings replay across the DPI, LED and System pages. These cases need every page's keys;
// they are enabled when those pages provide them.
#include "app/MainForm.h"

#include "config/ModeDataFile.h"
#include "device/VirtualMouse.h"
#include "support/FakeHost.h"
#include "support/ImageFiles.h"
#include "support/RecordingSystemSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class SettingsReplayTest : public ::testing::Test {
protected:
  SettingsReplayTest() {
    dir = fs::temp_directory_path() /
          ("vorlix_replay_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir);
    fs::create_directories(dir / "work" / "configure");
    test::WriteImageFiles(dir / "work" / "data");
    form = std::make_unique<MainForm>(
        bus, system, host,
        MainForm::StartInfo{(dir / "work").string(), (dir / "vorlix-driver").string(), 1920, 1080});
    form->FormCreate();
    form->FormActivate();
    form->modeBar.pnl_modeClick(1);
  }
  ~SettingsReplayTest() override { fs::remove_all(dir); }

  // Mode 1's settings file holds `keys`; the image file gives byte 3 = 2 and bytes 60..63 = 24.
  void Load(const std::string& keys) {
    WriteBytes(dir / "work" / "configure" / "Mode1.ini", "[Mode1]\r\n" + keys + "\r\n");
    ModeImage image{};
    image[3] = 2;
    for (std::size_t i = 60; i < 64; ++i) image[i] = 24;
    WriteBytes(dir / "work" / "data" / "Mode1_data.ini", test::ImageFileText(1, image));
    form->modeBar.pnl_modeClick(1);
  }
  const ControlState& Control(const std::string& name) { return form->controls[name]; }

  fs::path dir;
  test::FakeHost host;
  VirtualMouse bus;
  test::RecordingSystemSettings system;
  std::unique_ptr<MainForm> form;
};

TEST_F(SettingsReplayTest, MissingReportRateSelects125HzAndOutOfRangeSelectsNothing) {
  Load("");
  EXPECT_TRUE(Control("rb1_1").checked);
  EXPECT_EQ(form->modeImages.working[3], 1);
  Load("ReportRate=7");
  for (const char* radio : {"rb1_1", "rb1_2", "rb1_3", "rb1_4"})
    EXPECT_FALSE(Control(radio).checked) << radio;
  EXPECT_EQ(form->modeImages.working[3], 2) << "the image file's value stays";
}

TEST_F(SettingsReplayTest, StepPositionsAreClampedAndAnUnmovedBarKeepsTheImageByte) {
  Load("TB_Step1=9\r\nTB_Step2=-3");
  EXPECT_EQ(Control("tb_step1").position, 4);
  EXPECT_EQ(form->modeImages.working[60], 64);
  EXPECT_EQ(Control("tb_step2").position, 0);
  EXPECT_EQ(form->modeImages.working[61], 16);
  Load("TB_Step1=4\r\nTB_Step2=0");
  EXPECT_EQ(form->modeImages.working[60], 24) << "position unchanged: no handler, the file's byte";
}

TEST_F(SettingsReplayTest, XySynchFollowsItsFlagWhateverTheBoxSays) {
  Load("XY=0\r\nXYFlag=1");
  EXPECT_TRUE(form->dpiPage.xySynch);
  EXPECT_TRUE(Control("lbl_XY_1_check").visible);
  EXPECT_TRUE(Control("cb_XY").checked);
}

TEST_F(SettingsReplayTest, UnselectedColourWritesNoKeyAndKeepsTheOldOne) {
  Load("BreatheColor=9");
  form->SaveConfClick();
  const IniFile saved(dir / "work" / "configure" / "Mode1.ini");
  EXPECT_EQ(saved.ReadInteger("Mode1", "BreatheColor", -1), 9);
}

TEST_F(SettingsReplayTest, PrecisionAndWholeScreenAreSavedFromTheirOwnOptions) {
  Load("Enhance=0\r\nscroll=1");
  form->SaveConfClick();
  const IniFile saved(dir / "work" / "configure" / "Mode1.ini");
  EXPECT_EQ(saved.ReadInteger("Mode1", "Mse1", -1), 0);
  EXPECT_EQ(saved.ReadInteger("Mode1", "Mse2", -1), 1);
}

// The factory settings replayed over the factory images change no byte.
TEST_F(SettingsReplayTest, FactorySettingsReplayToTheFactoryImages) {
  const char* source = std::getenv("VORLIX_SOURCE_DIR");
  const fs::path assets = fs::path(source != nullptr ? source : ".") / "assets";
  for (int mode = 1; mode <= kModeCount; ++mode) {
    const std::string section = "Mode" + std::to_string(mode);
    fs::copy_file(assets / "configure" / ("Default_" + section + ".ini"),
                  dir / "work" / "configure" / (section + ".ini"), fs::copy_options::overwrite_existing);
    fs::copy_file(assets / "data" / ("Default_" + ModeDataFile::FileName(mode)),
                  dir / "work" / "data" / ModeDataFile::FileName(mode), fs::copy_options::overwrite_existing);
  }
  for (int mode = 1; mode <= kModeCount; ++mode) {
    form->modeBar.pnl_modeClick(mode);
    ModeImage file{};
    ModeDataFile::Read(IniFile(dir / "work" / "data" / ModeDataFile::FileName(mode)),
                       ModeDataFile::Section(mode), file);
    EXPECT_EQ(form->modeImages.working, file) << mode;
    EXPECT_EQ(form->modeImages.Stored(mode), file) << mode;
  }
}

} // namespace
} // namespace vorlix
