#include "macro/MacroNameDialog.h"

#include "form/MessageDialog.h"

#include <utility>

namespace vorlix {

namespace {

using enum ControlKind;

constexpr Place kOk{55, 112, 80, 28};
constexpr Place kCancel{160, 112, 80, 28};

constexpr ControlRow kControls[] = {
    {.name = "img_macronamebase",
     .kind = kPicture,
     .place = {0, 0, MacroNameDialog::kWidth, MacroNameDialog::kHeight}},
    {.name = "lbl_title",
     .kind = kLabel,
     .place = {22, 12, 251, 24},
     .caption = "Macro Name",
     .fontPixels = 14,
     .bold = true},
    {.name = "edt_macro",
     .kind = kEdit,
     .place = {30, 60, 235, 28},
     .fontPixels = 14,
     .maxLength = MacroNameDialog::kMaxNameLength},
    DialogButton("lbl_ok", kOk, "OK"),
    DialogButton("lbl_cancel", kCancel, "Cancel"),
};

} // namespace

MacroNameDialog::MacroNameDialog(Skins& skins, Host& host, CreateMacro create)
    : Dialog(skins, host, "Macro Name", kWidth, kHeight), create_(std::move(create)) {
  AddControls(kControls);
  LoadPicture("img_macronamebase", "other");
  Bind("lbl_ok", ControlEvent::kClick, [this] { lbl_okClick(); });
  Bind("lbl_cancel", ControlEvent::kClick, [this] { lbl_cancelClick(); });
}

void MacroNameDialog::lbl_okClick() {
  if (create_ && create_(controls["edt_macro"].caption)) Close(Result::kOk);
}

} // namespace vorlix
