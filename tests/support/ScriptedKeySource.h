#pragma once

#include "input/KeySource.h"

#include <cstdint>
#include <deque>
#include <functional>

namespace vorlix::test {

// A KeySource played by the test: Press and Release deliver at once; Queue holds an event back as
// a socket not yet read would, until CatchUp (or Deliver) hands it over. Press, Release and the
// queueing overloads stamp the event with `clock`'s time (0 without one). Keys given by their
// virtual-key code alone are told apart by it (it stands for their key code) and carry no
// keystroke data; a key given with its keystroke data is told apart by that data's scan code and
// extended bit, as the left and right modifiers must be.
class ScriptedKeySource : public KeySource {
public:
  bool Start(Handler handler) override;
  void CatchUp() override { Deliver(); }

  void Press(std::uint16_t vk) { Send({vk, true, Now(), 0, vk}); }
  void Release(std::uint16_t vk) { Send({vk, false, Now(), 0, vk}); }
  void Send(const KeyEvent& event);
  void Queue(const KeyEvent& event) { pending_.push_back(event); }
  void Queue(std::uint16_t vk, bool down) { Queue({vk, down, Now(), 0, vk}); }
  void Queue(std::uint16_t vk, bool down, std::int32_t data);
  void Deliver();

  bool startAnswer = true; // what Start answers
  std::function<std::uint32_t()> clock;
  int starts = 0;
  int catchUps = 0;

private:
  std::uint32_t Now() const { return clock ? clock() : 0; }

  Handler handler_;
  std::deque<KeyEvent> pending_;
};

} // namespace vorlix::test
