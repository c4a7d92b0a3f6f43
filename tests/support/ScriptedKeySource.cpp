#include "support/ScriptedKeySource.h"

namespace vorlix::test {

bool ScriptedKeySource::Start(Handler handler) {
  ++starts;
  if (startAnswer) handler_ = std::move(handler);
  return startAnswer;
}

void ScriptedKeySource::Queue(std::uint16_t vk, bool down, std::int32_t data) {
  // Scan code and extended bit (bits 16-24): the key, whichever way it goes.
  constexpr std::uint32_t kKeyBits = 0x1FF;
  const auto key = static_cast<std::uint16_t>((static_cast<std::uint32_t>(data) >> 16) & kKeyBits);
  Queue({vk, down, Now(), data, key});
}

void ScriptedKeySource::Send(const KeyEvent& event) {
  Deliver(); // what was queued happened first
  if (handler_) handler_(event);
}

void ScriptedKeySource::Deliver() {
  ++catchUps;
  while (!pending_.empty()) {
    const KeyEvent event = pending_.front();
    pending_.pop_front();
    if (handler_) handler_(event);
  }
}

} // namespace vorlix::test
