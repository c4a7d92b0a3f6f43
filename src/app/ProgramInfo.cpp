#include "app/ProgramInfo.h"

#include <array>

namespace vorlix {

namespace {

constexpr std::array<ManualPage::Item, 2> kOptions{{
    {"-h, --help", "show this text and end"},
    {"--version", "show the version and end"},
}};

constexpr std::array<ManualPage::Section, 4> kSections{{
    {"Options", "", kOptions},
    {"Files",
     "skins/, configure/ and data/ below the working folder. Started from the desktop's menu\n"
     "the working folder is $XDG_DATA_HOME/vorlix-driver (~/.local/share/vorlix-driver),\n"
     "seeded from the factory files in " VORLIX_DATA_DIR ": on the first start\n"
     "every file, after an upgrade the Default_ copies; your own files are never replaced.\n"
     "Macro/ beside the program when that folder is the user's own and writable (a bundle),\n"
     "otherwise below the working folder.",
     {}},
    {"Access to the mouse",
     "The mouse's hidraw nodes must be readable and writable: the udev rule\n" VORLIX_UDEV_RULES_DIR
     "/70-vorlix-driver.rules gives the logged-in user access.",
     {}},
    {"See also", "vorlixctl(1), the command line for scripts.", {}},
}};

constexpr ManualPage kManual{
    .name = "vorlix-driver",
    .summary = "configure the Vorlix gaming mouse in one window",
    .synopsis = "[--help] [--version]",
    .description = "Configures the buttons, DPI levels, lighting and macros of the Vorlix mouse\n"
                   "(vendor 0x4321, product 0x6789) and the desktop's pointer settings, in one window.",
    .sections = kSections,
};

} // namespace

const ManualPage& ProgramInfo::Manual() { return kManual; }

std::optional<std::string> ProgramInfo::TextFor(std::span<const std::string_view> args) {
  for (std::string_view arg : args) {
    if (arg == "--help" || arg == "-h") return kManual.HelpText();
    if (arg == "--version") return std::string(kVersionText) + "\n";
  }
  return std::nullopt;
}

} // namespace vorlix
