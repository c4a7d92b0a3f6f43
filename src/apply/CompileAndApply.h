#pragma once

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
    kLeave,   // the mouse's slots stay as they are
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
  int selectedMode = 0;
  MacroSource macros;
  std::function<void()> applyPointerSettings;
  bool full = false;
  bool readModesFirst = false;
};

// The one path from the files to the mouse, for the window's Apply and vorlixctl's alike: compile
// the macros, then hand the request to the Apply sequence. Compiling is one separate step, done
// before anything is written, so a macro that cannot be compiled leaves the mouse untouched.
class CompileAndApply {
public:
  struct Result {
    ApplyReport report;
    std::optional<MacroSlots> macroSlots; // the slot images the request carried
    std::vector<std::string> shortened;   // names of the macros cut to fit the mouse
  };

  CompileAndApply(ApplySequence& sequence, Host& host);

  // The compile step: the macros of `order` into their slots, from empty slots, so a slot the list
  // does not reach goes to the mouse empty. A macro that cannot be read or compiled throws
  // UserError naming its file.
  static CompiledMacros CompileForMouse(const MacroFile& files, const std::vector<std::string>& order,
                                        const RepeatSettings& repeat, Host& host);
  // The slots `source` asks for: nullopt to leave them.
  static std::optional<MacroSlots> SlotsFor(const MacroSource& source, Host& host,
                                            std::vector<std::string>& shortened);

  // The request, compiled: throws UserError when a macro cannot be compiled. A caller may do this
  // before it connects to the mouse, so a bad file is told first.
  struct Prepared {
    ApplyRequest request;
    std::vector<std::string> shortened;
  };
  Prepared Prepare(const ApplyInput& input) const;
  // The prepared request to the mouse.
  ApplyReport Apply(const ApplyRequest& request);
  // Both in one: compiles, then applies.
  Result Run(const ApplyInput& input);

private:
  ApplySequence& sequence_;
  Host& host_;
};

} // namespace vorlix
