#include "platform/linux/focus/FocusReport.h"

#include <algorithm>

namespace vorlix {

void FocusReport::Send(std::vector<std::string> names) {
  std::vector<std::string> kept;
  for (std::string& name : names)
    if (!name.empty() && std::find(kept.begin(), kept.end(), name) == kept.end())
      kept.push_back(std::move(name));
  if (last_ == kept) return;
  last_ = kept;
  if (changed_) changed_(kept);
}

} // namespace vorlix
