#pragma once

#include "config/ButtonCaptions.h"
#include "config/MacroImage.h"
#include "config/ModeImage.h"
#include "macro/MacroCompiler.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

class Host;
class MacroFile;

// A button of a mode that names a macro the mouse would not play.
struct MacroProblem {
  enum class Why {
    kMissing,     // no listed macro has the name
    kOffTheMouse, // listed, but past the ten that reach the mouse
    kUnreadable,  // its file cannot be read or compiled
    kUnnamed,     // the button plays a macro but no caption names one
  };
  int mode = 0;   // 1..5
  int button = 0; // 1..12
  std::string macro;
  Why why = Why::kMissing;
  std::string detail; // kUnreadable: the file's error
  bool operator==(const MacroProblem&) const = default;
};

// A macro button of a mode and the macro its caption names.
struct MacroButton {
  int mode = 0;   // 1..5
  int button = 0; // 1..12
  std::string macro;
  bool operator==(const MacroButton&) const = default;
};

// What the mouse is to hold, worked out from the files at the moment of an Apply.
struct MousePlan {
  std::array<ModeImage, kModeCount> modes{};
  MacroSlots slotImages{};
  std::vector<MacroProblem> problems;
  // Macros among the ten that cannot be compiled, whether a button names them or not: their slot
  // would not hold them.
  std::vector<MacroFailure> failures;
  std::vector<std::string> shortened;
  // Nothing stands in the way of writing it.
  bool Ready() const { return problems.empty() && failures.empty(); }
};

// A macro button is bound by the macro's name, its caption, when the Keys page shows it (see
// ButtonShown; a hidden button keeps its bytes): the slot its image names is an output
// of each compile, worked out from the macro list, never taken from the bytes it had. So a macro
// list changed by New, Delete, Load or outside the program can never make a button play another
// macro.
class MacroBinding {
public:
  // What the plan is made from: the macro names in slot order (MacroSlotOrder), the repeat
  // settings, the five mode images and each mode's captions (nothing for a mode whose captions are
  // not known).
  struct Input {
    std::vector<std::string> slotOrder;
    RepeatSettings repeat;
    std::array<ModeImage, kModeCount> modes{};
    std::array<std::optional<ButtonCaptions>, kModeCount> captions;
  };

  MacroBinding(const MacroFile& files, Host& host);

  // The ten slot images and the five modes with every macro button set to its macro's slot, and
  // every button whose macro would not play.
  MousePlan CompileForMouse(const Input& input) const;

  // Sets each shown macro button of `image` (mode 1..5) to the slot of the macro its caption names in
  // `slotOrder`, leaving a button whose macro has no slot as it was; returns those buttons.
  static std::vector<MacroProblem> ResolveButtons(int mode, ModeImage& image,
                                                  const std::optional<ButtonCaptions>& captions,
                                                  const std::vector<std::string>& slotOrder);

  // The shown macro buttons of `image` (mode 1..5) whose caption names a macro.
  static std::vector<MacroButton> NamedMacros(int mode, const ModeImage& image,
                                              const std::optional<ButtonCaptions>& captions);
  // "Mode 2, Button 4": where a user finds the button, as the mode bar and the Keys page number them.
  static std::string ButtonText(const MacroButton& button);

  // One line per problem, "Mode 2 "Game", Back button (Key4), macro "Jump": ...", then one per
  // failure no button's line told; `modeNames` are the modes' names, an empty one left out.
  static std::vector<std::string> ProblemLines(const MousePlan& plan,
                                               const std::array<std::string, kModeCount>& modeNames);

private:
  const MacroFile& files_;
  Host& host_;
};

} // namespace vorlix
