#include "config/FileSetReplacement.h"

#include "config/FactoryCopy.h"
#include "form/UserError.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

using test::FolderListing;
using test::ReadBytes;
using test::WriteBytes;

std::string ErrorOf(const std::function<void()>& run) {
  try {
    run();
  } catch (const UserError& error) {
    return error.what();
  }
  return "";
}

class FileSetReplacementTest : public ::testing::Test {
protected:
  FileSetReplacementTest() {
    for (const char* name : {"a.ini", "b.ini", "c.ini"}) WriteBytes(Path(name), std::string("old ") + name);
  }
  std::string Path(const std::string& name) const { return (dir.Path() / name).string(); }

  test::TempDir dir;
};

TEST_F(FileSetReplacementTest, CommitReplacesEveryFileAndLeavesNoTemporaryFile) {
  ASSERT_EQ(::chmod(Path("b.ini").c_str(), 0640), 0);
  {
    FileSetReplacement set;
    for (const char* name : {"a.ini", "b.ini", "new.ini"}) set.Stage(Path(name), std::string("new ") + name);
    EXPECT_EQ(ReadBytes(Path("a.ini")), "old a.ini") << "nothing replaced before the commit";
    set.Commit();
  }
  EXPECT_EQ(FolderListing(dir.Path()), (std::map<std::string, std::string>{{"a.ini", "new a.ini"},
                                                                           {"b.ini", "new b.ini"},
                                                                           {"c.ini", "old c.ini"},
                                                                           {"new.ini", "new new.ini"}}));
  struct stat info {};
  ASSERT_EQ(::stat(Path("b.ini").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u) << "the old file's mode";
}

TEST_F(FileSetReplacementTest, AStagingThatFailsChangesNothing) {
  fs::remove(Path("b.ini"));
  fs::create_directory(Path("b.ini"));
  const auto before = FolderListing(dir.Path());
  EXPECT_EQ(ErrorOf([&] {
              FileSetReplacement set;
              set.Stage(Path("a.ini"), "new");
              set.Stage(Path("b.ini"), "new");
              set.Stage(Path("c.ini"), "new");
              set.Commit();
            }),
            "Cannot create file \"" + Path("b.ini") + "\". Not a regular file");
  EXPECT_EQ(FolderListing(dir.Path()), before);
}

// The third target turns into a folder after it was staged: its rename fails after the first two
// were renamed, and they get their old content back.
TEST_F(FileSetReplacementTest, ARenameThatFailsPutsBackTheFilesAlreadyReplaced) {
  const auto before = FolderListing(dir.Path());
  std::string error;
  {
    FileSetReplacement set;
    for (const char* name : {"a.ini", "new.ini", "b.ini", "c.ini"}) set.Stage(Path(name), "new");
    fs::remove(Path("b.ini"));
    fs::create_directory(Path("b.ini"));
    error = ErrorOf([&] { set.Commit(); });
  }
  EXPECT_EQ(error, "Cannot create file \"" + Path("b.ini") + "\". Not a regular file");
  auto expected = before;
  expected["b.ini"] = "<folder>";
  EXPECT_EQ(FolderListing(dir.Path()), expected)
      << "a.ini back, new.ini gone, c.ini untouched, no temporaries";
}

// Default restores every file or none: a factory file that cannot be read, or a target that is a
// folder, leaves all the others as they were.
TEST_F(FileSetReplacementTest, RestoreAllOfTheFactoryFilesIsAllOrNothing) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
    std::string error;
  };
  const std::vector<Case> cases{
      {"factory file that is a folder",
       [&] {
         fs::remove(Path("Default_c.ini"));
         fs::create_directory(Path("Default_c.ini"));
       },
       "Cannot open file \"" + Path("Default_c.ini") + "\". Not a regular file"},
      {"target that is a folder",
       [&] {
         fs::remove(Path("c.ini"));
         fs::create_directory(Path("c.ini"));
       },
       "Cannot create file \"" + Path("c.ini") + "\". Not a regular file"},
  };
  const std::vector<FactoryCopy::Restore> files{
      {Path("a.ini")}, {Path("b.ini")}, {Path("c.ini")}, {Path("made.ini"), true}, {Path("absent.ini")}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir.Path());
    fs::create_directories(dir.Path());
    for (const char* name : {"a.ini", "b.ini", "c.ini"}) {
      WriteBytes(Path(name), "mine\r\n");
      WriteBytes(Path(std::string("Default_") + name), "factory\n");
    }
    WriteBytes(Path("Default_made.ini"), "factory\n");
    WriteBytes(Path("Default_absent.ini"), "factory\n");
    c.spoil();
    const auto before = FolderListing(dir.Path());
    EXPECT_EQ(ErrorOf([&] { FactoryCopy::RestoreAll(files); }), c.error);
    EXPECT_EQ(FolderListing(dir.Path()), before);
  }
  fs::remove_all(Path("c.ini"));
  fs::remove_all(Path("Default_c.ini"));
  WriteBytes(Path("c.ini"), "mine\r\n");
  EXPECT_EQ(FactoryCopy::RestoreAll(files), 3u) << "c.ini has no factory file now";
  EXPECT_EQ(ReadBytes(Path("a.ini")), "factory\r\n");
  EXPECT_EQ(ReadBytes(Path("made.ini")), "factory\r\n") << "made where it was missing";
  EXPECT_FALSE(fs::exists(Path("absent.ini"))) << "stays missing";
  EXPECT_EQ(ReadBytes(Path("c.ini")), "mine\r\n");
}

} // namespace
} // namespace vorlix
