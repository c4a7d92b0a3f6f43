#include "cli/CtlArguments.h"

#include <array>
#include <string_view>
#include <vector>

namespace vorlix {

namespace {

struct CommandName {
  std::string_view name;
  CtlArguments::Command command;
  bool needsFolder;
};
constexpr std::array<CommandName, 3> kCommands{{
    {"list", CtlArguments::Command::kList, false},
    {"read-modes", CtlArguments::Command::kReadModes, true},
    {"apply", CtlArguments::Command::kApply, true},
}};

constexpr std::string_view kVirtualOption = "--virtual";
constexpr std::string_view kClearMacrosOption = "--clear-macros";

} // namespace

std::variant<CtlArguments, std::string> CtlArguments::Parse(std::span<const std::string> args) {
  CtlArguments result;
  for (const std::string& arg : args) {
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      result.command = arg == "--version" ? Command::kVersion : Command::kHelp;
      return result;
    }
  }
  std::vector<std::string> words;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool virtualOption = arg == kVirtualOption || arg.starts_with(std::string(kVirtualOption) + "=");
    // One mouse per run: a second file would silently win over the first.
    if (virtualOption && result.virtualFile) return std::string("--virtual given twice");
    if (arg == kVirtualOption) {
      if (i + 1 == args.size() || args[i + 1].empty()) return std::string("--virtual needs a file");
      result.virtualFile = args[++i];
    } else if (virtualOption) {
      result.virtualFile = arg.substr(kVirtualOption.size() + 1);
      if (result.virtualFile->empty()) return std::string("--virtual needs a file");
    } else if (arg == kClearMacrosOption) {
      result.clearMacros = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return "unknown option '" + arg + "'";
    } else {
      words.push_back(arg);
    }
  }
  if (words.empty()) return std::string("no command given");
  for (const CommandName& row : kCommands) {
    if (words[0] != row.name) continue;
    result.command = row.command;
    const std::size_t expected = row.needsFolder ? 2 : 1;
    if (words.size() < expected) return std::string(row.name) + " needs a folder";
    if (words.size() > expected) return "unexpected argument '" + words[expected] + "'";
    if (row.needsFolder) result.folder = words[1];
    return result;
  }
  return "unknown command '" + words[0] + "'";
}

} // namespace vorlix
