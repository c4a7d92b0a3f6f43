// Keys injected into a real X server with XTest reach the hook's source and the real watcher
// library, in order, with their codes, and the watcher's event of a keystroke never overtakes the
// hook's; a recording from both writes every press and release of overlapping holds. Needs DISPLAY
// (key_input_x11.sh starts a private Xvfb).
#include "form/Bindings.h"
#include "form/ControlTable.h"
#include "form/Skins.h"
#include "input/KeyCapture.h"
#include "input/KeyInfo.h"
#include "input/TKeyboardHook.h"
#include "input/TWatch.h"
#include "macro/MacroPage.h"
#include "macro/MacroRecorder.h"
#include "platform/linux/keys/DlLibrary.h"
#include "platform/linux/keys/PipeReceiverWindow.h"
#include "platform/linux/keys/XInputKeySource.h"
#include "support/FakeHost.h"
#include "support/PipeWindows.h"
#include "unit/macro/RecorderRig.h"
#include "unit/macro/RecordingModel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <linux/input-event-codes.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using S = TKeyboardHookState;

constexpr int kXKeycodeOffset = 8;
constexpr auto kDeadline = std::chrono::seconds(10);

struct Keystroke {
  int evdev;
  bool down;
  std::uint16_t vk;
  S state;               // what the hook reports
  std::uint32_t keyData; // what the watcher sends as lParam
  std::string_view name; // the system's name of the key
};

// "A", then Ctrl+C, then Right Ctrl, then a few keys of other groups.
constexpr Keystroke kKeystrokes[] = {
    {KEY_A, true, 0x41, S::kh_On, 0x001E0001, "A"},
    {KEY_A, false, 0x41, S::kh_Off, 0xC01E0001, "A"},
    {KEY_LEFTCTRL, true, 0x11, S::kh_On, 0x001D0001, "Ctrl"},
    {KEY_C, true, 0x43, S::kh_Repeat, 0x002E0001, "C"},
    {KEY_C, false, 0x43, S::kh_Off, 0xC02E0001, "C"},
    {KEY_LEFTCTRL, false, 0x11, S::kh_Off, 0xC01D0001, "Ctrl"},
    {KEY_RIGHTCTRL, true, 0x11, S::kh_On, 0x011D0001, "Right Ctrl"},
    {KEY_RIGHTCTRL, false, 0x11, S::kh_Off, 0xC11D0001, "Right Ctrl"},
    {KEY_RIGHTSHIFT, true, 0x10, S::kh_On, 0x00360001, "Right Shift"},
    {KEY_RIGHTSHIFT, false, 0x10, S::kh_Off, 0xC0360001, "Right Shift"},
    {KEY_RIGHTALT, true, 0x12, S::kh_On, 0x21380001, "Right Alt"},
    {KEY_RIGHTALT, false, 0x12, S::kh_Off, 0xC1380001, "Right Alt"},
    {KEY_LEFTMETA, true, 0x5B, S::kh_On, 0x015B0001, "Left Windows"},
    {KEY_LEFTMETA, false, 0x5B, S::kh_Off, 0xC15B0001, "Left Windows"},
    {KEY_KP7, true, 0x67, S::kh_On, 0x00470001, "Num 7"},
    {KEY_KP7, false, 0x67, S::kh_Off, 0xC0470001, "Num 7"},
    {KEY_PAGEUP, true, 0x21, S::kh_On, 0x01490001, "Page Up"},
    {KEY_PAGEUP, false, 0x21, S::kh_Off, 0xC1490001, "Page Up"},
    {KEY_F24, true, 0x87, S::kh_On, 0x00760001, "F24"},
    {KEY_F24, false, 0x87, S::kh_Off, 0xC0760001, "F24"},
    {KEY_SEMICOLON, true, 0xBA, S::kh_On, 0x00270001, ";"},
    {KEY_SEMICOLON, false, 0xBA, S::kh_Off, 0xC0270001, ";"},
    {KEY_VOLUMEUP, true, 0xAF, S::kh_On, 0x01300001, ""},
    {KEY_VOLUMEUP, false, 0xAF, S::kh_Off, 0xC1300001, ""},
    {KEY_ZENKAKUHANKAKU, true, 0x00, S::kh_On, 0x00000001, ""}, // outside the table
    {KEY_ZENKAKUHANKAKU, false, 0x00, S::kh_Off, 0xC0000001, ""},
};

// Presses and releases keys through XTest on a connection of its own, as a user would.
void Inject() {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  for (const Keystroke& k : kKeystrokes)
    XTestFakeKeyEvent(display, static_cast<unsigned>(k.evdev + kXKeycodeOffset), k.down ? True : False, 0);
  XSync(display, False);
  XCloseDisplay(display);
}

struct Seen {
  std::string source;
  std::uint16_t vk;
  bool down;
  friend bool operator==(const Seen&, const Seen&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << s.source << " " << s.vk << (s.down ? " down" : " up");
  }
};

TEST(KeyInputX11, SourceDeliversInjectedKeysInOrderWithTheirCodesAndData) {
  XInputKeySource source;
  std::vector<KeyEvent> events;
  ASSERT_TRUE(source.Start([&](const KeyEvent& e) { events.push_back(e); }));
  Inject();
  const auto end = std::chrono::steady_clock::now() + kDeadline;
  while (events.size() < std::size(kKeystrokes) && std::chrono::steady_clock::now() < end) {
    pollfd fd{source.ConnectionFd(), POLLIN, 0};
    if (poll(&fd, 1, 100) > 0) source.DeliverPending();
  }
  ASSERT_EQ(events.size(), std::size(kKeystrokes));
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].vk, kKeystrokes[i].vk) << i;
    EXPECT_EQ(events[i].down, kKeystrokes[i].down) << i;
    // The key itself and its keystroke data, the same as the watcher's.
    EXPECT_EQ(events[i].code, kKeystrokes[i].evdev + kXKeycodeOffset) << i;
    EXPECT_EQ(static_cast<std::uint32_t>(events[i].data), kKeystrokes[i].keyData) << std::hex << i;
  }
}

TEST(KeyInputX11, WatcherLibrarySendsEachKeystrokeAfterTheHookHasReportedIt) {
  XInputKeySource source;
  TKeyboardHook hook(source);
  test::FakeHost host;
  DlLibrary library(VORLIX_WATCHDLL_DIR);
  PipeReceiverWindow* window = nullptr;
  TWatch watch(host, library, test::PipeWindows(window));
  watch.DispatchAfter(hook);

  std::vector<Seen> order;
  std::vector<std::pair<std::uint16_t, S>> hookEvents;
  std::vector<std::pair<std::int32_t, std::int32_t>> watchEvents;
  hook.Enabled = true;
  hook.OnReceive = [&](TKeyboardHook&, std::uint16_t key, S state, std::int32_t) {
    hookEvents.emplace_back(key, state);
    order.push_back({"hook", key, state != S::kh_Off});
  };
  watch.OnKeyNative = [&](TWatch&, std::int32_t wParam, std::int32_t lParam) {
    watchEvents.emplace_back(wParam, lParam);
    order.push_back({"watch", static_cast<std::uint16_t>(wParam), DecodeKeyInfo(lParam).Down});
  };
  watch.BeginWatching(TWatch::kWatchKeys);
  ASSERT_THAT(host.messages, IsEmpty());
  ASSERT_NE(window, nullptr);

  Inject();
  // Both readers hold every event now; the watcher's messages are served first whenever they
  // wait, the hardest order for the guarantee.
  const auto end = std::chrono::steady_clock::now() + kDeadline;
  while (watchEvents.size() < std::size(kKeystrokes) && std::chrono::steady_clock::now() < end) {
    pollfd fds[2] = {{window->ReadFd(), POLLIN, 0}, {source.ConnectionFd(), POLLIN, 0}};
    if (poll(fds, 2, 100) <= 0) continue;
    if (fds[0].revents != 0) {
      window->DispatchPending();
    } else {
      source.DeliverPending();
    }
  }
  source.DeliverPending();

  ASSERT_EQ(hookEvents.size(), std::size(kKeystrokes));
  ASSERT_EQ(watchEvents.size(), std::size(kKeystrokes));
  for (std::size_t i = 0; i < std::size(kKeystrokes); ++i) {
    const Keystroke& k = kKeystrokes[i];
    EXPECT_EQ(hookEvents[i], std::pair(k.vk, k.state)) << i;
    EXPECT_EQ(watchEvents[i].first, k.vk) << i;
    EXPECT_EQ(static_cast<std::uint32_t>(watchEvents[i].second), k.keyData) << std::hex << i;
    EXPECT_EQ(DecodeKeyInfo(watchEvents[i].second).KeyName, k.name) << i;
  }
  // The n-th hook event of the merged order comes before the n-th watcher event.
  std::size_t hooks = 0;
  std::size_t watches = 0;
  for (const Seen& s : order) {
    if (s.source == "hook") {
      ++hooks;
    } else {
      ++watches;
      EXPECT_LE(watches, hooks) << "watcher event " << watches << " came before the hook's: " << s;
    }
  }

  watch.EndWatching(TWatch::kWatchKeys);
  EXPECT_FALSE(watch.LibraryLoaded());
}

// The Macro page and its recorder on the X server's keys and the real watcher library, the
// event loop played by Pump; keys are injected through XTest on a connection of their own.
class RecordingOnX11 : public ::testing::Test, protected test::MacroPageRig {
protected:
  RecordingOnX11()
      : library(VORLIX_WATCHDLL_DIR), capture(source, host, library, test::PipeWindows(window)),
        injector(XOpenDisplay(nullptr)) {
    recorder.Attach(capture);
  }
  ~RecordingOnX11() override {
    if (injector != nullptr) XCloseDisplay(injector);
  }

  // Start, answering "Record" when it asks to replace the lines of the recording before.
  void Start() {
    if (page.mmo_macro_content.size() > 1) host.Answer(0);
    bindings.Dispatch("lbl_REC", ControlEvent::kClick);
    ASSERT_TRUE(recorder.Recording());
  }
  void Stop() {
    if (recorder.Recording()) bindings.Dispatch("lbl_REC", ControlEvent::kClick);
  }
  void Inject(const std::vector<test::Stroke>& strokes) {
    for (const test::Stroke& s : strokes)
      XTestFakeKeyEvent(injector, static_cast<unsigned>(s.code + kXKeycodeOffset), s.down ? True : False, 0);
    XSync(injector, False);
  }
  // Runs the event loop until both inputs have been quiet for a while, serving the watcher's
  // messages first whenever they wait, the hardest order for the recorder.
  void Pump() {
    const auto end = std::chrono::steady_clock::now() + kDeadline;
    while (std::chrono::steady_clock::now() < end) {
      std::vector<pollfd> fds{{source.ConnectionFd(), POLLIN, 0}};
      if (window != nullptr && capture.Watch1.LibraryLoaded()) fds.push_back({window->ReadFd(), POLLIN, 0});
      if (poll(fds.data(), fds.size(), 300) <= 0) return;
      if (fds.size() > 1 && fds[1].revents != 0)
        window->DispatchPending();
      else
        source.DeliverPending();
    }
  }
  // Releases whatever the strokes left down, outside a recording.
  void ReleaseAll(const std::vector<test::Stroke>& strokes) {
    std::set<int> held;
    for (const test::Stroke& s : strokes)
      if (s.down)
        held.insert(s.code);
      else
        held.erase(s.code);
    std::vector<test::Stroke> releases;
    for (int code : held) releases.push_back({code, false, 0});
    Inject(releases);
    Pump();
  }
  // What one recording of `strokes` wrote, without the delay lines (the server's times are its own).
  std::vector<std::string> Record(const std::vector<test::Stroke>& strokes) {
    Start();
    Inject(strokes);
    Pump();
    Stop();
    ReleaseAll(strokes);
    return test::KeyLines(folder.files.LoadMacroContent("m").lines);
  }

  XInputKeySource source;
  DlLibrary library;
  PipeReceiverWindow* window = nullptr;
  KeyCapture capture;
  MacroRecorder recorder{page, host};
  Display* injector;
};

// Each case five times in a row in one run: nothing carries over.
TEST_F(RecordingOnX11, KeysPressedAgainOrTwiceWhileAnotherIsHeldAreAllRecorded) {
  ASSERT_NE(injector, nullptr);
  for (int round = 1; round <= 5; ++round)
    for (const test::RecordingCase& c : test::HeldKeyCases())
      EXPECT_EQ(Record(c.strokes), c.lines) << c.what << ", round " << round;
}

TEST_F(RecordingOnX11, RandomOverlappingHoldsRecordEveryPressAndRelease) {
  ASSERT_NE(injector, nullptr);
  const char* seedText = std::getenv("VORLIX_RECORDING_SEED");
  const unsigned seed =
      seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10)) : std::random_device{}();
  std::cout << "random recordings on X: seed " << seed << " (VORLIX_RECORDING_SEED)\n";
  std::mt19937 random(seed);
  for (int run = 0; run < 25; ++run) {
    const std::vector<test::Stroke> strokes =
        test::RandomStrokes(random, 4 + static_cast<int>(random() % 24));
    ASSERT_EQ(Record(strokes), test::KeyLines(test::Expected(strokes))) << "seed " << seed << ", run " << run;
  }
}

} // namespace
} // namespace vorlix
