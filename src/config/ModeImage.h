#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vorlix {

// One mode of the mouse as the device stores it: 64 bytes.
using ModeImage = std::array<std::uint8_t, 64>;

constexpr int kModeCount = 5;
constexpr int kButtonCount = 12;

// Byte positions inside a ModeImage.
namespace modebyte {
constexpr std::size_t kModeNumber = 0;
constexpr std::size_t kReportRate = 3;
constexpr std::size_t kActiveDpiLevel = 4;
constexpr std::size_t kLightAndMotor = 5; // bits 0..3 brightness, 6 motor strength, 7 motor on
constexpr std::size_t kBreathing = 6;
constexpr std::size_t kColour = 7;
constexpr std::size_t kFirstButtonSlot = 8;
constexpr std::size_t kButtonSlotSize = 3; // kind, code1, code2
constexpr std::size_t kFirstDpiLevel = 60; // levels 1..4 at 60..63

// First byte of the slot of button k (1..12).
constexpr std::size_t ButtonSlot(int button) {
  return kFirstButtonSlot + kButtonSlotSize * static_cast<std::size_t>(button - 1);
}
// Byte of the DPI step code of level n (1..4).
constexpr std::size_t DpiLevel(int level) { return kFirstDpiLevel + static_cast<std::size_t>(level - 1); }
} // namespace modebyte

// The working image every page edits, the five stored images Apply sends, and the selected mode,
// held both as the radios rb7_1..rb7_5 and as ModeFlags, always changed together.
class ModeImages {
public:
  ModeImage working{};

  // Stored image of mode 1..5.
  ModeImage& Stored(int mode) { return stored_.at(static_cast<std::size_t>(mode - 1)); }
  const ModeImage& Stored(int mode) const { return stored_.at(static_cast<std::size_t>(mode - 1)); }

  // Selects mode 1..5, or none with 0; radios and flags change together.
  void SelectMode(int mode);
  // The first checked radio, as the commit reads it; nullopt with none.
  std::optional<int> SelectedMode() const;
  // The mode whose flag is set, as Save and the name dialog read it; nullopt with none.
  std::optional<int> FlaggedMode() const;
  bool rb7(int mode) const { return radios_.at(static_cast<std::size_t>(mode - 1)); }
  std::uint8_t ModeFlags(int mode) const { return flags_.at(static_cast<std::size_t>(mode - 1)); }

  // Copies working bytes 1..63 into the selected mode's stored image and stamps its number.
  void CommitModeImage();
  // The same copy for an explicitly named mode, after its image file was read.
  void StoreLoadedImage(int mode);
  // Makes stored image `mode` the working image, with byte 0 set to the mode number.
  void TakeStoredImage(int mode);
  // Copies all 64 working bytes into stored image `mode`.
  void SaveWorkingImage(int mode);

private:
  std::array<ModeImage, kModeCount> stored_{};
  std::array<bool, kModeCount> radios_{};
  std::array<std::uint8_t, kModeCount> flags_{};
};

} // namespace vorlix
