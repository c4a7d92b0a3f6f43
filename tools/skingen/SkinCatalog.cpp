#include "SkinCatalog.h"

#include "form/WindowLayout.h"

#include <array>
#include <cstdio>

namespace vorlix::skingen {

namespace {

using enum SkinStyle;
using enum SkinVariants;

// Every picture the program loads from its skins folder, at the size of the control that shows it.
// Sizes the window's controls leave open are chosen here and listed in form/WindowLayout.h where the
// base picture has to agree with them.
constexpr std::array kPictures{
    // Main window and page backgrounds.
    SkinPicture{"basemap", layout::kBase.width, layout::kBase.height, Window, Single, 0, 0},
    SkinPicture{"btn_base", 425, 379, KeysPage, Single, 0, 0},
    SkinPicture{"macro_base", 425, 379, MacroPage, Single, 0, 0},
    SkinPicture{"dpi_base", 425, 379, DpiPage, Single, 0, 0},
    SkinPicture{"led_base", 425, 379, LedPage, Single, 0, 0},
    SkinPicture{"sys_base", 425, 379, SystemPage, Single, 0, 0},
    // State pictures of tabs, mode bar and page buttons.
    SkinPicture{"title_base", 78, 7, TabUnderline, ThreeState, 0, 0},
    SkinPicture{"mode_base", 62, 40, ModeTile, ThreeState, 0, 0},
    SkinPicture{"macro_btn1", 72, 26, Button, ThreeState, 0, 0},
    SkinPicture{"macro_btn2", 96, 30, RecordButton, ThreeState, 0, 0},
    SkinPicture{"macro_btn3", 104, 26, Button, ThreeState, 0, 0},
    SkinPicture{"macro_btn4", 104, 26, DelayUpButton, ThreeState, 0, 0},
    SkinPicture{"macro_btn5", 104, 26, DelayDownButton, ThreeState, 0, 0},
    SkinPicture{"report", 84, 30, ReportButton, TwoState, 0, 0},
    SkinPicture{"led_base", 20, 20, OptionDot, ThreeState, 0, 0},
    // Function menu panels of the Keys page.
    SkinPicture{"10Keys", 217, 250, Menu, Single, 10, 185},
    SkinPicture{"9Keys", 187, 226, Menu, Single, 9, 152},
    SkinPicture{"8Keys", 187, 202, Menu, Single, 8, 152},
    SkinPicture{"7Keys", 187, 178, Menu, Single, 7, 152},
    SkinPicture{"5Keys", 187, 129, Menu, Single, 5, 152},
    SkinPicture{"4Keys", 187, 106, Menu, Single, 4, 152},
    // Dialogs: macro picker, left-key warning and macro name share "other".
    SkinPicture{"other", 293, 156, Dialog, Single, 0, 0},
    // The message box for a long text.
    SkinPicture{"other_tall", 293, 236, Dialog, Single, 0, 0},
    SkinPicture{"mode_conf_base", 474, 230, Dialog, Single, 0, 0},
    // The applications that play a mode.
    SkinPicture{"apps_base", 474, 400, Dialog, Single, 0, 0},
    SkinPicture{"btn_base_1", 100, 32, Button, Single, 0, 0},
    // Macro content icons and the busy window's animation.
    SkinPicture{"macro_icons", 72, 24, MacroIcons, Single, 0, 0},
    SkinPicture{"wait", 126, 126, WaitFrame, WaitFrames, 0, 0},
};

struct VariantFile {
  const char* suffix;
  SkinState state;
};

constexpr std::array kThreeStates{VariantFile{"_1", SkinState::Normal}, VariantFile{"_2", SkinState::Hover},
                                  VariantFile{"_3", SkinState::Selected}};
// The report-rate buttons know only normal and selected.
constexpr std::array kTwoStates{VariantFile{"_1", SkinState::Normal}, VariantFile{"_2", SkinState::Selected}};

SkinFile MakeFile(const SkinPicture& p, std::string name, SkinState state, int frame) {
  return SkinFile{std::move(name), p.width, p.height, p.style, state, frame, p.rows, p.sliderLeft};
}

} // namespace

std::span<const SkinPicture> SkinPictures() { return kPictures; }

std::vector<SkinFile> ExpandSkinFiles(std::span<const SkinPicture> pictures) {
  std::vector<SkinFile> files;
  for (const SkinPicture& p : pictures) {
    const std::string base(p.name);
    switch (p.variants) {
    case Single:
      files.push_back(MakeFile(p, base, SkinState::Normal, 0));
      break;
    case ThreeState:
      for (const VariantFile& v : kThreeStates) files.push_back(MakeFile(p, base + v.suffix, v.state, 0));
      break;
    case TwoState:
      for (const VariantFile& v : kTwoStates) files.push_back(MakeFile(p, base + v.suffix, v.state, 0));
      break;
    case WaitFrames:
      for (int frame = 0; frame < kWaitFrameCount; ++frame) {
        char suffix[8];
        std::snprintf(suffix, sizeof suffix, "_%02d", frame + 1);
        files.push_back(MakeFile(p, base + suffix, SkinState::Normal, frame));
      }
      break;
    }
  }
  return files;
}

} // namespace vorlix::skingen
