#pragma once

#include "form/Dialog.h"

#include <functional>
#include <string>
#include <string_view>

namespace vorlix {

// TForm6, "Macro Name": asks for the name of a new macro. OK hands the text to `create`, which
// shows why a name is refused and returns false to keep the dialog open.
class MacroNameDialog : public Dialog {
public:
  static constexpr int kWidth = 295;
  static constexpr int kHeight = 158;
  // Names are file names; the page refuses longer ones in bytes, the field stops typing early.
  static constexpr int kMaxNameLength = 200;

  using CreateMacro = std::function<bool(const std::string& name)>;
  MacroNameDialog(Skins& skins, Host& host, CreateMacro create);

  void lbl_okClick();
  void lbl_cancelClick() { Close(Result::kCancel); }
  std::string_view DefaultButton() const override { return "lbl_ok"; }
  std::string_view FocusControl() const override { return "edt_macro"; }

private:
  CreateMacro create_;
};

} // namespace vorlix
