#include "input/KeyNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string_view>

namespace vorlix {
namespace {

using K = TKeyboardHookKey;

struct KeyCase {
  int vk;
  K key;
  std::string_view name;
  std::uint8_t usage;
};

// A few members of every run, their ends included, and the irregular rows.
constexpr KeyCase kKeyCases[] = {
    {0x60, K::kh_Numpad0, "0 (numeric pad)", 0x62},
    {0x61, K::kh_Numpad1, "1 (numeric pad)", 0x59},
    {0x69, K::kh_Numpad9, "9 (numeric pad)", 0x61},
    {0x70, K::kh_F1, "F1", 0x3A},
    {0x7B, K::kh_F12, "F12", 0x45},
    {0x7C, K::kh_F13, "F13", 0x68},
    {0x85, K::kh_F22, "F22", 0x71},
    {0x86, K::kh_F23, "F23", 0x72},
    {0x87, K::kh_F24, "F24", 0x73},
    {0x41, K::kh_A, "A", 0x04},
    {0x4D, K::kh_M, "M", 0x10},
    {0x5A, K::kh_Z, "Z", 0x1D},
    {0x30, K::kh_0, "0", 0x27},
    {0x31, K::kh_1, "1", 0x1E},
    {0x39, K::kh_9, "9", 0x26},
    {0xA6, K::kh_Browser_Back, "Browser_Back", 0x00},
    {0xAF, K::kh_Volume_Up, "Volume_Up", 0x00},
    {0xB3, K::kh_Media_Play_Pause, "Media_Play_Pause", 0x00},
    {0xB7, K::kh_Launch_App2, "Launch_App2", 0x00},
    {0xFF, K::kh_255, "255", 0x00},
    {0x08, K::kh_Back, "Backspace", 0x2A},
    {0x0C, K::kh_Clear, "Clear", 0x9C},
    {0x10, K::kh_Shift, "Shift", 0x00},
    {0x11, K::kh_Control, "Ctrl", 0x00},
    {0x20, K::kh_Space, "Space bar", 0x2C},
    {0x21, K::kh_Prior, "Page Up", 0x9D},
    {0x22, K::kh_Next, "Page Down", 0x4E},
    {0x5B, K::kh_LWIN, "Left Windows", 0x08},
    {0x5C, K::kh_RWIN, "Right Windows", 0x80},
    {0x6C, K::kh_Separator, "Separator (numeric pad)", 0x58},
    {0x6F, K::kh_Divide, "Divide (numeric pad)", 0x54},
    {0xA0, K::kh_LShift, "Left Shift", 0x02},
    {0xA2, K::kh_LControl, "Left Ctrl", 0x01},
    {0xA5, K::kh_RAlt, "Right Alt", 0x40},
    {0xBF, K::kh_OEM_2, "OEM_2", 0x38},
    {0xDF, K::kh_OEM_8, "OEM_8", 0x00},
    {0xBE, K::kh_OEM_Period, "OEM_Period", 0x37},
};

TEST(KeyNames, MapsCodesToMembersNamesAndDeviceCodes) {
  for (const auto& c : kKeyCases) {
    EXPECT_EQ(VkToHookKey(c.vk), c.key) << c.name;
    EXPECT_EQ(HookKeyName(c.key), c.name);
    EXPECT_EQ(HookKeyToUsage(c.key), c.usage) << c.name;
  }
}

TEST(KeyNames, MembersKeepTheirOrdinals) {
  constexpr std::pair<K, int> kOrdinals[] = {
      {K::kh_None, 0},          {K::kh_APPS, 29},      {K::kh_Numpad0, 30},
      {K::kh_F1, 46},           {K::kh_Numlock, 70},   {K::kh_A, 78},
      {K::kh_0, 104},           {K::kh_OEM_1, 114},    {K::kh_Browser_Back, 126},
      {K::kh_Launch_App2, 143}, {K::kh_Return_KP, 144}};
  for (const auto& [key, ordinal] : kOrdinals) EXPECT_EQ(static_cast<int>(key), ordinal);
}

TEST(KeyNames, EveryMemberButNoneDemoAndKeypadReturnHasExactlyOneCode) {
  std::set<K> reached;
  for (int vk = 0; vk < 256; ++vk) {
    const K key = VkToHookKey(vk);
    if (key != K::kh_None) {
      EXPECT_TRUE(reached.insert(key).second) << "two codes give member " << int(key);
    }
  }
  EXPECT_EQ(reached.size(), kHookKeyCount - 3);
  EXPECT_FALSE(reached.contains(K::kh_Demo));
  EXPECT_FALSE(reached.contains(K::kh_Return_KP));
}

TEST(KeyNames, UnlistedCodesGiveNone) {
  for (int vk : {0x00, 0x01, 0x0A, 0x2A, 0x5F, 0x88, 0xE8, 0xFE, -1, 256, 0x141})
    EXPECT_EQ(VkToHookKey(vk), K::kh_None) << vk;
}

TEST(KeyNames, MembersWithoutAKeyHaveFixedNames) {
  EXPECT_EQ(HookKeyName(K::kh_None), "None");
  EXPECT_EQ(HookKeyName(K::kh_Demo), "Demo");
  EXPECT_EQ(HookKeyName(K::kh_Return_KP), "");
  EXPECT_EQ(HookKeyToUsage(K::kh_Return_KP), 0);
}

TEST(WatchKeyName, PrefersTheLayoutCharacterThenRunsThenTheTable) {
  struct Case {
    int vk;
    std::string_view name;
  };
  constexpr Case kCases[] = {
      {0x41, "A"},
      {0x5A, "Z"},
      {0x30, "0"},
      {0x08, "\b"}, // control characters come from the layout, not the table
      {0x0D, "\r"},
      {0x20, " "},
      {0x1B, "\x1B"},
      {0xBA, ";"},
      {0xDE, "'"},
      {0x6B, "+"},
      {0x70, "F1"},
      {0x7B, "F12"},
      {0x87, "F24"},
      {0x60, "Numeric keypad 0"},
      {0x63, "Numeric keypad 3"},
      {0x6E, "DECIMAL"},
      {0x10, "SHIFT"},
      {0x2B, "EXECUTE"},
      {0x2D, "INS"},
      {0x91, "SCROLL LOCK"},
      {0xE8, "undefined 0x00E8"},
      {0x00, "undefined 0x0000"},
      {0x1234, "undefined 0x1234"},
  };
  for (const auto& c : kCases) EXPECT_EQ(WatchKeyName(c.vk), c.name) << c.vk;
}

} // namespace
} // namespace vorlix
