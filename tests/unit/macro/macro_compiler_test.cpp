#include "MacroTestFiles.h"

#include "form/UserError.h"
#include "macro/MacroCompiler.h"
#include "macro/MacroNames.h"
#include "support/FakeHost.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Bytes = std::vector<std::uint8_t>;

const RepeatSettings kNeither{};
const RepeatSettings kOneCycle{.looping = false, .cycles = true, .cycleCount = "1"};

MacroImage Compile(const std::vector<std::string>& events, int k = 0,
                   const RepeatSettings& repeat = kNeither) {
  return MacroCompiler::EncodeStepScript(MacroCompiler::NormaliseMacro(events), k, repeat).image;
}

// The image with its trailing zeros dropped.
Bytes Used(const MacroImage& image) {
  Bytes bytes(image.begin(), image.end());
  while (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
  return bytes;
}

// The steps of an image as the mouse reads them: count byte, duration, mask, key codes.
std::vector<Bytes> Steps(const MacroImage& image) {
  std::vector<Bytes> steps;
  std::size_t at = 2;
  for (int i = 0; i < image[1]; ++i) {
    const std::size_t length = 3 + static_cast<std::size_t>((image[at] & 0x7F) - 1);
    EXPECT_LE(at + length, image.size());
    if (at + length > image.size()) break;
    steps.emplace_back(image.begin() + static_cast<std::ptrdiff_t>(at),
                       image.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  }
  return steps;
}

std::vector<std::string> Repeated(const std::string& line, int times) {
  return std::vector<std::string>(times, line);
}

std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

struct WorkedExample {
  std::vector<std::string> events;
  int k;
  RepeatSettings repeat;
  Bytes image;
};

class WorkedExamples : public ::testing::TestWithParam<WorkedExample> {};

TEST_P(WorkedExamples, CompileToTheirImages) {
  EXPECT_EQ(Used(Compile(GetParam().events, GetParam().k, GetParam().repeat)), GetParam().image);
}

INSTANTIATE_TEST_SUITE_P(
    Macros, WorkedExamples,
    ::testing::Values(
        WorkedExample{{"1 A CODE:0004", "0 93", "2 A CODE:0004"},
                      0,
                      kOneCycle,
                      {0x10, 0x02, 0x02, 0x08, 0x00, 0x04, 0x01}},
        WorkedExample{{"1 Left Key  CODE:0071", "0 50", "2 Left Key  CODE:0071"},
                      2,
                      {.looping = false, .cycles = true, .cycleCount = "3"},
                      {0x32, 0x02, 0x02, 0x04, 0x00, 0x71, 0x01}},
        WorkedExample{{"1 Ctrl CODE:1111", "0 100", "1 C CODE:0006", "0 80", "2 C CODE:0006", "0 60",
                       "2 Ctrl CODE:1111"},
                      1,
                      {.looping = true, .cycles = false, .cycleCount = "1"},
                      {0xF1, 0x04, 0x81, 0x09, 0x01, 0x82, 0x07, 0x01, 0x06, 0x81, 0x05, 0x01, 0x01}},
        WorkedExample{
            {"1 A CODE:0004", "0 40", "1 B CODE:0005", "0 70", "2 A CODE:0004", "0 30", "2 B CODE:0005"},
            0,
            {.looping = false, .cycles = true, .cycleCount = "2"},
            {0x20, 0x04, 0x02, 0x03, 0x00, 0x04, 0x03, 0x06, 0x00, 0x04, 0x05, 0x02, 0x02, 0x00, 0x05, 0x01}},
        WorkedExample{
            {"1 A CODE:0004", "0 93", "2 A CODE:0004", "0 203", "1 B CODE:0005", "0 110", "2 B CODE:0005"},
            0,
            kNeither,
            {0x00, 0x04, 0x02, 0x08, 0x00, 0x04, 0x01, 0x13, 0x00, 0x02, 0x0A, 0x00, 0x05, 0x01}}));

TEST(MacroCompiler, HeldModifierIsListedAgainInEveryStep) {
  EXPECT_THAT(
      MacroCompiler::NormaliseMacro({"1 Ctrl CODE:1111", "0 100", "1 C CODE:0006", "0 80", "2 C CODE:0006",
                                     "0 60", "2 Ctrl CODE:1111"}),
      ElementsAre("1 1111", "0 100", "1 1111", "1 0006", "0 80", "2 0006", "1 1111", "0 60", "2 1111"));
}

struct DurationCase {
  int delay;
  std::uint8_t duration;
};

class Durations : public ::testing::TestWithParam<DurationCase> {};

TEST_P(Durations, AreTensOfMillisecondsLessOne) {
  const MacroImage image =
      Compile({"1 A CODE:0004", "0 " + std::to_string(GetParam().delay), "2 A CODE:0004"});
  EXPECT_EQ(image[3], GetParam().duration);
  EXPECT_EQ(image[1], 2);
}

INSTANTIATE_TEST_SUITE_P(Delays, Durations,
                         ::testing::Values(DurationCase{1, 0}, DurationCase{9, 0}, DurationCase{10, 0},
                                           DurationCase{19, 0}, DurationCase{20, 1}, DurationCase{29, 1},
                                           DurationCase{50, 4}, DurationCase{2560, 255},
                                           DurationCase{2569, 255}));

TEST(MacroCompiler, ZeroDelayEndsNoStep) {
  EXPECT_EQ(
      Used(Compile({"1 A CODE:0004", "0 0", "1 B CODE:0005", "0 50", "2 A CODE:0004", "2 B CODE:0005"})),
      (Bytes{0x00, 0x02, 0x03, 0x04, 0x00, 0x04, 0x05, 0x01}));
}

// Seven keys pressed one after another, a delay after each.
std::vector<std::string> SevenDowns() {
  std::vector<std::string> lines;
  for (const char* code : {"0004", "0005", "0006", "0007", "0008", "0009", "000A"}) {
    lines.push_back(std::string("1 K CODE:") + code);
    lines.push_back("0 10");
  }
  return lines;
}

TEST(MacroCompiler, SeventhDownDoesNotBringTheHeldKeysIntoItsStep) {
  const StepScript script = MacroCompiler::NormaliseMacro(SevenDowns());
  // The sixth down lists the five held before it; the seventh stands alone.
  EXPECT_THAT(
      std::vector<std::string>(script.end() - 9, script.end()),
      ElementsAre("1 0004", "1 0005", "1 0006", "1 0007", "1 0008", "1 0009", "0 10", "1 000A", "0 10"));
}

TEST(MacroCompiler, OnlyTheFirstSixDownsAreRemembered) {
  std::vector<std::string> lines = SevenDowns();
  lines.push_back("2 K CODE:0004");
  lines.push_back("0 10");
  const StepScript script = MacroCompiler::NormaliseMacro(lines);
  EXPECT_THAT(std::vector<std::string>(script.end() - 7, script.end()),
              ElementsAre("2 0004", "1 0005", "1 0006", "1 0007", "1 0008", "1 0009", "0 10"));
}

TEST(MacroCompiler, PartialReleaseListsTheKeysStillHeld) {
  EXPECT_THAT(MacroCompiler::NormaliseMacro({"1 A CODE:0004", "0 40", "1 B CODE:0005", "0 70",
                                             "1 C CODE:0006", "0 20", "2 B CODE:0005", "0 30",
                                             "2 A CODE:0004", "0 10", "2 C CODE:0006"}),
              ElementsAre("1 0004", "0 40", "1 0004", "1 0005", "0 70", "1 0004", "1 0005", "1 0006", "0 20",
                          "2 0005", "1 0004", "1 0006", "0 30", "2 0004", "1 0006", "0 10", "2 0006"));
}

struct RepeatCase {
  RepeatSettings repeat;
  int k;
  std::uint8_t byte0;
};

class RepeatBytes : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatBytes, CarryTheRepeatCodeAndSlot) {
  EXPECT_EQ(Compile({"1 A CODE:0004", "0 50", "2 A CODE:0004"}, GetParam().k, GetParam().repeat)[0],
            GetParam().byte0);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RepeatBytes,
    ::testing::Values(RepeatCase{{.looping = true, .cycles = false, .cycleCount = "1"}, 3, 0xF3},
                      RepeatCase{{.looping = true, .cycles = true, .cycleCount = "4"}, 9, 0xF9},
                      RepeatCase{{.looping = false, .cycles = true, .cycleCount = "9"}, 2, 0x92},
                      RepeatCase{{.looping = false, .cycles = true, .cycleCount = "0"}, 2, 0x00},
                      RepeatCase{{.looping = false, .cycles = true, .cycleCount = ""}, 2, 0x00},
                      RepeatCase{{.looping = false, .cycles = true, .cycleCount = "12"}, 2, 0x00},
                      RepeatCase{{.looping = false, .cycles = false, .cycleCount = "5"}, 7, 0x00}));

TEST(MacroCompiler, LongDelayKeepsItsTimeInFurtherStepsHoldingTheSameKeys) {
  const MacroImage image =
      Compile({"1 Ctrl CODE:1111", "1 A CODE:0004", "0 3000", "2 A CODE:0004", "2 Ctrl CODE:1111"});
  // 300 units of 10 ms: 256 + 44.
  EXPECT_THAT(Steps(image), ElementsAre(Bytes{0x82, 0xFF, 0x01, 0x04}, Bytes{0x82, 0x2B, 0x01, 0x04},
                                        Bytes{0x01, 0x00, 0x00}));
}

struct OverflowCase {
  const char* what;
  std::vector<std::string> events;
  bool shortened;
  int steps; // byte 1
};

class Overflow : public ::testing::TestWithParam<OverflowCase> {};

TEST_P(Overflow, NeverWritesPastTheImageAndEndsWithTheRelease) {
  const EncodedMacro encoded =
      MacroCompiler::EncodeStepScript(MacroCompiler::NormaliseMacro(GetParam().events), 0, kNeither);
  EXPECT_EQ(encoded.shortened, GetParam().shortened) << GetParam().what;
  EXPECT_EQ(encoded.image[1], GetParam().steps) << GetParam().what;
  const std::vector<Bytes> steps = Steps(encoded.image);
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps.back(), (Bytes{0x01, 0x00, 0x00})) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Macros, Overflow,
    ::testing::Values(
        // 120 keys in one step end the image exactly at byte 127.
        OverflowCase{"fits exactly",
                     Joined({Repeated("1 A CODE:0004", 120), {"0 50"}, Repeated("2 A CODE:0004", 120)}),
                     false, 2},
        OverflowCase{"one key too many",
                     Joined({Repeated("1 A CODE:0004", 121), {"0 50"}, Repeated("2 A CODE:0004", 121)}), true,
                     1},
        // Each press is two steps of 4 and 3 bytes: 18 presses take 126 bytes, the release no longer fits.
        OverflowCase{"many short presses",
                     [] {
                       std::vector<std::string> lines;
                       for (int i = 0; i < 40; ++i)
                         lines.insert(lines.end(), {"1 A CODE:0004", "0 50", "2 A CODE:0004", "0 50"});
                       return lines;
                     }(),
                     true, 36},
        OverflowCase{"endless delay", {"1 A CODE:0004", "0 2147483647", "2 A CODE:0004"}, true, 31}));

// A damaged content line is refused, named by its line in the file (the header is line 1): a key
// line that names no key would otherwise shift every key after it into other steps.
TEST(MacroCompiler, DamagedLinesAreRefusedWithTheirLine) {
  struct Case {
    std::vector<std::string> events;
    std::string error;
  };
  const Case cases[] = {
      {{"1 A CODE:0004", "0 9x", "2 A CODE:0004"}, "line 3: '9x' is not a valid integer value"},
      {{"0 "}, "line 2: '' is not a valid integer value"},
      {{"0 99999999999"}, "line 2: '99999999999' is not a valid integer value"},
      {{"1 A CODE:00G4", "0 50", "2 A CODE:0004"},
       "line 2: '1 A CODE:00G4' is not a key line ending in a four-digit code"},
      {{"1 A CODE:0004", "0 50", "2 ?"}, "line 4: '2 ?' is not a key line ending in a four-digit code"},
      {{"1 A CODE:0004", "1"}, "line 3: '1' is not a key line ending in a four-digit code"},
      {{"1 A CODE:004"}, "line 2: '1 A CODE:004' is not a key line ending in a four-digit code"},
  };
  for (const Case& c : cases) {
    try {
      MacroCompiler::NormaliseMacro(c.events);
      ADD_FAILURE() << "no error for " << c.error;
    } catch (const UserError& error) {
      EXPECT_EQ(error.what(), c.error);
    }
  }
}

TEST(MacroCompiler, EmptyLinesAndLinesOfOtherKindsAddNothing) {
  EXPECT_EQ(Used(Compile({"", "1 A CODE:0004", "x junk", "0 50", "2 A CODE:0004", "9"})),
            (Bytes{0x00, 0x02, 0x02, 0x04, 0x00, 0x04, 0x01}));
}

// Macro files on disk compiled into the ten slots.
class CompileMacros : public ::testing::Test {
protected:
  test::MacroFolder folder;
  test::FakeHost host;
  MacroCompiler compiler{folder.files, host};

  // One press of the key with this code, so each macro's image is told apart by byte 5.
  void SavePress(const std::string& name, int code) {
    char hex[5];
    std::snprintf(hex, sizeof hex, "%04X", code);
    folder.Save(name, {std::string("1 K CODE:") + hex, "0 50", std::string("2 K CODE:") + hex});
  }
};

TEST_F(CompileMacros, FillSlotsInTheVisibleListOrder) {
  const std::vector<std::string> names{"e", "B", "j", "a", "I", "c", "h", "D", "g", "f"};
  for (int i = 0; i < 10; ++i) SavePress(names[static_cast<std::size_t>(i)], 0x04 + i);
  const std::vector<std::string> order = MacroSlotOrder(folder.files.ListMacroFiles());
  EXPECT_THAT(order, ElementsAre("a", "j", "B", "c", "D", "e", "f", "g", "h", "I"));

  const CompiledMacros result = compiler.CompileMacros(order, kOneCycle);
  ASSERT_THAT(result.failures, IsEmpty());
  for (std::size_t k = 0; k < 10; ++k) {
    const auto at = std::find(names.begin(), names.end(), order[k]) - names.begin();
    EXPECT_EQ(result.slotImages[k][5], 0x04 + at) << "slot " << k;
    EXPECT_EQ(result.slotImages[k][0], 0x10 + k);
  }
  EXPECT_EQ(host.processMessagesCalls, 10);
}

// The slots follow the folder alone: a slot whose macro was deleted, or that never had one, is
// written empty, whatever an earlier compilation put there.
TEST_F(CompileMacros, SlotsWithoutAMacroAreEmpty) {
  SavePress("a", 0x04);
  SavePress("b", 0x05);
  SavePress("c", 0x06);
  const MacroSlots first = compiler.CompileMacros({"a", "b", "c"}, kOneCycle).slotImages;
  folder.files.DeleteMacroFile("b");
  const CompiledMacros second =
      compiler.CompileMacros(MacroSlotOrder(folder.files.ListMacroFiles()), kOneCycle);
  EXPECT_EQ(second.slotImages[0], first[0]);
  EXPECT_EQ(second.slotImages[1][5], 0x06);
  EXPECT_EQ(second.slotImages[1][0], 0x11);
  for (std::size_t k = 2; k < 10; ++k) EXPECT_EQ(second.slotImages[k], MacroImage{}) << "slot " << k;
}

// A macro never recorded takes its slot like any other, empty, and the later ones still compile.
TEST_F(CompileMacros, AnEmptyMacroTakesItsSlotEmptyAndCompilingGoesOn) {
  SavePress("a", 0x04);
  folder.files.SaveMacroContent("b", {});
  SavePress("c", 0x06);
  const CompiledMacros result = compiler.CompileMacros({"a", "b", "c"}, kNeither);
  EXPECT_THAT(result.failures, IsEmpty());
  EXPECT_EQ(result.slotImages[0][5], 0x04);
  EXPECT_EQ(result.slotImages[1], MacroImage{});
  EXPECT_EQ(result.slotImages[2][5], 0x06);
}

// A macro that cannot be compiled is a failure naming its file (and line); nothing of it reaches
// its slot, and the others still compile.
TEST_F(CompileMacros, AFailedMacroIsNamedAndTheOthersStillCompile) {
  SavePress("a", 0x04);
  SavePress("c", 0x06);
  const std::string b = folder.files.FilePath("b");
  struct Case {
    const char* what;
    std::function<void()> damage;
    std::string expected;
  };
  const Case cases[] = {
      {"vanished", [&] { std::filesystem::remove(b); },
       "Cannot open file \"" + b + "\". No such file or directory"},
      {"bad hex", [&] { std::ofstream(b, std::ios::binary) << "0123456789ABCDEF\r\nXYZ\r\n"; },
       b + ": Error: not a Hex String"},
      {"damaged line",
       [&] {
         folder.Save("b", {"1 B CODE:00G5", "0 50", "2 B CODE:0005"});
       },
       b + ": line 2: '1 B CODE:00G5' is not a key line ending in a four-digit code"},
  };
  for (const Case& c : cases) {
    c.damage();
    const CompiledMacros result = compiler.CompileMacros({"a", "b", "c"}, kNeither);
    EXPECT_THAT(result.failures, ElementsAre(MacroFailure{"b", c.expected})) << c.what;
    EXPECT_EQ(result.slotImages[0][5], 0x04) << c.what;
    EXPECT_EQ(result.slotImages[1], MacroImage{}) << c.what;
    EXPECT_EQ(result.slotImages[2][5], 0x06) << c.what;
  }
}

TEST_F(CompileMacros, NameTheMacrosThatWereShortened) {
  std::vector<std::string> events;
  for (int i = 0; i < 40; ++i)
    events.insert(events.end(), {"1 A CODE:0004", "0 50", "2 A CODE:0004", "0 50"});
  folder.Save("long", events);
  SavePress("short", 0x05);
  const CompiledMacros result = compiler.CompileMacros({"long", "short"}, kNeither);
  EXPECT_THAT(result.shortened, ElementsAre("long"));
  EXPECT_EQ(ShortenedMacrosMessage(result.shortened), "Macro too long for the mouse, shortened: long");
  EXPECT_EQ(ShortenedMacrosMessage({"a", "b"}), "Macro too long for the mouse, shortened: a, b");
  EXPECT_EQ(ShortenedMacrosMessage({}), "");
}

TEST_F(CompileMacros, OnlyTenMacrosAreCompiled) {
  std::vector<std::string> names;
  for (int i = 0; i < 11; ++i) {
    names.push_back("m" + std::to_string(i));
    SavePress(names.back(), 0x04 + i);
  }
  // The eleventh would not fit a slot; its file is not even read.
  std::filesystem::remove(folder.files.FilePath("m10"));
  const CompiledMacros result = compiler.CompileMacros(names, kNeither);
  EXPECT_THAT(result.failures, IsEmpty());
  EXPECT_EQ(result.slotImages[9][5], 0x0D);
}

} // namespace
} // namespace vorlix
