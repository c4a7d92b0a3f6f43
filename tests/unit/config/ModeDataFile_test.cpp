#include "config/ModeDataFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>

namespace vorlix {
namespace {

TEST(ModeDataFileTest, FileAndSectionAreNamedAfterTheMode) {
  EXPECT_EQ(ModeDataFile::FileName(3), "Mode3_data.ini");
  EXPECT_EQ(ModeDataFile::Section(5), "Mode5_data");
}

// Every value becomes a byte by its low 8 bits; what is not an integer reads as 0.
TEST(ModeDataFileTest, ValuesKeepTheirLowEightBits) {
  struct Case {
    const char* text;
    int byte;
  };
  for (const Case c :
       {Case{"44", 44}, Case{"300", 44}, Case{"256", 0}, Case{"-1", 255}, Case{"0x10", 16}, Case{"$FF", 255},
        Case{"abc", 0}, Case{"", 0}, Case{"4294967295", 0}, Case{"255", 255}}) {
    const IniFile file = IniFile::FromText(std::string("[Mode1_data]\nData7=") + c.text + "\n");
    ModeImage image;
    image.fill(0xAA);
    ModeDataFile::Read(file, "Mode1_data", image);
    EXPECT_EQ(image[7], c.byte) << c.text;
    EXPECT_EQ(image[8], 0) << "a missing key reads as 0";
  }
}

TEST(ModeDataFileTest, SectionAndKeysMatchWithoutRegardToCase) {
  const IniFile file = IniFile::FromText("[MODE2_DATA]\r\ndata0=2\r\nDATA63=64\r\n");
  ModeImage image{};
  ModeDataFile::Read(file, "Mode2_data", image);
  EXPECT_EQ(image[0], 2);
  EXPECT_EQ(image[63], 64);
}

TEST(ModeDataFileTest, AWrittenImageReadsBackFromDiskInKeyOrder) {
  test::TempDir dir;
  const auto path = dir.Path() / "Mode4_data.ini";
  ModeImage written{};
  for (std::size_t i = 0; i < written.size(); ++i) written[i] = static_cast<std::uint8_t>(i * 5 + 1);
  {
    IniFile file(path);
    ModeDataFile::Write(file, "Mode4_data", written);
    file.Save();
  }
  std::ifstream in(path, std::ios::binary);
  std::string first, second, last, line;
  std::getline(in, first);
  std::getline(in, second);
  while (std::getline(in, line)) last = line;
  EXPECT_EQ(first, "[Mode4_data]\r");
  EXPECT_EQ(second, "Data0=1\r");
  EXPECT_EQ(last, "Data63=60\r"); // 63 * 5 + 1 = 316, low byte 60

  ModeImage read{};
  ModeDataFile::Read(IniFile(path), "Mode4_data", read);
  EXPECT_EQ(read, written);
}

} // namespace
// The 64 keys of [Mode2_data], each holding its own index, with `change` replacing one line.
std::string ImageText(const std::string& change = "", std::size_t at = 64) {
  std::string text = "[Mode2_data]\r\n";
  for (std::size_t i = 0; i < 64; ++i)
    text += i == at ? change : "Data" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  return text;
}

TEST(ModeDataFileTest, StrictReadTakesOnlyAWholeImageOfBytes) {
  struct Case {
    std::string text;
    std::optional<std::string> problem;
  };
  const Case cases[] = {
      {ImageText(), std::nullopt},
      {ImageText("data7=0x07\r\n", 7), std::nullopt},
      {ImageText("", 17), "key Data17 is missing from [Mode2_data]"},
      {ImageText("Data5=256\r\n", 5), "key Data5 holds '256', not a byte (0 to 255)"},
      {ImageText("Data5=-1\r\n", 5), "key Data5 holds '-1', not a byte (0 to 255)"},
      {ImageText("Data5=\r\n", 5), "key Data5 holds '', not a byte (0 to 255)"},
      {ImageText("Data5=\x1b[2Jfive\r\n", 5), "key Data5 holds '?[2Jfive', not a byte (0 to 255)"},
      {"[Mode1_data]\r\nData0=1\r\n", "key Data0 is missing from [Mode2_data]"},
  };
  for (const Case& c : cases) {
    ModeImage image{};
    image.fill(0xAA);
    const auto problem = ModeDataFile::ReadStrict(IniFile::FromText(c.text), "Mode2_data", image);
    EXPECT_EQ(problem, c.problem) << c.text.substr(0, 40);
    if (c.problem) {
      EXPECT_EQ(image[0], 0xAA) << "an image is taken whole or not at all";
    } else {
      for (std::size_t i = 0; i < image.size(); ++i) EXPECT_EQ(image[i], i) << i;
    }
  }
}

} // namespace vorlix
