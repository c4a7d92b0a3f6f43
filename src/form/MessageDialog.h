#pragma once

#include "form/ControlRow.h"
#include "form/Dialog.h"

#include <string>

namespace vorlix {

// A command of a small dialog on the "other" background: a filled label that shows its edge on
// hover, as the message box's "OK".
constexpr ControlRow DialogButton(std::string_view name, Place place, std::string_view caption) {
  return {.name = name,
          .kind = ControlKind::kLabel,
          .place = place,
          .caption = caption,
          .fontPixels = 15,
          .bold = true,
          .centred = true,
          .transparent = false,
          .fillColour = 0x3A312A};
}

// The program's message box: a text and "OK" on the dialog background, so a message wears the
// window's skin like every other dialog.
class MessageDialog : public Dialog {
public:
  static constexpr int kWidth = 295;
  static constexpr int kHeight = 158;
  // A text longer than the box's three lines takes the tall box, which holds eight.
  static constexpr int kTallHeight = 238;
  static constexpr int kShortLines = 3;
  static constexpr const char* kTallPicture = "other_tall";

  MessageDialog(Skins& skins, Host& host, std::string caption, const std::string& text);

  // The lines `text` takes when wrapped at word breaks to `perLine` characters (UTF-8 characters,
  // not bytes; line breaks kept): an estimate from the widest characters of the dialog's font.
  static int WrappedLines(std::string_view text, int perLine);
  // Whether `text` needs the tall box (and its picture is there).
  static bool NeedsTallBox(Skins& skins, std::string_view text);

  void btn_okClick() { Close(Result::kOk); }
  std::string_view DefaultButton() const override { return "btn_ok"; }
};

} // namespace vorlix
