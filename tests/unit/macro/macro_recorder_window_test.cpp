#include "macro/MacroRecorder.h"

#include "RecorderRig.h"
#include "platform/linux/WindowKeySource.h"
#include "support/ScriptedKeySource.h"
#include "watchlib/EvdevKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;

// Evdev key codes.
constexpr int kKeyA = 30;
constexpr int kKeyC = 46;
constexpr int kKeyLeftCtrl = 29;
constexpr int kKeyRightCtrl = 97;
constexpr int kKeyLeftShift = 42;
constexpr int kKeyRightShift = 54;
constexpr int kKeyLeftAlt = 56;
constexpr int kKeyRightAlt = 100;
constexpr int kKeyF1 = 59;
constexpr int kKeyF12 = 88;

struct Stroke {
  int code; // evdev
  bool down;
  std::uint32_t at; // ms after Start
};

// A Macro page with one macro "m" selected, recording from `source`.
struct Rig : test::RecorderRig {
  using RecorderRig::RecorderRig;
  void Click() { bindings.Dispatch("lbl_REC", ControlEvent::kClick); }
};

// The whole session's path: the raw event to the hook, the watcher's message with its keystroke
// data after it, as the watcher library builds them from the same X key code.
std::vector<std::string> RecordFromSession(const std::vector<Stroke>& strokes) {
  test::ScriptedKeySource source;
  Rig rig(source);
  source.clock = [&rig] { return rig.host.now; };
  rig.Click();
  const std::uint32_t start = rig.host.now;
  std::array<bool, 256> held{};
  for (const Stroke& s : strokes) {
    rig.host.now = start + s.at;
    const KeyIdentity key = EvdevKey(s.code);
    const bool wasDown = held[static_cast<std::size_t>(s.code)];
    held[static_cast<std::size_t>(s.code)] = s.down;
    source.Queue(key.vk, s.down);
    rig.library.PostKey(key.vk, KeystrokeData(key, s.down, wasDown, held[kKeyLeftAlt] || held[kKeyRightAlt]));
  }
  if (rig.recorder.Recording()) rig.Click();
  return rig.Lines();
}

// Our window's path: Qt's native scan code (the X key code) with the window system's time.
std::vector<std::string> RecordFromWindow(const std::vector<Stroke>& strokes) {
  WindowKeySource source;
  Rig rig(source);
  rig.Click();
  const std::uint32_t start = rig.host.now;
  for (const Stroke& s : strokes)
    source.Key(static_cast<std::uint32_t>(s.code + kXKeycodeOffset), s.down, false, start + s.at);
  if (rig.recorder.Recording()) rig.Click();
  return rig.Lines();
}

std::vector<Stroke> Tap(int code, std::uint32_t at, std::uint32_t held) {
  return {{code, true, at}, {code, false, at + held}};
}
std::vector<Stroke> Chord(int modifier, int key) {
  return {{modifier, true, 0}, {key, true, 100}, {key, false, 180}, {modifier, false, 243}};
}

TEST(MacroRecorderWindowTest, KeysTypedIntoTheWindowGiveTheSameLinesAsTheWholeSession) {
  struct Case {
    const char* what;
    std::vector<Stroke> strokes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"letter", Tap(kKeyA, 0, 93), {"1 A CODE:0004", "0 93", "2 A CODE:0004"}},
      {"left Ctrl+C",
       Chord(kKeyLeftCtrl, kKeyC),
       {"1 Ctrl CODE:1111", "1 C CODE:0006", "0 80", "2 C CODE:0006", "0 63", "2 Ctrl CODE:1111"}},
      {"right Ctrl+C",
       Chord(kKeyRightCtrl, kKeyC),
       {"1 Right Ctrl CODE:2222", "1 C CODE:0006", "0 80", "2 C CODE:0006", "0 63",
        "2 Right Ctrl CODE:2222"}},
      {"left Shift+A",
       Chord(kKeyLeftShift, kKeyA),
       {"1 Shift CODE:3333", "1 A CODE:0004", "0 80", "2 A CODE:0004", "0 63", "2 Shift CODE:3333"}},
      {"right Shift+A",
       Chord(kKeyRightShift, kKeyA),
       {"1 Right Shift CODE:4444", "1 A CODE:0004", "0 80", "2 A CODE:0004", "0 63",
        "2 Right Shift CODE:4444"}},
      {"right Alt+F1",
       Chord(kKeyRightAlt, kKeyF1),
       {"1 Right Alt CODE:6666", "1 F1 CODE:003A", "0 80", "2 F1 CODE:003A", "0 63",
        "2 Right Alt CODE:6666"}},
      {"F12", Tap(kKeyF12, 0, 70), {"1 F12 CODE:0045", "0 70", "2 F12 CODE:0045"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RecordFromSession(c.strokes), c.lines) << c.what;
    EXPECT_EQ(RecordFromWindow(c.strokes), c.lines) << c.what;
  }
}

// Both Ctrl keys held at once, released in the other order: the releases keep their own markers,
// from the window's events alone, as from the session's.
TEST(MacroRecorderWindowTest, OverlappingLeftAndRightModifiersRecordAsFromTheSession) {
  const std::vector<Stroke> strokes{{kKeyLeftCtrl, true, 0},
                                    {kKeyRightCtrl, true, 50},
                                    {kKeyLeftCtrl, false, 100},
                                    {kKeyRightCtrl, false, 150}};
  EXPECT_EQ(RecordFromWindow(strokes), RecordFromSession(strokes));
  EXPECT_THAT(RecordFromWindow(strokes), ::testing::Contains("2 Right Ctrl CODE:2222"));
}

TEST(MacroRecorderWindowTest, AutoRepeatOfAHeldKeyWritesOnlyItsFirstDownAndItsRelease) {
  WindowKeySource source;
  Rig rig(source);
  rig.Click();
  const std::uint32_t t = rig.host.now;
  const std::uint32_t a = kKeyA + kXKeycodeOffset;
  source.Key(a, true, false, t);
  // Qt reports each repeat as a release and a press, both marked auto-repeated.
  for (std::uint32_t i = 1; i <= 3; ++i) {
    source.Key(a, false, true, t + 500 + 30 * i);
    source.Key(a, true, true, t + 500 + 30 * i);
  }
  source.Key(a, false, false, t + 700);
  EXPECT_THAT(rig.Lines(), ElementsAre("1 A CODE:0004", "2 A CODE:0004"));
}

TEST(MacroRecorderWindowTest, RecordingFromTheWindowNeedsNoWatcherAndSaysWhereItListens) {
  WindowKeySource source;
  Rig rig(source);
  EXPECT_EQ(rig.controls["lbl_REC_source"].caption, MacroPage::kWindowKeys);
  rig.Click();
  EXPECT_TRUE(rig.recorder.Recording());
  EXPECT_FALSE(rig.library.loaded);
  rig.Click();
  EXPECT_FALSE(rig.recorder.Recording());

  test::ScriptedKeySource session;
  Rig sessionRig(session);
  EXPECT_EQ(sessionRig.controls["lbl_REC_source"].caption, MacroPage::kSessionKeys);
}

// Scan codes no X key code can have are ignored rather than read outside the key table.
TEST(MacroRecorderWindowTest, ScanCodesOutsideTheXKeyCodesAreIgnored) {
  WindowKeySource source;
  Rig rig(source);
  rig.Click();
  for (std::uint32_t code : {0u, 7u, 0x10000u, 0xFFFFFFFFu}) source.Key(code, true, false, rig.host.now);
  EXPECT_TRUE(rig.Lines().empty());
}

} // namespace
} // namespace vorlix
