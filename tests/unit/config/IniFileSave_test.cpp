#include "config/IniFile.h"

#include "form/FileAccess.h"
#include "form/UserError.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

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

// The temporary file has a short name of its own, so a name near the length limit still saves.
TEST_F(IniFileSaveTest, FileWithANameNearTheLengthLimitSaves) {
  const std::string longName = std::string(246, 'm') + ".ini";
  WriteBytes(Path(longName), kOldText);
  IniFile file(Path(longName));
  ASSERT_EQ(file.ReadInteger("Mode2", "Speed", 0), 3);
  file.WriteInteger("Mode2", "Speed", 9);

  EXPECT_EQ(SaveError(file), "");
  EXPECT_EQ(IniFile(Path(longName)).ReadInteger("Mode2", "Speed", 0), 9);
  EXPECT_THAT(Listing(dir.Path()), ::testing::ElementsAre(longName));
}

// A user's file saved by root (sudo) stays the user's, so the user can still save it.
TEST_F(IniFileSaveTest, SaveKeepsTheOwnerAndModeOfTheOldFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file another owner needs root";
  constexpr uid_t kNobody = 65534;
  WriteBytes(Path("Mode2.ini"), kOldText);
  ASSERT_EQ(::chown(Path("Mode2.ini").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(Path("Mode2.ini").c_str(), 0600), 0);
  IniFile file(Path("Mode2.ini"));
  file.WriteInteger("Mode2", "Speed", 9);

  EXPECT_EQ(SaveError(file), "");
  struct stat info {};
  ASSERT_EQ(::stat(Path("Mode2.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, kNobody);
  EXPECT_EQ(info.st_gid, kNobody);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(IniFile(Path("Mode2.ini")).ReadInteger("Mode2", "Speed", 0), 9);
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

// Whatever could not be read must not be replaced by what little we know of it.
TEST_F(IniFileSaveTest, FileThatCannotBeReadReadsAsEmptyAndIsNeverReplaced) {
  const std::string oversized = kOldText + std::string(kSettingsFileCap, ';');
  WriteBytes(Path("linked.ini"), kOldText);
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::function<bool(const fs::path&)> unchanged;
  } cases[] = {
      {"folder.ini", [](const fs::path& p) { fs::create_directory(p); },
       [](const fs::path& p) { return fs::is_directory(p); }},
      {"link.ini", [&](const fs::path& p) { fs::create_symlink(Path("linked.ini"), p); },
       [&](const fs::path& p) { return fs::is_symlink(p) && ReadBytes(Path("linked.ini")) == kOldText; }},
      {"oversized.ini", [&](const fs::path& p) { WriteBytes(p, oversized); },
       [&](const fs::path& p) { return ReadBytes(p) == oversized; }},
      {"fifo.ini", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       [](const fs::path& p) { return fs::is_fifo(p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make(Path(c.name));
    IniFile file(Path(c.name));
    EXPECT_TRUE(file.Existed());
    EXPECT_TRUE(file.Unreadable());
    EXPECT_EQ(file.ReadInteger("Mode2", "Speed", 4), 4);
    file.WriteInteger("Mode2", "Speed", 5);
    EXPECT_EQ(SaveError(file), "Unable to write to " + Path(c.name).string());
    EXPECT_TRUE(c.unchanged(Path(c.name)));
  }
}

TEST_F(IniFileSaveTest, SaveIntoMissingFolderNamesTheFullPath) {
  IniFile file(Path("configure") / "GM.ini");
  file.WriteString("GM", "Mode1", "Mouse");
  EXPECT_EQ(SaveError(file), "Unable to write to " + (Path("configure") / "GM.ini").string());
  EXPECT_FALSE(fs::exists(Path("configure")));
}

} // namespace
} // namespace vorlix
