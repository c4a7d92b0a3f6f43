#include "buttons/MacroSlotMove.h"

#include "buttons/FunctionCatalogue.h"
#include "config/MacroImage.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace vorlix {

namespace {

void WriteSlot(ModeImage& image, int button, const CatalogueFunction& function) {
  const std::size_t slot = modebyte::ButtonSlot(button);
  image[slot] = static_cast<std::uint8_t>(function.kind);
  image[slot + 1] = function.code1;
  image[slot + 2] = function.code2;
}

// The left-key rule on one image: by caption where the captions are known, else by the slot bytes.
bool HasLeftKey(const ModeImage& image, const ButtonCaptions* captions, const CatalogueFunction& left) {
  for (int button = 1; button <= 3; ++button) {
    if (captions) {
      if ((*captions)[static_cast<std::size_t>(button - 1)] == left.caption) return true;
      continue;
    }
    const std::size_t slot = modebyte::ButtonSlot(button);
    if (image[slot] == static_cast<std::uint8_t>(left.kind) && image[slot + 1] == left.code1 &&
        image[slot + 2] == left.code2)
      return true;
  }
  return false;
}

} // namespace

MacroSlotMove::MacroSlotMove(std::vector<std::string> before, std::vector<std::string> after)
    : before_(std::move(before)), after_(std::move(after)) {}

std::optional<int> MacroSlotMove::NewSlot(const std::string& macro) const {
  const auto it = std::find(after_.begin(), after_.end(), macro);
  if (it == after_.end()) return std::nullopt;
  const auto slot = static_cast<int>(it - after_.begin());
  if (slot >= kMacroSlotCount) return std::nullopt;
  return slot;
}

std::vector<MacroSlotMove::ButtonChange> MacroSlotMove::Follow(ModeImage& image,
                                                               ButtonCaptions* captions) const {
  std::vector<ButtonChange> changes;
  if (Empty()) return changes;
  const CatalogueFunction keyOff = *FindCatalogueFunction("lbl_keyoff");
  const CatalogueFunction left = *FindCatalogueFunction("lbl_msekey_left");
  for (int button = 1; button <= kButtonCount; ++button) {
    const std::size_t slot = modebyte::ButtonSlot(button);
    if (image[slot] != static_cast<std::uint8_t>(FunctionKind::Macro) || image[slot + 1] >= before_.size())
      continue;
    const std::string& macro = before_[image[slot + 1]];
    std::string* caption = captions ? &(*captions)[static_cast<std::size_t>(button - 1)] : nullptr;
    ButtonChange change{.button = button, .macro = macro, .lost = false, .caption = {}};
    if (const auto moved = NewSlot(macro)) {
      // The caption names the macro the slot plays, whatever it said before.
      if (*moved == image[slot + 1] && (!caption || *caption == macro)) continue;
      image[slot + 1] = static_cast<std::uint8_t>(*moved);
      image[slot + 2] = 0;
      change.caption = macro;
    } else {
      WriteSlot(image, button, keyOff);
      change.lost = true;
      change.caption = std::string(keyOff.caption);
    }
    if (caption) *caption = change.caption;
    changes.push_back(std::move(change));
  }
  if (HasLeftKey(image, captions, left)) return changes;
  for (ButtonChange& change : changes) {
    if (!change.lost || change.button > 3) continue;
    WriteSlot(image, change.button, left);
    change.caption = std::string(left.caption);
    if (captions) (*captions)[static_cast<std::size_t>(change.button - 1)] = change.caption;
    break;
  }
  return changes;
}

} // namespace vorlix
