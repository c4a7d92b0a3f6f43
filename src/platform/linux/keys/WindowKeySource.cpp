#include "platform/linux/keys/WindowKeySource.h"

#include "watchlib/EvdevKeys.h"

namespace vorlix {

bool WindowKeySource::Start(Handler handler) {
  handler_ = std::move(handler);
  return true;
}

void WindowKeySource::Key(std::uint32_t nativeScanCode, bool down, bool autoRepeat, std::uint32_t time) {
  if (!handler_ || nativeScanCode < kXKeycodeOffset || nativeScanCode > 0xFFFF) return;
  if (autoRepeat && !down) return;
  const auto code = static_cast<int>(nativeScanCode);
  handler_({EvdevKey(code - kXKeycodeOffset).vk, down, time, held_.Keystroke(code, down),
            static_cast<std::uint16_t>(code)});
}

} // namespace vorlix
