#include "form/UserError.h"
#include "macro/DesBlock.h"
#include "macro/DesCipher.h"
#include "macro/HexCodec.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {
namespace {

constexpr std::string_view kMacroKey = "Brolt";

std::uint64_t Block(std::string_view hex) { return std::stoull(std::string(hex), nullptr, 16); }

DesRoundKeys RoundKeys(std::string_view keyHex) {
  std::array<std::uint8_t, kDesKeySize> key{};
  const std::string bytes = HexTextToBytes(keyHex);
  std::copy(bytes.begin(), bytes.end(), key.begin());
  return DesKeySchedule(key);
}

struct KnownAnswer {
  std::string_view key;
  std::string_view plain;
  std::string_view cipher;
};

// Published DES test vectors.
constexpr KnownAnswer kKnownAnswers[] = {
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
    {"0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815"}, // "Now is t"
    {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900"},
    {"0000000000000000", "0000000000000000", "8CA64DE9C1B123A7"},
    {"0101010101010101", "0000000000000000", "8CA64DE9C1B123A7"}, // parity bits ignored
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "7359B2163E4EDC58"},
};

TEST(DesBlock, MatchesPublishedVectorsBothWays) {
  for (const auto& v : kKnownAnswers) {
    const DesRoundKeys keys = RoundKeys(v.key);
    EXPECT_EQ(DesCipherBlock(Block(v.plain), keys, false), Block(v.cipher)) << v.key << ' ' << v.plain;
    EXPECT_EQ(DesCipherBlock(Block(v.cipher), keys, true), Block(v.plain)) << v.key << ' ' << v.cipher;
  }
}

TEST(DesEncryptHex, MatchesPublishedVectorAtStringLevel) {
  EXPECT_EQ(DesEncryptHex(HexTextToBytes("0123456789ABCDEF"), HexTextToBytes("133457799BBCDFF1")),
            "85E813540F0AB405");
}

// Lines of macro files already written must keep reading back: pin two of them.
TEST(DesEncryptHex, GivesTheStoredLinesOfMacroFiles) {
  EXPECT_EQ(DesEncryptHex("1", kMacroKey), "A3AE96D601BF0ECF");
  EXPECT_EQ(DesEncryptHex("1 A CODE:0004", kMacroKey), "082EBC19BE903CCFE173C4EA85E91235");
}

// OpenSSL's DES-ECB, run as a separate program, is the independent reference.
class DesAgainstOpenssl : public ::testing::Test {
protected:
  static std::optional<std::string> OpensslEncipher(std::string_view padded, std::string_view keyHex) {
    std::string path = (std::filesystem::temp_directory_path() / "vorlix_des_XXXXXX").string();
    const int fd = mkstemp(path.data());
    if (fd < 0) return std::nullopt;
    close(fd);
    std::ofstream(path, std::ios::binary) << padded;
    const std::string command = "openssl enc -des-ecb -provider legacy -provider default -nopad -K " +
                                std::string(keyHex) + " -in " + path + " 2>/dev/null";
    std::optional<std::string> output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      std::string bytes;
      std::array<char, 256> buffer{};
      for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        bytes.append(buffer.data(), n);
      if (pclose(pipe) == 0) output = bytes;
    }
    std::filesystem::remove(path);
    return output;
  }

  void SetUp() override {
    const auto probe = OpensslEncipher(std::string(8, 'x'), "0000000000000000");
    if (!probe || probe->size() != 8) GTEST_SKIP() << "openssl with the legacy provider is not available";
  }
};

TEST_F(DesAgainstOpenssl, AgreesForTheMacroFileKey) {
  const std::string keyHex = BytesToHexText(std::string(kMacroKey) + std::string(8 - kMacroKey.size(), '\0'));
  for (std::string_view text : {"1", "0 120", "1 A CODE:0004", "2 Space bar CODE:002C", "12345678",
                                "123456789", "\x7F\x80\xFF high bytes"}) {
    std::string padded(text);
    padded.resize((padded.size() + 7) / 8 * 8, '\0');
    const auto reference = OpensslEncipher(padded, keyHex);
    ASSERT_TRUE(reference) << text;
    EXPECT_EQ(DesEncryptHex(text, kMacroKey), BytesToHexText(*reference)) << text;
  }
}

TEST(DesCipher, EmptyTextGivesEmptyCipherAndBack) {
  EXPECT_EQ(DesEncryptString("", kMacroKey), "");
  EXPECT_EQ(DesEncryptHex("", kMacroKey), "");
  EXPECT_EQ(DesDecryptHex("", kMacroKey), "");
  EXPECT_EQ(DesDecryptString("", kMacroKey), "");
}

TEST(DesEncryptHex, WritesSixteenUpperCaseDigitsPerStartedBlock) {
  struct Case {
    std::string_view text;
    std::size_t digits;
  };
  constexpr Case kCases[] = {
      {"1", 16}, {"1234567", 16}, {"12345678", 16}, {"123456789", 32}, {"1 A CODE:0004", 32}};
  for (const auto& c : kCases) {
    const std::string hex = DesEncryptHex(c.text, kMacroKey);
    EXPECT_EQ(hex.size(), c.digits) << c.text;
    EXPECT_TRUE(std::ranges::all_of(hex, [](char h) { return std::isdigit(h) || (h >= 'A' && h <= 'F'); }))
        << hex;
  }
}

TEST(DesDecryptHex, AcceptsLowerCaseDigits) {
  std::string hex = DesEncryptHex("1 A CODE:0004", kMacroKey);
  std::ranges::transform(hex, hex.begin(), [](char h) { return static_cast<char>(std::tolower(h)); });
  EXPECT_EQ(DesDecryptHex(hex, kMacroKey), "1 A CODE:0004");
}

TEST(DesDecryptHex, DropsALoneLastDigitAndAnIncompleteLastBlock) {
  const std::string hex = DesEncryptHex("1 A CODE:0004", kMacroKey);
  EXPECT_EQ(DesDecryptHex(hex + "7", kMacroKey), "1 A CODE:0004");
  EXPECT_EQ(DesDecryptHex(hex.substr(0, 17), kMacroKey), "1 A CODE");
  EXPECT_EQ(DesDecryptHex(hex.substr(0, 30), kMacroKey), "1 A CODE");
  EXPECT_EQ(DesDecryptHex(hex.substr(0, 15), kMacroKey), "");
}

TEST(DesDecryptHex, RefusesNonHexWithTheExactText) {
  for (std::string_view hex : {"A3AE96D601BF0ECG", "zz", "A3 E96D601BF0ECF"}) {
    try {
      DesDecryptHex(hex, kMacroKey);
      ADD_FAILURE() << "accepted " << hex;
    } catch (const UserError& e) {
      EXPECT_STREQ(e.what(), "Error: not a Hex String");
    }
  }
}

TEST(DesEncryptString, RefusesTextEndingInAZeroByteWithTheExactText) {
  for (std::string_view text :
       {std::string_view("\0", 1), std::string_view("abc\0", 4), std::string_view("12345678\0", 9)}) {
    try {
      DesEncryptHex(text, kMacroKey);
      ADD_FAILURE() << "accepted a text of " << text.size() << " bytes";
    } catch (const UserError& e) {
      EXPECT_STREQ(e.what(), "Error: the last char is NULL char.");
    }
  }
}

TEST(DesCipher, KeyIsPaddedWithZerosOrCutToEightBytes) {
  const std::string_view text = "2 A CODE:0004";
  EXPECT_EQ(DesEncryptHex(text, "Brolt"), DesEncryptHex(text, std::string("Brolt\0\0\0", 8)));
  EXPECT_EQ(DesEncryptHex(text, ""), DesEncryptHex(text, std::string(8, '\0')));
  EXPECT_EQ(DesEncryptHex(text, "BroltKey"), DesEncryptHex(text, "BroltKey and more"));
  EXPECT_NE(DesEncryptHex(text, "BroltKey"), DesEncryptHex(text, "BroltKez"));
}

TEST(DesCipher, RoundTripsTextsNotEndingInZero) {
  const std::string embeddedZeros("a\0\0b", 4);
  const std::string leadingZero("\0lead", 5);
  const std::string allBytes = [] {
    std::string s;
    for (int b = 0; b < 256; ++b) s += static_cast<char>(b);
    return s + 'x';
  }();
  for (std::string_view key :
       {std::string_view("Brolt"), std::string_view(""), std::string_view("a much longer key")})
    for (std::string_view text :
         {std::string_view("1"), std::string_view("0 120"), std::string_view(embeddedZeros),
          std::string_view(leadingZero), std::string_view(allBytes)}) {
      EXPECT_EQ(DesDecryptHex(DesEncryptHex(text, key), key), text);
      EXPECT_EQ(DesDecryptString(DesEncryptString(text, key), key), text);
    }
}

TEST(DesDecryptHex, WrongKeyGivesOtherBytesWithoutError) {
  const std::string hex = DesEncryptHex("1 A CODE:0004", kMacroKey);
  std::string plain;
  EXPECT_NO_THROW(plain = DesDecryptHex(hex, "Other"));
  EXPECT_NE(plain, "1 A CODE:0004");
}

} // namespace
} // namespace vorlix
