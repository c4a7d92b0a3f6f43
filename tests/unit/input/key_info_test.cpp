#include "input/KeyInfo.h"

#include <gtest/gtest.h>

#include <string_view>

namespace vorlix {
namespace {

TEST(DecodeKeyInfo, ReadsEveryFieldFromItsBits) {
  struct Case {
    std::uint32_t lParam;
    int repeatCount;
    int scanCode;
    bool extended;
    bool altDown;
    bool prevDown;
    bool down;
    std::string_view keyName;
  };
  constexpr Case kCases[] = {
      {0x001D0001, 1, 0x1D, false, false, false, true, "Ctrl"},
      {0xC11D0001, 1, 0x1D, true, false, true, false, "Right Ctrl"},
      {0x011D0001, 1, 0x1D, true, false, false, true, "Right Ctrl"},
      {0x20380001, 1, 0x38, false, true, false, true, "Alt"},
      {0x21380001, 1, 0x38, true, true, false, true, "Right Alt"},
      {0x402A0005, 5, 0x2A, false, false, true, true, "Shift"},
      {0x80360001, 1, 0x36, false, false, false, false, "Right Shift"},
      {0x015B0001, 1, 0x5B, true, false, false, true, "Left Windows"},
      {0x015C0001, 1, 0x5C, true, false, false, true, "Right Windows"},
      {0x001EFFFF, 0xFFFF, 0x1E, false, false, false, true, "A"},
      {0x00000000, 0, 0, false, false, false, true, ""},
      {0xFFFFFFFF, 0xFFFF, 0xFF, true, true, true, false, ""},
  };
  for (const Case& c : kCases) {
    const TKeyInfo info = DecodeKeyInfo(static_cast<std::int32_t>(c.lParam));
    EXPECT_EQ(info.RepeatCount, c.repeatCount) << std::hex << c.lParam;
    EXPECT_EQ(info.ScanCode, c.scanCode) << std::hex << c.lParam;
    EXPECT_EQ(info.Extended, c.extended) << std::hex << c.lParam;
    EXPECT_EQ(info.AltDown, c.altDown) << std::hex << c.lParam;
    EXPECT_EQ(info.PrevDown, c.prevDown) << std::hex << c.lParam;
    EXPECT_EQ(info.Down, c.down) << std::hex << c.lParam;
    EXPECT_EQ(info.KeyName, c.keyName) << std::hex << c.lParam;
  }
}

// The key of a keystroke is the same at its press and release and differs for left and right.
TEST(KeystrokeKey, IsTheScanCodeWithTheExtendedBitWhateverTheOtherBits) {
  struct Case {
    std::uint32_t lParam;
    std::uint16_t key;
  };
  constexpr Case kCases[] = {
      {0x001D0001, 0x01D}, {0xC01D0001, 0x01D}, {0x011D0001, 0x11D}, {0xC11D0001, 0x11D},
      {0x21380001, 0x138}, {0x7EFFFFFF, 0x0FF}, {0xFFFFFFFF, 0x1FF}, {0x00000000, 0x000},
  };
  for (const Case& c : kCases)
    EXPECT_EQ(KeystrokeKey(static_cast<std::int32_t>(c.lParam)), c.key) << std::hex << c.lParam;
}

TEST(KeyNameText, NamesKeysByScanCodeAndExtendedBit) {
  struct Case {
    int scanCode;
    bool extended;
    std::string_view name;
  };
  constexpr Case kCases[] = {
      {0x01, false, "Esc"},        {0x0B, false, "0"},       {0x1C, false, "Enter"},
      {0x1C, true, "Num Enter"},   {0x2B, false, "\\"},      {0x37, false, "Num *"},
      {0x37, true, "Prnt Scrn"},   {0x39, false, "Space"},   {0x45, false, "Pause"},
      {0x45, true, "Num Lock"},    {0x47, false, "Num 7"},   {0x47, true, "Home"},
      {0x49, true, "Page Up"},     {0x53, false, "Num Del"}, {0x53, true, "Delete"},
      {0x58, false, "F12"},        {0x64, false, "F13"},     {0x76, false, "F24"},
      {0x5D, true, "Application"}, {0x77, false, ""},        {0x1E, true, ""},
  };
  for (const Case& c : kCases) {
    const auto lParam = static_cast<std::int32_t>((c.scanCode << 16) | (c.extended ? 1 << 24 : 0) | 1);
    EXPECT_EQ(KeyNameText(lParam), c.name) << std::hex << c.scanCode << " " << c.extended;
  }
}

TEST(KeyEventDiagnostics, NameTheCodeAndSpellOutTheKeyData) {
  struct Case {
    std::int32_t vk;
    std::uint32_t lParam;
    std::string_view key;
    std::string_view data;
  };
  constexpr Case kCases[] = {
      {0x11, 0x011D0001, "Key CTRL ,011D0001",
       "    Repeat: Scan Code:29 PrevDown:False Down:True Name:Right Ctrl"},
      {0x41, 0xC01E0001, "Key A ,C01E0001", "    Repeat: Scan Code:30 PrevDown:True Down:False Name:A"},
      {0xE8, 0x00000000, "Key undefined 0x00E8 ,00000000",
       "    Repeat: Scan Code:0 PrevDown:False Down:True Name:"},
  };
  for (const Case& c : kCases) {
    const auto lines = KeyEventDiagnostics(c.vk, static_cast<std::int32_t>(c.lParam));
    EXPECT_EQ(lines[0], c.key);
    EXPECT_EQ(lines[1], c.data);
  }
}

} // namespace
} // namespace vorlix
