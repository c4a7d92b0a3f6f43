#include "form/OptionGroup.h"

namespace vorlix {

OptionGroup::OptionGroup(ControlTable& controls, std::span<const std::string_view> names)
    : controls_(controls), names_(names.begin(), names.end()) {}

void OptionGroup::Select(int index) {
  for (int i = 0; i < Count(); ++i) controls_.SetChecked(Name(i), i == index);
}

int OptionGroup::Selected() const {
  for (int i = 0; i < Count(); ++i)
    if (controls_[Name(i)].checked) return i;
  return -1;
}

} // namespace vorlix
