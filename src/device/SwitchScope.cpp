#include "device/SwitchScope.h"

#include "config/FunctionKind.h"

#include <algorithm>

namespace vorlix {

namespace {

std::size_t Index(int mode) { return static_cast<std::size_t>(mode - 1); }

bool PlaysAny(const ModeImage& image, const std::array<bool, kMacroSlotCount>& slots) {
  const auto played = SlotsPlayed(image);
  for (std::size_t slot = 0; slot < played.size(); ++slot)
    if (played[slot] && slots[slot]) return true;
  return false;
}

} // namespace

std::array<bool, kMacroSlotCount> SlotsPlayed(const ModeImage& image) {
  std::array<bool, kMacroSlotCount> played{};
  for (int button = 1; button <= kButtonCount; ++button) {
    const std::size_t at = modebyte::ButtonSlot(button);
    if (image[at] != static_cast<std::uint8_t>(FunctionKind::Macro)) continue;
    if (image[at + 1] < kMacroSlotCount) played[image[at + 1]] = true;
  }
  return played;
}

SwitchScope ScopeOfSwitch(int mode, const std::array<std::optional<ModeImage>, kModeCount>& planned,
                          const std::array<std::optional<ModeImage>, kModeCount>& held,
                          const std::optional<MacroSlots>& plannedSlots, const MouseRecord& record) {
  SwitchScope scope;
  scope.modes[Index(mode)] = true;
  if (!plannedSlots) return scope;
  // Grows until nothing more is needed: a mode taken in may play further slots.
  for (bool grew = true; grew;) {
    grew = false;
    for (int m = 1; m <= kModeCount; ++m) {
      if (!scope.modes[Index(m)] || !planned[Index(m)]) continue;
      const auto played = SlotsPlayed(*planned[Index(m)]);
      for (int slot = 0; slot < kMacroSlotCount; ++slot) {
        const auto s = static_cast<std::size_t>(slot);
        if (played[s] && !scope.slots[s] && record.Slot(slot) != (*plannedSlots)[s]) {
          scope.slots[s] = true;
          grew = true;
        }
      }
    }
    const bool slotsChange = std::find(scope.slots.begin(), scope.slots.end(), true) != scope.slots.end();
    for (int m = 1; m <= kModeCount && slotsChange; ++m) {
      const auto i = Index(m);
      if (scope.modes[i]) continue;
      const bool affected = !held[i] || PlaysAny(*held[i], scope.slots);
      if (!affected || (held[i] && held[i] == planned[i])) continue;
      if (!planned[i]) {
        // Only a mode that plays a changed slot has to be rewritten; one the mouse could not be
        // read for might, and then nothing is safe to write.
        scope.unsendable = m;
        return scope;
      }
      scope.modes[i] = true;
      grew = true;
    }
  }
  return scope;
}

} // namespace vorlix
