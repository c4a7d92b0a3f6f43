#include "cli/CtlArguments.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace vorlix::test {
namespace {

using Command = CtlArguments::Command;

struct GoodCase {
  std::vector<std::string> args;
  Command command;
  std::string folder;
  std::optional<std::string> virtualFile;
  bool clearMacros = false;
  bool full = false;
  int mode = 0;
};

TEST(CtlArguments, CommandsFoldersAndTheVirtualMouseInAnyOrder) {
  const GoodCase cases[] = {
      {{"list"}, Command::kList, "", std::nullopt},
      {{"read-modes", "out"}, Command::kReadModes, "out", std::nullopt},
      {{"apply", "in", "--virtual", "m.ini"}, Command::kApply, "in", "m.ini"},
      {{"--virtual", "m.ini", "list"}, Command::kList, "", "m.ini"},
      {{"--virtual=m.ini", "apply", "in"}, Command::kApply, "in", "m.ini"},
      {{"apply", "in", "--help"}, Command::kHelp, "", std::nullopt},
      {{"bogus", "--version"}, Command::kVersion, "", std::nullopt},
      {{"-h"}, Command::kHelp, "", std::nullopt},
      {{"apply", "--clear-macros", "in"}, Command::kApply, "in", std::nullopt, true},
      {{"apply", "in", "--full"}, Command::kApply, "in", std::nullopt, false, true},
      {{"select-mode", "5", "in"}, Command::kSelectMode, "in", std::nullopt, false, false, 5},
      {{"--virtual", "m.ini", "select-mode", "1", "in"},
       Command::kSelectMode,
       "in",
       "m.ini",
       false,
       false,
       1},
      {{"follow", "--virtual", "m.ini", "in"}, Command::kFollow, "in", "m.ini"},
  };
  for (const GoodCase& c : cases) {
    const auto parsed = CtlArguments::Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<CtlArguments>(parsed)) << c.args[0];
    const auto& arguments = std::get<CtlArguments>(parsed);
    EXPECT_EQ(arguments.command, c.command) << c.args[0];
    EXPECT_EQ(arguments.folder, c.folder) << c.args[0];
    EXPECT_EQ(arguments.virtualFile, c.virtualFile) << c.args[0];
    EXPECT_EQ(arguments.clearMacros, c.clearMacros) << c.args[0];
    EXPECT_EQ(arguments.full, c.full) << c.args[0];
    EXPECT_EQ(arguments.mode, c.mode) << c.args[0];
  }
}

TEST(CtlArguments, AWrongCommandLineSaysWhatIsWrong) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"apply"}, "apply needs a folder: give DIR, or set HOME for the default"},
      {{"read-modes", "--virtual", "m.ini"},
       "read-modes needs a folder: give DIR, or set HOME for the default"},
      {{"list", "--", "--virtual", "m.ini"}, "unexpected argument '--virtual'"},
      {{"--", "--help"}, "unknown command '--help'"},
      {{"list", "extra"}, "unexpected argument 'extra'"},
      {{"apply", "a", "b"}, "unexpected argument 'b'"},
      {{"list", "--virtual"}, "--virtual needs a file"},
      {{"list", "--virtual="}, "--virtual needs a file"},
      {{"list", "--verbose"}, "unknown option '--verbose'"},
      {{"--virtual", "a.ini", "list", "--virtual", "b.ini"}, "--virtual given twice"},
      {{"--virtual=a.ini", "--virtual=a.ini", "list"}, "--virtual given twice"},
      // Options of apply would be silently ignored by the other commands.
      {{"verify", "in", "--clear-macros"}, "--clear-macros belongs to apply, not to verify"},
      {{"--full", "read-modes", "out"}, "--full belongs to apply, not to read-modes"},
      {{"list", "--full", "--clear-macros"}, "--full belongs to apply, not to list"},
      {{"select-mode", "2", "in", "--full"}, "--full belongs to apply, not to select-mode"},
      {{"select-mode", "--clear-macros", "2", "in"}, "--clear-macros belongs to apply, not to select-mode"},
      // The mode is a number from 1 to 5, before the folder.
      {{"select-mode"}, "select-mode needs a mode number, 1 to 5"},
      {{"select-mode", "0", "in"}, "'0' is no mode number: give 1 to 5"},
      {{"select-mode", "6", "in"}, "'6' is no mode number: give 1 to 5"},
      {{"select-mode", "03", "in"}, "'03' is no mode number: give 1 to 5"},
      {{"select-mode", "+2", "in"}, "'+2' is no mode number: give 1 to 5"},
      {{"select-mode", "two", "in"}, "'two' is no mode number: give 1 to 5"},
      {{"select-mode", "in", "2"}, "'in' is no mode number: give 1 to 5"},
      {{"select-mode", "2"}, "select-mode needs a folder: give DIR, or set HOME for the default"},
      {{"select-mode", "2", "in", "more"}, "unexpected argument 'more'"},
      {{"follow", "in", "--full"}, "--full belongs to apply, not to follow"},
      {{"follow", "in", "more"}, "unexpected argument 'more'"},
  };
  for (const auto& [args, problem] : cases) {
    const auto parsed = CtlArguments::Parse(args);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << problem;
    EXPECT_EQ(std::get<std::string>(parsed), problem);
  }
}

// "--" ends the options, so a folder may start with a dash; a command without a folder takes the
// default one, and a folder given wins over it.
TEST(CtlArguments, EndOfOptionsAndTheDefaultFolder) {
  const std::optional<std::string> home = "/home/u/.local/share/vorlix-driver";
  const std::tuple<std::vector<std::string>, std::optional<std::string>, Command, std::string> cases[] = {
      {{"apply", "--", "-odd"}, std::nullopt, Command::kApply, "-odd"},
      {{"--", "read-modes", "--help"}, std::nullopt, Command::kReadModes, "--help"},
      {{"--virtual", "m.ini", "--", "apply", "--version"}, std::nullopt, Command::kApply, "--version"},
      {{"apply"}, home, Command::kApply, *home},
      {{"read-modes", "--virtual", "m.ini"}, home, Command::kReadModes, *home},
      {{"read-modes", "mine"}, home, Command::kReadModes, "mine"},
      {{"follow"}, home, Command::kFollow, *home},
      {{"list"}, home, Command::kList, ""},
      {{"select-mode", "4"}, home, Command::kSelectMode, *home},
      {{"select-mode", "--", "4", "-odd"}, std::nullopt, Command::kSelectMode, "-odd"},
  };
  for (const auto& [args, defaultFolder, command, folder] : cases) {
    const auto parsed = CtlArguments::Parse(args, defaultFolder);
    ASSERT_TRUE(std::holds_alternative<CtlArguments>(parsed)) << std::get<std::string>(parsed);
    EXPECT_EQ(std::get<CtlArguments>(parsed).command, command) << args[0];
    EXPECT_EQ(std::get<CtlArguments>(parsed).folder, folder) << args[0];
  }
}

// Every option the parser takes is in the usage line, and the manual lists exit statuses one by one.
TEST(CtlArguments, UsageNamesEveryOptionAndTheManualListsExitStatuses) {
  const ManualPage& manual = CtlArguments::Manual();
  for (std::string_view option : {"--virtual FILE", "--full", "--clear-macros", "--"})
    EXPECT_NE(manual.synopsis.find(option), std::string_view::npos) << option;
  const std::string man = manual.ManText("Vorlix Driver");
  for (std::string_view part : {".SH EXIT STATUS\n.TP\n.B 0\n", ".TP\n.B 7\n", ".SH EXAMPLES\n.TP\n"})
    EXPECT_NE(man.find(part), std::string::npos) << part << "\nin\n" << man;
}

TEST(CtlArguments, DefaultFolderFollowsTheBaseDirectoryRules) {
  const std::tuple<const char*, const char*, std::optional<std::string>> cases[] = {
      {"/data", "/home/u", "/data/vorlix-driver"},
      {nullptr, "/home/u", "/home/u/.local/share/vorlix-driver"},
      {"", "/home/u", "/home/u/.local/share/vorlix-driver"},
      // A relative XDG_DATA_HOME is to be ignored.
      {"relative/data", "/home/u", "/home/u/.local/share/vorlix-driver"},
      {nullptr, nullptr, std::nullopt},
      {nullptr, "", std::nullopt},
      {"/data", nullptr, "/data/vorlix-driver"},
  };
  for (const auto& [xdg, home, expected] : cases) {
    EXPECT_EQ(CtlArguments::DefaultFolder(xdg, home), expected)
        << (xdg ? xdg : "(unset)") << " " << (home ? home : "(unset)");
  }
}

} // namespace
} // namespace vorlix::test
