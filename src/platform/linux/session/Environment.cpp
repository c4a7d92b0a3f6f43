#include "platform/linux/session/Environment.h"

#include <cstdlib>

namespace vorlix {

std::string_view EnvValue(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::filesystem::path ConfigHome() {
  const std::filesystem::path config(EnvValue("XDG_CONFIG_HOME"));
  if (config.is_absolute()) return config;
  const std::filesystem::path home(EnvValue("HOME"));
  return home.is_absolute() ? home / ".config" : std::filesystem::path();
}

} // namespace vorlix
