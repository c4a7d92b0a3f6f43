#include "buttons/MacroPicker.h"

#include "buttons/DialogLook.h"

#include <cstddef>
#include <utility>

namespace vorlix {

namespace {

using enum ControlKind;

constexpr Colour kBlack = 0x000000;

constexpr ControlRow kControls[] = {
    {.name = "img_macrobase", .kind = kPicture, .place = {2, 2, 293, 156}},
    {.name = "lbl_title",
     .kind = kLabel,
     .place = {20, 24, 250, 26},
     .caption = "Macro Select",
     .fontPixels = dialoglook::kTitlePixels,
     .bold = true,
     .fontColour = dialoglook::kWhite},
    {.name = "cb_macro_list",
     .kind = kComboBox,
     .place = {51, 66, 145, 24},
     .fontPixels = 13,
     .fontColour = dialoglook::kWhite,
     .fillColour = kBlack},
    dialoglook::Button("lbl_ok", {46, 111, 80, 25}, "OK"),
    dialoglook::Button("lbl_cancel", {141, 111, 80, 25}, "Cancel"),
};

} // namespace

MacroPicker::MacroPicker(Skins& skins, Host& host, std::vector<std::string> names, Pick pick)
    : Dialog(skins, host, "Macro Select", kWidth, kHeight), pick_(std::move(pick)) {
  AddControls(kControls);
  LoadPicture("img_macrobase", dialoglook::kBackground);
  controls.SetItems("cb_macro_list", std::move(names));
  Bind("lbl_ok", ControlEvent::kClick, [this] { lbl_okClick(); });
  Bind("lbl_cancel", ControlEvent::kClick, [this] { lbl_cancelClick(); });
}

void MacroPicker::lbl_okClick() {
  const ControlState& list = controls["cb_macro_list"];
  if (list.itemIndex < 0 || static_cast<std::size_t>(list.itemIndex) >= list.items.size()) return;
  // A copy: the assignment may touch the dialog's table while it runs.
  const std::string name = list.items[static_cast<std::size_t>(list.itemIndex)];
  if (pick_) pick_(list.itemIndex, name);
  Close(Result::kOk);
}

} // namespace vorlix
