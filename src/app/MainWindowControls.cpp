#include "app/MainWindowControls.h"

#include <array>
#include <deque>
#include <string>

namespace vorlix {

namespace {

struct Place {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

constexpr int kPageLeft = 414;
constexpr int kPageTop = 144;
constexpr int kPageWidth = 410; // the page backgrounds are wider; their right edge stays hidden
constexpr int kPageHeight = 376;
constexpr Place kPageBackground{0, 0, 425, 379};

constexpr int kTabTop = 96;
constexpr int kTabHeight = 40;
constexpr int kTabUnderlineHeight = 7;
constexpr int kTabCaptionPixels = 15;

constexpr int kCommandTop = 544;
constexpr int kCommandHeight = 36;
constexpr int kCommandPixels = 20;

struct TabRow {
  const char* number;
  int left;
  int width;
  const char* caption;
};
constexpr std::array<TabRow, 5> kTabs{{
    {"1", 420, 69, "Keys"},
    {"2", 492, 69, "Macro"},
    {"3", 562, 78, "DPI"},
    {"4", 640, 69, "LED"},
    {"5", 710, 69, "System"},
}};

// Page panel and the picture drawn as its background.
struct PageRow {
  const char* page;
  const char* background;
};
constexpr std::array<PageRow, 5> kPages{{
    {"page_MseKeys", "img_page1"},
    {"page_Macro", "img_page3"},
    {"page_About", "img_page5"},
    {"page_BreathLED", "img_page4"},
    {"page_MseAdv", "img_page2"},
}};

struct CommandRow {
  const char* name;
  int left;
  int width;
  const char* caption;
};
constexpr std::array<CommandRow, 4> kCommands{{
    {"SaveConf", 424, 68, "Save"},
    {"Apply", 498, 60, "Apply"},
    {"Btn_Exit", 562, 64, "Exit"},
    {"DefaultSetting", 630, 123, "Default"},
}};

// Function menu panels of the Keys page with their background pictures.
struct MenuRow {
  const char* panel;
  const char* picture;
};
constexpr std::array<MenuRow, 9> kMenus{{
    {"gbMenu", "img_gbMenu"},
    {"gbbasekeys", "img_gbbasekeys"},
    {"gbgaming", "img_gbgaming"},
    {"gboffice", "img_gboffice"},
    {"gbmedia", "img_gbmedia"},
    {"gbie", "img_gbie"},
    {"gbwin8", "img_gbwin8"},
    {"gbos", "img_gbos"},
    {"gbother", "img_gbother"},
}};

constexpr std::array<const char*, 5> kModeLabels{"MouseMode", "Win8Mode", "GameMode", "MediaMode",
                                                 "OfficeMode"};
constexpr std::array<const char*, 12> kMacroPictures{
    "img_load",    "img_new",      "img_save",   "img_delete", "img_cancel",  "img_REC",
    "img_MseLeft", "img_MseRight", "img_MseMid", "img_delkey", "img_delay_i", "img_delay_d"};
constexpr std::array<const char*, 4> kReportButtons{"btn_125hz", "btn_250hz", "btn_500hz", "btn_1000hz"};

class Builder {
public:
  explicit Builder(ControlTable& controls) : controls_(controls) {}

  ControlState& Placed(std::string name, ControlKind kind, std::string parent, Place place) {
    ControlState& state = Unplaced(std::move(name), kind, std::move(parent));
    state.placed = true;
    state.left = place.left;
    state.top = place.top;
    state.width = place.width;
    state.height = place.height;
    return state;
  }
  ControlState& Unplaced(std::string name, ControlKind kind, std::string parent) {
    pending_.push_back(ControlState{});
    ControlState& state = pending_.back();
    state.name = std::move(name);
    state.kind = kind;
    state.parent = std::move(parent);
    return state;
  }
  ~Builder() {
    for (auto& state : pending_) controls_.Add(std::move(state));
  }

private:
  ControlTable& controls_;
  std::deque<ControlState> pending_; // a deque keeps handed-out references valid
};

ControlState& Caption(ControlState& state, const char* caption, int pixels, bool bold) {
  state.caption = caption;
  state.fontPixels = pixels;
  state.bold = bold;
  state.centred = true;
  return state;
}

} // namespace

void AddMainWindowControls(ControlTable& controls) {
  Builder add(controls);

  add.Placed("img_base", ControlKind::kPicture, "", {0, 0, 905, 633});

  for (const auto& row : kPages) {
    add.Placed(row.page, ControlKind::kPage, "", {kPageLeft, kPageTop, kPageWidth, kPageHeight});
    add.Placed(row.background, ControlKind::kPicture, row.page, kPageBackground);
  }
  add.Unplaced("page_Device", ControlKind::kPage, "").visible = false;

  for (const auto& tab : kTabs) {
    const std::string n = tab.number;
    add.Placed("pnl_page" + n, ControlKind::kPanel, "", {tab.left, kTabTop, tab.width, kTabHeight}).enabled =
        false;
    Caption(add.Placed("lbl_title" + n, ControlKind::kLabel, "pnl_page" + n,
                       {0, 0, tab.width, kTabHeight - kTabUnderlineHeight}),
            tab.caption, kTabCaptionPixels, false)
        .enabled = false;
    add.Placed("img_title" + n, ControlKind::kPicture, "pnl_page" + n,
               {0, kTabHeight - kTabUnderlineHeight, tab.width, kTabUnderlineHeight})
        .enabled = false;
  }

  for (const auto& command : kCommands) {
    Caption(add.Placed(command.name, ControlKind::kLabel, "",
                       {command.left, kCommandTop, command.width, kCommandHeight}),
            command.caption, kCommandPixels, false)
        .enabled = false;
  }
  Caption(add.Placed("TntLabel13", ControlKind::kLabel, "", {80, 107, 233, 19}), "NORDAK ARVENTA V1.0", 14,
          true);
  Caption(add.Placed("btnMinimize", ControlKind::kPanel, "", {784, 53, 18, 18}), "-", 14, true);
  Caption(add.Placed("btnClose", ControlKind::kPanel, "", {808, 53, 18, 18}), "X", 14, true);

  // The version labels lie beyond the window's right edge, as the form has them.
  add.Placed("lbl_version", ControlKind::kLabel, "", {912, 72, 111, 16}).caption = "lbl_version";
  add.Placed("lbl_Ver", ControlKind::kLabel, "", {1023, 72, 60, 16}).caption = "Ver";

  // Controls of the pages whose layout comes with the pages themselves.
  for (int k = 1; k <= 12; ++k) {
    ControlState& key = add.Unplaced("Key" + std::to_string(k), ControlKind::kLabel, "page_MseKeys");
    key.enabled = false;
  }
  add.Unplaced("img_keys", ControlKind::kPicture, "page_MseKeys").visible = false;
  for (const auto& menu : kMenus) {
    add.Unplaced(menu.panel, ControlKind::kPanel, "page_MseKeys").visible = false;
    add.Unplaced(menu.picture, ControlKind::kPicture, menu.panel);
  }
  for (const char* label : kModeLabels) add.Unplaced(label, ControlKind::kLabel, "").enabled = false;
  for (int m = 1; m <= 5; ++m) {
    const std::string n = std::to_string(m);
    add.Unplaced("pnl_mode" + n, ControlKind::kPanel, "").enabled = false;
    add.Unplaced("img_mode" + n, ControlKind::kPicture, "pnl_mode" + n).enabled = false;
  }
  for (const char* picture : kMacroPictures) add.Unplaced(picture, ControlKind::kPicture, "page_Macro");
  add.Unplaced("lbl_new", ControlKind::kLabel, "page_Macro").caption = "New";
  for (const char* button : kReportButtons) add.Unplaced(button, ControlKind::kPicture, "page_About");
  add.Unplaced("btn_LEDOpen", ControlKind::kPicture, "page_BreathLED");
  add.Unplaced("btn_LEDClose", ControlKind::kPicture, "page_BreathLED");
  for (int k = 1; k <= 6; ++k)
    add.Unplaced("btn_LEDBre" + std::to_string(k), ControlKind::kPicture, "page_BreathLED");
  for (int k = 1; k <= 8; ++k)
    add.Unplaced("btn_LEDcolor" + std::to_string(k), ControlKind::kPicture, "page_BreathLED");
  for (int k = 1; k <= 4; ++k)
    add.Unplaced("btn_Motor" + std::to_string(k), ControlKind::kPicture, "page_BreathLED");

  ControlState& watch = add.Unplaced("DetectHIDDeviceCounter", ControlKind::kTimer, "");
  watch.enabled = false;
  watch.interval = 2500;
}

} // namespace vorlix
