#include "buttons/FunctionMenu.h"

namespace vorlix {

namespace {

using enum ControlKind;

constexpr ControlRow kControls[] = {
    {.name = "gbMenu", .kind = kPanel, .visible = false},
    {.name = "img_gbMenu", .kind = kPicture, .parent = "gbMenu"},
    {.name = "gbbasekeys", .kind = kPanel, .visible = false},
    {.name = "img_gbbasekeys", .kind = kPicture, .parent = "gbbasekeys"},
    {.name = "gbgaming", .kind = kPanel, .visible = false},
    {.name = "img_gbgaming", .kind = kPicture, .parent = "gbgaming"},
    {.name = "gboffice", .kind = kPanel, .visible = false},
    {.name = "img_gboffice", .kind = kPicture, .parent = "gboffice"},
    {.name = "gbmedia", .kind = kPanel, .visible = false},
    {.name = "img_gbmedia", .kind = kPicture, .parent = "gbmedia"},
    {.name = "gbie", .kind = kPanel, .visible = false},
    {.name = "img_gbie", .kind = kPicture, .parent = "gbie"},
    {.name = "gbwin8", .kind = kPanel, .visible = false},
    {.name = "img_gbwin8", .kind = kPicture, .parent = "gbwin8"},
    {.name = "gbos", .kind = kPanel, .visible = false},
    {.name = "img_gbos", .kind = kPicture, .parent = "gbos"},
    {.name = "gbother", .kind = kPanel, .visible = false},
    {.name = "img_gbother", .kind = kPicture, .parent = "gbother"},
};

} // namespace

FunctionMenu::FunctionMenu(FormContext context) : Page(context) { AddControls(kControls); }

void FunctionMenu::HideKeyMenus() {
  for (std::string_view panel : kPanels) controls.SetVisible(panel, false);
}

} // namespace vorlix
