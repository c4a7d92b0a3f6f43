#include "form/FileAccess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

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
  fs::path dir_;
};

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

} // namespace
} // namespace vorlix
