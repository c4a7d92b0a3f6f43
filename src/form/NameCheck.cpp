#include "form/NameCheck.h"

namespace vorlix {

std::vector<std::string> CheckNames(const ControlTable& controls, const Bindings& bindings) {
  std::vector<std::string> problems = controls.Problems();
  for (const ControlState& control : controls.All()) {
    if (!control.parent.empty() && !controls.Has(control.parent))
      problems.push_back("control " + control.name + " has an unknown parent " + control.parent);
    // A screen reader would read a check box without its state, or a control without its name.
    if (!control.stateOf.empty() && !controls.Has(control.stateOf))
      problems.push_back("control " + control.name + " takes its state from an unknown " + control.stateOf);
    if (!control.labelledBy.empty() && !controls.Has(control.labelledBy))
      problems.push_back("control " + control.name + " takes its name from an unknown " + control.labelledBy);
  }
  for (const auto& binding : bindings.All()) {
    const std::string what = binding.control + "." + EventName(binding.event);
    if (!controls.Has(binding.control)) {
      problems.push_back("binding " + what + " names an unknown control");
    } else if (!CanEmit(controls[binding.control].kind, binding.event)) {
      problems.push_back("binding " + what + ": the control cannot report that event");
    }
  }
  return problems;
}

} // namespace vorlix
