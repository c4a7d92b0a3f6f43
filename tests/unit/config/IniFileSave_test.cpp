#include "config/IniFile.h"

#include "TempDir.h"
#include "form/UserError.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Listing(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  return names;
}

// The text of the UserError that Save() raises, or "" when it succeeds.
std::string SaveError(const IniFile& file) {
  try {
    file.Save();
  } catch (const UserError& error) {
    return error.what();
  }
  return "";
}

const std::string kOldText = "[Mode2]\r\nKey1=Left\r\n; kept\r\nSpeed=3\r\n";

class IniFileSaveTest : public ::testing::Test {
protected:
  test::TempDir dir;
  fs::path Path(const std::string& name) const { return dir.Path() / name; }
};

TEST_F(IniFileSaveTest, MissingFileReadsAsEmpty) {
  const IniFile file(Path("GM.ini"));
  EXPECT_FALSE(file.Existed());
  EXPECT_EQ(file.ReadString("GM", "Mode1", "none"), "none");
  EXPECT_EQ(file.ToText(), "");
}

TEST_F(IniFileSaveTest, WritesOfOneSaveBecomeOneFileWithEverythingElseKept) {
  WriteBytes(Path("Mode2.ini"), kOldText);
  IniFile file(Path("Mode2.ini"));
  EXPECT_TRUE(file.Existed());
  file.WriteInteger("Mode2", "Speed", 9);
  file.WriteString("Mode2", "Key2", "Right");
  file.Save();

  EXPECT_EQ(ReadBytes(Path("Mode2.ini")), "[Mode2]\r\nKey1=Left\r\n; kept\r\nSpeed=9\r\nKey2=Right\r\n");
  EXPECT_THAT(Listing(dir.Path()), ::testing::ElementsAre("Mode2.ini")); // no temporary file left
  EXPECT_EQ(IniFile(Path("Mode2.ini")).ReadInteger("Mode2", "Speed", 0), 9);
}

TEST_F(IniFileSaveTest, SaveCreatesAMissingFile) {
  IniFile file(Path("Mode1_data.ini"));
  file.WriteInteger("Mode1_data", "Data0", 1);
  file.Save();
  EXPECT_EQ(ReadBytes(Path("Mode1_data.ini")), "[Mode1_data]\r\nData0=1\r\n");
}

TEST_F(IniFileSaveTest, SaveIntoReadOnlyFolderFailsAndKeepsOldFile) {
  WriteBytes(Path("Mode2.ini"), kOldText);
  IniFile file(Path("Mode2.ini"));
  file.WriteInteger("Mode2", "Speed", 9);
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
  if (std::ofstream(Path("probe")).is_open()) GTEST_SKIP() << "read-only folder stays writable here (root)";

  EXPECT_EQ(SaveError(file), "Unable to write to " + Path("Mode2.ini").string());
  EXPECT_EQ(ReadBytes(Path("Mode2.ini")), kOldText);
  EXPECT_THAT(Listing(dir.Path()), ::testing::ElementsAre("Mode2.ini"));
}

// Fails for root too: the temporary name next to a file whose name is near the length limit
// is too long to create.
TEST_F(IniFileSaveTest, SaveThatCannotCreateItsTemporaryFileKeepsOldFile) {
  const std::string longName = std::string(246, 'm') + ".ini";
  WriteBytes(Path(longName), kOldText);
  IniFile file(Path(longName));
  ASSERT_EQ(file.ReadInteger("Mode2", "Speed", 0), 3);
  file.WriteInteger("Mode2", "Speed", 9);

  EXPECT_EQ(SaveError(file), "Unable to write to " + Path(longName).string());
  EXPECT_EQ(ReadBytes(Path(longName)), kOldText);
  EXPECT_THAT(Listing(dir.Path()), ::testing::ElementsAre(longName));
}

// Fails for root too: a folder stands where the file should go, so the final rename fails.
TEST_F(IniFileSaveTest, SaveOverAFolderFailsAndRemovesItsTemporaryFile) {
  fs::create_directory(Path("GM.ini"));
  WriteBytes(Path("GM.ini") / "inside", "x");
  auto file = IniFile::FromText(kOldText, Path("GM.ini"));
  file.WriteString("GM", "Mode1", "Mouse");

  EXPECT_EQ(SaveError(file), "Unable to write to " + Path("GM.ini").string());
  EXPECT_TRUE(fs::is_directory(Path("GM.ini")));
  EXPECT_EQ(ReadBytes(Path("GM.ini") / "inside"), "x");
  EXPECT_THAT(Listing(dir.Path()), ::testing::ElementsAre("GM.ini"));
}

TEST_F(IniFileSaveTest, FileThatCannotBeReadReadsAsEmptyAndIsNeverReplaced) {
  fs::create_directory(Path("Mode3.ini"));
  IniFile file(Path("Mode3.ini"));
  EXPECT_TRUE(file.Existed());
  EXPECT_EQ(file.ReadInteger("Mode3", "Speed", 4), 4);
  file.WriteInteger("Mode3", "Speed", 5);
  EXPECT_EQ(SaveError(file), "Unable to write to " + Path("Mode3.ini").string());
  EXPECT_TRUE(fs::is_directory(Path("Mode3.ini")));
}

TEST_F(IniFileSaveTest, SaveIntoMissingFolderNamesTheFullPath) {
  IniFile file(Path("configure") / "GM.ini");
  file.WriteString("GM", "Mode1", "Mouse");
  EXPECT_EQ(SaveError(file), "Unable to write to " + (Path("configure") / "GM.ini").string());
  EXPECT_FALSE(fs::exists(Path("configure")));
}

} // namespace
} // namespace vorlix
