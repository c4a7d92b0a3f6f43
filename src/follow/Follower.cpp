#include "follow/Follower.h"

#include <utility>

namespace vorlix {

Follower::Follower(std::filesystem::path rulesFile, FollowedMouse& mouse, FollowTimer& timer,
                   std::ostream& log)
    : rulesFile_(std::move(rulesFile)), mouse_(mouse), timer_(timer), log_(log) {}

void Follower::FocusChanged(std::vector<std::string> names) {
  names_ = std::move(names);
  reported_ = true;
  Reconsider(Reason::kFocus);
}

void Follower::RulesChanged() { Reconsider(Reason::kRules); }

void Follower::MouseMayHaveChanged() { Reconsider(Reason::kMouse); }

const ApplicationRules& Follower::CurrentRules() {
  // The file is small and read whole on every look, so no change of it is ever missed; what it
  // says wrong is told only when it says something new.
  ApplicationRules rules = ApplicationRules::Load(rulesFile_);
  std::string text = rules.ToText();
  for (const std::string& problem : rules.Problems()) text += "\n" + problem;
  if (!rules_ || text != rulesText_) {
    for (const std::string& problem : rules.Problems()) log_ << problem << std::endl;
    rulesText_ = std::move(text);
  }
  rules_ = std::move(rules);
  if (enabled_ != rules_->Enabled()) {
    enabled_ = rules_->Enabled();
    log_ << (*enabled_ ? "following the application in front, by the rules of "
                       : "following is off (no Enabled=1 in [Follow]) in ")
         << rulesFile_.string() << std::endl;
  }
  return *rules_;
}

Follower::Wanted Follower::WantedNow() {
  const ApplicationRules& rules = CurrentRules();
  if (!rules.Enabled()) return {};
  if (const std::optional<ApplicationRule> rule = rules.RuleFor(names_))
    return {rule->application, rule->mode};
  return {"", rules.DefaultMode()};
}

void Follower::Reconsider(Reason reason) {
  const Wanted wanted = WantedNow();
  // Nothing is known of the front until the first report: a rule file read before it would
  // switch to the default mode for nothing.
  if (!reported_) return;
  const bool frontChanged = front_ != wanted.application;
  front_ = wanted.application;
  if (wanted.mode == ApplicationRules::kLeaveMode) {
    // What was owed is no longer wanted.
    timer_.Stop();
    owed_ = Owed::kNothing;
    return;
  }
  if (NeedsWrite(reason, wanted, frontChanged)) Switch(wanted);
}

bool Follower::NeedsWrite(Reason reason, const Wanted& wanted, bool frontChanged) {
  // Owed switches aim at the newest mode wanted, whatever asked for the look.
  if (owed_ != Owed::kNothing) return true;
  // A replugged mouse plays what it played before the follower's switch. Nothing else on the bus
  // is a reason to write: a switch that failed would otherwise be tried again on every change of
  // the virtual mouse's file, which its own try makes.
  if (reason == Reason::kMouse) return mouse_.SinceLastSwitch() == FollowedMouse::Since::kOtherConnection;
  if (selected_ != wanted.mode) return true;
  // The user may have picked another mode by hand (the window, a shortcut): it stands until the
  // application in front changes.
  if (reason == Reason::kFocus && frontChanged)
    return mouse_.SinceLastSwitch() != FollowedMouse::Since::kUnchanged;
  return false;
}

void Follower::Switch(const Wanted& wanted) {
  const FollowedMouse::Outcome outcome = mouse_.SelectMode(wanted.mode);
  switch (outcome.result) {
  case FollowedMouse::Result::kSwitched:
    selected_ = wanted.mode;
    owed_ = Owed::kNothing;
    timer_.Stop();
    Log(wanted, "switched");
    return;
  case FollowedMouse::Result::kBusy:
    if (owed_ != Owed::kBusy) Log(wanted, outcome.text + "; trying again");
    owed_ = Owed::kBusy;
    timer_.Start(kBusyRetryMs, [this] { Reconsider(Reason::kRetry); });
    return;
  case FollowedMouse::Result::kNoMouse:
    if (owed_ != Owed::kNoMouse) Log(wanted, outcome.text + "; waiting for the mouse");
    owed_ = Owed::kNoMouse;
    selected_.reset();
    timer_.Stop();
    return;
  case FollowedMouse::Result::kFailed:
    // Tried again at the next change, not in a loop against a mouse or a file that refuses.
    owed_ = Owed::kNothing;
    selected_.reset();
    timer_.Stop();
    Log(wanted, "failed: " + outcome.text);
    return;
  }
}

void Follower::Log(const Wanted& wanted, const std::string& result) {
  log_ << (wanted.application.empty() ? std::string("no rule (Default)") : wanted.application) << ": mode "
       << wanted.mode << ": " << result << std::endl;
}

} // namespace vorlix
