#pragma once

#include "form/ControlTable.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// A group of hidden radio buttons (option controls) of which none or one is checked. Files store
// the checked option's index; a page selects an option through the group, then runs its handler.
class OptionGroup {
public:
  OptionGroup(ControlTable& controls, std::span<const std::string_view> names);

  int Count() const { return static_cast<int>(names_.size()); }
  const std::string& Name(int index) const { return names_.at(static_cast<std::size_t>(index)); }
  // Checks option `index` and clears the others; an index outside the group clears them all.
  void Select(int index);
  void Clear() { Select(-1); }
  // The checked option, or -1.
  int Selected() const;

private:
  ControlTable& controls_;
  std::vector<std::string> names_;
};

} // namespace vorlix
