#include "config/FileSetReplacement.h"

#include "config/FactoryCopy.h"
#include "form/UserError.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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
using ::testing::ElementsAre;
using ::testing::HasSubstr;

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

// A Default of nineteen files across two folders, some of them new: the child process making it
// stops dead after its k-th step on disk, for every k, and the next start's recovery leaves every
// file all old or all new, tells which in one line, and leaves nothing else behind.
class CutShortReplacementTest : public ::testing::Test {
protected:
  using Listing = std::map<std::string, std::string>;
  static constexpr int kFinished = 3;

  CutShortReplacementTest() {
    for (int i = 0; i < 19; ++i) {
      const fs::path folder = dir.Path() / (i < 11 ? "configure" : "data");
      targets.push_back((folder / ("f" + std::to_string(i) + ".ini")).string());
    }
  }
  void WriteOld() {
    fs::remove_all(dir.Path());
    for (const char* sub : {"configure", "data"}) fs::create_directories(dir.Path() / sub);
    // Every fourth target does not exist yet: the replacement makes it.
    for (std::size_t i = 0; i < targets.size(); ++i)
      if (i % 4 != 3) WriteBytes(targets[i], "old " + std::to_string(i));
  }
  Listing Both() const {
    Listing all;
    for (const char* sub : {"configure", "data"})
      for (auto& [name, bytes] : FolderListing(dir.Path() / sub)) all[std::string(sub) + "/" + name] = bytes;
    return all;
  }
  // Runs the replacement in a child that _exit()s after step `stopAt`; true when it ran to its end.
  bool RunChild(int stopAt) {
    const pid_t child = ::fork();
    if (child == 0) {
      int steps = 0;
      FileSetReplacement set;
      for (std::size_t i = 0; i < targets.size(); ++i) set.Stage(targets[i], "new " + std::to_string(i));
      set.onStep = [&] {
        if (++steps == stopAt) ::_exit(0);
      };
      set.Commit();
      ::_exit(kFinished);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == kFinished;
  }
  std::vector<std::string> Folders() const {
    return {(dir.Path() / "configure").string(), (dir.Path() / "data").string()};
  }

  test::TempDir dir;
  std::vector<std::string> targets;
};

TEST_F(CutShortReplacementTest, EveryStepCutShortIsFinishedOrUndoneWithNothingLeft) {
  WriteOld();
  const Listing oldFiles = Both();
  Listing newFiles;
  for (std::size_t i = 0; i < targets.size(); ++i)
    newFiles[(i < 11 ? "configure/f" : "data/f") + std::to_string(i) + ".ini"] = "new " + std::to_string(i);
  int stopAt = 1;
  bool finishedOnce = false, undoneOnce = false;
  for (;; ++stopAt) {
    SCOPED_TRACE("stopped after step " + std::to_string(stopAt));
    WriteOld();
    if (RunChild(stopAt)) break;
    const std::vector<std::string> told = FileSetReplacement::Recover(Folders());
    const Listing after = Both();
    ASSERT_TRUE(after == oldFiles || after == newFiles) << "a mix, or a temporary file left";
    const bool finished = after == newFiles && after != oldFiles;
    finishedOnce |= finished;
    undoneOnce |= !finished;
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0], HasSubstr(finished ? "it has been finished: its 19 files hold the new settings."
                                            : "it has been undone: its 19 files are as before it."));
    EXPECT_THAT(FileSetReplacement::Recover(Folders()), ::testing::IsEmpty()) << "nothing left to do";
  }
  EXPECT_TRUE(finishedOnce && undoneOnce);
  // The journal, 19 new files and 15 old copies, 19 renames, 15 copies removed: the run stopped
  // after none of them ends by itself.
  EXPECT_EQ(stopAt, 1 + 19 + 15 + 19 + 15 + 1);
  EXPECT_EQ(Both(), newFiles);
}

TEST_F(CutShortReplacementTest, AReplacementStillRunningIsLeftToItself) {
  WriteOld();
  FileSetReplacement set;
  for (const std::string& target : targets) set.Stage(target, "new");
  std::vector<std::vector<std::string>> toldMeanwhile;
  set.onStep = [&] { toldMeanwhile.push_back(FileSetReplacement::Recover(Folders())); };
  set.Commit();
  for (const auto& told : toldMeanwhile) EXPECT_THAT(told, ::testing::IsEmpty());
  for (const std::string& target : targets) EXPECT_EQ(ReadBytes(target), "new");
}

// A record that was not written by a replacement (cut, edited, naming files elsewhere) changes
// nothing; the user is told where it is.
TEST_F(CutShortReplacementTest, ARecordThatCannotBeTrustedChangesNothing) {
  const std::string outside = (dir.Path() / "outside.ini").string();
  const std::vector<std::string> journals{
      "vorlix-replacement 1\ntarget " + targets[0] + "\n",
      "garbage\n",
      "vorlix-replacement 1\ntarget " + outside + "\nstaged " + outside +
          ".x\nbackup \nnew 3 0\nold -\nend\n",
  };
  for (const std::string& journal : journals) {
    SCOPED_TRACE(journal);
    WriteOld();
    WriteBytes(outside, "mine");
    const fs::path record = dir.Path() / "configure" / ".vorlix-replace-0123456789abcdef.journal";
    WriteBytes(record, journal);
    const Listing before = Both();
    const std::vector<std::string> told = FileSetReplacement::Recover(Folders());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_THAT(told[0], HasSubstr("\"" + record.string() + "\" cannot be read"));
    EXPECT_EQ(Both(), before);
    EXPECT_EQ(ReadBytes(outside), "mine");
  }
}

} // namespace
} // namespace vorlix
