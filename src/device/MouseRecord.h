#pragma once

#include "config/MacroImage.h"
#include "config/ModeImage.h"

#include <array>
#include <cstdint>
#include <optional>

namespace vorlix {

// What this writer knows the mouse holds: the modes it read back from it, the macro slots it wrote
// whole, and the stamp it left under the writer lock. It belongs to one connection and one stamp:
// it is forgotten when the connection changes (unplug, replug, another mouse) and when the stamp
// found under the lock is not the one left here, because then another writer has been at the
// mouse. Whatever is not known is written.
class MouseRecord {
public:
  // Forgets everything, the stamp and the connection included.
  void Forget();
  // Forgets the modes and slots but keeps the stamp: this writer is still the last one.
  void ForgetContents();

  // Follows the link's connection number: a different one forgets everything.
  void Follow(unsigned connection);
  // Under the writer lock, before the first write: forgets everything unless the stamp found is
  // the one left here, then remembers the one just left (none when it could not be left).
  void Claim(std::optional<std::uint64_t> found, std::optional<std::uint64_t> left);

  // A mode read back from the mouse, or verified after writing it.
  void SetMode(int mode, std::optional<ModeImage> image);
  const std::optional<ModeImage>& Mode(int mode) const;
  // Every mode is known: a sequence may read the modes first and leave those that are equal.
  bool ModesKnown() const;

  void SetSlot(int slot, std::optional<MacroImage> image);
  const std::optional<MacroImage>& Slot(int slot) const;

  std::optional<std::uint64_t> Stamp() const { return stamp_; }
  bool Empty() const;

private:
  std::array<std::optional<ModeImage>, kModeCount> modes_{};
  std::array<std::optional<MacroImage>, kMacroSlotCount> slots_{};
  std::optional<std::uint64_t> stamp_;
  std::optional<unsigned> connection_;
};

} // namespace vorlix
