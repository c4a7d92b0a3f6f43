#include "input/TWatch.h"

#include "input/TKeyboardHook.h"
#include "support/FakeHost.h"
#include "support/FakeWatchLibrary.h"
#include "support/ScriptedKeySource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix {
namespace {

using test::FakeHost;
using test::FakeWatchLibrary;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

const std::string kNotFound = "Library watchdll.so not found.\r\nSystem watching is disabled.";
const std::string kAlreadyUsed = "Another instance already uses watchdll.so.\r\nOverriding it.";
const std::string kUnableToOverride = "Unable to override.\r\nSystem watching is disabled.";
const std::string kNotValid = "Library watchdll.so is not valid.\r\nSystem watching is disabled.";

constexpr std::int32_t kKeys = TWatch::kWatchKeys;
constexpr std::int32_t kRightCtrlDown = 0x011D0001;

struct WatchFixture {
  FakeHost host;
  FakeWatchLibrary library;
  TWatch watch{host, library, library.WindowFactory()};
  std::vector<std::pair<std::int32_t, std::int32_t>> keys;

  WatchFixture() {
    watch.OnKeyNative = [this](TWatch&, std::int32_t wParam, std::int32_t lParam) {
      keys.emplace_back(wParam, lParam);
    };
  }
};

TEST(Watch, FirstBeginLoadsTheLibraryByNameRegistersAndStartsWatching) {
  WatchFixture f;
  EXPECT_FALSE(f.library.loaded) << "nothing is loaded before the first BeginWatching";
  EXPECT_TRUE(f.watch.BeginWatching(kKeys));
  EXPECT_THAT(f.library.loadRequests, ElementsAre("watchdll.so"));
  // Asked whether the start took: a library without a server to watch watches nothing.
  EXPECT_THAT(f.library.calls, ElementsAre("SetReceiver(100)", "StartWatching(1)", "StillWatching"));
  EXPECT_TRUE(f.watch.LibraryLoaded());
  EXPECT_THAT(f.host.messages, IsEmpty());

  f.library.PostKey(0x11, kRightCtrlDown);
  EXPECT_THAT(f.keys, ElementsAre(std::pair{0x11, kRightCtrlDown}));
}

TEST(Watch, EndUnloadsWhenNothingIsWatchedAndTheNextBeginLoadsAgain) {
  WatchFixture f;
  f.watch.BeginWatching(kKeys);
  f.library.calls.clear();
  f.watch.EndWatching(kKeys);
  EXPECT_THAT(f.library.calls,
              ElementsAre("StopWatching(1)", "StillWatching", "GetReceiver", "SetReceiver(0)", "StopAll"));
  EXPECT_FALSE(f.library.loaded);
  EXPECT_THAT(f.library.liveWindows, IsEmpty());

  f.library.PostKey(0x41, 0x001E0001);
  EXPECT_THAT(f.keys, IsEmpty());

  f.watch.BeginWatching(kKeys);
  EXPECT_EQ(f.library.loadRequests.size(), 2u);
  EXPECT_EQ(f.library.receiver, 101);
}

TEST(Watch, EndKeepsTheLibraryWhileAnotherKindIsWatched) {
  WatchFixture f;
  f.watch.BeginWatching(kKeys);
  f.watch.BeginWatching(2);
  f.watch.EndWatching(kKeys);
  EXPECT_TRUE(f.library.loaded);
  f.watch.EndWatching(2);
  EXPECT_FALSE(f.library.loaded);
}

TEST(Watch, DestructionUnloads) {
  FakeHost host;
  FakeWatchLibrary library;
  {
    TWatch watch(host, library, library.WindowFactory());
    watch.BeginWatching(kKeys);
  }
  EXPECT_FALSE(library.loaded);
  EXPECT_EQ(library.receiver, 0);
  EXPECT_THAT(library.watching, IsEmpty());
}

struct FailureCase {
  std::string name;
  void (*arrange)(FakeWatchLibrary&);
  std::vector<std::string> messages;
};

TEST(Watch, EveryLoadingFailureIsReportedOnceAndDisablesTheComponent) {
  std::vector<FailureCase> cases = {
      {"missing", [](FakeWatchLibrary& l) { l.loadable = false; }, {kNotFound}},
      {"owned by a receiver that does not yield",
       [](FakeWatchLibrary& l) {
         l.foreignReceiver = 7;
         l.foreignReceiverYields = false;
       },
       {kAlreadyUsed, kUnableToOverride}},
  };
  for (const char* entry :
       {"StartWatching", "StopWatching", "StillWatching", "StopAll", "SetReceiver", "GetReceiver"}) {
    cases.push_back({std::string("without ") + entry, nullptr, {kNotValid}});
  }
  for (const FailureCase& c : cases) {
    WatchFixture f;
    if (c.arrange) {
      c.arrange(f.library);
    } else {
      f.library.missing.insert(c.name.substr(std::string("without ").size()));
    }
    f.watch.BeginWatching(kKeys);
    EXPECT_EQ(f.host.messages, c.messages) << c.name;
    EXPECT_TRUE(f.watch.Disabled()) << c.name;
    EXPECT_FALSE(f.library.loaded) << c.name;
    EXPECT_THAT(f.library.liveWindows, IsEmpty()) << c.name;
    EXPECT_THAT(f.library.watching, IsEmpty()) << c.name;

    // Later recordings try nothing and say nothing.
    f.watch.EndWatching(kKeys);
    f.watch.BeginWatching(kKeys);
    f.watch.EndWatching(kKeys);
    EXPECT_EQ(f.host.messages, c.messages) << c.name;
    EXPECT_EQ(f.library.loadRequests.size(), 1u) << c.name;
  }
}

TEST(Watch, NoReceiverWindowMakesTheLibraryUnusable) {
  FakeHost host;
  FakeWatchLibrary library;
  TWatch watch(host, library, [](ReceiverWindow::Procedure) { return std::unique_ptr<ReceiverWindow>(); });
  watch.BeginWatching(kKeys);
  EXPECT_THAT(host.messages, ElementsAre(kNotValid));
  EXPECT_TRUE(watch.Disabled());
  EXPECT_FALSE(library.loaded);
  EXPECT_THAT(library.calls, IsEmpty());
}

TEST(Watch, ReceiverOfAnotherInstanceIsOverriddenWithAWarning) {
  WatchFixture f;
  f.library.foreignReceiver = 7;
  f.watch.BeginWatching(kKeys);
  EXPECT_THAT(f.host.messages, ElementsAre(kAlreadyUsed));
  EXPECT_FALSE(f.watch.Disabled());
  EXPECT_EQ(f.library.receiver, 100);
  f.library.PostKey(0x41, 0x001E0001);
  EXPECT_EQ(f.keys.size(), 1u);
}

TEST(Watch, UnloadLeavesAReceiverThatIsNotOursAlone) {
  WatchFixture f;
  f.watch.BeginWatching(kKeys);
  f.library.foreignReceiver = 7; // another program took it over meanwhile
  f.library.calls.clear();
  f.watch.EndWatching(kKeys);
  EXPECT_THAT(f.library.calls, ElementsAre("StopWatching(1)", "StillWatching", "GetReceiver"));
  EXPECT_FALSE(f.library.loaded);
}

TEST(Watch, KeyEventOfAKeystrokeComesAfterTheHooksEventOfIt) {
  test::ScriptedKeySource source;
  TKeyboardHook hook(source);
  WatchFixture f;
  f.watch.DispatchAfter(hook);
  std::vector<std::string> order;
  hook.Enabled = true;
  hook.OnReceive = [&](TKeyboardHook&, std::uint16_t key, TKeyboardHookState, std::int32_t) {
    order.push_back("hook " + std::to_string(key));
  };
  f.watch.OnKeyNative = [&](TWatch&, std::int32_t wParam, std::int32_t) {
    order.push_back("watch " + std::to_string(wParam));
  };
  f.watch.BeginWatching(kKeys);

  // The watcher's message is there before the hook's socket was read.
  source.Queue({0x11, true});
  f.library.PostKey(0x11, kRightCtrlDown);
  source.Queue({0x41, true});
  source.Queue({0x41, false});
  f.library.PostKey(0x41, 0x001E0001);
  f.library.PostKey(0x41, static_cast<std::int32_t>(0xC01E0001));
  EXPECT_THAT(order, ElementsAre("hook 17", "watch 17", "hook 65", "hook 65", "watch 65", "watch 65"));
}

TEST(Watch, HookHandlerThatEndsTheWatchingDropsTheWaitingKeyEvent) {
  test::ScriptedKeySource source;
  TKeyboardHook hook(source);
  WatchFixture f;
  f.watch.DispatchAfter(hook);
  hook.Enabled = true;
  hook.OnReceive = [&](TKeyboardHook&, std::uint16_t, TKeyboardHookState, std::int32_t) {
    f.watch.EndWatching(kKeys);
  };
  f.watch.BeginWatching(kKeys);
  source.Queue({0x41, false});
  f.library.PostKey(0x41, static_cast<std::int32_t>(0xC01E0001));
  EXPECT_THAT(f.keys, IsEmpty());
  EXPECT_FALSE(f.library.loaded);
}

TEST(Watch, MouseMessagesReportButtonDirectionDoubleClickAndPosition) {
  struct Seen {
    std::string event;
    TMouseButton button;
    bool doubleClick;
    int x;
    int y;
    bool operator==(const Seen&) const = default;
  };
  struct Case {
    std::int32_t kind;
    Seen seen;
  };
  using B = TMouseButton;
  const Case cases[] = {
      {0, {"move", B::mbLeft, false, 50, 100}},  {1, {"down", B::mbLeft, false, 50, 100}},
      {2, {"up", B::mbLeft, false, 50, 100}},    {3, {"down", B::mbLeft, true, 50, 100}},
      {4, {"down", B::mbRight, false, 50, 100}}, {5, {"up", B::mbRight, false, 50, 100}},
      {6, {"down", B::mbRight, true, 50, 100}},  {7, {"down", B::mbMiddle, false, 50, 100}},
      {8, {"up", B::mbMiddle, false, 50, 100}},  {9, {"down", B::mbMiddle, true, 50, 100}},
      {12, {"down", B::mbLeft, false, 50, 100}}, {0x35, {"up", B::mbRight, false, 50, 100}},
  };
  for (const Case& c : cases) {
    WatchFixture f;
    std::vector<Seen> seen;
    f.watch.OnMouseDown = [&](TWatch&, B button, TShiftState shift, int x, int y) {
      seen.push_back({"down", button, shift.ssDouble, x, y});
    };
    f.watch.OnMouseUp = [&](TWatch&, B button, TShiftState shift, int x, int y) {
      seen.push_back({"up", button, shift.ssDouble, x, y});
    };
    f.watch.OnMouseMove = [&](TWatch&, TShiftState shift, int x, int y) {
      seen.push_back({"move", B::mbLeft, shift.ssDouble, x, y});
    };
    f.watch.BeginWatching(kKeys);
    f.library.Post("WATCH_MOUSE_EVENT", c.kind, (100 << 16) | 50);
    EXPECT_THAT(seen, ElementsAre(c.seen)) << "kind " << c.kind;
  }
}

TEST(Watch, ShellMessagesSkipTheProgramsOwnWindowAndRepeatedActivations) {
  WatchFixture f;
  f.library.applicationWindow = 5;
  f.library.windowTitles = {{5, "VorlixDriver v1.0"}, {6, "Editor"}, {7, "Editor"}};
  std::vector<std::string> seen;
  const auto note = [&](const char* what) {
    return [&seen, what](TWatch&, std::int32_t handle, const std::string& title) {
      seen.push_back(std::string(what) + " " + std::to_string(handle) + " " + title);
    };
  };
  f.watch.OnWindowCreated = note("created");
  f.watch.OnWindowDestroyed = note("destroyed");
  f.watch.OnActivateShellWindow = note("shell");
  f.watch.OnWindowActivated = note("activated");
  f.watch.BeginWatching(kKeys);
  const auto shell = [&](std::int32_t window, std::int32_t type) {
    f.library.Post("WATCH_SHELL_EVENT", window, type);
  };

  shell(5, 1); // our own window
  shell(6, 1);
  shell(8, 2); // no title
  shell(6, 3);
  shell(6, 4);
  shell(7, 4); // same title as the last activation
  shell(6, 9); // no such type
  EXPECT_THAT(seen, ElementsAre("created 6 Editor", "destroyed 8 ", "shell 6 Editor", "activated 6 Editor"));

  seen.clear();
  f.watch.NotifyOwnEvents = true;
  f.watch.RepeatedEvents = true;
  shell(5, 4);
  shell(5, 4);
  EXPECT_THAT(seen, ElementsAre("activated 5 VorlixDriver v1.0", "activated 5 VorlixDriver v1.0"));
}

} // namespace
} // namespace vorlix
