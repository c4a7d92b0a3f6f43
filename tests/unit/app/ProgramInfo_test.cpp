#include "app/ProgramInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace vorlix::test {
namespace {

using Action = ProgramInfo::Arguments::Action;

struct Case {
  std::vector<std::string_view> args;
  Action action;
  std::string text; // the whole line for a wrong command line, else a part of what is printed
  bool platformGiven = false;
};

// The window's command line: its own two options, Qt's in Qt's spellings, and everything else
// refused with one line that names it and points to --help.
TEST(ProgramInfo, CommandLineTable) {
  const Case cases[] = {
      {{}, Action::kStart, ""},
      {{"--help"}, Action::kHelp, "Usage: vorlix-driver"},
      {{"-h"}, Action::kHelp, "Exit status:"},
      {{"--bogus", "--version"}, Action::kVersion, "Vorlix Driver "},
      {{"-platform", "offscreen"}, Action::kStart, "", true},
      {{"--platform", "xcb", "-display", ":1"}, Action::kStart, "", true},
      {{"-style=fusion", "--reverse", "-qwindowtitle", "x"}, Action::kStart, ""},
      {{"-display", ":0"}, Action::kStart, ""},
      {{"--bogus"}, Action::kWrong, "vorlix-driver: unknown option '--bogus' (see vorlix-driver --help)\n"},
      {{"-x"}, Action::kWrong, "vorlix-driver: unknown option '-x' (see vorlix-driver --help)\n"},
      // Qt takes -platform's value only as the next argument.
      {{"-platform=xcb"},
       Action::kWrong,
       "vorlix-driver: unknown option '-platform=xcb' (see vorlix-driver --help)\n"},
      {{"-platform"}, Action::kWrong, "vorlix-driver: -platform needs a value (see vorlix-driver --help)\n"},
      {{"file.ini"},
       Action::kWrong,
       "vorlix-driver: unexpected argument 'file.ini' (see vorlix-driver --help)\n"},
      {{"-"}, Action::kWrong, "vorlix-driver: unexpected argument '-' (see vorlix-driver --help)\n"},
      {{"-reverse", "--"}, Action::kWrong, "vorlix-driver: unknown option '--' (see vorlix-driver --help)\n"},
  };
  for (const Case& c : cases) {
    const std::string label = c.args.empty() ? "(none)" : std::string(c.args[0]);
    const ProgramInfo::Arguments parsed = ProgramInfo::Parse(c.args);
    EXPECT_EQ(parsed.action, c.action) << label;
    if (c.action == Action::kWrong) {
      EXPECT_EQ(parsed.text, c.text) << label;
    } else {
      EXPECT_EQ(parsed.platformGiven, c.platformGiven) << label;
      EXPECT_NE(parsed.text.find(c.text), std::string::npos) << label << ": " << parsed.text;
    }
  }
}

// The manual lists the exit statuses one by one and shows examples.
TEST(ProgramInfo, ManualHasExamplesAndExitStatusesAsAList) {
  const std::string man = ProgramInfo::Manual().ManText("Vorlix Driver");
  for (std::string_view part : {".SH EXAMPLES\n.TP\n", ".SH EXIT STATUS\n.TP\n.B 0\n", ".TP\n.B 2\n"})
    EXPECT_NE(man.find(part), std::string::npos) << part << "\nin\n" << man;
}

} // namespace
} // namespace vorlix::test
