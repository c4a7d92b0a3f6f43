#include "macro/MacroBinding.h"

#include "config/FunctionKind.h"
#include "macro/MacroNames.h"

#include <algorithm>
#include <cstddef>

namespace vorlix {

namespace {

// A shown button that plays a macro: only those are bound by their caption.
bool IsMacroButton(const ModeImage& image, int button) {
  return ButtonShown(button) &&
         image[modebyte::ButtonSlot(button)] == static_cast<std::uint8_t>(FunctionKind::Macro);
}

std::string Caption(const std::optional<ButtonCaptions>& captions, int button) {
  return captions ? (*captions)[static_cast<std::size_t>(button - 1)] : std::string();
}

std::string WhyText(const MacroProblem& problem) {
  switch (problem.why) {
  case MacroProblem::Why::kMissing:
    return "there is no macro of that name in the Macro folder";
  case MacroProblem::Why::kOffTheMouse:
    return "it is not among the ten macros that reach the mouse";
  case MacroProblem::Why::kUnreadable:
    return problem.detail;
  case MacroProblem::Why::kUnnamed:
    break;
  }
  return "the button plays a macro, but its mode's settings file names none";
}

} // namespace

MacroBinding::MacroBinding(const MacroFile& files, Host& host) : files_(files), host_(host) {}

std::vector<MacroProblem> MacroBinding::ResolveButtons(int mode, ModeImage& image,
                                                       const std::optional<ButtonCaptions>& captions,
                                                       const std::vector<std::string>& slotOrder) {
  std::vector<MacroProblem> problems;
  for (int button = 1; button <= kButtonCount; ++button) {
    if (!IsMacroButton(image, button)) continue;
    MacroProblem problem{
        .mode = mode, .button = button, .macro = Caption(captions, button), .why = {}, .detail = {}};
    const auto slot = problem.macro.empty() ? std::nullopt : FindMacroSlot(slotOrder, problem.macro);
    if (problem.macro.empty()) {
      problem.why = MacroProblem::Why::kUnnamed;
    } else if (!slot) {
      problem.why = MacroProblem::Why::kMissing;
    } else if (*slot >= static_cast<std::size_t>(kMacroSlotCount)) {
      problem.why = MacroProblem::Why::kOffTheMouse;
    } else {
      image[modebyte::ButtonSlot(button) + 1] = static_cast<std::uint8_t>(*slot);
      continue;
    }
    problems.push_back(std::move(problem));
  }
  return problems;
}

std::vector<MacroButton> MacroBinding::NamedMacros(int mode, const ModeImage& image,
                                                   const std::optional<ButtonCaptions>& captions) {
  std::vector<MacroButton> buttons;
  for (int button = 1; button <= kButtonCount; ++button)
    if (IsMacroButton(image, button) && !Caption(captions, button).empty())
      buttons.push_back({.mode = mode, .button = button, .macro = Caption(captions, button)});
  return buttons;
}

std::string MacroBinding::ButtonText(const MacroButton& button) {
  return "Mode " + std::to_string(button.mode) + ", Button " + std::to_string(button.button);
}

MousePlan MacroBinding::CompileForMouse(const Input& input) const {
  MousePlan plan;
  const CompiledMacros compiled = MacroCompiler(files_, host_).CompileMacros(input.slotOrder, input.repeat);
  plan.slotImages = compiled.slotImages;
  plan.failures = compiled.failures;
  plan.shortened = compiled.shortened;
  plan.modes = input.modes;
  for (int mode = 1; mode <= kModeCount; ++mode) {
    const auto index = static_cast<std::size_t>(mode - 1);
    for (MacroProblem& problem :
         ResolveButtons(mode, plan.modes[index], input.captions[index], input.slotOrder))
      plan.problems.push_back(std::move(problem));
    // A button on a macro whose file failed would play an empty slot.
    for (int button = 1; button <= kButtonCount; ++button) {
      if (!IsMacroButton(plan.modes[index], button)) continue;
      const std::string name = Caption(input.captions[index], button);
      const auto slot = name.empty() ? std::nullopt : FindMacroSlot(input.slotOrder, name);
      if (!slot || *slot >= static_cast<std::size_t>(kMacroSlotCount)) continue; // told above
      const auto failed =
          std::find_if(compiled.failures.begin(), compiled.failures.end(),
                       [&](const MacroFailure& failure) { return failure.name == input.slotOrder[*slot]; });
      if (failed != compiled.failures.end())
        plan.problems.push_back({.mode = mode,
                                 .button = button,
                                 .macro = name,
                                 .why = MacroProblem::Why::kUnreadable,
                                 .detail = failed->text});
    }
  }
  return plan;
}

std::vector<std::string> MacroBinding::ProblemLines(const MousePlan& plan,
                                                    const std::array<std::string, kModeCount>& modeNames) {
  std::vector<std::string> lines;
  for (const MacroProblem& problem : plan.problems) {
    const std::string& modeName = modeNames.at(static_cast<std::size_t>(problem.mode - 1));
    const auto button = static_cast<std::size_t>(problem.button - 1);
    lines.push_back(
        "Mode " + std::to_string(problem.mode) + (modeName.empty() ? "" : " \"" + modeName + "\"") + ", " +
        std::string(kButtonNames.at(button)) + " (" + std::string(kButtonLabels.at(button)) + ")" +
        (problem.macro.empty() ? "" : ", macro \"" + problem.macro + "\"") + ": " + WhyText(problem));
  }
  for (const MacroFailure& failure : plan.failures) {
    const bool told =
        std::any_of(plan.problems.begin(), plan.problems.end(),
                    [&](const MacroProblem& problem) { return problem.detail == failure.text; });
    if (!told) lines.push_back(failure.text);
  }
  return lines;
}

} // namespace vorlix
