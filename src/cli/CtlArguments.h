#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>

namespace vorlix {

// The command line of vorlixctl: one command, its folder, and the virtual mouse to use instead of
// the real one.
struct CtlArguments {
  enum class Command { kHelp, kVersion, kList, kReadModes, kApply };

  static constexpr const char* kHelpText =
      "Usage: vorlixctl [--virtual FILE] COMMAND\n"
      "Reads and writes the modes and macros of the Vorlix mouse (vendor 0x4321, product 0x6789).\n"
      "\n"
      "Commands:\n"
      "  list            the mouse's HID interfaces with their roles and report lengths,\n"
      "                  and its firmware version\n"
      "  read-modes DIR  reads the five modes from the mouse into Mode1_data.ini..Mode5_data.ini\n"
      "  apply DIR       writes the five modes of DIR's image files (the selected one with its\n"
      "                  settings file over it) and its compiled macros to the mouse, the same\n"
      "                  bytes as the program's Apply; without a Macro/ folder in DIR the mouse's\n"
      "                  macro slots are left as they are\n"
      "\n"
      "DIR is either a working folder of the program (with data/, configure/ and Macro/, such as\n"
      "~/.local/share/vorlix-driver) or a plain folder holding the image files, GM.ini and\n"
      "Program.ini, with the macros in its Macro/ folder.\n"
      "\n"
      "Options:\n"
      "  --virtual FILE  use the virtual mouse kept in FILE instead of the real one\n"
      "  --clear-macros  apply: write the ten macro slots empty when DIR has no Macro/ folder\n"
      "  --help          show this text\n"
      "  --version       show the version\n"
      "\n"
      "Exit status: 0 when every transfer succeeded; 1 a transfer failed; 2 a wrong command line;\n"
      "3 no mouse; 4 the mouse may not be opened by this user; 5 a bad or missing file;\n"
      "6 busy: another program is writing to the mouse.\n";

  Command command = Command::kHelp;
  std::string folder;
  std::optional<std::string> virtualFile;
  bool clearMacros = false;

  // The arguments after the program's name; the text of what is wrong with them otherwise.
  // --help and --version win over everything else.
  static std::variant<CtlArguments, std::string> Parse(std::span<const std::string> args);
};

} // namespace vorlix
