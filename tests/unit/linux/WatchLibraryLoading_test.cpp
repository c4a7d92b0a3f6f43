#include "input/TWatch.h"
#include "platform/linux/keys/DlLibrary.h"
#include "platform/linux/keys/PipeReceiverWindow.h"
#include "support/FakeHost.h"
#include "support/PipeWindows.h"
#include "support/TempDir.h"
#include "watchlib/watchdll.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace vorlix {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The folder the build puts watchdll.so in.
const std::filesystem::path kLibraryFolder = VORLIX_WATCHDLL_DIR;

void Post(int fd, const char* name, std::int32_t wParam, std::int32_t lParam) {
  WatchMessageRecord record{};
  std::strncpy(record.name, name, sizeof record.name - 1);
  record.wParam = wParam;
  record.lParam = lParam;
  ASSERT_EQ(write(fd, &record, sizeof record), static_cast<ssize_t>(sizeof record));
}

TEST(DlLibrary, LoadsOnlyABareFileNameFromItsFolder) {
  DlLibrary library(kLibraryFolder);
  for (const char* name : {"", ".", "..", "../bundle/watchdll.so", "/usr/lib/watchdll.so", "absent.so"})
    EXPECT_FALSE(library.Load(name)) << name;
  ASSERT_TRUE(library.Load("watchdll.so"));
  EXPECT_FALSE(library.Load("watchdll.so")) << "already loaded";
  for (const char* entry :
       {"StartWatching", "StopWatching", "StillWatching", "StopAll", "SetReceiver", "GetReceiver"})
    EXPECT_NE(library.Symbol(entry), nullptr) << entry;
  EXPECT_EQ(library.Symbol("KeyWatcher"), nullptr);
  library.Unload();
  EXPECT_EQ(library.Symbol("StartWatching"), nullptr);
}

// A folder given relative to the working folder stays the same folder when the working folder
// changes later.
TEST(DlLibrary, RelativeFolderIsTheOneItNamedWhenTheLibraryWasMade) {
  const std::filesystem::path start = std::filesystem::current_path();
  std::filesystem::current_path(kLibraryFolder.parent_path());
  DlLibrary library(kLibraryFolder.filename());
  test::TempDir elsewhere;
  std::filesystem::current_path(elsewhere.Path());
  const bool loaded = library.Load("watchdll.so");
  std::filesystem::current_path(start);
  EXPECT_TRUE(loaded);
}

TEST(DlLibrary, FileThatIsNotALibraryDoesNotLoad) {
  test::TempDir folder;
  std::ofstream(folder.Path() / "watchdll.so") << "not a shared object";
  DlLibrary library(folder.Path());
  EXPECT_FALSE(library.Load("watchdll.so"));
}

TEST(WatchLibrary, ReportsAMissingOrBrokenLibraryOnceByItsFileName) {
  struct Case {
    const char* content; // nullptr: no file; a path: a copy of that library
    const char* message;
  };
  const Case cases[] = {
      {nullptr, "Library watchdll.so not found.\r\nSystem watching is disabled."},
      {"junk", "Library watchdll.so not found.\r\nSystem watching is disabled."},
      {VORLIX_OTHER_LIBRARY, "Library watchdll.so is not valid.\r\nSystem watching is disabled."},
  };
  for (const Case& c : cases) {
    test::TempDir folder;
    if (c.content != nullptr && c.content == std::string(VORLIX_OTHER_LIBRARY)) {
      // A shared object that loads but has none of the entry points.
      std::filesystem::copy_file(c.content, folder.Path() / "watchdll.so");
    } else if (c.content) {
      std::ofstream(folder.Path() / "watchdll.so") << c.content;
    }
    test::FakeHost host;
    DlLibrary library(folder.Path());
    PipeReceiverWindow* window = nullptr;
    TWatch watch(host, library, test::PipeWindows(window));
    watch.BeginWatching(TWatch::kWatchKeys);
    watch.BeginWatching(TWatch::kWatchKeys);
    EXPECT_THAT(host.messages, ElementsAre(c.message));
    EXPECT_TRUE(watch.Disabled());
  }
}

// Runs the test without a display, so that watching has no server to watch.
class WithoutDisplay {
public:
  WithoutDisplay() {
    if (const char* display = std::getenv("DISPLAY")) saved_ = display;
    unsetenv("DISPLAY");
  }
  ~WithoutDisplay() {
    if (!saved_.empty()) setenv("DISPLAY", saved_.c_str(), 1);
  }

private:
  std::string saved_;
};

TEST(WatchLibrary, RealLibraryRegistersOneReceiverAndLetsItGoOnUnload) {
  const WithoutDisplay noDisplay;
  test::FakeHost host;
  DlLibrary library(kLibraryFolder);
  PipeReceiverWindow* window = nullptr;
  TWatch watch(host, library, test::PipeWindows(window));
  // Without a server to watch the library watches nothing, and says so.
  EXPECT_FALSE(watch.BeginWatching(TWatch::kWatchKeys));
  EXPECT_THAT(host.messages, IsEmpty());
  ASSERT_TRUE(watch.LibraryLoaded());
  ASSERT_NE(window, nullptr);

  auto getReceiver = reinterpret_cast<std::int32_t (*)()>(library.Symbol("GetReceiver"));
  auto setReceiver = reinterpret_cast<std::int32_t (*)(std::int32_t)>(library.Symbol("SetReceiver"));
  auto stillWatching = reinterpret_cast<std::int32_t (*)()>(library.Symbol("StillWatching"));
  EXPECT_EQ(getReceiver(), window->Handle());
  EXPECT_EQ(setReceiver(window->Handle() + 100), 0) << "another receiver is refused";
  EXPECT_EQ(setReceiver(window->Handle()), 1);
  EXPECT_EQ(stillWatching(), 0);

  watch.EndWatching(TWatch::kWatchKeys);
  EXPECT_FALSE(watch.LibraryLoaded());
  // Loaded again, the library has no receiver and watches nothing.
  ASSERT_TRUE(library.Load("watchdll.so"));
  getReceiver = reinterpret_cast<std::int32_t (*)()>(library.Symbol("GetReceiver"));
  stillWatching = reinterpret_cast<std::int32_t (*)()>(library.Symbol("StillWatching"));
  EXPECT_EQ(getReceiver(), 0);
  EXPECT_EQ(stillWatching(), 0);
  library.Unload();
}

TEST(PipeReceiverWindow, DeliversWholeRecordsInOrderAndStopsWhenDestroyed) {
  std::vector<WatchMessage> seen;
  std::unique_ptr<PipeReceiverWindow> window;
  window = PipeReceiverWindow::Create([&](const WatchMessage& message) {
    seen.push_back(message);
    if (message.wParam == 2) window.reset();
  });
  ASSERT_NE(window, nullptr);
  EXPECT_GE(window->Handle(), 3) << "0 would clear the receiver";
  const int fd = window->Handle();
  Post(fd, WATCH_KEY_EVENT, 1, 0x001E0001);
  Post(fd, WATCH_MOUSE_EVENT, 5, (100 << 16) | 50);
  window->DispatchPending();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].name, "WATCH_KEY_EVENT");
  EXPECT_EQ(seen[0].lParam, 0x001E0001);
  EXPECT_EQ(seen[1].name, "WATCH_MOUSE_EVENT");
  EXPECT_EQ(seen[1].wParam, 5);

  window->DispatchPending(); // nothing waits
  EXPECT_EQ(seen.size(), 2u);

  Post(fd, WATCH_KEY_EVENT, 2, 0);
  Post(fd, WATCH_KEY_EVENT, 3, 0);
  window->DispatchPending();
  EXPECT_EQ(window, nullptr);
  ASSERT_EQ(seen.size(), 3u) << "nothing after the window went";
}

} // namespace
} // namespace vorlix
