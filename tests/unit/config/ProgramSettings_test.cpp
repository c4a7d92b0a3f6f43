#include "config/ProgramSettings.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace vorlix {
namespace {

class ProgramSettingsTest : public ::testing::Test {
protected:
  test::TempDir configureDir;
  void WriteProgramIni(const std::string& text) const {
    std::ofstream(configureDir.Path() / "Program.ini", std::ios::binary) << text;
  }
};

TEST_F(ProgramSettingsTest, MacroFileKeyDefaultsToBrolt) {
  EXPECT_EQ(ProgramSettings{}.MacroFileKey, "Brolt");
  EXPECT_EQ(ProgramSettings::Load(configureDir.Path()).MacroFileKey, "Brolt"); // no Program.ini
}

TEST_F(ProgramSettingsTest, MacroFileKeyComesFromProgramIni) {
  const struct {
    const char* text;
    const char* key;
  } cases[] = {
      {"[Macro]\r\nFileKey=Secret7\r\n", "Secret7"},
      {"[macro]\nfilekey = Other Key\n", "Other Key"},
      {"[Macro]\r\nOther=1\r\n", "Brolt"},
      {"[Macro]\r\nFileKey=\r\n", "Brolt"}, // an empty key cannot cipher anything
      {"[Other]\r\nFileKey=Wrong\r\n", "Brolt"},
  };
  for (const auto& c : cases) {
    WriteProgramIni(c.text);
    EXPECT_EQ(ProgramSettings::Load(configureDir.Path()).MacroFileKey, c.key) << c.text;
  }
}

} // namespace
} // namespace vorlix
