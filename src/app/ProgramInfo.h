#pragma once

#include "form/ManualPage.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlix {

// What `vorlix-driver --help` and `--version` print: the program answers them and ends without
// opening a window. The help is also the program's manual page.
struct ProgramInfo {
  static constexpr const char* kVersionText = "Vorlix Driver " VORLIX_VERSION;

  static const ManualPage& Manual();

  // The text to print for the first of --help, -h or --version among the arguments after the
  // program's name; nothing when the program should start.
  static std::optional<std::string> TextFor(std::span<const std::string_view> args);
};

} // namespace vorlix
