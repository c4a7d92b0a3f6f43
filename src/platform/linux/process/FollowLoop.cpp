#include "platform/linux/process/FollowLoop.h"

#include "follow/FocusSource.h"
#include "platform/linux/focus/FocusSources.h"

#include <glib-unix.h>
#include <glib.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

namespace vorlix {

namespace {

// A save replaces a file by renaming a new one over it; an editor may write it in place.
constexpr std::uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;
// A node coming or going, or its rights given to the user at the seat a moment after it came.
// Not IN_MODIFY: every write to any device node would wake the follower.
constexpr std::uint32_t kNodeEvents = IN_CREATE | IN_DELETE | IN_ATTRIB;

gboolean QuitLoop(gpointer loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(loop));
  return G_SOURCE_CONTINUE;
}

} // namespace

FollowLoop::FollowLoop(std::ostream& log) : log_(log) {}

FollowLoop::~FollowLoop() {
  Stop();
  if (inotifySource_ != 0) g_source_remove(inotifySource_);
  if (inotify_ >= 0) ::close(inotify_);
}

void FollowLoop::Start(int milliseconds, std::function<void()> due) {
  Stop();
  due_ = std::move(due);
  timerSource_ = g_timeout_add(
      static_cast<guint>(std::max(milliseconds, 0)),
      [](gpointer data) -> gboolean {
        auto* self = static_cast<FollowLoop*>(data);
        self->timerSource_ = 0;
        // The call may start the timer again.
        const std::function<void()> due = std::exchange(self->due_, nullptr);
        self->Guarded(due);
        return G_SOURCE_REMOVE;
      },
      this);
}

void FollowLoop::Stop() {
  if (timerSource_ != 0) g_source_remove(timerSource_);
  timerSource_ = 0;
  due_ = nullptr;
}

void FollowLoop::Guarded(const std::function<void()>& call) {
  try {
    if (call) call();
  } catch (const std::exception& error) {
    log_ << "error: " << error.what() << std::endl;
  }
}

void FollowLoop::AddWatch(const std::filesystem::path& folder, std::uint32_t events, std::string name,
                          bool prefix, std::function<void()> changed) {
  if (inotify_ < 0) return;
  // Two watches in one folder share its descriptor: the events add up.
  const int descriptor = ::inotify_add_watch(inotify_, folder.c_str(), events | IN_MASK_ADD);
  if (descriptor < 0) {
    log_ << "cannot watch " << folder.string() << " (" << std::strerror(errno) << "); changes of " << name
         << " are seen at the next report" << std::endl;
    return;
  }
  watches_.push_back({descriptor, std::move(name), prefix, std::move(changed)});
}

void FollowLoop::ReadEvents() {
  // Each watch is told once per wake-up, however many events came for it.
  std::vector<bool> fired(watches_.size(), false);
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t length = ::read(inotify_, buffer, sizeof buffer);
    if (length <= 0) break;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      const std::string_view name = event->len > 0 ? std::string_view(event->name) : std::string_view();
      for (std::size_t i = 0; i < watches_.size(); ++i) {
        const Watch& watch = watches_[i];
        if (watch.descriptor == event->wd &&
            (watch.prefix ? name.starts_with(watch.name) : name == watch.name))
          fired[i] = true;
      }
    }
  }
  for (std::size_t i = 0; i < watches_.size(); ++i)
    if (fired[i]) Guarded(watches_[i].changed);
}

int FollowLoop::Run(Follower& follower, const Session& session, const Watched& watched) {
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  const guint term = g_unix_signal_add(SIGTERM, QuitLoop, loop);
  const guint interrupt = g_unix_signal_add(SIGINT, QuitLoop, loop);

  inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (inotify_ < 0) {
    log_ << "cannot watch files (" << std::strerror(errno) << "); the rules are read at each report"
         << std::endl;
  } else {
    inotifySource_ = g_unix_fd_add(
        inotify_, G_IO_IN,
        [](gint, GIOCondition, gpointer data) -> gboolean {
          static_cast<FollowLoop*>(data)->ReadEvents();
          return G_SOURCE_CONTINUE;
        },
        this);
  }
  AddWatch(watched.rulesFile.parent_path(), kFileEvents, watched.rulesFile.filename().string(), false,
           [&follower] { follower.RulesChanged(); });
  const auto mouseChanged = [&follower] { follower.MouseMayHaveChanged(); };
  if (watched.virtualMouseFile.empty())
    AddWatch(kDeviceFolder, kNodeEvents, kHidNodePrefix, true, mouseChanged);
  else
    AddWatch(std::filesystem::absolute(watched.virtualMouseFile).parent_path(), kFileEvents,
             watched.virtualMouseFile.filename().string(), false, mouseChanged);

  const FocusSource::Changed changed = [this, &follower](const std::vector<std::string>& names) {
    Guarded([&] { follower.FocusChanged(names); });
  };
  // The session's own source, else the window manager's word, else the programs running.
  std::unique_ptr<FocusSource> source =
      StartFocusSource(session, changed, [this](const std::string& line) { log_ << line << std::endl; });
  log_ << "the application in front is told by " << DescribeFocusKind(source->Kind()) << std::endl;

  g_main_loop_run(loop);

  // The source goes first: it may have something to take back from the desktop.
  source.reset();
  Stop();
  g_source_remove(term);
  g_source_remove(interrupt);
  g_main_loop_unref(loop);
  log_ << "stopped" << std::endl;
  return 0;
}

} // namespace vorlix
