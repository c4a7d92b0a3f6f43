#include "platform/linux/WindowKeySource.h"

#include "watchlib/EvdevKeys.h"

#include <linux/input-event-codes.h>

namespace vorlix {

bool WindowKeySource::Start(Handler handler) {
  handler_ = std::move(handler);
  return true;
}

void WindowKeySource::Key(std::uint32_t nativeScanCode, bool down, bool autoRepeat, std::uint32_t time) {
  if (!handler_ || nativeScanCode < kXKeycodeOffset || nativeScanCode > 0xFFFF) return;
  if (autoRepeat && !down) return;
  const auto code = static_cast<std::uint16_t>(nativeScanCode - kXKeycodeOffset);
  const KeyIdentity key = EvdevKey(code);
  const bool wasDown = held_.contains(code);
  if (down)
    held_.insert(code);
  else
    held_.erase(code);
  const bool altDown = held_.contains(KEY_LEFTALT) || held_.contains(KEY_RIGHTALT);
  handler_({key.vk, down, time, KeystrokeData(key, down, wasDown, altDown)});
}

} // namespace vorlix
