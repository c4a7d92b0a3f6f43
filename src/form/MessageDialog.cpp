#include "form/MessageDialog.h"

namespace vorlix {

namespace {

using enum ControlKind;

constexpr ControlRow kControls[] = {
    {.name = "img_messagebase",
     .kind = kPicture,
     .place = {0, 0, MessageDialog::kWidth, MessageDialog::kHeight}},
    {.name = "lbl_caption", .kind = kLabel, .place = {22, 12, 251, 24}, .fontPixels = 14, .bold = true},
    {.name = "lbl_message",
     .kind = kLabel,
     .place = {16, 50, 263, 56},
     .fontPixels = 13,
     .centred = true,
     .wordWrap = true},
    DialogButton("btn_ok", {107, 112, 80, 28}, "OK"),
};

} // namespace

MessageDialog::MessageDialog(Skins& skins, Host& host, std::string caption, const std::string& text)
    : Dialog(skins, host, std::move(caption), kWidth, kHeight) {
  AddControls(kControls);
  controls.SetCaption("lbl_caption", Caption());
  controls.SetCaption("lbl_message", text);
  LoadPicture("img_messagebase", "other");
  Bind("btn_ok", ControlEvent::kClick, [this] { btn_okClick(); });
}

} // namespace vorlix
