#pragma once

#include "follow/ApplicationRules.h"
#include "follow/FollowTimer.h"
#include "follow/FollowedMouse.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vorlix {

// Switches the mouse to the mode the rules give the application in front. Each report of the
// application in front, each change of the rules file and each coming or going of a HID device
// makes it look again: the rules are read again when the file changed, and the mouse is written
// only when the mode wanted is not the one this follower last selected, or when the application
// in front changed and another writer has been at the mouse since. While another writer has the
// mouse it tries again on its timer; while there is no mouse it waits for one. Every switch it
// tries is one line on `log`, and the problems of the rules file are told once per change of it.
class Follower {
public:
  // Another writer's Apply takes seconds; a mode switch a quarter of one.
  static constexpr int kBusyRetryMs = 250;

  Follower(std::filesystem::path rulesFile, FollowedMouse& mouse, FollowTimer& timer, std::ostream& log);

  // The names the application in front is known by (none when nothing can be told).
  void FocusChanged(std::vector<std::string> names);
  // The rules file may have changed on disk.
  void RulesChanged();
  // A HID device came or went, or the virtual mouse's file changed: the mouse may be back, or
  // another.
  void MouseMayHaveChanged();

  // The mode this follower last switched the mouse to, while it stands.
  std::optional<int> Selected() const { return selected_; }

private:
  enum class Reason { kFocus, kRules, kMouse, kRetry };
  // What the rules want now: the rule's application ("" when none matched) and its mode, 0 when
  // the mouse is left as it is.
  struct Wanted {
    std::string application;
    int mode = ApplicationRules::kLeaveMode;
  };

  void Reconsider(Reason reason);
  // The rules as the file holds them now; their problems logged when the file changed.
  const ApplicationRules& CurrentRules();
  Wanted WantedNow();
  bool NeedsWrite(Reason reason, const Wanted& wanted, bool frontChanged);
  void Switch(const Wanted& wanted);
  void Log(const Wanted& wanted, const std::string& result);

  std::filesystem::path rulesFile_;
  FollowedMouse& mouse_;
  FollowTimer& timer_;
  std::ostream& log_;

  std::optional<ApplicationRules> rules_;
  std::string rulesText_; // the file's text and problems as last read, to tell a change
  std::optional<bool> enabled_;
  std::vector<std::string> names_;
  bool reported_ = false;            // the focus source has reported at least once
  std::optional<std::string> front_; // the application of the last look: its rule's, "" for none
  std::optional<int> selected_;
  // A switch is owed: another writer had the mouse (the timer runs), or there was no mouse.
  enum class Owed { kNothing, kBusy, kNoMouse } owed_ = Owed::kNothing;
};

} // namespace vorlix
