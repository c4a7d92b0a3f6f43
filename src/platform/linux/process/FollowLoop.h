#pragma once

#include "follow/FollowTimer.h"
#include "follow/Follower.h"
#include "platform/linux/session/Session.h"

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vorlix {

// The follower's event loop on GLib's default main context, run until TERM or INT. It brings the
// follower the reports of the application in front, the changes of the rules file and the coming
// and going of HID devices, all told by the kernel (inotify), never polled, and it is the
// follower's timer; between events the process sleeps.
class FollowLoop : public FollowTimer {
public:
  // Where the real mouse's interfaces come and go.
  static constexpr const char* kDeviceFolder = "/dev";
  static constexpr const char* kHidNodePrefix = "hidraw";

  struct Watched {
    std::filesystem::path rulesFile;
    // The virtual mouse's file, whose changes may unplug it or plug it in again; empty for the real
    // mouse, whose coming shows as a hidraw node in kDeviceFolder.
    std::filesystem::path virtualMouseFile;
  };

  explicit FollowLoop(std::ostream& log);
  ~FollowLoop() override;
  FollowLoop(const FollowLoop&) = delete;
  FollowLoop& operator=(const FollowLoop&) = delete;

  void Start(int milliseconds, std::function<void()> due) override;
  void Stop() override;

  // Starts the focus source of `session` (the running programs where it cannot start), sets the
  // watches and runs until TERM or INT; 0 then.
  int Run(Follower& follower, const Session& session, const Watched& watched);

private:
  struct Watch {
    int descriptor = -1;
    std::string name; // the file's name, or the start of the names (`prefix`)
    bool prefix = false;
    std::function<void()> changed;
  };

  // Watches `folder` for `events` on the file `name` (or names starting so); a folder that cannot
  // be watched is told on the log and left.
  void AddWatch(const std::filesystem::path& folder, std::uint32_t events, std::string name, bool prefix,
                std::function<void()> changed);
  void ReadEvents();
  // Runs a call into the follower; nothing it throws leaves through GLib.
  void Guarded(const std::function<void()>& call);

  std::ostream& log_;
  unsigned timerSource_ = 0;
  std::function<void()> due_;
  int inotify_ = -1;
  unsigned inotifySource_ = 0;
  std::vector<Watch> watches_;
};

} // namespace vorlix
