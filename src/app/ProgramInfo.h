#pragma once

#include "form/ManualPage.h"

#include <span>
#include <string>
#include <string_view>

namespace vorlix {

// The command line of `vorlix-driver`: --help and --version are answered without opening a
// window, Qt's own options go on to Qt, and anything else is refused before the window opens.
// The help is also the program's manual page.
struct ProgramInfo {
  static constexpr const char* kVersionText = "Vorlix Driver " VORLIX_VERSION;
  // The exit status of a command line that is refused.
  static constexpr int kUsageStatus = 2;

  static const ManualPage& Manual();

  struct Arguments {
    enum class Action { kStart, kHelp, kVersion, kWrong };
    Action action = Action::kStart;
    // What to print: the help or the version on stdout, or what is wrong for stderr (one line,
    // naming the program and pointing to --help).
    std::string text;
    // Qt is told its platform on the command line, so the display need not come from the
    // environment.
    bool platformGiven = false;
  };

  // The arguments after the program's name. The first of --help, -h or --version wins; Qt's
  // options are accepted in its own spellings (one or two dashes, a value after them or, where Qt
  // takes it, after '='); any other argument is wrong.
  static Arguments Parse(std::span<const std::string_view> args);
};

} // namespace vorlix
