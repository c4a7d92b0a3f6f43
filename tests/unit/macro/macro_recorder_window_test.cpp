#include "macro/MacroRecorder.h"

#include "RecorderRig.h"
#include "RecordingModel.h"
#include "platform/linux/keys/WindowKeySource.h"
#include "support/ScriptedKeySource.h"
#include "watchlib/EvdevKeys.h"
#include "watchlib/HeldKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <set>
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
constexpr int kKeyB = 48;
constexpr int kKeyW = 17;
constexpr int kKeySpace = 57;

using test::Expected;
using test::RandomStrokes;
using test::Stroke;

// A Macro page with one macro "m" selected, recording from `source`.
struct Rig : test::RecorderRig {
  using RecorderRig::RecorderRig;
  void Click() { bindings.Dispatch("lbl_REC", ControlEvent::kClick); }
};

// Starts a recording of `rig`, answering "Record" when it asks to replace earlier lines; runs
// `type`; returns the lines recorded and stops, unless the tenth release stopped it already.
std::vector<std::string> Recording(Rig& rig, const std::function<void(std::uint32_t start)>& type) {
  if (rig.page.mmo_macro_content.size() > 1) rig.host.Answer(0);
  rig.Click();
  type(rig.host.now);
  // Read before the stop: a recording that heard nothing leaves the macro's earlier lines.
  std::vector<std::string> lines = rig.Lines();
  if (rig.recorder.Recording()) rig.Click();
  return lines;
}

// One run of the program recording the whole session's keys: the raw event to the hook, the
// watcher's message of the same keystroke, each built from the X key code as the X source and the
// watcher library build them (each keeps its own record of the keys held, across recordings).
// The hook's events come first; with `random`, the watcher's messages come in bursts of random
// length, and for some recordings all before the hook's events of them (a hook that has not read
// its socket yet).
class SessionRecorder {
public:
  std::vector<std::string> Record(const std::vector<Stroke>& strokes, std::mt19937* random = nullptr) {
    const bool watcherFirst = random != nullptr && (*random)() % 2 == 0;
    rig.capture.Watch1.DispatchAfter(watcherFirst ? idleHook : rig.capture.KeyboardHook1);
    return Recording(rig, [&](std::uint32_t start) {
      for (const Stroke& s : strokes) {
        rig.host.now = start + s.at;
        const int x = s.code + kXKeycodeOffset;
        const std::uint16_t vk = EvdevKey(s.code).vk;
        source.Queue(
            {vk, s.down, rig.host.now, sourceHeld.Keystroke(x, s.down), static_cast<std::uint16_t>(x)});
        posts.push_back({rig.host.now, vk, watcherHeld.Keystroke(x, s.down)});
        if (random == nullptr || (*random)() % 3 == 0) Flush(watcherFirst);
      }
      Flush(watcherFirst);
    });
  }

private:
  struct Post {
    std::uint32_t time;
    std::uint16_t vk;
    std::int32_t lParam;
  };
  void Flush(bool watcherFirst) {
    if (watcherFirst) SendPosts();
    source.Deliver();
    SendPosts();
  }
  // Each message with its keystroke's time, as the library stamps it; none once the recording
  // stopped (the library no longer watches).
  void SendPosts() {
    const std::uint32_t now = rig.host.now;
    for (const auto& p : posts) {
      rig.host.now = p.time;
      rig.library.PostKey(p.vk, p.lParam);
    }
    rig.host.now = now;
    posts.clear();
  }

  test::ScriptedKeySource source;
  Rig rig{source};
  test::ScriptedKeySource idleSource;
  TKeyboardHook idleHook{idleSource};
  HeldKeys sourceHeld;
  HeldKeys watcherHeld;
  std::vector<Post> posts; // the watcher's, not yet sent
};

// One run of the program recording the keys typed into its window: Qt's native scan code (the X
// key code) with the window system's time; a further down of a held key comes as Qt reports
// auto-repeat, a release and a press so marked.
class WindowRecorder {
public:
  std::vector<std::string> Record(const std::vector<Stroke>& strokes) {
    return Recording(rig, [&](std::uint32_t start) {
      for (const Stroke& s : strokes) {
        const auto x = static_cast<std::uint32_t>(s.code + kXKeycodeOffset);
        const bool repeat = s.down && held.contains(s.code);
        if (repeat) source.Key(x, false, true, start + s.at);
        source.Key(x, s.down, repeat, start + s.at);
        if (s.down)
          held.insert(s.code);
        else
          held.erase(s.code);
      }
    });
  }

private:
  WindowKeySource source;
  Rig rig{source};
  std::set<int> held;
};

std::vector<std::string> RecordFromSession(const std::vector<Stroke>& strokes) {
  return SessionRecorder().Record(strokes);
}
std::vector<std::string> RecordFromWindow(const std::vector<Stroke>& strokes) {
  return WindowRecorder().Record(strokes);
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

// Both key sources record every press and release in order, whatever else is held, as the model
// says. VORLIX_RECORDING_SEED repeats a run.
TEST(MacroRecorderWindowTest, RandomOverlappingHoldsRecordEveryPressAndReleaseFromBothSources) {
  const char* seedText = std::getenv("VORLIX_RECORDING_SEED");
  const unsigned seed =
      seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
  std::cout << "random recordings: seed " << seed << " (VORLIX_RECORDING_SEED)\n";
  std::mt19937 random(seed);
  std::vector<std::vector<Stroke>> runs;
  for (int run = 0; run < 150; ++run)
    runs.push_back(RandomStrokes(random, 4 + static_cast<int>(random() % 30)));
  // One program run per source, recording again and again: what one recording left held or
  // half-named never shows in the next. (One after the other: one fake watcher library at a time.)
  {
    SessionRecorder session;
    for (std::size_t run = 0; run < runs.size(); ++run)
      ASSERT_EQ(session.Record(runs[run], &random), Expected(runs[run]))
          << "seed " << seed << ", run " << run << " from the session: " << test::Describe(runs[run]);
  }
  WindowRecorder window;
  for (std::size_t run = 0; run < runs.size(); ++run)
    ASSERT_EQ(window.Record(runs[run]), Expected(runs[run]))
        << "seed " << seed << ", run " << run << " from the window: " << test::Describe(runs[run]);
}

// The keystrokes the recordings were found wrong with, as each was typed.
TEST(MacroRecorderWindowTest, KeysPressedAgainOrTwiceWhileAnotherIsHeldAreAllRecorded) {
  for (const test::RecordingCase& c : test::HeldKeyCases()) {
    EXPECT_EQ(test::KeyLines(RecordFromSession(c.strokes)), c.lines) << c.what << ", from the session";
    EXPECT_EQ(test::KeyLines(RecordFromWindow(c.strokes)), c.lines) << c.what << ", from the window";
    EXPECT_EQ(Expected(c.strokes), RecordFromSession(c.strokes)) << c.what << ": the model agrees";
  }
}

// One program run, one macro, recorded again and again after a recording that stopped with keys
// held (a modifier among them): each recording of the same keys gives the same lines.
TEST(MacroRecorderWindowTest, RecordingsInARowInOneRunAreAllRight) {
  const std::vector<Stroke> heldAtTheStop{{kKeyW, true, 0}, {kKeyC, true, 0}, {kKeyRightCtrl, true, 0}};
  const std::vector<Stroke> aab{{kKeyA, true, 0},  {kKeyA, false, 0}, {kKeyA, true, 0},
                                {kKeyA, false, 0}, {kKeyB, true, 0},  {kKeyB, false, 0}};
  const std::vector<std::string> aabLines{"1 A CODE:0004", "2 A CODE:0004", "1 A CODE:0004",
                                          "2 A CODE:0004", "1 B CODE:0005", "2 B CODE:0005"};
  const test::RecordingCase& ctrlC = test::HeldKeyCases().back();
  const auto inARow = [&](const char* source,
                          const std::function<std::vector<std::string>(const std::vector<Stroke>&)>& record) {
    record(heldAtTheStop);
    for (int recording = 1; recording <= 5; ++recording) {
      EXPECT_EQ(test::KeyLines(record(ctrlC.strokes)), ctrlC.lines) << source << ", Ctrl+C " << recording;
      EXPECT_EQ(test::KeyLines(record(aab)), aabLines) << source << ", aab " << recording;
    }
  };
  {
    SessionRecorder session;
    inARow("session", [&session](const std::vector<Stroke>& strokes) { return session.Record(strokes); });
  }
  WindowRecorder window;
  inARow("window", [&window](const std::vector<Stroke>& strokes) { return window.Record(strokes); });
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
