#include "config/ModeDataFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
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
} // namespace vorlix
