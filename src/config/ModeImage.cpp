#include "config/ModeImage.h"

#include <algorithm>
#include <stdexcept>

namespace vorlix {
namespace {
void CheckMode(int mode) {
  if (mode < 1 || mode > kModeCount) throw std::out_of_range("mode number out of range");
}

// Byte 0 is never copied: a stored image always carries its own mode number.
void CopyWithNumber(const ModeImage& from, ModeImage& to, int mode) {
  to[modebyte::kModeNumber] = static_cast<std::uint8_t>(mode);
  std::copy(from.begin() + 1, from.end(), to.begin() + 1);
}
} // namespace

void ModeImages::SelectMode(int mode) {
  if (mode != 0) CheckMode(mode);
  for (int m = 1; m <= kModeCount; ++m) {
    radios_[static_cast<std::size_t>(m - 1)] = (m == mode);
    flags_[static_cast<std::size_t>(m - 1)] = (m == mode) ? 1 : 0;
  }
}

std::optional<int> ModeImages::SelectedMode() const {
  for (int m = 1; m <= kModeCount; ++m)
    if (radios_[static_cast<std::size_t>(m - 1)]) return m;
  return std::nullopt;
}

std::optional<int> ModeImages::FlaggedMode() const {
  for (int m = 1; m <= kModeCount; ++m)
    if (flags_[static_cast<std::size_t>(m - 1)] != 0) return m;
  return std::nullopt;
}

void ModeImages::CommitModeImage() {
  if (auto mode = SelectedMode()) CopyWithNumber(working, Stored(*mode), *mode);
}

void ModeImages::StoreLoadedImage(int mode) {
  CheckMode(mode);
  CopyWithNumber(working, Stored(mode), mode);
}

void ModeImages::TakeStoredImage(int mode) {
  CheckMode(mode);
  CopyWithNumber(Stored(mode), working, mode);
}

void ModeImages::SaveWorkingImage(int mode) {
  CheckMode(mode);
  Stored(mode) = working;
}

} // namespace vorlix
