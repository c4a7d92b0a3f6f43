#pragma once

#include "config/MacroImage.h"
#include "config/ModeImage.h"
#include "device/MouseRecord.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

// What the window says the mouse holds, judged from the record of the mouse against what Apply
// would send now; it never asks the mouse. A mouse whose contents this writer does not know (just
// connected, after a failed Apply, after another writer) "holds other settings"; what the user
// changed since then has surely not reached it and counts as not applied.
class MouseState {
public:
  static constexpr const char* kHoldsText = "The mouse holds these settings";
  static constexpr const char* kNotAppliedText = "Changes not applied to the mouse yet";
  static constexpr const char* kOtherText = "The mouse holds other settings";

  enum class Kind { kNoMouse, kHolds, kNotApplied, kOther };

  // What Apply would send: the modes (nothing for one that is not sent) and the macro slots
  // (nothing when they are left as they are).
  struct Plan {
    std::array<std::optional<ModeImage>, kModeCount> modes{};
    std::optional<MacroSlots> macroSlots;
    // The mode the mouse is to end on, when Apply cannot send it (1..5; 0: none): the mouse
    // cannot hold these settings then.
    int unsendable = 0;
    bool operator==(const Plan&) const = default;
  };

  struct Judgement {
    Kind kind = Kind::kNoMouse;
    std::vector<int> modes; // kNotApplied: the modes (1..5) that differ, ascending
    bool macros = false;    // kNotApplied: the macro slots differ
    // The line's text; empty without a mouse (the status line says so).
    std::string Text() const;
    bool operator==(const Judgement&) const = default;
  };

  Judgement Update(bool connected, const MouseRecord& record, const Plan& plan);
  const Judgement& Current() const { return current_; }

private:
  Judgement current_;
  // What Apply would have sent when the record last stopped knowing what the mouse holds.
  std::optional<Plan> unknownSince_;
};

} // namespace vorlix
