#include "form/FileAccess.h"

#include "FileCallRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

class FileAccessTest : public ::testing::Test {
protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("vorlix-fileaccess-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = dir_ / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  std::string Read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

struct stat Status(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

// An account that owns nothing here: the usual "nobody".
constexpr uid_t kOtherOwner = 65534;

TEST_F(FileAccessTest, ReadsARegularFileWhole) {
  const std::string bytes(100000, 'x');
  const FileRead read = ReadRegularFile(Write("a.ini", bytes), kSettingsFileCap);
  EXPECT_EQ(read.status, ReadStatus::kOk);
  EXPECT_EQ(read.bytes, bytes);
}

TEST_F(FileAccessTest, RefusesWhatIsNotAPlainFileUnderTheCap) {
  const std::string target = Write("target.ini", "[a]\r\n");
  fs::create_symlink(target, dir_ / "link.ini");
  ASSERT_EQ(::mkfifo((dir_ / "fifo.ini").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder.ini");
  Write("big.ini", std::string(1025, 'x'));

  const struct {
    std::string name;
    ReadStatus expected;
  } cases[] = {
      {"missing.ini", ReadStatus::kMissing}, {"link.ini", ReadStatus::kNotRegular},
      {"fifo.ini", ReadStatus::kNotRegular}, {"folder.ini", ReadStatus::kNotRegular},
      {"big.ini", ReadStatus::kTooLarge},    {"missing/below.ini", ReadStatus::kMissing},
  };
  for (const auto& c : cases) {
    const FileRead read = ReadRegularFile((dir_ / c.name).string(), 1024);
    EXPECT_EQ(read.status, c.expected) << c.name;
    EXPECT_TRUE(read.bytes.empty()) << c.name;
  }
}

TEST_F(FileAccessTest, AFileExactlyAtTheCapIsRead) {
  const FileRead read = ReadRegularFile(Write("exact.ini", std::string(1024, 'y')), 1024);
  EXPECT_EQ(read.status, ReadStatus::kOk);
  EXPECT_EQ(read.bytes.size(), 1024u);
}

TEST_F(FileAccessTest, ReplacedFileKeepsOwnerAndModeAndIsNeverMoreExposedThanBefore) {
  const struct {
    const char* name;
    mode_t mode;
    bool otherOwner; // needs root to set up and to keep
  } cases[] = {
      {"private.ini", 0600, true},
      {"group.ini", 0640, true},
      {"own-private.ini", 0600, false},
      {"own-readable.ini", 0644, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.otherOwner && ::geteuid() != 0) {
      std::cout << "skipped " << c.name << ": giving a file another owner needs root\n";
      continue;
    }
    const std::string path = Write(c.name, "old");
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    const uid_t owner = c.otherOwner ? kOtherOwner : ::geteuid();
    ASSERT_EQ(::chown(path.c_str(), owner, owner == 0 ? 0 : owner), 0);
    const std::string bytes(5000, 'n');

    test::FileCallRecorder recorder;
    ASSERT_EQ(WriteFileAtomically(path, bytes).status, WriteStatus::kOk);

    EXPECT_EQ(Read(path), bytes);
    EXPECT_EQ(Status(path).st_uid, owner);
    EXPECT_EQ(Status(path).st_mode & 07777, c.mode);
    // Owner and mode were given while the temporary file was still empty; when its bytes were
    // flushed it already had them; then the folder was flushed, after the rename.
    const auto& calls = recorder.Calls();
    ASSERT_GE(calls.size(), 3u);
    for (std::size_t i = 0; i + 2 < calls.size(); ++i) {
      EXPECT_THAT(calls[i].name, ::testing::AnyOf("fchown", "fchmod")) << i;
      EXPECT_EQ(calls[i].size, 0) << i;
      EXPECT_FALSE(calls[i].folder) << i;
    }
    const auto& fileSync = calls[calls.size() - 2];
    EXPECT_EQ(fileSync.name, "fsync");
    EXPECT_EQ(fileSync.size, static_cast<off_t>(bytes.size()));
    EXPECT_EQ(fileSync.mode, c.mode);
    EXPECT_EQ(fileSync.owner, owner);
    EXPECT_EQ(calls.back().name, "fsync");
    EXPECT_TRUE(calls.back().folder);
  }
}

TEST_F(FileAccessTest, NewFileGetsTheDefaultModeOfNewFiles) {
  for (const mode_t mask : {mode_t{022}, mode_t{077}}) {
    const mode_t previous = ::umask(mask);
    const fs::path path = dir_ / ("new-" + std::to_string(mask) + ".ini");
    const FileWrite written = WriteFileAtomically(path.string(), "[a]\r\n");
    ::umask(previous);
    ASSERT_EQ(written.status, WriteStatus::kOk);
    EXPECT_EQ(Read(path), "[a]\r\n");
    EXPECT_EQ(Status(path).st_mode & 07777, 0666 & ~mask) << mask;
  }
}

TEST_F(FileAccessTest, TargetThatIsNotARegularFileIsLeftAlone) {
  const std::string linked = Write("linked.ini", "linked");
  fs::create_symlink(linked, dir_ / "link.ini");
  fs::create_symlink(dir_ / "nowhere.ini", dir_ / "dangling.ini");
  ASSERT_EQ(::mkfifo((dir_ / "fifo.ini").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder.ini");
  const auto before = Listing();

  for (const char* name : {"link.ini", "dangling.ini", "fifo.ini", "folder.ini"}) {
    const FileWrite written = WriteFileAtomically((dir_ / name).string(), "new");
    EXPECT_EQ(written.status, WriteStatus::kNotRegular) << name;
  }
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.ini"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.ini"));
  EXPECT_FALSE(fs::exists(dir_ / "nowhere.ini"));
  EXPECT_TRUE(fs::is_fifo(dir_ / "fifo.ini"));
  EXPECT_TRUE(fs::is_empty(dir_ / "folder.ini"));
  EXPECT_EQ(Read(linked), "linked");
  EXPECT_EQ(Listing(), before); // no temporary file left
}

TEST_F(FileAccessTest, FailedSaveKeepsTheOldFileAndLeavesNoTemporaryFile) {
  EXPECT_EQ(WriteFileAtomically((dir_ / "missing" / "a.ini").string(), "new").status, WriteStatus::kFailed);
  EXPECT_FALSE(fs::exists(dir_ / "missing"));

  // Another owner's file can only be replaced by root; anyone else must leave it as it is.
  if (::geteuid() == 0) GTEST_SKIP() << "root may give a file any owner";
  const std::string path = Write("a.ini", "old");
  if (::chown(path.c_str(), kOtherOwner, kOtherOwner) == 0) GTEST_SKIP() << "may give files away here";
  EXPECT_EQ(WriteFileAtomically(path, "new").status, WriteStatus::kFailed);
  EXPECT_EQ(Read(path), "old");
  EXPECT_THAT(Listing(), ::testing::ElementsAre("a.ini"));
}

TEST_F(FileAccessTest, TemporaryFilesLeftByAKilledSaveAreRemovedOnTheNextSave) {
  const std::string stale = ".vorlix-save-0123456789abcdef.tmp";
  const std::string fresh = ".vorlix-save-fedcba9876543210.tmp";
  Write(stale, "half");
  Write(fresh, "a save in progress");
  Write(".vorlix-save-notours.tmp", "x");
  Write("notes.tmp", "x");
  fs::create_directory(dir_ / ".vorlix-save-00000000000000aa.tmp");
  fs::create_symlink(dir_ / "notes.tmp", dir_ / ".vorlix-save-00000000000000bb.tmp");
  // An hour old; the symlink's own time, not its target's.
  const std::time_t hourAgo = std::time(nullptr) - 3600;
  const timespec times[2] = {{hourAgo, 0}, {hourAgo, 0}};
  for (const char* old : {".vorlix-save-0123456789abcdef.tmp", ".vorlix-save-notours.tmp", "notes.tmp",
                          ".vorlix-save-00000000000000aa.tmp", ".vorlix-save-00000000000000bb.tmp"})
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir_ / old).c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << old;

  ASSERT_EQ(WriteFileAtomically((dir_ / "a.ini").string(), "new").status, WriteStatus::kOk);

  EXPECT_THAT(Listing(),
              ::testing::ElementsAre(".vorlix-save-00000000000000aa.tmp", ".vorlix-save-00000000000000bb.tmp",
                                     fresh, ".vorlix-save-notours.tmp", "a.ini", "notes.tmp"));
  EXPECT_EQ(Read(dir_ / fresh), "a save in progress");
}

} // namespace
} // namespace vorlix
