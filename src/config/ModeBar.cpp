#include "config/ModeBar.h"

namespace vorlix {

namespace {

using enum ControlKind;

// Placed with the mode selection; until then they hold the device-control state.
constexpr ControlRow kControls[] = {
    {.name = "MouseMode", .kind = kLabel, .enabled = false},
    {.name = "Win8Mode", .kind = kLabel, .enabled = false},
    {.name = "GameMode", .kind = kLabel, .enabled = false},
    {.name = "MediaMode", .kind = kLabel, .enabled = false},
    {.name = "OfficeMode", .kind = kLabel, .enabled = false},
    {.name = "pnl_mode1", .kind = kPanel, .enabled = false},
    {.name = "img_mode1", .kind = kPicture, .parent = "pnl_mode1", .enabled = false},
    {.name = "pnl_mode2", .kind = kPanel, .enabled = false},
    {.name = "img_mode2", .kind = kPicture, .parent = "pnl_mode2", .enabled = false},
    {.name = "pnl_mode3", .kind = kPanel, .enabled = false},
    {.name = "img_mode3", .kind = kPicture, .parent = "pnl_mode3", .enabled = false},
    {.name = "pnl_mode4", .kind = kPanel, .enabled = false},
    {.name = "img_mode4", .kind = kPicture, .parent = "pnl_mode4", .enabled = false},
    {.name = "pnl_mode5", .kind = kPanel, .enabled = false},
    {.name = "img_mode5", .kind = kPicture, .parent = "pnl_mode5", .enabled = false},
};

} // namespace

ModeBar::ModeBar(FormContext context) : Page(context) { AddControls(kControls); }

} // namespace vorlix
