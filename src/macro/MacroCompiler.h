#pragma once

#include "config/MacroImage.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

class Host;
class MacroFile;

// The repeat settings of the Macro page: cbCycle_Max, cbCycle and the text of edt_cycle.
struct RepeatSettings {
  bool looping = false;
  bool cycles = false;
  std::string cycleCount = "1";
};

class IniFile;
// The repeat settings as the Macro page holds them after replaying `section` of GM.ini: its flags
// pick the option, and "Cycles" replayed after "Looping" turns looping off.
RepeatSettings RepeatSettingsIn(const IniFile& file, std::string_view section);

// "1 xxxx" and "2 xxxx" key lines (their four-digit code) and unchanged "0 v" delay lines, in
// which every step lists all keys held during it.
using StepScript = std::vector<std::string>;

struct EncodedMacro {
  MacroImage image{};
  bool shortened = false; // steps were left out because they did not fit the image
};

// A macro of the list whose file could not be compiled, and the error's text, which names the file.
struct MacroFailure {
  std::string name;
  std::string text;
  bool operator==(const MacroFailure&) const = default;
};

struct CompiledMacros {
  MacroSlots slotImages{};
  std::vector<std::string> shortened; // names of the macros whose steps were cut to fit
  std::vector<MacroFailure> failures; // in slot order
};

// Turns the macro files into the ten device slot images: the k-th name goes into slot k.
class MacroCompiler {
public:
  MacroCompiler(const MacroFile& files, Host& host);

  // Compiles the first ten macros of `slotOrder` (see MacroSlotOrder) into all ten slots, so the
  // slots depend on the folder alone, never on what was compiled before. A macro never recorded
  // (empty file) takes its slot like any other, written empty, as is a slot with no macro. A file
  // that cannot be read, a line that is not hex text, or a content line NormaliseMacro refuses is
  // a failure naming the file ("<path>: line N: ..."); its slot is left empty and the others still
  // compile.
  CompiledMacros CompileMacros(const std::vector<std::string>& slotOrder, const RepeatSettings& repeat) const;

  // The content lines after the header as a StepScript. Throws UserError "line N: ..." for a delay
  // that is not a decimal number or a key line whose code is not four hex digits, N numbering the
  // lines as the file does (the header is line 1). Empty lines and lines of other kinds add nothing.
  static StepScript NormaliseMacro(const std::vector<std::string>& lines);

  // The image of slot k. Delays over 2569 ms become several steps of at most 2560 ms holding the
  // same keys. Steps that do not fit are left out, keeping whole steps, and the image then ends
  // with the step that releases every key.
  static EncodedMacro EncodeStepScript(const StepScript& script, int k, const RepeatSettings& repeat);

private:
  const MacroFile& files_;
  Host& host_;
};

// The message that tells the user which macros were cut to fit the mouse, for example
// "Macro too long for the mouse, shortened: a, b"; empty when none was.
std::string ShortenedMacrosMessage(const std::vector<std::string>& shortened);

// The value of a delay line "0 v", or UserError "'v' is not a valid integer value".
int DelayValue(std::string_view line);

} // namespace vorlix
