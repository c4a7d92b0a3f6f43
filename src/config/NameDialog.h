#pragma once

#include "config/ModeImage.h"
#include "form/ControlTable.h"
#include "form/Dialog.h"

#include <string>
#include <string_view>

namespace vorlix {

// TForm3: asks for a new name of the selected mode. The name goes onto the mode's label at once
// and reaches GM.ini when the program closes.
class NameDialog : public Dialog {
public:
  static constexpr int kWidth = 474;
  static constexpr int kHeight = 230;
  static constexpr int kMaxNameLength = 15;

  // `window` holds the mode bar's name labels; `images` tells which mode is selected.
  NameDialog(Skins& skins, Host& host, ControlTable& window, const ModeImages& images);

  // A non-empty text names the selected mode; empty text or no selected mode changes nothing.
  void lbl_okClick();
  void lbl_cancelClick() { Close(Result::kCancel); }
  // The first `count` characters of UTF-8 `text`, never half of one.
  static std::string FirstCharacters(std::string_view text, int count);
  std::string_view DefaultButton() const override { return "lbl_ok"; }
  std::string_view FocusControl() const override { return "edtmode"; }

private:
  ControlTable& window_;
  const ModeImages& images_;
};

} // namespace vorlix
