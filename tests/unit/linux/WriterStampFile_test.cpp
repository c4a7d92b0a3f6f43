#include "platform/linux/hid/WriterStampFile.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace vorlix::test {
namespace {

namespace fs = std::filesystem;

class WriterStampFileTest : public ::testing::Test {
protected:
  fs::path FileOf(const std::string& identity) const {
    return temp.Path() / (WriterStampFile::kFilePrefix + identity);
  }

  TempDir temp;
  WriterStampFile stamps{temp.Path()};
};

TEST_F(WriterStampFileTest, EachDeviceKeepsItsOwnStamp) {
  EXPECT_EQ(stamps.Read("0003:4321:6789.000A"), std::nullopt);
  ASSERT_TRUE(stamps.Write("0003:4321:6789.000A", 7));
  ASSERT_TRUE(stamps.Write("0003:4321:6789.000B", 18446744073709551615ull));
  EXPECT_EQ(stamps.Read("0003:4321:6789.000A"), 7u);
  EXPECT_EQ(WriterStampFile(temp.Path()).Read("0003:4321:6789.000B"), 18446744073709551615ull);
  ASSERT_TRUE(stamps.Write("0003:4321:6789.000A", 8));
  EXPECT_EQ(stamps.Read("0003:4321:6789.000A"), 8u);
  // Nothing else is left in the folder: the file was replaced, not written into.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp.Path()), fs::directory_iterator{}), 2);
}

TEST_F(WriterStampFileTest, AnythingButAStampIsNone) {
  for (const char* text : {"", "\n", "abc", "-3", "12 13", "99999999999999999999999"}) {
    std::ofstream(FileOf("d"), std::ios::binary) << text;
    EXPECT_EQ(stamps.Read("d"), std::nullopt) << text;
  }
  std::ofstream(FileOf("d"), std::ios::binary) << std::string(1000, '1');
  EXPECT_EQ(stamps.Read("d"), std::nullopt) << "larger than a stamp";
}

// A link planted in the runtime folder is neither followed when reading nor written through.
TEST_F(WriterStampFileTest, ALinkInItsPlaceIsNotFollowed) {
  const fs::path target = temp.Path() / "elsewhere";
  std::ofstream(target) << "5\n";
  fs::create_symlink(target, FileOf("d"));
  EXPECT_EQ(stamps.Read("d"), std::nullopt);
  EXPECT_FALSE(stamps.Write("d", 6));
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "5\n");
}

TEST_F(WriterStampFileTest, WithoutARuntimeFolderNoStampIsKept) {
  const WriterStampFile none{fs::path()};
  EXPECT_FALSE(none.Write("d", 1));
  EXPECT_EQ(none.Read("d"), std::nullopt);
  // A name from sysfs never leaves the folder.
  ASSERT_TRUE(stamps.Write("../x/y", 3));
  EXPECT_EQ(stamps.Read("../x/y"), 3u);
  EXPECT_TRUE(fs::exists(FileOf(".._x_y")));
}

} // namespace
} // namespace vorlix::test
