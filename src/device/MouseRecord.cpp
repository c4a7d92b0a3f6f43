#include "device/MouseRecord.h"

#include <algorithm>

namespace vorlix {

void MouseRecord::Forget() {
  ForgetContents();
  stamp_.reset();
  connection_.reset();
}

void MouseRecord::ForgetContents() {
  modes_ = {};
  slots_ = {};
}

void MouseRecord::Follow(unsigned connection) {
  if (connection_ != connection) Forget();
  connection_ = connection;
}

void MouseRecord::Claim(std::optional<std::uint64_t> found, std::optional<std::uint64_t> left) {
  if (!found || !stamp_ || *found != *stamp_) ForgetContents();
  stamp_ = left;
  // Without a stamp of ours on the mouse, nothing learnt now could be trusted by the next writer.
  if (!left) ForgetContents();
}

void MouseRecord::SetMode(int mode, std::optional<ModeImage> image) {
  modes_.at(static_cast<std::size_t>(mode - 1)) = std::move(image);
}

const std::optional<ModeImage>& MouseRecord::Mode(int mode) const {
  return modes_.at(static_cast<std::size_t>(mode - 1));
}

bool MouseRecord::ModesKnown() const {
  return std::all_of(modes_.begin(), modes_.end(), [](const auto& mode) { return mode.has_value(); });
}

void MouseRecord::SetSlot(int slot, std::optional<MacroImage> image) {
  slots_.at(static_cast<std::size_t>(slot)) = std::move(image);
}

const std::optional<MacroImage>& MouseRecord::Slot(int slot) const {
  return slots_.at(static_cast<std::size_t>(slot));
}

bool MouseRecord::Empty() const {
  const auto none = [](const auto& entry) { return !entry.has_value(); };
  return std::all_of(modes_.begin(), modes_.end(), none) && std::all_of(slots_.begin(), slots_.end(), none);
}

} // namespace vorlix
