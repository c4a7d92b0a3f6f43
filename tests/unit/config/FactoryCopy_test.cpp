#include "config/FactoryCopy.h"

#include "form/UserError.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string CopyError(const fs::path& factory, const fs::path& target) {
  try {
    FactoryCopy::CopyAsText(factory.string(), target.string());
  } catch (const UserError& error) {
    return error.what();
  }
  return "";
}

TEST(FactoryCopyTest, FactoryFileLiesBesideItsTargetWithThePrefix) {
  EXPECT_EQ(FactoryCopy::FactoryFileOf("/w/configure/GM.ini"), "/w/configure/Default_GM.ini");
  EXPECT_EQ(FactoryCopy::FactoryFileOf("/w/data/Mode3_data.ini"), "/w/data/Default_Mode3_data.ini");
}

TEST(FactoryCopyTest, EveryLineEndsInCrLf) {
  struct Case {
    const char* in;
    const char* out;
  };
  for (const Case c : {Case{"", ""}, Case{"a", "a\r\n"}, Case{"a\n", "a\r\n"}, Case{"a\r\nb", "a\r\nb\r\n"},
                       Case{"a\rb\n", "a\r\nb\r\n"}, Case{"\n\n", "\r\n\r\n"}, Case{"a\r\n\r\n", "a\r\n\r\n"},
                       Case{"a\n\rb", "a\r\n\r\nb\r\n"}})
    EXPECT_EQ(FactoryCopy::WithCrLf(c.in), c.out) << c.in;
}

TEST(FactoryCopyTest, CopyReplacesTheTargetAsText) {
  test::TempDir dir;
  WriteBytes(dir.Path() / "Default_GM.ini", "[GM]\nMode1=Fps\n");
  WriteBytes(dir.Path() / "GM.ini", "[GM]\r\nMode1=Mine\r\nMode2=Other\r\n");
  EXPECT_EQ(CopyError(dir.Path() / "Default_GM.ini", dir.Path() / "GM.ini"), "");
  EXPECT_EQ(ReadBytes(dir.Path() / "GM.ini"), "[GM]\r\nMode1=Fps\r\n");
}

TEST(FactoryCopyTest, UnreadableFactoryFileIsReportedAndTheTargetKept) {
  test::TempDir dir;
  const fs::path target = dir.Path() / "Mode1.ini";
  WriteBytes(target, "mine");
  fs::create_directory(dir.Path() / "Default_Mode1.ini"); // a folder of the factory file's name
  const fs::path missing = dir.Path() / "Default_Missing.ini";
  const fs::path folder = dir.Path() / "Default_Mode1.ini";
  EXPECT_EQ(CopyError(missing, target),
            "Cannot open file \"" + missing.string() + "\". No such file or directory");
  EXPECT_EQ(CopyError(folder, target), "Cannot open file \"" + folder.string() + "\". Not a regular file");
  EXPECT_EQ(ReadBytes(target), "mine");
}

TEST(FactoryCopyTest, TargetThatCannotBeWrittenIsReportedAndLeftAlone) {
  test::TempDir dir;
  const fs::path factory = dir.Path() / "Default_Mode2.ini";
  WriteBytes(factory, "[Mode2]\n");
  const fs::path folderTarget = dir.Path() / "Mode2.ini";
  fs::create_directory(folderTarget);
  EXPECT_EQ(CopyError(factory, folderTarget),
            "Cannot create file \"" + folderTarget.string() + "\". Not a regular file");
  EXPECT_TRUE(fs::is_directory(folderTarget));

  const fs::path goneFolder = dir.Path() / "gone" / "Mode2.ini";
  EXPECT_THAT(CopyError(factory, goneFolder),
              StartsWith("Cannot create file \"" + goneFolder.string() + "\". "));
  EXPECT_THAT(CopyError(factory, goneFolder), HasSubstr("No such file or directory"));
}

} // namespace
} // namespace vorlix
