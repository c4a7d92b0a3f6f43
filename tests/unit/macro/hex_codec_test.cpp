#include "form/UserError.h"
#include "macro/HexCodec.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlix {
namespace {

struct HexValueCase {
  std::string_view digits;
  std::uint32_t value;
};

TEST(HexStrToInt, ReadsDigitsOfEitherCase) {
  constexpr HexValueCase kCases[] = {
      {"", 0},
      {"0", 0},
      {"9", 9},
      {"a", 10},
      {"F", 15},
      {"ff", 255},
      {"FF", 255},
      {"aB", 0xAB},
      {"00", 0},
      {"1234", 0x1234},
      {"DeadBeef", 0xDEADBEEF},
      {"FFFFFFFF", 0xFFFFFFFF},
      {"123456789", 0x23456789}, // overlong input wraps modulo 2^32
  };
  for (const auto& c : kCases) EXPECT_EQ(HexStrToInt(c.digits), c.value) << '"' << c.digits << '"';
}

TEST(HexStrToInt, RefusesAnyOtherCharacterWithTheExactText) {
  constexpr std::string_view kBad[] = {"G", "g0", "1 ", " 1", "-1", "0x1", "+", "\xC3\xA4", {"\0", 1}};
  for (std::string_view digits : kBad) {
    try {
      HexStrToInt(digits);
      ADD_FAILURE() << "accepted \"" << digits << '"';
    } catch (const UserError& e) {
      EXPECT_STREQ(e.what(), "Error: not a Hex String");
    }
  }
}

TEST(BytesToHexText, WritesTwoUpperCaseDigitsPerByteHighFirst) {
  EXPECT_EQ(BytesToHexText(""), "");
  EXPECT_EQ(BytesToHexText(std::string("\x00\x0A\xF0\xff\x7f", 5)), "000AF0FF7F");
}

TEST(HexTextToBytes, ReadsPairsAndIgnoresALoneLastCharacter) {
  EXPECT_EQ(HexTextToBytes(""), "");
  EXPECT_EQ(HexTextToBytes("0"), "");
  EXPECT_EQ(HexTextToBytes("00ff7F"), std::string("\x00\xFF\x7F", 3));
  EXPECT_EQ(HexTextToBytes("41424"), "AB");
  EXPECT_EQ(HexTextToBytes("4142Z"), "AB"); // the lone character is never looked at
}

TEST(HexTextToBytes, RefusesABadPairAnywhere) {
  for (std::string_view hex : {"zz", "41 2", "4142G3", "4142-1"})
    EXPECT_THROW(HexTextToBytes(hex), UserError) << hex;
}

} // namespace
} // namespace vorlix
