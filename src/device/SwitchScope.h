#pragma once

#include "config/MacroImage.h"
#include "config/ModeImage.h"
#include "device/MouseRecord.h"

#include <array>
#include <optional>

namespace vorlix {

// What a switch to one mode must write so that no button on the mouse plays another macro than
// its caption names: the mode itself, every macro slot it plays that this writer does not know
// the mouse holds as planned, and every other mode the mouse holds that plays one of those slots
// and differs from the plan (with the slots that mode plays in turn).
struct SwitchScope {
  std::array<bool, kModeCount> modes{};
  std::array<bool, kMacroSlotCount> slots{};
  // A mode (1..5) that would have to be written but has no planned image; 0 for none. Nothing may
  // be written then.
  int unsendable = 0;
};

// The macro slots (0..9) the macro buttons of `image` play.
std::array<bool, kMacroSlotCount> SlotsPlayed(const ModeImage& image);

// `planned`: what the files say each mode holds, bound to `plannedSlots` (nullopt for a mode that
// cannot be sent); `held`: what the mouse was read to hold (nullopt: unknown, so it may play any
// slot); `plannedSlots` nullopt leaves the slots alone, and then only `mode` is written.
SwitchScope ScopeOfSwitch(int mode, const std::array<std::optional<ModeImage>, kModeCount>& planned,
                          const std::array<std::optional<ModeImage>, kModeCount>& held,
                          const std::optional<MacroSlots>& plannedSlots, const MouseRecord& record);

} // namespace vorlix
