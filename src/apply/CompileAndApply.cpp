#include "apply/CompileAndApply.h"

#include "form/UserError.h"
#include "macro/MacroFile.h"

namespace vorlix {

namespace {

// The compiler's errors do not all say which file they came from, and the user needs to know: the
// files it will read are read first, up to the first empty one where it stops.
void CheckMacroFiles(const MacroFile& files, const std::vector<std::string>& order) {
  for (std::size_t k = 0; k < order.size() && k < static_cast<std::size_t>(kMacroSlotCount); ++k) {
    MacroContent content = files.LoadMacroContent(order[k]);
    try {
      if (content.error) throw UserError(*content.error);
      if (content.lines.empty()) return;
      content.lines.erase(content.lines.begin()); // the header
      MacroCompiler::NormaliseMacro(content.lines);
    } catch (const UserError& error) {
      throw UserError(files.FilePath(order[k]) + ": " + error.what());
    }
  }
}

} // namespace

CompileAndApply::CompileAndApply(ApplySequence& sequence, Host& host) : sequence_(sequence), host_(host) {}

CompiledMacros CompileAndApply::CompileForMouse(const MacroFile& files, const std::vector<std::string>& order,
                                                const RepeatSettings& repeat, Host& host) {
  CheckMacroFiles(files, order);
  CompiledMacros compiled = MacroCompiler(files, host).CompileMacros(order, repeat, MacroSlots{});
  if (compiled.error) throw UserError(*compiled.error);
  return compiled;
}

std::optional<MacroSlots> CompileAndApply::SlotsFor(const MacroSource& source, Host& host,
                                                    std::vector<std::string>& shortened) {
  switch (source.kind) {
  case MacroSource::Kind::kLeave:
    return std::nullopt;
  case MacroSource::Kind::kClear:
    return MacroSlots{};
  case MacroSource::Kind::kCompile:
    break;
  }
  if (source.files == nullptr) return MacroSlots{};
  CompiledMacros compiled = CompileForMouse(*source.files, source.order, source.repeat, host);
  shortened = std::move(compiled.shortened);
  return compiled.slotImages;
}

CompileAndApply::Prepared CompileAndApply::Prepare(const ApplyInput& input) const {
  Prepared prepared;
  ApplyRequest& request = prepared.request;
  request.macroSlots = SlotsFor(input.macros, host_, prepared.shortened);
  request.modes = input.modes;
  request.selectedMode = input.selectedMode;
  request.applyPointerSettings = input.applyPointerSettings;
  request.full = input.full;
  request.readModesFirst = input.readModesFirst;
  return prepared;
}

ApplyReport CompileAndApply::Apply(const ApplyRequest& request) { return sequence_.Run(request); }

CompileAndApply::Result CompileAndApply::Run(const ApplyInput& input) {
  Prepared prepared = Prepare(input);
  Result result;
  result.macroSlots = prepared.request.macroSlots;
  result.shortened = std::move(prepared.shortened);
  result.report = Apply(prepared.request);
  return result;
}

} // namespace vorlix
