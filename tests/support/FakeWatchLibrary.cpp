#include "support/FakeWatchLibrary.h"

#include <string>

namespace vorlix::test {

namespace {
FakeWatchLibrary* active = nullptr;
} // namespace

class FakeWatchLibrary::Window : public ReceiverWindow {
public:
  Window(FakeWatchLibrary& library, std::int32_t handle) : library_(library), handle_(handle) {
    library_.liveWindows.insert(handle_);
  }
  ~Window() override {
    library_.liveWindows.erase(handle_);
    library_.procedures_.erase(handle_);
  }
  std::int32_t Handle() const override { return handle_; }
  std::string WindowText(std::int32_t window) const override {
    const auto title = library_.windowTitles.find(window);
    return title == library_.windowTitles.end() ? std::string() : title->second;
  }
  std::int32_t ApplicationWindow() const override { return library_.applicationWindow; }

private:
  FakeWatchLibrary& library_;
  std::int32_t handle_;
};

// The six entry points, as C functions over the active fake.
struct Entry {
  static void StartWatching(std::int32_t kind) {
    active->calls.push_back("StartWatching(" + std::to_string(kind) + ")");
    if (active->canWatch) active->watching.insert(kind);
  }
  static void StopWatching(std::int32_t kind) {
    active->calls.push_back("StopWatching(" + std::to_string(kind) + ")");
    active->watching.erase(kind);
  }
  static std::int32_t StillWatching() {
    active->calls.push_back("StillWatching");
    return active->watching.empty() ? 0 : 1;
  }
  static void StopAll() {
    active->calls.push_back("StopAll");
    active->watching.clear();
  }
  static std::int32_t SetReceiver(std::int32_t window) {
    active->calls.push_back("SetReceiver(" + std::to_string(window) + ")");
    if (window == 0) {
      if (active->foreignReceiverYields) active->foreignReceiver = 0;
      active->receiver = 0;
      return 1;
    }
    if (active->foreignReceiver != 0) return 0x100; // false: only the low byte counts
    active->receiver = window;
    return 1;
  }
  static std::int32_t GetReceiver() {
    active->calls.push_back("GetReceiver");
    return active->foreignReceiver != 0 ? active->foreignReceiver : active->receiver;
  }
};

FakeWatchLibrary::FakeWatchLibrary() { active = this; }

FakeWatchLibrary::~FakeWatchLibrary() {
  if (active == this) active = nullptr;
}

bool FakeWatchLibrary::Load(const std::string& fileName) {
  loadRequests.push_back(fileName);
  if (!loadable || loaded) return false;
  loaded = true;
  return true;
}

void* FakeWatchLibrary::Symbol(const std::string& name) {
  if (!loaded || missing.contains(name)) return nullptr;
  const std::map<std::string, void*> symbols{
      {"StartWatching", reinterpret_cast<void*>(&Entry::StartWatching)},
      {"StopWatching", reinterpret_cast<void*>(&Entry::StopWatching)},
      {"StillWatching", reinterpret_cast<void*>(&Entry::StillWatching)},
      {"StopAll", reinterpret_cast<void*>(&Entry::StopAll)},
      {"SetReceiver", reinterpret_cast<void*>(&Entry::SetReceiver)},
      {"GetReceiver", reinterpret_cast<void*>(&Entry::GetReceiver)},
  };
  const auto symbol = symbols.find(name);
  return symbol == symbols.end() ? nullptr : symbol->second;
}

void FakeWatchLibrary::Unload() {
  loaded = false;
  watching.clear();
  receiver = 0;
}

ReceiverWindowFactory FakeWatchLibrary::WindowFactory() {
  return [this](ReceiverWindow::Procedure procedure) -> std::unique_ptr<ReceiverWindow> {
    const std::int32_t handle = nextHandle_++;
    procedures_[handle] = std::move(procedure);
    return std::make_unique<Window>(*this, handle);
  };
}

void FakeWatchLibrary::Post(const std::string& name, std::int32_t wParam, std::int32_t lParam,
                            std::uint32_t dropped) {
  if (!loaded || receiver == 0) return;
  if (name == "WATCH_KEY_EVENT" && !watching.contains(1)) return;
  const auto procedure = procedures_.find(receiver);
  if (procedure == procedures_.end()) return;
  const ReceiverWindow::Procedure call = procedure->second; // the window may go while it runs
  call({name, wParam, lParam, clock ? clock() : 0, dropped});
}

} // namespace vorlix::test
