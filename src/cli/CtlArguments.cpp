#include "cli/CtlArguments.h"

#include "config/ModeImage.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlix {

namespace {

struct CommandName {
  std::string_view name;
  CtlArguments::Command command;
  bool needsMode; // a mode number before the folder
  bool needsFolder;
  bool writes; // takes --full and --clear-macros
};
constexpr std::array<CommandName, 6> kCommands{{
    {"list", CtlArguments::Command::kList, false, false, false},
    {"read-modes", CtlArguments::Command::kReadModes, false, true, false},
    {"apply", CtlArguments::Command::kApply, false, true, true},
    {"verify", CtlArguments::Command::kVerify, false, true, false},
    {"select-mode", CtlArguments::Command::kSelectMode, true, true, false},
    {"follow", CtlArguments::Command::kFollow, false, true, false},
}};

constexpr std::string_view kVirtualOption = "--virtual";
constexpr std::string_view kClearMacrosOption = "--clear-macros";
constexpr std::string_view kFullOption = "--full";
constexpr std::string_view kEndOfOptions = "--";

constexpr std::array<ManualPage::Item, 6> kCommandItems{{
    {"list", "the mouse's HID interfaces with their roles and report lengths,\nand its firmware version"},
    {"read-modes [DIR]", "reads the five modes from the mouse into Mode1_data.ini..Mode5_data.ini"},
    {"apply [DIR]", "writes the five modes of DIR's image files (the selected one with its\n"
                    "settings file over it) and its compiled macros to the mouse, the same\n"
                    "bytes as the program's Apply; reads the modes first and skips those the\n"
                    "mouse already holds, except the selected one, written last; without a\n"
                    "Macro/ folder in DIR the mouse's macro slots are left as they are; then\n"
                    "reads the written modes back and compares them with what was sent"},
    {"verify [DIR]", "reads the five modes from the mouse and compares them with the modes\n"
                     "apply would write from DIR, listing each mode and byte that differs"},
    {"select-mode N [DIR]", "makes mode N (1 to 5) the one the mouse plays: writes that mode (the\n"
                            "bytes apply sends for it when N is selected) and the macro slots its\n"
                            "buttons play, and any other mode on the mouse that plays one of them\n"
                            "differently, and reads it back; then sets the selected mode in DIR's\n"
                            "GM.ini (cbMode), so the program opens on it"},
    {"follow [DIR]", "runs until TERM or INT (then exits with 0): switches the mouse, as\n"
                     "select-mode does, to the mode the rules of DIR's Applications.ini give the\n"
                     "application in front (with Enabled=1 in its [Follow] section), one line\n"
                     "per switch; waits while another program writes to the mouse, waits for a\n"
                     "mouse that is not there, and reads the rules again when the file changes.\n"
                     "One follower per user and mouse: a second one exits with 8, naming the\n"
                     "first. The user unit vorlix-follow.service runs it at login"},
}};

constexpr std::array<ManualPage::Item, 6> kOptionItems{{
    {"--virtual FILE", "use the virtual mouse kept in FILE instead of the real one"},
    {"--clear-macros", "apply: write the ten macro slots empty when DIR has no Macro/ folder"},
    {"--full", "apply: write all five modes, also those the mouse already holds"},
    {"--", "ends the options: what follows is the command and its folder"},
    {"-h, --help", "show this text"},
    {"--version", "show the version"},
}};

constexpr std::array<ManualPage::Item, 6> kExamples{{
    {"vorlixctl list", "names the mouse's interfaces and its firmware"},
    {"vorlixctl apply", "writes the installed program's settings and macros to the mouse"},
    {"vorlixctl apply --full --clear-macros ~/mouse", "writes all five modes of ~/mouse and empties the\n"
                                                      "macro slots when ~/mouse has no Macro/ folder"},
    {"vorlixctl verify && echo same", "says whether the mouse holds what the program's files say"},
    {"vorlixctl select-mode 2", "switches the mouse to the installed program's mode 2, for a\n"
                                "keyboard shortcut"},
    {"systemctl --user enable --now vorlix-follow.service",
     "the mode follows the application in front, now and at\n"
     "each login"},
}};

constexpr std::array<ManualPage::Item, 9> kExitStatus{{
    {"0", "every transfer succeeded"},
    {"1", "a transfer failed"},
    {"2", "a wrong command line"},
    {"3", "no mouse"},
    {"4", "the mouse may not be opened by this user (the udev rule\n" VORLIX_UDEV_RULES_DIR
          "/70-vorlix-driver.rules is missing)"},
    {"5", "a bad or missing file"},
    {"6", "busy: another program is writing to the mouse"},
    {"7", "the mouse holds other bytes than DIR's modes (verify) or than were sent\n"
          "(apply, select-mode)"},
    {"8", "another follower follows this mouse already (follow; the line names its pid\n"
          "and how it was started)"},
}};

constexpr std::array<ManualPage::Section, 7> kSections{{
    {"Commands", "", kCommandItems},
    {"Folders",
     "DIR is either a working folder of the program (with data/, configure/ and Macro/) or a\n"
     "plain folder holding the image files, GM.ini and Program.ini, with the macros in its\n"
     "Macro/ folder. Without DIR, the installed program's working folder:\n"
     "$XDG_DATA_HOME/vorlix-driver (~/.local/share/vorlix-driver), which the program seeds\n"
     "from " VORLIX_DATA_DIR " on its first start.",
     {}},
    {"Options", "", kOptionItems},
    {"Exit status", "", kExitStatus},
    {"Examples", "", kExamples},
    {"Environment", "XDG_DATA_HOME, HOME: where the default DIR is.", {}},
    {"See also", "vorlix-driver(1), the window.", {}},
}};

constexpr ManualPage kManual{
    .name = "vorlixctl",
    .summary = "read and write the modes and macros of the Vorlix gaming mouse",
    .synopsis = "[--virtual FILE] [--full] [--clear-macros] [--] COMMAND [N] [DIR]",
    .description =
        "Reads and writes the modes and macros of the Vorlix mouse (vendor 0x4321, product 0x6789).",
    .sections = kSections,
};

constexpr const char* kFolderName = "vorlix-driver";

// A mode number as typed: one digit, 1 to 5; nothing else is taken.
std::optional<int> ParseMode(const std::string& word) {
  if (word.size() != 1 || word[0] < '1' || word[0] > '0' + kModeCount) return std::nullopt;
  return word[0] - '0';
}

} // namespace

const ManualPage& CtlArguments::Manual() { return kManual; }

std::optional<std::string> CtlArguments::DefaultFolder(const char* xdgDataHome, const char* home) {
  if (xdgDataHome != nullptr && xdgDataHome[0] == '/') return std::string(xdgDataHome) + "/" + kFolderName;
  if (home == nullptr || home[0] == '\0') return std::nullopt;
  return std::string(home) + "/.local/share/" + kFolderName;
}

std::variant<CtlArguments, std::string> CtlArguments::Parse(std::span<const std::string> args,
                                                            const std::optional<std::string>& defaultFolder) {
  CtlArguments result;
  for (const std::string& arg : args) {
    if (arg == kEndOfOptions) break;
    if (arg == "--help" || arg == "-h" || arg == "--version") {
      result.command = arg == "--version" ? Command::kVersion : Command::kHelp;
      return result;
    }
  }
  std::vector<std::string> words;
  bool options = true;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool virtualOption = arg == kVirtualOption || arg.starts_with(std::string(kVirtualOption) + "=");
    if (!options) {
      words.push_back(arg);
    } else if (arg == kEndOfOptions) {
      options = false;
    } else if (virtualOption && result.virtualFile) {
      // One mouse per run: a second file would silently win over the first.
      return std::string("--virtual given twice");
    } else if (arg == kVirtualOption) {
      if (i + 1 == args.size() || args[i + 1].empty()) return std::string("--virtual needs a file");
      result.virtualFile = args[++i];
    } else if (virtualOption) {
      result.virtualFile = arg.substr(kVirtualOption.size() + 1);
      if (result.virtualFile->empty()) return std::string("--virtual needs a file");
    } else if (arg == kClearMacrosOption) {
      result.clearMacros = true;
    } else if (arg == kFullOption) {
      result.full = true;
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
    std::size_t expected = 1;
    if (row.needsMode) {
      if (words.size() < 2) return std::string(row.name) + " needs a mode number, 1 to 5";
      const std::optional<int> mode = ParseMode(words[1]);
      if (!mode) return "'" + words[1] + "' is no mode number: give 1 to 5";
      result.mode = *mode;
      ++expected;
    }
    if (row.needsFolder) ++expected;
    if (words.size() < expected && defaultFolder) words.push_back(*defaultFolder);
    if (words.size() < expected)
      return std::string(row.name) + " needs a folder: give DIR, or set HOME for the default";
    if (words.size() > expected) return "unexpected argument '" + words[expected] + "'";
    // An option another command takes would be silently ignored here.
    for (const auto& [given, option] :
         {std::pair{result.full, kFullOption}, {result.clearMacros, kClearMacrosOption}})
      if (given && !row.writes)
        return std::string(option) + " belongs to apply, not to " + std::string(row.name);
    if (row.needsFolder) result.folder = words[expected - 1];
    return result;
  }
  return "unknown command '" + words[0] + "'";
}

} // namespace vorlix
