#include "support/ScriptedKeySource.h"

namespace vorlix::test {

bool ScriptedKeySource::Start(Handler handler) {
  ++starts;
  if (startAnswer) handler_ = std::move(handler);
  return startAnswer;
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
