// Whatever bytes reach the watcher's receiver pipe (another library, a stray writer), the
// receiver takes whole records only and the watcher handles any name, kind and position without a
// crash; decoded key data stays within its fields.
#include "input/KeyInfo.h"
#include "input/TKeyboardHook.h"
#include "input/TWatch.h"
#include "platform/linux/keys/PipeReceiverWindow.h"
#include "support/FakeHost.h"
#include "support/FakeWatchLibrary.h"
#include "support/PipeWindows.h"
#include "support/ScriptedKeySource.h"

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

constexpr std::size_t kMaxBytes = 32 * 1024; // below the pipe's capacity, so one write holds it all

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorlix;
  test::FakeHost host;
  test::FakeWatchLibrary library;
  test::ScriptedKeySource source;
  TKeyboardHook hook(source);
  PipeReceiverWindow* window = nullptr;
  TWatch watch(host, library, test::PipeWindows(window));
  watch.DispatchAfter(hook);
  watch.OnKeyNative = [](TWatch&, std::int32_t, std::int32_t lParam) {
    const TKeyInfo info = DecodeKeyInfo(lParam);
    if (info.RepeatCount > 0xFFFF || info.ScanCode > 0xFF || info.KeyName.size() > 78) __builtin_trap();
  };
  watch.OnMouseDown = [](TWatch&, TMouseButton, TShiftState, std::int32_t x, std::int32_t y) {
    if (x < 0 || x > 0xFFFF || y < 0 || y > 0xFFFF) __builtin_trap();
  };
  watch.OnMouseUp = watch.OnMouseDown;
  watch.OnMouseMove = [](TWatch&, TShiftState, std::int32_t, std::int32_t) {};
  watch.OnWindowActivated = [](TWatch&, std::int32_t, const std::string&) {};
  watch.BeginWatching(TWatch::kWatchKeys);
  if (window == nullptr) __builtin_trap();

  const std::size_t length = std::min(size, kMaxBytes);
  if (length > 0 && write(window->Handle(), data, length) != static_cast<ssize_t>(length)) __builtin_trap();
  window->DispatchPending();
  watch.EndWatching(TWatch::kWatchKeys);
  return 0;
}
