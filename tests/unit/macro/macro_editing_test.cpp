#include "macro/MacroEditing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(MacroEditing, UpTimeGoesToTheNextTenAndOneFurtherFromFive) {
  struct Case {
    int value;
    int expected;
  };
  constexpr int kMax = std::numeric_limits<int>::max();
  for (const Case& c : {Case{93, 100}, Case{95, 110}, Case{50, 60}, Case{0, 10}, Case{4, 10}, Case{5, 20},
                        Case{-13, 0}, Case{kMax, kMax}})
    EXPECT_EQ(LengthenDelay(c.value), c.expected) << c.value;
}

TEST(MacroEditing, DownTimeGoesToTheTenBelowAndOneFurtherFromFiveNeverBelowZero) {
  struct Case {
    int value;
    std::optional<int> expected;
  };
  for (const Case& c : {Case{93, 80}, Case{97, 70}, Case{50, 40}, Case{16, 0}, Case{5, 0}, Case{10, 0},
                        Case{0, std::nullopt}, Case{-20, std::nullopt}})
    EXPECT_EQ(ShortenDelay(c.value), c.expected) << c.value;
}

TEST(MacroEditing, AClickIntoAnEmptyContentGetsTheHeaderAndTheNextOneADelayFirst) {
  MacroLines lines;
  InsertMouseClick(lines, MouseButton::kLeft);
  EXPECT_THAT(lines, ElementsAre("1", "1 Left Key  CODE:0071", "0 50", "2 Left Key  CODE:0071"));
  InsertMouseClick(lines, MouseButton::kRight);
  EXPECT_THAT(lines, ElementsAre("1", "1 Left Key  CODE:0071", "0 50", "2 Left Key  CODE:0071", "0 50",
                                 "1 Right Key  CODE:0073", "0 50", "2 Right Key  CODE:0073"));
  // A content holding only its header has no event to keep apart from.
  MacroLines headerOnly{"1"};
  InsertMouseClick(headerOnly, MouseButton::kMiddle);
  EXPECT_THAT(headerOnly, ElementsAre("1", "1 Mid Key  CODE:0072", "0 50", "2 Mid Key  CODE:0072"));
}

// Item i shows line i + 1. Two presses: A at items 0..2, B at items 4..6 after the delay at 3.
const MacroLines kTwoPresses{"1",    "1 A CODE:0004", "0 93", "2 A CODE:0004",
                             "0 40", "1 B CODE:0005", "0 70", "2 B CODE:0005"};
const MacroLines kOnePress{"1", "1 A CODE:0004", "0 93", "2 A CODE:0004"};

TEST(MacroEditing, DeleteKeyRemovesTheWholePressAroundTheSelectedItem) {
  struct Case {
    const char* what;
    MacroLines lines;
    int item;
    MacroLines expected;
  };
  const Case cases[] = {
      {"first down", kTwoPresses, 0, {"1", "1 B CODE:0005", "0 70", "2 B CODE:0005"}},
      {"first up", kTwoPresses, 2, {"1", "1 B CODE:0005", "0 70", "2 B CODE:0005"}},
      {"later down takes the delay before it", kTwoPresses, 4, kOnePress},
      {"later up takes the delay before its down", kTwoPresses, 6, kOnePress},
      {"short content, down: everything, header too", kOnePress, 0, {}},
      {"short content, up: everything, header too", kOnePress, 2, {}},
  };
  for (const Case& c : cases) {
    MacroLines lines = c.lines;
    EXPECT_TRUE(DeleteKeyPress(lines, c.item)) << c.what;
    EXPECT_EQ(lines, c.expected) << c.what;
  }
}

TEST(MacroEditing, DeleteKeyLeavesDelaysAndLoneUpLinesAlone) {
  struct Case {
    const char* what;
    MacroLines lines;
    int item;
  };
  const MacroLines upFirst{"1", "2 A CODE:0004", "0 50", "1 B CODE:0005", "0 50", "2 B CODE:0005"};
  const Case cases[] = {
      {"a delay", kTwoPresses, 1},           {"a delay between presses", kTwoPresses, 3},
      {"short delay", kOnePress, 1},         {"up at item 0", upFirst, 0},
      {"nothing selected", kTwoPresses, -1}, {"past the end", kTwoPresses, 7},
  };
  for (const Case& c : cases) {
    MacroLines lines = c.lines;
    EXPECT_FALSE(DeleteKeyPress(lines, c.item)) << c.what;
    EXPECT_EQ(lines, c.lines) << c.what;
  }
}

TEST(MacroEditing, AnItemShowsItsValueOrKeyNameAndTheIconOfItsKind) {
  struct Case {
    const char* line;
    const char* text;
    int icon;
  };
  for (const Case& c :
       {Case{"0 50", "50 ms", 0}, Case{"1 A CODE:0004", "A", 1},
        Case{"2 Left Key  CODE:0071", "Left Key ", 2}, Case{"1 Right Ctrl CODE:2222", "Right Ctrl", 1},
        Case{"1 short", "", 1}, Case{"junk", "junk", 0}, Case{"", "", 0}}) {
    EXPECT_EQ(ContentItemText(c.line), c.text) << c.line;
    EXPECT_EQ(ContentItemIcon(c.line), c.icon) << c.line;
  }
}

} // namespace
} // namespace vorlix
