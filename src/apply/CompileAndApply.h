#pragma once

#include "config/ButtonCaptions.h"
#include "config/MacroImage.h"
#include "config/ModeImage.h"
#include "device/ApplyReport.h"
#include "device/ApplySequence.h"
#include "form/Host.h"
#include "macro/MacroCompiler.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

class MacroFile;

// Where Apply's macro slots come from.
struct MacroSource {
  enum class Kind {
    kLeave,   // the mouse's slots stay as they are, and the macro buttons keep the slots they name
    kClear,   // all ten written empty
    kCompile, // the macros of `order`, compiled
  };
  Kind kind = Kind::kLeave;
  const MacroFile* files = nullptr;
  std::vector<std::string> order; // the macro list's names in slot order
  RepeatSettings repeat;
};

// What the files say the mouse should hold, before compiling.
struct ApplyInput {
  // nullopt: the mode's file could not be read, and the mode is not sent.
  std::array<std::optional<ModeImage>, kModeCount> modes{};
  // Each mode's button captions, which name the macros its buttons play; nothing when unknown.
  std::array<std::optional<ButtonCaptions>, kModeCount> captions{};
  // The modes' names, for telling which mode a problem is in; an empty one is left out.
  std::array<std::string, kModeCount> modeNames{};
  int selectedMode = 0;
  MacroSource macros;
  std::function<void()> applyPointerSettings;
  bool full = false;
  bool readModesFirst = false;
};

// The one path from the files to the mouse, for the window's Apply and vorlixctl's alike: compile
// the macros and bind every macro button to its macro's slot by the name it shows, then hand the
// request to the Apply sequence. Compiling is one separate step, done before anything is written,
// so a button whose macro would not play, or a macro that cannot be compiled, leaves the mouse
// untouched.
class CompileAndApply {
public:
  CompileAndApply(ApplySequence& sequence, Host& host);

  // The request, compiled and bound. A caller may do this before it connects to the mouse, so a
  // bad file is told first.
  struct Prepared {
    ApplyRequest request;
    std::vector<std::string> shortened; // names of the macros cut to fit the mouse
    // One line per button whose macro would not play and per macro that cannot be compiled;
    // while there is any, nothing may be sent.
    std::vector<std::string> problems;
    bool Ready() const { return problems.empty(); }
  };
  Prepared Prepare(const ApplyInput& input) const;
  // The prepared request to the mouse.
  ApplyReport Apply(const ApplyRequest& request);

private:
  ApplySequence& sequence_;
  Host& host_;
};

} // namespace vorlix
