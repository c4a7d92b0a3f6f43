#pragma once

#include "input/KeySource.h"

#include <cstdint>
#include <deque>

namespace vorlix::test {

// A KeySource played by the test: Press and Release deliver at once; Queue holds an event back as
// a socket not yet read would, until CatchUp (or Deliver) hands it over.
class ScriptedKeySource : public KeySource {
public:
  bool Start(Handler handler) override;
  void CatchUp() override { Deliver(); }

  void Press(std::uint16_t vk) { Send({vk, true}); }
  void Release(std::uint16_t vk) { Send({vk, false}); }
  void Send(const KeyEvent& event);
  void Queue(const KeyEvent& event) { pending_.push_back(event); }
  void Deliver();

  bool startAnswer = true; // what Start answers
  int starts = 0;
  int catchUps = 0;

private:
  Handler handler_;
  std::deque<KeyEvent> pending_;
};

} // namespace vorlix::test
