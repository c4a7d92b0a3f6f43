#include "watchlib/EvdevKeys.h"

#include "input/KeyInfo.h"
#include "input/KeyNames.h"

#include <gtest/gtest.h>

#include <linux/input-event-codes.h>

#include <set>
#include <string_view>

namespace vorlix {
namespace {

struct KeyCase {
  int evdev;
  std::uint16_t vk;
  std::string_view hookName;   // what the recorder writes for the code
  std::string_view systemName; // what the watcher's key data is named
};

// Every group of the table: letters, digits, F-keys, keypad, navigation, OEM keys, both sides of
// each modifier, media keys, and a key outside it.
constexpr KeyCase kCases[] = {
    {KEY_A, 0x41, "A", "A"},
    {KEY_Z, 0x5A, "Z", "Z"},
    {KEY_1, 0x31, "1", "1"},
    {KEY_0, 0x30, "0", "0"},
    {KEY_F1, 0x70, "F1", "F1"},
    {KEY_F12, 0x7B, "F12", "F12"},
    {KEY_F13, 0x7C, "F13", "F13"},
    {KEY_F24, 0x87, "F24", "F24"},
    {KEY_KP0, 0x60, "0 (numeric pad)", "Num 0"},
    {KEY_KP9, 0x69, "9 (numeric pad)", "Num 9"},
    {KEY_KPASTERISK, 0x6A, "Multiply (numeric pad)", "Num *"},
    {KEY_KPSLASH, 0x6F, "Divide (numeric pad)", "Num /"},
    {KEY_KPENTER, 0x0D, "Enter", "Num Enter"},
    {KEY_NUMLOCK, 0x90, "Num Lock", "Num Lock"},
    {KEY_PAUSE, 0x13, "Pause", "Pause"},
    {KEY_HOME, 0x24, "Home", "Home"},
    {KEY_PAGEUP, 0x21, "Page Up", "Page Up"},
    {KEY_DELETE, 0x2E, "Delete", "Delete"},
    {KEY_LEFT, 0x25, "Left Arrow", "Left"},
    {KEY_SYSRQ, 0x2C, "Print Screen", "Prnt Scrn"},
    {KEY_SEMICOLON, 0xBA, "OEM_1", ";"},
    {KEY_SLASH, 0xBF, "OEM_2", "/"},
    {KEY_GRAVE, 0xC0, "OEM_3", "`"},
    {KEY_APOSTROPHE, 0xDE, "OEM_7", "'"},
    {KEY_EQUAL, 0xBB, "OEM_Plus", "="},
    {KEY_MINUS, 0xBD, "OEM_Minus", "-"},
    {KEY_LEFTCTRL, 0x11, "Ctrl", "Ctrl"},
    {KEY_RIGHTCTRL, 0x11, "Ctrl", "Right Ctrl"},
    {KEY_LEFTSHIFT, 0x10, "Shift", "Shift"},
    {KEY_RIGHTSHIFT, 0x10, "Shift", "Right Shift"},
    {KEY_LEFTALT, 0x12, "Alt", "Alt"},
    {KEY_RIGHTALT, 0x12, "Alt", "Right Alt"},
    {KEY_LEFTMETA, 0x5B, "Left Windows", "Left Windows"},
    {KEY_RIGHTMETA, 0x5C, "Right Windows", "Right Windows"},
    {KEY_COMPOSE, 0x5D, "Applications", "Application"},
    {KEY_VOLUMEUP, 0xAF, "Volume_Up", ""},
    {KEY_PLAYPAUSE, 0xB3, "Media_Play_Pause", ""},
    {KEY_BACK, 0xA6, "Browser_Back", ""},
    {KEY_MAIL, 0xB4, "Launch_Mail", ""},
    {KEY_ZENKAKUHANKAKU, 0x00, "None", ""},
};

TEST(EvdevKeys, GiveTheCodeTheRecorderNamesAndTheScanCodeTheWatcherNames) {
  for (const KeyCase& c : kCases) {
    const KeyIdentity key = EvdevKey(c.evdev);
    EXPECT_EQ(key.vk, c.vk) << c.systemName;
    EXPECT_EQ(HookKeyName(VkToHookKey(key.vk)), c.hookName) << c.evdev;
    EXPECT_EQ(KeyNameText(KeystrokeData(key, true, false, false)), c.systemName) << c.evdev;
  }
}

TEST(EvdevKeys, EveryListedHookMemberHasAKey) {
  std::set<TKeyboardHookKey> reached;
  for (int code = 0; code < 256; ++code) reached.insert(VkToHookKey(EvdevKey(code).vk));
  // Left/right modifier codes are not what the keyboard reports (the generic ones are), and a few
  // members have no key on a US keyboard.
  using K = TKeyboardHookKey;
  for (K unreachable : {K::kh_LShift, K::kh_RShift, K::kh_LControl, K::kh_RControl, K::kh_LAlt, K::kh_RAlt,
                        K::kh_Demo, K::kh_255, K::kh_Clear, K::kh_Select, K::kh_OEM_8, K::kh_Return_KP})
    reached.insert(unreachable);
  EXPECT_EQ(reached.size(), kHookKeyCount);
}

TEST(EvdevKeys, KeystrokeDataLaysOutAKeyMessage) {
  const KeyIdentity rightCtrl = EvdevKey(KEY_RIGHTCTRL);
  EXPECT_EQ(static_cast<std::uint32_t>(KeystrokeData(rightCtrl, true, false, false)), 0x011D0001u);
  EXPECT_EQ(static_cast<std::uint32_t>(KeystrokeData(rightCtrl, true, true, false)), 0x411D0001u);
  EXPECT_EQ(static_cast<std::uint32_t>(KeystrokeData(rightCtrl, false, true, false)), 0xC11D0001u);
  EXPECT_EQ(static_cast<std::uint32_t>(KeystrokeData(EvdevKey(KEY_A), true, false, true)), 0x201E0001u);
}

TEST(EvdevKeys, AReleaseAlwaysHadTheKeyDown) {
  // A key held before the watching began is released without a down the watcher saw.
  EXPECT_EQ(static_cast<std::uint32_t>(KeystrokeData(EvdevKey(KEY_RIGHTCTRL), false, false, false)),
            0xC11D0001u);
}

} // namespace
} // namespace vorlix
