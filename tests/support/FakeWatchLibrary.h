#pragma once

#include "input/DynamicLibrary.h"
#include "input/ReceiverWindow.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vorlix::test {

// The watcher library as a test plays it: whether it loads, which entry points it has, whether
// another receiver holds it, and the messages it posts. Its entry points are plain functions, as a
// loaded library's are, so one fake is active at a time (the one last constructed).
class FakeWatchLibrary : public DynamicLibrary {
public:
  FakeWatchLibrary();
  ~FakeWatchLibrary() override;
  FakeWatchLibrary(const FakeWatchLibrary&) = delete;
  FakeWatchLibrary& operator=(const FakeWatchLibrary&) = delete;

  bool Load(const std::string& fileName) override;
  void* Symbol(const std::string& name) override;
  void Unload() override;

  // Receiver windows that post into this fake; their handles count up from 100.
  ReceiverWindowFactory WindowFactory();
  // Posts a message to the registered receiver, as the library's watching would, stamped with
  // `clock`'s time (0 without one); dropped when none is registered or nothing watches that kind
  // (keys: kind 1). `dropped` is what the message reports as lost before it.
  void Post(const std::string& name, std::int32_t wParam, std::int32_t lParam, std::uint32_t dropped = 0);
  void PostKey(std::int32_t vk, std::int32_t lParam) { Post("WATCH_KEY_EVENT", vk, lParam); }

  // Set by the test.
  bool loadable = true;
  bool canWatch = true; // false: StartWatching starts nothing (no display to watch)
  std::function<std::uint32_t()> clock;
  std::set<std::string> missing;     // entry points the library lacks
  std::int32_t foreignReceiver = 0;  // another program's receiver, 0 when none
  bool foreignReceiverYields = true; // whether SetReceiver(0) clears the foreign receiver
  std::map<std::int32_t, std::string> windowTitles;
  std::int32_t applicationWindow = 0;

  // Seen by the test.
  bool loaded = false;
  std::vector<std::string> loadRequests; // file names asked for
  std::vector<std::string> calls;        // "StartWatching(1)", "SetReceiver(100)", ...
  std::set<std::int32_t> watching;       // kinds being watched
  std::int32_t receiver = 0;
  std::set<std::int32_t> liveWindows; // handles of receiver windows not yet destroyed

private:
  class Window;
  friend struct Entry;
  std::map<std::int32_t, ReceiverWindow::Procedure> procedures_;
  std::int32_t nextHandle_ = 100;
};

} // namespace vorlix::test
