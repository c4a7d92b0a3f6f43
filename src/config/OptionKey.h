#pragma once

#include "config/SettingKey.h"
#include "form/OptionGroup.h"

#include <functional>
#include <string_view>

namespace vorlix {

// The settings key of an option group. Saving writes the checked option's index and writes nothing
// when none is checked, so the file keeps its old value. Loading reads the index (missing or not a
// number reads 0) and runs `click` with it, the handler a click on that option runs; an index
// outside the group unchecks every option, runs `cleared` if given, and runs no handler.
SettingKey OptionKey(std::string_view key, OptionGroup& group, std::function<void(int index)> click,
                     std::function<void()> cleared = {});

} // namespace vorlix
