#include "config/IniFile.h"

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>

namespace vorlix {
namespace {

IniFile Parse(std::string_view text) { return IniFile::FromText(text); }

// ---- integers and booleans ------------------------------------------------------------------

struct IntegerCase {
  const char* text;
  std::optional<std::int32_t> value; // nullopt: the default is returned
};

constexpr std::int32_t kDefault = 77;

const IntegerCase kIntegerCases[] = {
    {"5", 5},
    {"0x5", 5},
    {"0X1f", 31},
    {"$1F", 31},
    {"$ff", 255},
    {"abc", std::nullopt},
    {"256", 256},
    {"-1", -1},
    {"+7", 7},
    {"007", 7},
    {"0", 0},
    {"0x", std::nullopt}, // not longer than 2 characters, so not hexadecimal, and not decimal
    {"$", std::nullopt},
    {"0xG", std::nullopt},
    {"-0x5", std::nullopt},
    {"12abc", std::nullopt},
    {"1 2", std::nullopt},
    {"", std::nullopt},
    {"-", std::nullopt},
    {"2147483647", INT_MAX},
    {"-2147483648", INT_MIN},
    {"2147483648", std::nullopt},
    {"99999999999999999999", std::nullopt},
    {"$FFFFFFFF", -1},
    {"0x100000000", std::nullopt},
    {"  42  ", 42}, // blanks around a value are not part of it
    {"\"9\"", 9},   // neither are quotes around it
    {"'0x10'", 16},
};

TEST(IniFileValues, IntegersReadAsDecimalOrHexadecimalElseTheDefault) {
  for (const auto& c : kIntegerCases) {
    const auto file = Parse(std::string("[S]\nK=") + c.text + "\n");
    EXPECT_EQ(file.ReadInteger("S", "K", kDefault), c.value.value_or(kDefault)) << '"' << c.text << '"';
  }
}

TEST(IniFileValues, MissingIntegerGivesTheDefault) {
  const auto file = Parse("[S]\nK=1\n");
  EXPECT_EQ(file.ReadInteger("S", "Other", kDefault), kDefault);
  EXPECT_EQ(file.ReadInteger("T", "K", kDefault), kDefault);
}

TEST(IniFileValues, BooleansReadAsIntegers) {
  const struct {
    const char* line; // empty: key missing
    bool defaultValue;
    bool expected;
  } cases[] = {
      {"K=1", false, true},    {"K=0", true, false},   {"K=2", false, true},
      {"K=-1", false, true},   {"K=0x0", true, false}, {"K=abc", true, true},
      {"K=abc", false, false}, {"", false, false},     {"", true, true},
  };
  for (const auto& c : cases) {
    const auto file = Parse(std::string("[S]\n") + c.line + "\n");
    EXPECT_EQ(file.ReadBool("S", "K", c.defaultValue), c.expected) << c.line << " default " << c.defaultValue;
  }
}

TEST(IniFileValues, WrittenIntegersAndBooleansAreDecimalText) {
  auto file = Parse("");
  file.WriteInteger("S", "A", -12);
  file.WriteInteger("S", "B", 255);
  file.WriteBool("S", "T", true);
  file.WriteBool("S", "F", false);
  EXPECT_EQ(file.ToText(), "[S]\r\nA=-12\r\nB=255\r\nT=1\r\nF=0\r\n");
}

// ---- text -----------------------------------------------------------------------------------

TEST(IniFileText, MissingKeyGivesTheDefaultAndEmptyValueGivesEmptyText) {
  const auto file = Parse("[GM]\nMode1=\n");
  EXPECT_EQ(file.ReadString("GM", "Mode1", "x"), "");
  EXPECT_EQ(file.ReadString("GM", "Mode2", "x"), "x");
}

TEST(IniFileText, SectionsAndKeysMatchWithoutRegardToCase) {
  const auto file = Parse("[mode1]\nkEY1=Left\n");
  EXPECT_EQ(file.ReadString("MODE1", "Key1", ""), "Left");
  EXPECT_TRUE(file.SectionExists("Mode1"));
  EXPECT_TRUE(file.ValueExists("Mode1", "key1"));
}

TEST(IniFileText, FirstMatchingSectionAndKeyWin) {
  const auto file = Parse("[S]\nK=first\nK=second\n[s]\nK=third\n");
  EXPECT_EQ(file.ReadString("S", "K", ""), "first");
}

TEST(IniFileText, Utf8PassesThroughUnchanged) {
  const std::string name = "Spiel \xC3\xBC \xE2\x82\xAC";
  auto file = Parse("");
  file.WriteString("GM", "Mode3", name);
  EXPECT_EQ(Parse(file.ToText()).ReadString("GM", "Mode3", ""), name);
}

TEST(IniFileText, ValuesLongerThan2047CharactersAreCutOnReading) {
  const struct {
    std::string value;
    std::size_t readLength;
  } cases[] = {
      {std::string(2047, 'a'), 2047},
      {std::string(2048, 'a'), 2047},
      {std::string(100000, 'a'), 2047},
      // The cut never splits a UTF-8 character: the two-byte character at 2046 is dropped whole.
      {std::string(2046, 'a') + "\xC3\xBC" + "zz", 2046},
  };
  for (const auto& c : cases) {
    auto file = Parse("");
    file.WriteString("S", "K", c.value);
    EXPECT_EQ(file.ReadString("S", "K", ""), c.value.substr(0, c.readLength)) << c.value.size();
    // The file itself keeps the whole value.
    EXPECT_NE(file.ToText().find(c.value), std::string::npos);
  }
}

TEST(IniFileText, WrittenValuesReadBackAsWritten) {
  const std::string values[] = {"plain",    "",      " leading", "trailing\t", "\"quoted\"",
                                "'single'", "a=b=c", "\"",       "[x]",        "; not a comment"};
  for (const auto& value : values) {
    auto file = Parse("");
    file.WriteString("S", "K", value);
    EXPECT_EQ(file.ReadString("S", "K", "?"), value) << value;
    EXPECT_EQ(Parse(file.ToText()).ReadString("S", "K", "?"), value) << value;
  }
}

TEST(IniFileText, LineBreaksInAValueBecomeBlanks) {
  auto file = Parse("");
  file.WriteString("S", "K", "one\r\ntwo\nthree");
  file.WriteString("S", "Next", "1");
  const auto reread = Parse(file.ToText());
  EXPECT_EQ(reread.ReadString("S", "K", ""), "one  two three");
  EXPECT_EQ(reread.ReadInteger("S", "Next", 0), 1);
}

TEST(IniFileText, NamesThatCannotBeStoredAreRejected) {
  auto file = Parse("");
  const std::pair<std::string, std::string> bad[] = {
      {"S]", "K"},  {"S\n", "K"}, {" S", "K"}, {"S", ""},   {"S", "K=1"},
      {"S", "K\r"}, {"S", " K"},  {"S", "[K"}, {"S", ";K"},
  };
  for (const auto& [section, key] : bad)
    EXPECT_THROW(file.WriteString(section, key, "v"), std::invalid_argument) << section << "/" << key;
  EXPECT_EQ(file.ToText(), "");
}

// ---- layout kept on writing -----------------------------------------------------------------

TEST(IniFileLayout, ReplacingAKeyKeepsItsPlaceAndTheOtherLines) {
  auto file = Parse("[Mode1]\r\nKey1=Left\r\nSpeed=3\r\nDPI=1\r\n");
  file.WriteInteger("mode1", "SPEED", 7);
  EXPECT_EQ(file.ToText(), "[Mode1]\r\nKey1=Left\r\nSpeed=7\r\nDPI=1\r\n");
}

TEST(IniFileLayout, NewKeyGoesAfterTheLastLineOfItsSection) {
  auto file = Parse("[GM]\r\nMode1=Mouse\r\n; note\r\n\r\n[Other]\r\nX=1\r\n");
  file.WriteString("gm", "cbMode", "2");
  EXPECT_EQ(file.ToText(), "[GM]\r\nMode1=Mouse\r\n; note\r\ncbMode=2\r\n\r\n[Other]\r\nX=1\r\n");
}

TEST(IniFileLayout, NewKeyOfAnEmptySectionFollowsItsHeader) {
  auto file = Parse("[Empty]\r\n\r\n[Next]\r\n");
  file.WriteString("Empty", "K", "v");
  EXPECT_EQ(file.ToText(), "[Empty]\r\nK=v\r\n\r\n[Next]\r\n");
}

TEST(IniFileLayout, NewSectionGoesAtTheEnd) {
  auto file = Parse("; settings\r\n[A]\r\nK=1\r\n");
  file.WriteString("B", "K", "2");
  file.WriteString("A", "L", "3");
  EXPECT_EQ(file.ToText(), "; settings\r\n[A]\r\nK=1\r\nL=3\r\n[B]\r\nK=2\r\n");
}

// The lookup index is built once per read and kept up to date by writes: after every write the
// object reads exactly what a fresh read of its own text reads.
TEST(IniFileLayout, WritesKeepReadsEqualToARereadOfTheText) {
  auto file = Parse("K=before any section\r\n[A]\r\nx=1\r\nX=2\r\n\r\n\r\n[B]\r\n[a]\r\nx=3\r\ny=4\r\n");
  const struct {
    const char* section;
    const char* key;
    const char* value;
  } writes[] = {
      {"a", "Y", "5"},  {"A", "x", "6"},  {"B", "x", "7"}, {"A", "z", "8"},  {"C", "k", "9"},
      {"c", "K", "10"}, {"A", "z", "11"}, {"", "K", "12"}, {"b", "y", "13"}, {"A", "y", "14"},
  };
  const char* sections[] = {"A", "a", "B", "C", "", "D"};
  const char* keys[] = {"x", "X", "y", "z", "k", "K", "w"};
  for (const auto& w : writes) {
    file.WriteString(w.section, w.key, w.value);
    const auto reread = Parse(file.ToText());
    for (const char* section : sections) {
      EXPECT_EQ(file.SectionExists(section), reread.SectionExists(section)) << section;
      for (const char* key : keys)
        EXPECT_EQ(file.ReadString(section, key, "-"), reread.ReadString(section, key, "-"))
            << "after " << w.section << "/" << w.key << ": " << section << "/" << key;
    }
  }
  EXPECT_EQ(file.ReadString("A", "y", ""), "14");
  EXPECT_EQ(file.ReadString("", "k", ""), "12"); // not the key before the first section
}

TEST(IniFileLayout, AnyLineEndIsRewrittenAsCrLf) {
  auto file = Parse("[S]\nA=1\rB=2\r\nC=3");
  file.WriteString("S", "A", "4");
  EXPECT_EQ(file.ToText(), "[S]\r\nA=4\r\nB=2\r\nC=3\r\n");
}

TEST(IniFileLayout, ByteOrderMarkIsKeptAndDoesNotHideTheFirstSection) {
  auto file = Parse("\xEF\xBB\xBF[GM]\r\nMode1=Mouse\r\n");
  EXPECT_EQ(file.ReadString("GM", "Mode1", ""), "Mouse");
  file.WriteString("GM", "Mode1", "Game");
  EXPECT_EQ(file.ToText(), "\xEF\xBB\xBF[GM]\r\nMode1=Game\r\n");
}

TEST(IniFileLayout, GarbageLinesAreIgnoredOnReadingAndKeptOnWriting) {
  const std::string text = "Orphan=1\r\n"
                           "just text\r\n"
                           "[Unclosed\r\n"
                           "[S]\r\n"
                           "no equals sign\r\n"
                           "; K=comment\r\n"
                           "# K=comment\r\n"
                           "=no key\r\n"
                           "[bad=1\r\n"
                           "\x01\xFF\x7F\r\n"
                           "  K  =  value  \r\n";
  auto file = Parse(text);
  EXPECT_EQ(file.ReadString("S", "K", ""), "value");
  EXPECT_FALSE(file.ValueExists("S", "no equals sign"));
  EXPECT_FALSE(file.ValueExists("S", "bad"));
  EXPECT_FALSE(file.SectionExists("Unclosed"));
  EXPECT_EQ(file.ToText(), text);

  file.WriteString("S", "Orphan", "2");
  EXPECT_EQ(file.ToText(), text + "Orphan=2\r\n");
}

TEST(IniFileLayout, ImageFileRoundTripKeepsDataKeysInOrder) {
  auto file = Parse("");
  std::string expected = "[Mode1_data]\r\n";
  for (int k = 0; k < 64; ++k) {
    file.WriteInteger("Mode1_data", "Data" + std::to_string(k), k * 4);
    expected += "Data" + std::to_string(k) + "=" + std::to_string(k * 4) + "\r\n";
  }
  EXPECT_EQ(file.ToText(), expected);
  const auto reread = Parse(file.ToText());
  for (int k = 0; k < 64; ++k)
    EXPECT_EQ(reread.ReadInteger("mode1_DATA", "data" + std::to_string(k), -1), k * 4);
}

} // namespace
} // namespace vorlix
