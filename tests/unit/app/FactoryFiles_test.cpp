#include "buttons/FunctionCatalogue.h"
#include "config/IniFile.h"
#include "config/ModeDataFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

fs::path Assets() {
  const char* source = std::getenv("VORLIX_SOURCE_DIR");
  return fs::path(source != nullptr ? source : ".") / "assets";
}

struct Slot {
  int kind, code1, code2;
  bool operator==(const Slot&) const = default;
};

// The bytes a caption stands for: a catalogue function, or a button's design caption.
std::map<std::string, Slot> SlotsByCaption() {
  std::map<std::string, Slot> slots{{"Double Key", {5, 2, 0}}, {"IE", {4, 2, 35}},  {"开始菜单键", {3, 8, 0}},
                                    {"Mode Key", {7, 0, 0}},   {"左摆", {2, 1, 0}}, {"右摆", {2, 255, 0}}};
  for (const CatalogueFunction& function : FunctionCatalogue())
    slots.try_emplace(std::string(function.caption),
                      Slot{static_cast<int>(function.kind), function.code1, function.code2});
  return slots;
}

// What a new mouse should hold, and what the settings replay writes, must agree with the image
// files byte for byte; otherwise the first load would change a mode the user never touched.
TEST(FactoryFilesTest, EachModesSettingsAgreeWithItsImage) {
  const auto slots = SlotsByCaption();
  constexpr int kReportRates[] = {1, 2, 3, 4};
  constexpr int kStepCodes[] = {16, 24, 32, 48, 64};
  constexpr int kColours[] = {1, 2, 3, 4, 5, 6, 7, 0};
  for (int mode = 1; mode <= kModeCount; ++mode) {
    const std::string section = "Mode" + std::to_string(mode);
    const IniFile settings(Assets() / "configure" / ("Default_" + section + ".ini"));
    const IniFile data(Assets() / "data" / ("Default_" + ModeDataFile::FileName(mode)));
    ASSERT_TRUE(settings.Existed() && data.Existed()) << mode;
    ModeImage image{};
    ModeDataFile::Read(data, ModeDataFile::Section(mode), image);
    EXPECT_EQ(image[0], mode);
    for (int key = 1; key <= kButtonCount; ++key) {
      const std::string caption = settings.ReadString(section, "Key" + std::to_string(key), "");
      const std::size_t at = modebyte::ButtonSlot(key);
      ASSERT_EQ(slots.count(caption), 1u) << mode << " Key" << key << " " << caption;
      EXPECT_EQ(slots.at(caption), (Slot{image[at], image[at + 1], image[at + 2]})) << mode << " Key" << key;
    }
    EXPECT_EQ(image[3], kReportRates[settings.ReadInteger(section, "ReportRate", -1)]) << mode;
    EXPECT_EQ(image[4], settings.ReadInteger(section, "DPI", -1) + 1) << mode;
    for (int level = 1; level <= 4; ++level)
      EXPECT_EQ(image[modebyte::DpiLevel(level)],
                kStepCodes[settings.ReadInteger(section, "TB_Step" + std::to_string(level), -1)])
          << mode << " level " << level;
    // Breathing on, then brightness and frequency, as the replay writes them.
    ASSERT_EQ(settings.ReadInteger(section, "LEDSwitch", -1), 0) << mode;
    EXPECT_EQ(image[5] & 0x0F, settings.ReadInteger(section, "Breathe", -1) + 1) << mode;
    EXPECT_EQ(image[6], settings.ReadInteger(section, "Freq", -1) + 1) << mode;
    EXPECT_EQ(image[7], kColours[settings.ReadInteger(section, "BreatheColor", -1)]) << mode;
    EXPECT_EQ((image[5] >> 7) & 1, settings.ReadInteger(section, "Motor", -1) == 0 ? 1 : 0) << mode;
    EXPECT_EQ((image[5] >> 6) & 1, settings.ReadInteger(section, "MotorStr", -1) == 0 ? 1 : 0) << mode;
  }
}

TEST(FactoryFilesTest, GmIniSelectsModeOneAndNamesEveryMode) {
  const IniFile gm(Assets() / "configure" / "Default_GM.ini");
  ASSERT_TRUE(gm.Existed());
  EXPECT_EQ(gm.ReadInteger("GM", "cbMode", -1), 0);
  for (int mode = 1; mode <= kModeCount; ++mode)
    EXPECT_FALSE(gm.ReadString("GM", "Mode" + std::to_string(mode), "").empty()) << mode;
  EXPECT_EQ(gm.ReadString("GM", "Cycle_Count", ""), "1");
}

} // namespace
} // namespace vorlix
