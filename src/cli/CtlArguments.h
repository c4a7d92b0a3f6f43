#pragma once

#include "form/ManualPage.h"

#include <optional>
#include <span>
#include <string>
#include <variant>

namespace vorlix {

// The command line of vorlixctl: one command, its folder, and the virtual mouse to use instead of
// the real one.
struct CtlArguments {
  enum class Command { kHelp, kVersion, kList, kReadModes, kApply, kVerify, kSelectMode, kFollow };

  // vorlixctl's help and manual page.
  static const ManualPage& Manual();

  Command command = Command::kHelp;
  std::string folder;
  std::optional<std::string> virtualFile;
  bool clearMacros = false;
  bool full = false; // apply: write every mode, not only those the mouse holds differently
  int mode = 0;      // select-mode: the mode to switch to, 1..5

  // The arguments after the program's name; the text of what is wrong with them otherwise.
  // --help and --version win over everything else; "--" ends the options. A command that needs
  // a folder and names none gets `defaultFolder`, when there is one.
  static std::variant<CtlArguments, std::string> Parse(std::span<const std::string> args,
                                                       const std::optional<std::string>& defaultFolder = {});

  // The installed program's working folder, from the values of XDG_DATA_HOME and HOME (null when
  // unset): $XDG_DATA_HOME/vorlix-driver, ~/.local/share/vorlix-driver when XDG_DATA_HOME is unset
  // or not absolute; nothing without a home.
  static std::optional<std::string> DefaultFolder(const char* xdgDataHome, const char* home);
};

} // namespace vorlix
