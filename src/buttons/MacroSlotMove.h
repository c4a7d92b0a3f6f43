#pragma once

#include "config/ModeImage.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

// The twelve button captions of one mode, Key1..Key12.
using ButtonCaptions = std::array<std::string, kButtonCount>;

// A change of the macro list's order (New, Delete, Load), applied to the buttons that play a
// macro: a button stores its macro's place in the list, so each one follows its macro to the new
// place, and one whose macro no longer reaches the mouse (deleted, or pushed past the last slot)
// is given "Key Off" instead of quietly playing whichever macro now sits in its old slot.
class MacroSlotMove {
public:
  // What happened to one button of one image.
  struct ButtonChange {
    int button = 0;      // 1..12
    std::string macro;   // the macro the button played
    bool lost = false;   // the macro no longer reaches the mouse
    std::string caption; // the caption the button shows now
  };

  MacroSlotMove(std::vector<std::string> before, std::vector<std::string> after);

  // Nothing moved: every macro kept its slot.
  bool Empty() const { return before_ == after_; }

  // Rewrites the macro buttons of `image` (and their `captions`, when the mode's captions are known)
  // and returns the buttons it changed. A button whose slot lies beyond the old list is left alone:
  // which macro it meant is not known. A lost macro's button gets "Key Off"; where that would leave
  // none of Key1..Key3 with the Left Key, the first lost one of them gets the Left Key, as the
  // left-key rule would demand.
  std::vector<ButtonChange> Follow(ModeImage& image, ButtonCaptions* captions) const;

private:
  // The macro's new slot, when it still reaches the mouse.
  std::optional<int> NewSlot(const std::string& macro) const;

  std::vector<std::string> before_;
  std::vector<std::string> after_;
};

} // namespace vorlix
