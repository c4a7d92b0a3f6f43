#include "app/MainWindowControls.h"

#include "form/WindowLayout.h"

namespace vorlix {

namespace {

using enum ControlKind;

constexpr int kTabCaptionPixels = 15;
constexpr int kCommandPixels = 20;

constexpr Place TabCaption(Place tab) { return {0, 0, tab.width, tab.height - layout::kUnderlineHeight}; }
constexpr Place TabUnderline(Place tab) {
  return {0, tab.height - layout::kUnderlineHeight, tab.width, layout::kUnderlineHeight};
}

// A page tab: read as its caption, selected while its page shows.
constexpr ControlRow TabPanel(std::string_view name, std::size_t tab, std::string_view page,
                              std::string_view caption) {
  return {.name = name,
          .kind = kPanel,
          .place = layout::kTabs[tab],
          .enabled = false,
          .role = AccessRole::kPageTab,
          .stateOf = page,
          .labelledBy = caption};
}

// Tabs and command labels are off until creation has loaded the modes.
constexpr ControlRow kFrame[] = {
    {.name = "img_base", .kind = kPicture, .place = layout::kBase},
};

constexpr ControlRow kTabs[] = {
    TabPanel("pnl_page1", 0, "page_MseKeys", "lbl_title1"),
    {.name = "lbl_title1",
     .kind = kLabel,
     .parent = "pnl_page1",
     .place = TabCaption(layout::kTabs[0]),
     .caption = "Keys",
     .fontPixels = kTabCaptionPixels,
     .centred = true,
     .enabled = false},
    {.name = "img_title1",
     .kind = kPicture,
     .parent = "pnl_page1",
     .place = TabUnderline(layout::kTabs[0]),
     .enabled = false},
    TabPanel("pnl_page2", 1, "page_Macro", "lbl_title2"),
    {.name = "lbl_title2",
     .kind = kLabel,
     .parent = "pnl_page2",
     .place = TabCaption(layout::kTabs[1]),
     .caption = "Macro",
     .fontPixels = kTabCaptionPixels,
     .centred = true,
     .enabled = false},
    {.name = "img_title2",
     .kind = kPicture,
     .parent = "pnl_page2",
     .place = TabUnderline(layout::kTabs[1]),
     .enabled = false},
    TabPanel("pnl_page3", 2, "page_About", "lbl_title3"),
    {.name = "lbl_title3",
     .kind = kLabel,
     .parent = "pnl_page3",
     .place = TabCaption(layout::kTabs[2]),
     .caption = "DPI",
     .fontPixels = kTabCaptionPixels,
     .centred = true,
     .enabled = false},
    {.name = "img_title3",
     .kind = kPicture,
     .parent = "pnl_page3",
     .place = TabUnderline(layout::kTabs[2]),
     .enabled = false},
    TabPanel("pnl_page4", 3, "page_BreathLED", "lbl_title4"),
    {.name = "lbl_title4",
     .kind = kLabel,
     .parent = "pnl_page4",
     .place = TabCaption(layout::kTabs[3]),
     .caption = "LED",
     .fontPixels = kTabCaptionPixels,
     .centred = true,
     .enabled = false},
    {.name = "img_title4",
     .kind = kPicture,
     .parent = "pnl_page4",
     .place = TabUnderline(layout::kTabs[3]),
     .enabled = false},
    TabPanel("pnl_page5", 4, "page_MseAdv", "lbl_title5"),
    {.name = "lbl_title5",
     .kind = kLabel,
     .parent = "pnl_page5",
     .place = TabCaption(layout::kTabs[4]),
     .caption = "System",
     .fontPixels = kTabCaptionPixels,
     .centred = true,
     .enabled = false},
    {.name = "img_title5",
     .kind = kPicture,
     .parent = "pnl_page5",
     .place = TabUnderline(layout::kTabs[4]),
     .enabled = false},
};

constexpr ControlRow kCommandsAndLabels[] = {
    {.name = "SaveConf",
     .kind = kLabel,
     .place = layout::kCommands[0],
     .caption = "Save",
     .fontPixels = kCommandPixels,
     .centred = true,
     .enabled = false},
    {.name = "Apply",
     .kind = kLabel,
     .place = layout::kCommands[1],
     .caption = "Apply",
     .fontPixels = kCommandPixels,
     .centred = true,
     .enabled = false},
    // Exit works with or without a mouse, as the close box does.
    {.name = "Btn_Exit",
     .kind = kLabel,
     .place = layout::kCommands[2],
     .caption = "Exit",
     .fontPixels = kCommandPixels,
     .centred = true},
    {.name = "DefaultSetting",
     .kind = kLabel,
     .place = layout::kCommands[3],
     .caption = "Default",
     .fontPixels = kCommandPixels,
     .centred = true,
     .enabled = false},
    // Never disabled.
    {.name = "TntLabel13",
     .kind = kLabel,
     .place = layout::kProductLabel,
     .caption = "NORDAK ARVENTA V1.0",
     .fontPixels = 14,
     .bold = true,
     .centred = true,
     .hint = "Click to restore the factory settings of all five modes (Default)"},
    {.name = "btnMinimize",
     .kind = kPanel,
     .place = layout::kMinimize,
     .caption = "-",
     .fontPixels = 14,
     .bold = true,
     .centred = true,
     .hint = "Minimise"},
    {.name = "btnClose",
     .kind = kPanel,
     .place = layout::kClose,
     .caption = "X",
     .fontPixels = 14,
     .bold = true,
     .centred = true,
     .hint = "Close"},
    // The status line under the command labels: connection and the last command's outcome.
    {.name = "lbl_Status",
     .kind = kLabel,
     .place = layout::kStatusLine,
     .caption = "",
     .fontPixels = 12,
     .elide = true,
     .hint = "The mouse's connection and how the last Save, Apply or Default ended",
     .role = AccessRole::kStatusBar},
    // Under the status line: what the mouse holds against what Apply would send; it lasts.
    {.name = "lbl_MouseState",
     .kind = kLabel,
     .place = layout::kMouseStateLine,
     .caption = "",
     .fontPixels = 12,
     .elide = true,
     .hint = "Whether the mouse holds the settings the window shows",
     .role = AccessRole::kStatusBar},
    {.name = "lbl_version",
     .kind = kLabel,
     .place = layout::kVersionLabel,
     .caption = "lbl_version",
     .visible = false},
    {.name = "lbl_Ver", .kind = kLabel, .place = layout::kVersionValue, .caption = "Ver"},
    // The service panel, hidden; its buttons come with their steps.
    {.name = "page_Device", .kind = kPage, .visible = false},
    {.name = "btnChangeRegPro1",
     .kind = kPanel,
     .parent = "page_Device",
     .place = {22, 248, 153, 25},
     .caption = "Change Register Process 1"},
    {.name = "btnChangeRegPro2",
     .kind = kPanel,
     .parent = "page_Device",
     .place = {22, 280, 153, 25},
     .caption = "Change Register Process 2"},
    {.name = "DetectHIDDeviceCounter", .kind = kTimer, .enabled = false, .interval = 2500},
};

} // namespace

MainWindowControls::MainWindowControls(FormContext context) : Page(context) {
  AddControls(kFrame);
  AddControls(kTabs);
  AddControls(kCommandsAndLabels);
}

} // namespace vorlix
