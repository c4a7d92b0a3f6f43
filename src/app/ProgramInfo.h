#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vorlix {

// What `vorlix-driver --help` and `--version` print: the program answers them and ends without
// opening a window.
struct ProgramInfo {
  static constexpr const char* kHelpText =
      "Usage: vorlix-driver [--help] [--version]\n"
      "Configures the buttons, DPI levels, lighting and macros of the Vorlix mouse\n"
      "(vendor 0x4321, product 0x6789) and the desktop's pointer settings, in one window.\n"
      "\n"
      "Files:\n"
      "  skins/, configure/ and data/ below the working folder. Started from the desktop's menu\n"
      "  the working folder is $XDG_DATA_HOME/vorlix-driver (~/.local/share/vorlix-driver),\n"
      "  seeded on the first start from /usr/share/vorlix-driver.\n"
      "  Macro/ beside the program when that folder is the user's own and writable (a bundle),\n"
      "  otherwise below the working folder.\n"
      "\n"
      "The mouse's hidraw nodes must be readable and writable: the udev rule\n"
      "70-vorlix-driver.rules gives the logged-in user access.\n"
      "\n"
      "See also: vorlixctl --help, the command line for scripts.\n";
  static constexpr const char* kVersionText = "Vorlix Driver " VORLIX_VERSION;

  // The text to print for the first of --help, -h or --version among the arguments after the
  // program's name; nothing when the program should start.
  static std::optional<std::string> TextFor(std::span<const std::string_view> args);
};

} // namespace vorlix
