#include "config/NameDialog.h"

#include "config/ModeBar.h"

#include <cstddef>

namespace vorlix {

namespace {

using enum ControlKind;

constexpr Colour kWhite = 0xFFFFFF;
constexpr Place kOk{97, 166, 100, 32};
constexpr Place kCancel{277, 166, 100, 32};

// A command caption over its button picture.
constexpr ControlRow CommandLabel(std::string_view name, Place place, std::string_view caption) {
  return {.name = name,
          .kind = kLabel,
          .place = place,
          .caption = caption,
          .fontPixels = 15,
          .bold = true,
          .centred = true,
          .fontColour = kWhite};
}

constexpr ControlRow kControls[] = {
    {.name = "img_modeconfbase", .kind = kPicture, .place = {0, 0, NameDialog::kWidth, NameDialog::kHeight}},
    {.name = "lbl_title",
     .kind = kLabel,
     .place = {28, 20, 300, 26},
     .caption = "Configure New Name",
     .fontPixels = 16,
     .bold = true,
     .fontColour = kWhite},
    {.name = "edtmode",
     .kind = kEdit,
     .place = {87, 92, 300, 30},
     .fontPixels = 16,
     .maxLength = NameDialog::kMaxNameLength},
    {.name = "img_ok", .kind = kPicture, .place = kOk},
    {.name = "img_cancel", .kind = kPicture, .place = kCancel},
    CommandLabel("lbl_ok", kOk, "OK"),
    CommandLabel("lbl_cancel", kCancel, "Cancel"),
};

} // namespace

NameDialog::NameDialog(Skins& skins, Host& host, ControlTable& window, const ModeImages& images)
    : Dialog(skins, host, "Configure New Name", kWidth, kHeight), window_(window), images_(images) {
  AddControls(kControls);
  LoadPicture("img_modeconfbase", "mode_conf_base");
  LoadPicture("img_ok", "btn_base_1");
  LoadPicture("img_cancel", "btn_base_1");
  Bind("lbl_ok", ControlEvent::kClick, [this] { lbl_okClick(); });
  Bind("lbl_cancel", ControlEvent::kClick, [this] { lbl_cancelClick(); });
  // Starts with the mode's name, so a small change needs no retyping (the view selects it all, so
  // typing replaces it).
  if (const auto mode = images_.FlaggedMode())
    controls.SetCaption(
        "edtmode",
        FirstCharacters(window_[ModeBar::kNameLabels.at(static_cast<std::size_t>(*mode - 1))].caption,
                        kMaxNameLength));
}

std::string NameDialog::FirstCharacters(std::string_view text, int count) {
  std::size_t end = 0;
  // UTF-8: a character starts at every byte that is not a continuation byte (10xxxxxx).
  for (int seen = 0; end < text.size(); ++end) {
    const bool starts = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
    if (starts && seen++ == count) break;
  }
  return std::string(text.substr(0, end));
}

void NameDialog::lbl_okClick() {
  const std::string& text = controls["edtmode"].caption;
  const auto mode = images_.FlaggedMode();
  if (!text.empty() && mode)
    window_.SetCaption(ModeBar::kNameLabels.at(static_cast<std::size_t>(*mode - 1)), text);
  Close(Result::kOk);
}

} // namespace vorlix
