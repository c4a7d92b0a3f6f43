#include "platform/linux/pointer/KConfigText.h"

#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace vorlix {
namespace {

const KConfigText::Group kMouse{"Mouse"};
const KConfigText::Group kDevice{"Libinput", "1241", "63015", "USB Gaming Mouse"};

TEST(KConfigTextTest, SettingAKeyTouchesOnlyItsValue) {
  const struct {
    const char* name;
    KConfigText::Group group;
    const char* before;
    const char* after;
  } cases[] = {
      {"replaced in place, blanks and other keys kept", kMouse,
       "# mine\n[Mouse]\ncursorTheme=breeze\nXLbInptPointerAcceleration = 0.7\n\n[Keyboard]\nNumLock=0\n",
       "# mine\n[Mouse]\ncursorTheme=breeze\nXLbInptPointerAcceleration = -0.500\n\n[Keyboard]\nNumLock=0\n"},
      {"added after the group's last key, before its blank line", kMouse,
       "[Mouse]\ncursorTheme=breeze\n\n[Keyboard]\nNumLock=0\n",
       "[Mouse]\ncursorTheme=breeze\nXLbInptPointerAcceleration=-0.500\n\n[Keyboard]\nNumLock=0\n"},
      {"a new group at the end", kDevice, "[Mouse]\ncursorTheme=breeze\n",
       "[Mouse]\ncursorTheme=breeze\n\n[Libinput][1241][63015][USB Gaming "
       "Mouse]\nXLbInptPointerAcceleration=-0.500\n"},
      {"an empty file", kMouse, "", "[Mouse]\nXLbInptPointerAcceleration=-0.500\n"},
      {"the last line without its break", kMouse, "[Mouse]\ncursorTheme=breeze",
       "[Mouse]\ncursorTheme=breeze\nXLbInptPointerAcceleration=-0.500\n"},
      {"CRLF lines keep their CR", kMouse, "[Mouse]\r\nXLbInptPointerAcceleration=1\r\n",
       "[Mouse]\r\nXLbInptPointerAcceleration=-0.500\r\n"},
      {"a locale or flag suffix is another key", kMouse, "[Mouse]\nXLbInptPointerAcceleration[$i]=1\n",
       "[Mouse]\nXLbInptPointerAcceleration[$i]=1\nXLbInptPointerAcceleration=-0.500\n"},
      {"a group of the same name further on is the same group", kMouse,
       "[Mouse]\na=1\n[Other]\n[Mouse]\nXLbInptPointerAcceleration=1\n",
       "[Mouse]\na=1\n[Other]\n[Mouse]\nXLbInptPointerAcceleration=-0.500\n"},
      {"a subgroup is not its parent", kMouse, "[Mouse][Sub]\nXLbInptPointerAcceleration=1\n",
       "[Mouse][Sub]\nXLbInptPointerAcceleration=1\n\n[Mouse]\nXLbInptPointerAcceleration=-0.500\n"},
      {"a key written twice is KConfig's by its last line", kMouse,
       "[Mouse]\nXLbInptPointerAcceleration=1\n[Other]\n[Mouse]\nXLbInptPointerAcceleration=0.2\n",
       "[Mouse]\nXLbInptPointerAcceleration=1\n[Other]\n[Mouse]\nXLbInptPointerAcceleration=-0.500\n"},
      {"bytes that are no text stay", kMouse, "\xff\xfe[\x01\n[Mouse]\n\x80=\x90\n",
       "\xff\xfe[\x01\n[Mouse]\n\x80=\x90\nXLbInptPointerAcceleration=-0.500\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    KConfigText text(c.before);
    text.Set(c.group, "XLbInptPointerAcceleration", "-0.500");
    EXPECT_EQ(text.Text(), c.after);
    EXPECT_EQ(text.Get(c.group, "XLbInptPointerAcceleration"), "-0.500");
  }
}

TEST(KConfigTextTest, GroupNamesAndValuesAreEscapedAsPlasmaWritesThem) {
  EXPECT_EQ(KConfigText::Header({"Libinput", "0", "0", "A [weird] \\ mouse\n"}),
            "[Libinput][0][0][A \\x5bweird\\x5d \\\\ mouse\\n]");
  KConfigText text("");
  const KConfigText::Group group{"Libinput", "1", "2", "Mouse [2]"};
  text.Set(group, "Name", " padded\tvalue ");
  EXPECT_EQ(text.Text(), "[Libinput][1][2][Mouse \\x5b2\\x5d]\nName=\\spadded\\tvalue\\s\n");
  EXPECT_EQ(text.Get(group, "Name"), " padded\tvalue ");
  EXPECT_EQ(text.Get(group, "Other"), std::nullopt);
  EXPECT_EQ(text.Get({"Nothing"}, "Name"), std::nullopt);
}

// Integers and flags as kreadconfig5 reads them (checked against it), reals as Qt's C notation:
// a comma locale changes nothing, and what is no finite number is none.
TEST(KConfigTextTest, NumbersAndFlagsReadAsKConfigReadsThem) {
  const test::ScopedLocale comma(test::kCommaLocale);
  if (!comma.Ok()) GTEST_SKIP() << test::kCommaLocale << " is missing: run scripts/setup to make it";
  const struct {
    const char* value;
    std::optional<double> real;
    std::optional<int> integer;
    bool flag;
  } cases[] = {
      {"0.050", 0.05, std::nullopt, true},
      {"0,600", std::nullopt, std::nullopt, true},
      {" -0.5 ", -0.5, std::nullopt, true},
      {"1e-1", 0.1, std::nullopt, true},
      {"+7", 7, 7, true},
      {"7x", std::nullopt, std::nullopt, true},
      {"0x10", std::nullopt, std::nullopt, true},
      {"nan", std::nullopt, std::nullopt, true},
      {"0", 0, 0, false},
      {"OFF", std::nullopt, std::nullopt, false},
      {"No", std::nullopt, std::nullopt, false},
      {"false", std::nullopt, std::nullopt, false},
      {"", std::nullopt, std::nullopt, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const KConfigText text(std::string("[Mouse]\nKey=") + c.value + "\n");
    EXPECT_EQ(text.Real(kMouse, "Key"), c.real);
    EXPECT_EQ(text.Integer(kMouse, "Key"), c.integer);
    EXPECT_EQ(text.Flag(kMouse, "Key"), c.flag);
  }
  const KConfigText empty("");
  EXPECT_EQ(empty.Real(kMouse, "Key"), std::nullopt);
  EXPECT_EQ(empty.Integer(kMouse, "Key"), std::nullopt);
  EXPECT_EQ(empty.Flag(kMouse, "Key"), std::nullopt);
}

} // namespace
} // namespace vorlix
