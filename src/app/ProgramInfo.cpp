#include "app/ProgramInfo.h"

#include <algorithm>
#include <array>

namespace vorlix {

namespace {

// Qt's own options, which QGuiApplication and QApplication take out of the command line.
struct QtOption {
  std::string_view name;
  bool takesValue;
  bool valueAfterEquals; // also "-style=fusion"
};
constexpr std::array<QtOption, 21> kQtOptions{{
    {"platform", true, false},      {"platformpluginpath", true, false},
    {"platformtheme", true, false}, {"plugin", true, false},
    {"qmljsdebugger", true, true},  {"qwindowgeometry", true, false},
    {"qwindowicon", true, false},   {"qwindowtitle", true, false},
    {"reverse", false, false},      {"session", true, false},
    {"display", true, false},       {"geometry", true, false},
    {"name", true, false},          {"title", true, false},
    {"visual", true, false},        {"style", true, true},
    {"stylesheet", true, true},     {"widgetcount", false, false},
    {"sync", false, false},         {"nograb", false, false},
    {"dograb", false, false},
}};

constexpr std::array<ManualPage::Item, 4> kOptions{{
    {"-h, --help", "show this text and end"},
    {"--version", "show the version and end"},
    {"-platform NAME", "Qt's platform: xcb (X11), wayland, offscreen..."},
    {"-display DISPLAY", "the X display; this and Qt's other standard options\n"
                         "(-style, -reverse...) go to Qt; any other argument is refused"},
}};

constexpr std::array<ManualPage::Item, 3> kExamples{{
    {"vorlix-driver", "opens the window, or brings the open one to the front"},
    {"vorlix-driver -platform xcb", "runs the window through XWayland on Wayland"},
    {"vorlix-driver --version", "shows the version"},
}};

constexpr std::array<ManualPage::Item, 3> kExitStatus{{
    {"0", "the window was closed, the open one was brought to the\n"
          "front, or the help or the version was shown"},
    {"1", "the window could not start: no display, no working folder,\n"
          "or an open window that does not answer"},
    {"2", "a wrong command line"},
}};

constexpr std::array<ManualPage::Section, 6> kSections{{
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
    {"Examples", "", kExamples},
    {"Exit status", "", kExitStatus},
    {"See also", "vorlixctl(1), the command line for scripts.", {}},
}};

constexpr ManualPage kManual{
    .name = "vorlix-driver",
    .summary = "configure the Vorlix gaming mouse in one window",
    .synopsis = "[--help] [--version] [Qt options]",
    .description = "Configures the buttons, DPI levels, lighting and macros of the Vorlix mouse\n"
                   "(vendor 0x4321, product 0x6789) and the desktop's pointer settings, in one window.",
    .sections = kSections,
};

} // namespace

const ManualPage& ProgramInfo::Manual() { return kManual; }

ProgramInfo::Arguments ProgramInfo::Parse(std::span<const std::string_view> args) {
  Arguments result;
  for (std::string_view arg : args) {
    if (arg == "--help" || arg == "-h") {
      result.action = Arguments::Action::kHelp;
      result.text = kManual.HelpText();
      return result;
    }
    if (arg == "--version") {
      result.action = Arguments::Action::kVersion;
      result.text = std::string(kVersionText) + "\n";
      return result;
    }
  }
  const auto wrong = [&result](std::string problem) {
    result.action = Arguments::Action::kWrong;
    result.text =
        std::string(kManual.name) + ": " + problem + " (see " + std::string(kManual.name) + " --help)\n";
    return result;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg.size() < 2 || arg[0] != '-') return wrong("unexpected argument '" + std::string(arg) + "'");
    // Qt takes its options with one dash or two.
    std::string_view name = arg.substr(arg.starts_with("--") ? 2 : 1);
    const std::size_t equals = name.find('=');
    const bool valueAttached = equals != std::string_view::npos;
    if (valueAttached) name = name.substr(0, equals);
    const auto option = std::find_if(kQtOptions.begin(), kQtOptions.end(),
                                     [name](const QtOption& row) { return row.name == name; });
    if (option == kQtOptions.end() || (valueAttached && !option->valueAfterEquals))
      return wrong("unknown option '" + std::string(arg) + "'");
    if (option->name == "platform") result.platformGiven = true;
    if (option->takesValue && !valueAttached) {
      if (i + 1 == args.size()) return wrong(std::string(arg) + " needs a value");
      ++i;
    }
  }
  return result;
}

} // namespace vorlix
