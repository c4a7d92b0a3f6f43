#include "config/ModeFiles.h"

#include "config/ModeDataFile.h"
#include "form/UserError.h"
#include "support/FakeHost.h"
#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// An image file whose byte i is first + i, byte 0 included.
std::string ImageText(int mode, int first) {
  std::string text = "[" + ModeDataFile::Section(mode) + "]\r\n";
  for (int i = 0; i < 64; ++i)
    text += "Data" + std::to_string(i) + "=" + std::to_string((first + i) % 256) + "\r\n";
  return text;
}

// Stored image `mode` as a load of ImageText(mode, first) leaves it: byte 0 is the mode's number.
ModeImage StoredOf(int mode, int first) {
  ModeImage image{};
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>((first + i) % 256);
  image[0] = static_cast<std::uint8_t>(mode);
  return image;
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

class ModeFilesTest : public ::testing::Test {
protected:
  ModeFilesTest() {
    paths.SetBaseDir(dir.Path().string());
    fs::create_directories(paths.configureDir);
    fs::create_directories(paths.dataDir);
    for (int mode = 1; mode <= kModeCount; ++mode) WriteBytes(Data(mode), ImageText(mode, 10 * mode));
  }
  fs::path Data(int mode) const { return fs::path(paths.dataDir) / ModeDataFile::FileName(mode); }

  test::TempDir dir;
  AppPaths paths;
  ModeImages images;
  test::FakeHost host;
  bool skipSave = false;
  ModeFiles files{paths, images, host, skipSave};
};

// Each way an image file can fail to be whole, and what the old reader made of it: zeros after
// the cut, the previous mode's bytes for a missing file.
struct Spoil {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* why;
};
const std::vector<Spoil> kSpoils{
    {"cut to 200 bytes", [](const fs::path& p) { fs::resize_file(p, 200); }, "is missing from [Mode3_data]"},
    {"missing", [](const fs::path& p) { fs::remove(p); }, "no such file"},
    {"folder",
     [](const fs::path& p) {
       fs::remove(p);
       fs::create_directory(p);
     },
     "it is not a regular file"},
    {"byte out of range",
     [](const fs::path& p) {
       std::string text = ImageText(3, 30);
       text.replace(text.find("Data40=70"), 9, "Data40=300");
       WriteBytes(p, text);
     },
     "not a byte"},
};

TEST_F(ModeFilesTest, ImageFileThatIsNotWholeLeavesItsModeAsItWasAndSaysWhyOnce) {
  for (const Spoil& spoil : kSpoils) {
    SCOPED_TRACE(spoil.name);
    WriteBytes(Data(3), ImageText(3, 30));
    files.LoadAllModes();
    ASSERT_EQ(files.Problem(3), std::nullopt);
    host.messages.clear();

    spoil.make(Data(3));
    files.LoadAllModes();
    files.LoadAllModes();

    EXPECT_EQ(images.Stored(3), StoredOf(3, 30)) << "neither zeros nor mode 2's bytes";
    EXPECT_EQ(images.Stored(2), StoredOf(2, 20));
    EXPECT_EQ(images.Stored(4), StoredOf(4, 40));
    ASSERT_TRUE(files.Problem(3));
    EXPECT_THAT(*files.Problem(3), HasSubstr(Data(3).string()));
    EXPECT_THAT(*files.Problem(3), HasSubstr(spoil.why));
    ASSERT_THAT(host.messages, SizeIs(1)) << "told once, not at every load";
    EXPECT_THAT(host.messages[0], HasSubstr("Mode 3 cannot be read from \"" + Data(3).string() + "\""));
    EXPECT_THAT(host.messages[0], HasSubstr(spoil.why));
    for (int mode : {1, 2, 4, 5}) EXPECT_EQ(files.Problem(mode), std::nullopt) << mode;

    fs::remove_all(Data(3));
    WriteBytes(Data(3), ImageText(3, 33));
    files.LoadAllModes();
    EXPECT_EQ(files.Problem(3), std::nullopt) << "whole again";
    EXPECT_EQ(images.Stored(3), StoredOf(3, 33));
  }
}

TEST_F(ModeFilesTest, ModesUnreadableAtStartAreToldInOneMessageAndKeepNoBytes) {
  fs::remove(Data(1));
  fs::resize_file(Data(4), 200);
  files.LoadAllModes();
  ASSERT_THAT(host.messages, SizeIs(1));
  EXPECT_THAT(host.messages[0], HasSubstr("Mode 1 cannot be read"));
  EXPECT_THAT(host.messages[0], HasSubstr("Mode 4 cannot be read"));
  EXPECT_EQ(images.Stored(1), ModeImage{});
  EXPECT_EQ(images.Stored(4), ModeImage{});
  EXPECT_EQ(images.Stored(2), StoredOf(2, 20)) << "mode 2 does not take mode 1's gap";
}

// A mode whose image file could not be read was never on the page: its Save would invent the
// bytes nobody read. It is refused, and neither of its files changes.
TEST_F(ModeFilesTest, AModeThatCouldNotBeReadIsNotSaved) {
  for (const std::string& spoil : {std::string("missing"), std::string("Data17= removed")}) {
    SCOPED_TRACE(spoil);
    std::string text = ImageText(2, 20);
    if (spoil == "missing") {
      fs::remove(Data(2));
    } else {
      text.erase(text.find("Data17="), text.find("Data18=") - text.find("Data17="));
      WriteBytes(Data(2), text);
    }
    const fs::path settings = fs::path(paths.configureDir) / "Mode2.ini";
    WriteBytes(settings, "[Mode2]\r\nKey1=Left Key\r\n");
    images.SelectMode(2);
    files.LoadAllModes();
    ASSERT_TRUE(files.Problem(2));
    images.working[9] = 77;
    std::string refused;
    try {
      files.SaveMode(2);
    } catch (const UserError& error) {
      refused = error.what();
    }
    EXPECT_THAT(refused, ::testing::StartsWith("Mode 2 was not saved: it cannot be read from \"" +
                                               Data(2).string() + "\""));
    EXPECT_THAT(refused, HasSubstr("Nothing was written."));
    EXPECT_EQ(fs::exists(Data(2)) ? test::ReadBytes(Data(2)) : "<missing>",
              spoil == "missing" ? "<missing>" : text);
    EXPECT_EQ(test::ReadBytes(settings), "[Mode2]\r\nKey1=Left Key\r\n");
  }
  // Read whole again, it saves.
  WriteBytes(Data(2), ImageText(2, 20));
  files.LoadAllModes();
  images.working[9] = 77;
  files.SaveMode(2);
  files.LoadAllModes();
  EXPECT_EQ(images.Stored(2)[9], 77);
}

TEST_F(ModeFilesTest, NothingIsWrittenWhileSkipSaveIsSet) {
  skipSave = true;
  fs::remove(Data(2));
  files.SaveMode(2);
  files.SaveGlobalSettings();
  EXPECT_FALSE(fs::exists(Data(2)));
  EXPECT_THAT(std::vector<fs::path>(fs::directory_iterator(paths.configureDir), {}), IsEmpty());
}

} // namespace
} // namespace vorlix
