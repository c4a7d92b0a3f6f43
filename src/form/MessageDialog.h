#pragma once

#include "form/Dialog.h"

#include <string>

namespace vorlix {

// The program's message box: a text and "OK" on the dialog background, so a message wears the
// window's skin like every other dialog.
class MessageDialog : public Dialog {
public:
  static constexpr int kWidth = 295;
  static constexpr int kHeight = 158;

  MessageDialog(Skins& skins, Host& host, std::string caption, const std::string& text);

  void btn_okClick() { Close(Result::kOk); }
  std::string_view DefaultButton() const override { return "btn_ok"; }
};

} // namespace vorlix
