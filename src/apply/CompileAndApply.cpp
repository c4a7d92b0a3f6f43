#include "apply/CompileAndApply.h"

#include "macro/MacroBinding.h"
#include "macro/MacroFile.h"

namespace vorlix {

CompileAndApply::CompileAndApply(ApplySequence& sequence, Host& host) : sequence_(sequence), host_(host) {}

CompileAndApply::Prepared CompileAndApply::Prepare(const ApplyInput& input) const {
  MousePlan plan;
  MacroBinding::Input binding{
      .slotOrder = input.macros.order, .repeat = input.macros.repeat, .captions = input.captions};
  for (std::size_t i = 0; i < input.modes.size(); ++i)
    binding.modes[i] = input.modes[i].value_or(ModeImage{});
  switch (input.macros.kind) {
  case MacroSource::Kind::kCompile:
    if (input.macros.files != nullptr) {
      plan = MacroBinding(*input.macros.files, host_).CompileForMouse(binding);
      break;
    }
    [[fallthrough]];
  case MacroSource::Kind::kClear:
    // Empty slots: a macro button has nothing to play.
    plan.modes = binding.modes;
    for (int mode = 1; mode <= kModeCount; ++mode)
      for (MacroProblem& problem :
           MacroBinding::ResolveButtons(mode, plan.modes[static_cast<std::size_t>(mode - 1)],
                                        input.captions[static_cast<std::size_t>(mode - 1)], {}))
        plan.problems.push_back(std::move(problem));
    break;
  case MacroSource::Kind::kLeave:
    plan.modes = binding.modes;
    break;
  }
  Prepared prepared;
  // A mode that could not be read has nothing to bind and is not sent.
  std::erase_if(plan.problems, [&input](const MacroProblem& problem) {
    return !input.modes.at(static_cast<std::size_t>(problem.mode - 1));
  });
  prepared.problems = MacroBinding::ProblemLines(plan, input.modeNames);
  prepared.shortened = std::move(plan.shortened);
  ApplyRequest& request = prepared.request;
  for (std::size_t i = 0; i < input.modes.size(); ++i)
    if (input.modes[i]) request.modes[i] = plan.modes[i];
  if (input.macros.kind != MacroSource::Kind::kLeave) request.macroSlots = plan.slotImages;
  request.selectedMode = input.selectedMode;
  request.applyPointerSettings = input.applyPointerSettings;
  request.full = input.full;
  request.readModesFirst = input.readModesFirst;
  return prepared;
}

ApplyReport CompileAndApply::Apply(const ApplyRequest& request) { return sequence_.Run(request); }

} // namespace vorlix
