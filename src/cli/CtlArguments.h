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
      "  apply DIR       writes the five modes of DIR's image files and its compiled macros to\n"
      "                  the mouse, as the program's Apply does\n"
      "\n"
      "DIR is either a working folder of the program (with data/, configure/ and Macro/, such as\n"
      "~/.local/share/vorlix-driver) or a plain folder holding the image files, GM.ini and\n"
      "Program.ini, with the macros in its Macro/ folder.\n"
      "\n"
      "Options:\n"
      "  --virtual FILE  use the virtual mouse kept in FILE instead of the real one\n"
      "  --help          show this text\n"
      "  --version       show the version\n"
      "\n"
      "Exit status: 0 when every transfer succeeded; 1 a transfer failed; 2 a wrong command line;\n"
      "3 no mouse; 4 the mouse may not be opened by this user; 5 a bad or missing file.\n";

  Command command = Command::kHelp;
  std::string folder;
  std::optional<std::string> virtualFile;

  // The arguments after the program's name; the text of what is wrong with them otherwise.
  // --help and --version win over everything else.
  static std::variant<CtlArguments, std::string> Parse(std::span<const std::string> args);
};

} // namespace vorlix
