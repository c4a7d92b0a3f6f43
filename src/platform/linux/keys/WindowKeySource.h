#pragma once

#include "input/KeySource.h"
#include "watchlib/HeldKeys.h"

#include <cstdint>

namespace vorlix {

// The keys typed into our own window, where the session's keys cannot be heard (Wayland, or an X
// server without raw key events). The window hands over each key event with its native scan code
// (the X/XKB key code: evdev code + 8), which goes through the same key table as the session's raw
// events, so a recording gives the same lines. With no watcher to tell left from right, each event
// carries its own keystroke data.
class WindowKeySource final : public KeySource {
public:
  bool Start(Handler handler) override;
  // Events are handed over as they come: nothing is ever held back.
  void CatchUp() override {}
  bool NamesKeys() const override { return true; }

  // One key event of the window. An auto-repeated release is dropped (the key is still held, as
  // the session's raw events report it); an auto-repeated press is handed over as a further down.
  void Key(std::uint32_t nativeScanCode, bool down, bool autoRepeat, std::uint32_t time);

private:
  Handler handler_;
  HeldKeys held_;
};

} // namespace vorlix
