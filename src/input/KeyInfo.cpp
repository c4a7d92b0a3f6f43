#include "input/KeyInfo.h"

#include "input/KeyNames.h"

#include <array>
#include <cstdio>
#include <string_view>

namespace vorlix {

namespace {

constexpr std::uint32_t kRepeatCountMask = 0xFFFF;
constexpr int kScanCodeShift = 16;
constexpr std::uint32_t kScanCodeMask = 0xFF;
constexpr std::uint32_t kExtendedBit = 1u << 24;
constexpr std::uint32_t kAltDownBit = 1u << 29;
constexpr std::uint32_t kPrevDownBit = 1u << 30;
constexpr std::uint32_t kTransitionBit = 1u << 31;
constexpr std::size_t kNameBufferChars = 79; // one of them the terminator

// Names of the keys without the extended bit, by scan code (set 1, US keyboard).
// clang-format off
constexpr std::array<std::string_view, 0x77> kPlainNames{
    "",        "Esc",     "1",         "2",       "3",       "4",     "5",           "6",       // 0x00
    "7",       "8",       "9",         "0",       "-",       "=",     "Backspace",   "Tab",     // 0x08
    "Q",       "W",       "E",         "R",       "T",       "Y",     "U",           "I",       // 0x10
    "O",       "P",       "[",         "]",       "Enter",   "Ctrl",  "A",           "S",       // 0x18
    "D",       "F",       "G",         "H",       "J",       "K",     "L",           ";",       // 0x20
    "'",       "`",       "Shift",     "\\",      "Z",       "X",     "C",           "V",       // 0x28
    "B",       "N",       "M",         ",",       ".",       "/",     "Right Shift", "Num *",   // 0x30
    "Alt",     "Space",   "Caps Lock", "F1",      "F2",      "F3",    "F4",          "F5",      // 0x38
    "F6",      "F7",      "F8",        "F9",      "F10",     "Pause", "Scroll Lock", "Num 7",   // 0x40
    "Num 8",   "Num 9",   "Num -",     "Num 4",   "Num 5",   "Num 6", "Num +",       "Num 1",   // 0x48
    "Num 2",   "Num 3",   "Num 0",     "Num Del", "Sys Req", "",      "\\",          "F11",     // 0x50
    "F12",     "",        "",          "",        "",        "",      "",            "",        // 0x58
    "",        "",        "",          "",        "F13",     "F14",   "F15",         "F16",     // 0x60
    "F17",     "F18",     "F19",       "F20",     "F21",     "F22",   "F23",         "",        // 0x68
    "",        "",        "",          "",        "",        "",      "F24",                    // 0x70
};
// clang-format on

struct ExtendedName {
  std::uint8_t scanCode;
  std::string_view name;
};

// The right-hand and navigation keys, which carry the extended bit.
constexpr ExtendedName kExtendedNames[] = {
    {0x1C, "Num Enter"}, {0x1D, "Right Ctrl"},   {0x35, "Num /"},         {0x37, "Prnt Scrn"},
    {0x38, "Right Alt"}, {0x45, "Num Lock"},     {0x46, "Break"},         {0x47, "Home"},
    {0x48, "Up"},        {0x49, "Page Up"},      {0x4B, "Left"},          {0x4D, "Right"},
    {0x4F, "End"},       {0x50, "Down"},         {0x51, "Page Down"},     {0x52, "Insert"},
    {0x53, "Delete"},    {0x5B, "Left Windows"}, {0x5C, "Right Windows"}, {0x5D, "Application"},
};

const char* BooleanText(bool value) { return value ? "True" : "False"; }

} // namespace

TKeyInfo DecodeKeyInfo(std::int32_t lParam) {
  const auto bits = static_cast<std::uint32_t>(lParam);
  TKeyInfo info;
  info.RepeatCount = static_cast<std::int32_t>(bits & kRepeatCountMask);
  info.ScanCode = static_cast<std::int32_t>((bits >> kScanCodeShift) & kScanCodeMask);
  info.Extended = (bits & kExtendedBit) != 0;
  info.AltDown = (bits & kAltDownBit) != 0;
  info.PrevDown = (bits & kPrevDownBit) != 0;
  info.Down = (bits & kTransitionBit) == 0;
  info.KeyName = KeyNameText(lParam);
  return info;
}

std::uint16_t KeystrokeKey(std::int32_t lParam) {
  const auto bits = static_cast<std::uint32_t>(lParam);
  return static_cast<std::uint16_t>((bits >> kScanCodeShift) &
                                    (kScanCodeMask | (kExtendedBit >> kScanCodeShift)));
}

std::string KeyNameText(std::int32_t lParam) {
  const auto bits = static_cast<std::uint32_t>(lParam);
  const std::uint32_t scanCode = (bits >> kScanCodeShift) & kScanCodeMask;
  std::string_view name;
  if ((bits & kExtendedBit) != 0) {
    for (const ExtendedName& row : kExtendedNames) {
      if (row.scanCode == scanCode) name = row.name;
    }
  } else if (scanCode < kPlainNames.size()) {
    name = kPlainNames[scanCode];
  }
  return std::string(name.substr(0, kNameBufferChars - 1));
}

std::array<std::string, 2> KeyEventDiagnostics(std::int32_t wParam, std::int32_t lParam) {
  const TKeyInfo info = DecodeKeyInfo(lParam);
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(lParam));
  return {"Key " + WatchKeyName(wParam) + " ," + hex,
          "    Repeat: Scan Code:" + std::to_string(info.ScanCode) + " PrevDown:" +
              BooleanText(info.PrevDown) + " Down:" + BooleanText(info.Down) + " Name:" + info.KeyName};
}

} // namespace vorlix
