#include "buttons/LeftKeyWarning.h"

#include "buttons/DialogLook.h"

#include <string>

namespace vorlix {

namespace {

using enum ControlKind;

// The window's face runs wider than the dialog was drawn for: the sentence fits its 276 pixels at
// 16 pixels, not at the picker title's 19.
constexpr int kTextPixels = 16;

constexpr ControlRow kControls[] = {
    {.name = "img_leftkeybase", .kind = kPicture, .place = {2, 2, 293, 154}},
    {.name = "lbl_title",
     .kind = kLabel,
     .place = {6, 40, 276, 26},
     .caption = LeftKeyWarning::kText,
     .fontPixels = kTextPixels,
     .bold = true,
     .centred = true,
     .fontColour = dialoglook::kWhite},
    dialoglook::Button("lbl_ok", {94, 96, 80, 25}, "OK"),
};

} // namespace

LeftKeyWarning::LeftKeyWarning(Skins& skins, Host& host)
    : Dialog(skins, host, std::string(kText), kWidth, kHeight) {
  AddControls(kControls);
  LoadPicture("img_leftkeybase", dialoglook::kBackground);
  Bind("lbl_ok", ControlEvent::kClick, [this] { lbl_okClick(); });
}

} // namespace vorlix
