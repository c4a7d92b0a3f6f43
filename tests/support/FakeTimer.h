#pragma once

#include "follow/FollowTimer.h"
#include "support/FakeHost.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace vorlix::test {

// A follower's timer on FakeHost's virtual clock: it falls due when the test moves the clock past
// its time, never by itself.
class FakeTimer : public FollowTimer {
public:
  explicit FakeTimer(FakeHost& host) : host_(host) {}

  void Start(int milliseconds, std::function<void()> due) override {
    dueAt_ = host_.now + static_cast<std::uint32_t>(milliseconds);
    due_ = std::move(due);
    ++starts;
  }
  void Stop() override {
    dueAt_.reset();
    due_ = nullptr;
  }
  bool Running() const { return dueAt_.has_value(); }

  // Moves the clock `milliseconds` on, running the timer each time it falls due on the way (it may
  // start itself again).
  void Advance(std::uint32_t milliseconds) {
    const std::uint32_t end = host_.now + milliseconds;
    while (dueAt_ && *dueAt_ <= end) {
      host_.now = std::max(host_.now, *dueAt_);
      auto due = std::move(due_);
      Stop();
      due();
    }
    host_.now = std::max(host_.now, end);
  }

  int starts = 0;

private:
  FakeHost& host_;
  std::optional<std::uint32_t> dueAt_;
  std::function<void()> due_;
};

} // namespace vorlix::test
