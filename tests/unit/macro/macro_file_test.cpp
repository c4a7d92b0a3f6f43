#include "MacroTestFiles.h"

#include "form/FileAccess.h"
#include "form/UserError.h"
#include "macro/DesCipher.h"
#include "macro/MacroNames.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

const std::vector<std::string> kContent{"1", "1 A CODE:0004", "0 93", "2 A CODE:0004"};

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const UserError& error) {
    return error.what();
  }
  return "";
}

class MacroFiles : public ::testing::Test {
protected:
  test::MacroFolder folder;
  const MacroFile& files = folder.files;
  std::filesystem::path PathOf(const std::string& name) const { return files.FilePath(name); }
};

TEST_F(MacroFiles, SaveWritesEveryLineEncipheredWithCrLf) {
  files.SaveMacroContent("m", kContent);
  const std::string text = FileBytes(PathOf("m"));
  EXPECT_EQ(text, DesEncryptHex("1", test::kTestKey) + "\r\n" +
                      DesEncryptHex("1 A CODE:0004", test::kTestKey) + "\r\n" +
                      DesEncryptHex("0 93", test::kTestKey) + "\r\n" +
                      DesEncryptHex("2 A CODE:0004", test::kTestKey) + "\r\n");
  EXPECT_THAT(SplitFileLines(text), ElementsAre(::testing::SizeIs(16), ::testing::SizeIs(32),
                                                ::testing::SizeIs(16), ::testing::SizeIs(32)));
  const MacroContent loaded = files.LoadMacroContent("m");
  EXPECT_FALSE(loaded.error);
  EXPECT_EQ(loaded.lines, kContent);
}

TEST_F(MacroFiles, EmptyContentIsAZeroByteFileThatLoadsEmpty) {
  files.SaveMacroContent("m", {});
  EXPECT_EQ(std::filesystem::file_size(PathOf("m")), 0u);
  const MacroContent loaded = files.LoadMacroContent("m");
  EXPECT_FALSE(loaded.error);
  EXPECT_TRUE(loaded.lines.empty());
}

struct LineEndCase {
  const char* what;
  std::string separator;
  std::string last;
};

class LineEnds : public MacroFiles, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(LineEnds, AllReadTheSame) {
  std::string text;
  for (const std::string& line : kContent) text += DesEncryptHex(line, test::kTestKey) + GetParam().separator;
  text.resize(text.size() - GetParam().separator.size());
  WriteBytes(PathOf("m"), text + GetParam().last);
  EXPECT_EQ(files.LoadMacroContent("m").lines, kContent) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Files, LineEnds,
                         ::testing::Values(LineEndCase{"CR LF", "\r\n", "\r\n"},
                                           LineEndCase{"LF", "\n", "\n"}, LineEndCase{"CR", "\r", "\r"},
                                           LineEndCase{"no last end", "\r\n", ""},
                                           LineEndCase{"LF, last CR LF", "\n", "\r\n"}));

TEST(SplitFileLines, KeepsEmptyLinesBetweenEnds) {
  EXPECT_THAT(SplitFileLines("a\r\r\nb\n\nc"), ElementsAre("a", "", "b", "", "c"));
  EXPECT_THAT(SplitFileLines("\r\n"), ElementsAre(""));
  EXPECT_TRUE(SplitFileLines("").empty());
}

TEST_F(MacroFiles, MixedCaseHexLoadsTheSame) {
  files.SaveMacroContent("m", kContent);
  std::string text = FileBytes(PathOf("m"));
  bool lower = false;
  for (char& c : text)
    if (std::isalpha(static_cast<unsigned char>(c)) && (lower = !lower))
      c = static_cast<char>(std::tolower(c));
  ASSERT_NE(text, FileBytes(PathOf("m")));
  WriteBytes(PathOf("m"), text);
  EXPECT_EQ(files.LoadMacroContent("m").lines, kContent);
}

struct BadLineCase {
  const char* what;
  std::string badLine;
};

class BadLines : public MacroFiles, public ::testing::WithParamInterface<BadLineCase> {};

TEST_P(BadLines, EndTheLoadKeepingTheLinesBefore) {
  std::string text;
  for (std::size_t i = 0; i < 2; ++i) text += DesEncryptHex(kContent[i], test::kTestKey) + "\r\n";
  WriteBytes(PathOf("m"),
             text + GetParam().badLine + "\r\n" + DesEncryptHex("0 93", test::kTestKey) + "\r\n");
  const MacroContent loaded = files.LoadMacroContent("m");
  EXPECT_EQ(loaded.error, "Error: not a Hex String") << GetParam().what;
  EXPECT_THAT(loaded.lines, ElementsAre("1", "1 A CODE:0004")) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Files, BadLines,
                         ::testing::Values(BadLineCase{"letter", "00112G"}, BadLineCase{"blank", "0011 2"},
                                           BadLineCase{"zero byte", std::string("00\0"
                                                                                "1",
                                                                                4)},
                                           BadLineCase{"odd hex with a bad pair", "0X1"}));

TEST_F(MacroFiles, LineOfJunkOrOddLengthStillDeciphers) {
  // A lone last digit is dropped and a short block ignored; the line is then whatever it gives.
  WriteBytes(PathOf("m"), DesEncryptHex("1", test::kTestKey) + "\r\nABC\r\n");
  const MacroContent loaded = files.LoadMacroContent("m");
  EXPECT_FALSE(loaded.error);
  EXPECT_THAT(loaded.lines, ElementsAre("1", ""));
}

TEST_F(MacroFiles, FileThatCannotBeReadGivesTheOpenErrorAndNoLines) {
  struct Case {
    const char* name;
    std::string reason;
  };
  std::filesystem::create_directory(folder.dir.Path() / "folder.spm");
  std::filesystem::create_symlink(PathOf("folder"), PathOf("link"));
  for (const Case& c : {Case{"missing", "No such file or directory"}, Case{"folder", "Not a regular file"},
                        Case{"link", "Not a regular file"}}) {
    const MacroContent loaded = files.LoadMacroContent(c.name);
    EXPECT_TRUE(loaded.lines.empty());
    EXPECT_EQ(loaded.error, "Cannot open file \"" + files.FilePath(c.name) + "\". " + c.reason) << c.name;
  }
}

// Only regular files are macros: a folder, FIFO or link of such a name could never be read as
// one, and listed it would stop every compilation.
TEST_F(MacroFiles, ListingNamesOnlyRegularFilesEndingInSpm) {
  files.SaveMacroContent("alpha", {});
  files.SaveMacroContent("Beta two", {});
  for (const char* other : {"note.txt", "upper.SPM", "backup.spm.bak", ".spm", "..spm"})
    WriteBytes(folder.dir.Path() / other, "");
  std::filesystem::create_directory(PathOf("folder"));
  ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);
  std::filesystem::create_symlink(PathOf("alpha"), PathOf("link"));
  std::filesystem::create_symlink(PathOf("gone"), PathOf("dangling"));
  EXPECT_THAT(files.ListMacroFiles(), UnorderedElementsAre("alpha", "Beta two"));
}

// A new macro's file is made only where nothing of its name is, so a file that appeared since
// the listing is never emptied; that name is refused as taken.
TEST_F(MacroFiles, CreateMakesAnEmptyFileAndNeverEmptiesOneThatIsThere) {
  files.CreateMacroFile("new");
  EXPECT_EQ(FileBytes(PathOf("new")), "");

  files.SaveMacroContent("late", kContent);
  const std::string before = FileBytes(PathOf("late"));
  std::filesystem::create_directory(PathOf("folder"));
  std::filesystem::create_symlink(PathOf("nowhere"), PathOf("dangling"));
  for (const char* taken : {"late", "folder", "dangling"})
    EXPECT_EQ(ErrorOf([&] { files.CreateMacroFile(taken); }), "Macro Name already exists") << taken;
  EXPECT_EQ(FileBytes(PathOf("late")), before);
  EXPECT_FALSE(std::filesystem::exists(PathOf("nowhere")));

  const MacroFile gone(folder.dir.Path() / "absent", std::string(test::kTestKey));
  EXPECT_EQ(ErrorOf([&] { gone.CreateMacroFile("m"); }),
            "Cannot create file \"" + gone.FilePath("m") + "\". No such file or directory");
  EXPECT_EQ(ErrorOf([&] { files.CreateMacroFile("a/b"); }), std::string(kMacroNameSeparator));
}

// One bound for every macro file, whichever way it is read or written: bytes, and lines counted
// as the reader cuts them.
TEST(MacroFileBound, CountsBytesAndLinesAsTheReaderCutsThem) {
  const std::size_t most = MacroFile::kMaxLines;
  struct Case {
    const char* what;
    std::string text;
    bool fits;
  };
  const Case cases[] = {
      {"empty", "", true},
      {"the most bytes, one line", std::string(kMacroFileCap, 'A'), true},
      {"a byte more", std::string(kMacroFileCap + 1, 'A'), false},
      {"the most empty LF lines", std::string(most, '\n'), true},
      {"one line more", std::string(most + 1, '\n'), false},
      {"CR LF is one end",
       [&] {
         std::string text;
         for (std::size_t i = 0; i < most; ++i) text += "\r\n";
         return text;
       }(),
       true},
      {"LF CR is two",
       [&] {
         std::string text;
         for (std::size_t i = 0; i < most / 2; ++i) text += "a\n\r";
         return text + "x";
       }(),
       false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitsMacroFile(c.text), c.fits) << c.what;
    EXPECT_EQ(CountFileLines(c.text), SplitFileLines(c.text).size()) << c.what;
  }
}

TEST_F(MacroFiles, FileBeyondTheBoundIsRefusedOnReadImportAndSave) {
  const std::string tooLarge = "File too large";
  WriteBytes(PathOf("lines"), std::string(MacroFile::kMaxLines + 1, '\n'));
  const MacroContent loaded = files.LoadMacroContent("lines");
  EXPECT_TRUE(loaded.lines.empty());
  EXPECT_EQ(loaded.error, "Cannot open file \"" + files.FilePath("lines") + "\". " + tooLarge);
  EXPECT_EQ(ErrorOf([&] { files.ReadFileText("lines"); }), *loaded.error);

  test::MacroFolder elsewhere;
  WriteBytes(elsewhere.files.FilePath("big"), std::string(MacroFile::kMaxLines + 1, '\n'));
  EXPECT_EQ(ErrorOf([&] { files.ImportMacroFile(elsewhere.files.FilePath("big")); }),
            "Cannot open file \"" + elsewhere.files.FilePath("big") + "\". " + tooLarge);
  EXPECT_FALSE(std::filesystem::exists(PathOf("big")));

  files.SaveMacroContent("m", kContent);
  const std::string before = FileBytes(PathOf("m"));
  const std::vector<std::string> most(MacroFile::kMaxLines, "0 50");
  std::vector<std::string> oneMore = most;
  oneMore.emplace_back("0 50");
  EXPECT_EQ(ErrorOf([&] { files.SaveMacroContent("m", oneMore); }),
            "Cannot create file \"" + files.FilePath("m") + "\". " + tooLarge);
  EXPECT_EQ(FileBytes(PathOf("m")), before);
  files.SaveMacroContent("m", most);
  EXPECT_EQ(files.LoadMacroContent("m").lines, most);
}

TEST_F(MacroFiles, MissingFolderListsNothing) {
  const MacroFile missing(folder.dir.Path() / "absent", std::string(test::kTestKey));
  EXPECT_TRUE(missing.ListMacroFiles().empty());
}

TEST_F(MacroFiles, NameThatWouldLeaveTheFolderIsRefusedEverywhere) {
  for (const std::string& name : std::vector<std::string>{"../escape", "a/b", "a\\b", "..", ".", "",
                                                          std::string(201, 'x'), "tab\there"}) {
    const std::string problem = MacroNameProblem(name).value_or("");
    ASSERT_FALSE(problem.empty()) << name;
    EXPECT_EQ(ErrorOf([&] { files.SaveMacroContent(name, kContent); }), problem) << name;
    EXPECT_EQ(files.LoadMacroContent(name).error, problem) << name;
    EXPECT_EQ(ErrorOf([&] { files.DeleteMacroFile(name); }), problem) << name;
  }
  EXPECT_FALSE(std::filesystem::exists(folder.dir.Path().parent_path() / "escape.spm"));
  EXPECT_TRUE(std::filesystem::is_empty(folder.dir.Path()));
}

TEST_F(MacroFiles, LineEndingInAZeroByteIsRefusedAndTheOldFileKept) {
  files.SaveMacroContent("m", kContent);
  const std::string before = FileBytes(PathOf("m"));
  EXPECT_EQ(ErrorOf([&] {
              files.SaveMacroContent("m", {"1", std::string("0 5\0", 4)});
            }),
            "Error: the last char is NULL char.");
  EXPECT_EQ(FileBytes(PathOf("m")), before);
}

TEST_F(MacroFiles, SaveThatCannotCreateTheFileKeepsTheOldOne) {
  // A folder in the file's place, then a Macro folder that has gone.
  std::filesystem::create_directory(PathOf("taken"));
  EXPECT_EQ(ErrorOf([&] { files.SaveMacroContent("taken", kContent); }),
            "Cannot create file \"" + files.FilePath("taken") + "\". Not a regular file");
  EXPECT_TRUE(std::filesystem::is_directory(PathOf("taken")));

  const MacroFile gone(folder.dir.Path() / "absent", std::string(test::kTestKey));
  EXPECT_EQ(ErrorOf([&] { gone.SaveMacroContent("m", kContent); }),
            "Cannot create file \"" + gone.FilePath("m") + "\". No such file or directory");
}

TEST_F(MacroFiles, ReadOnlyFolderRefusesTheSaveAndKeepsTheFile) {
  files.SaveMacroContent("m", kContent);
  const std::string before = FileBytes(PathOf("m"));
  std::filesystem::permissions(folder.dir.Path(),
                               std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (access(folder.dir.Path().c_str(), W_OK) == 0) GTEST_SKIP() << "this account may write to any folder";
  EXPECT_EQ(ErrorOf([&] { files.SaveMacroContent("m", {"1"}); }),
            "Cannot create file \"" + files.FilePath("m") + "\". Permission denied");
  EXPECT_EQ(FileBytes(PathOf("m")), before);
  EXPECT_EQ(files.LoadMacroContent("m").lines, kContent);
}

TEST_F(MacroFiles, FilesWrittenWithAnotherKeyReadAsOtherBytes) {
  files.SaveMacroContent("m", kContent);
  const MacroFile other(folder.dir.Path(), "Other");
  const MacroContent loaded = other.LoadMacroContent("m");
  EXPECT_FALSE(loaded.error);
  EXPECT_EQ(loaded.lines.size(), kContent.size());
  EXPECT_NE(loaded.lines, kContent);
}

} // namespace
} // namespace vorlix
