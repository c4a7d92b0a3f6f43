#pragma once

#include <filesystem>
#include <string_view>

namespace vorlix {

// The value of an environment variable; empty when it is not set.
std::string_view EnvValue(const char* name);

// Where the user's configuration lives, as every XDG program looks: $XDG_CONFIG_HOME when absolute,
// else ~/.config; empty when neither is known.
std::filesystem::path ConfigHome();

} // namespace vorlix
