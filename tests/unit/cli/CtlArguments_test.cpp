#include "cli/CtlArguments.h"

#include <gtest/gtest.h>

#include <string>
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
  };
  for (const GoodCase& c : cases) {
    const auto parsed = CtlArguments::Parse(c.args);
    ASSERT_TRUE(std::holds_alternative<CtlArguments>(parsed)) << c.args[0];
    const auto& arguments = std::get<CtlArguments>(parsed);
    EXPECT_EQ(arguments.command, c.command) << c.args[0];
    EXPECT_EQ(arguments.folder, c.folder) << c.args[0];
    EXPECT_EQ(arguments.virtualFile, c.virtualFile) << c.args[0];
    EXPECT_EQ(arguments.clearMacros, c.clearMacros) << c.args[0];
  }
}

TEST(CtlArguments, AWrongCommandLineSaysWhatIsWrong) {
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{}, "no command given"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"apply"}, "apply needs a folder"},
      {{"read-modes", "--virtual", "m.ini"}, "read-modes needs a folder"},
      {{"list", "extra"}, "unexpected argument 'extra'"},
      {{"apply", "a", "b"}, "unexpected argument 'b'"},
      {{"list", "--virtual"}, "--virtual needs a file"},
      {{"list", "--virtual="}, "--virtual needs a file"},
      {{"list", "--verbose"}, "unknown option '--verbose'"},
      {{"--virtual", "a.ini", "list", "--virtual", "b.ini"}, "--virtual given twice"},
      {{"--virtual=a.ini", "--virtual=a.ini", "list"}, "--virtual given twice"},
  };
  for (const auto& [args, problem] : cases) {
    const auto parsed = CtlArguments::Parse(args);
    ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << problem;
    EXPECT_EQ(std::get<std::string>(parsed), problem);
  }
}

} // namespace
} // namespace vorlix::test
