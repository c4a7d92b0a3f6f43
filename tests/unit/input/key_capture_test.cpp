#include "input/KeyCapture.h"

#include "support/FakeHost.h"
#include "support/FakeWatchLibrary.h"
#include "support/ScriptedKeySource.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;

TEST(KeyCapture, HookStartsListeningDisabledAndTheWatcherFollowsIt) {
  test::ScriptedKeySource source;
  test::FakeHost host;
  test::FakeWatchLibrary library;
  KeyCapture capture(source, host, library, library.WindowFactory());
  EXPECT_EQ(source.starts, 1);
  EXPECT_FALSE(capture.KeyboardHook1.Enabled);
  EXPECT_FALSE(library.loaded);

  std::vector<std::string> order;
  capture.KeyboardHook1.OnReceive = [&](TKeyboardHook&, std::uint16_t, TKeyboardHookState, std::int32_t) {
    order.push_back("hook");
  };
  capture.Watch1.OnKeyNative = [&](TWatch&, std::int32_t, std::int32_t lParam) {
    order.push_back("watch " + DecodeKeyInfo(lParam).KeyName);
  };
  capture.Watch1.BeginWatching(TWatch::kWatchKeys);
  capture.KeyboardHook1.Enabled = true;
  source.Queue({0x11, true});
  library.PostKey(0x11, 0x011D0001);
  EXPECT_THAT(order, ElementsAre("hook", "watch Right Ctrl"));
}

} // namespace
} // namespace vorlix
