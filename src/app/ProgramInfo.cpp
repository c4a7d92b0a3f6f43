#include "app/ProgramInfo.h"

namespace vorlix {

std::optional<std::string> ProgramInfo::TextFor(std::span<const std::string_view> args) {
  for (std::string_view arg : args) {
    if (arg == "--help" || arg == "-h") return std::string(kHelpText);
    if (arg == "--version") return std::string(kVersionText) + "\n";
  }
  return std::nullopt;
}

} // namespace vorlix
