#pragma once

#include "form/Dialog.h"

#include <functional>
#include <string>
#include <vector>

namespace vorlix {

// TForm2: picks one of the recorded macros for the button whose menu was open. The list holds the
// names in the order the mouse numbers its macro slots, so an entry's index is its slot.
class MacroPicker : public Dialog {
public:
  static constexpr int kWidth = 295;
  static constexpr int kHeight = 158;
  // Assigns macro `index` (its slot) with its name as the caption.
  using Pick = std::function<void(int index, const std::string& name)>;

  MacroPicker(Skins& skins, Host& host, std::vector<std::string> names, Pick pick);

  // Without a selected entry nothing happens and the picker stays open.
  void lbl_okClick();
  void lbl_cancelClick() { Close(Result::kCancel); }
  std::string_view DefaultButton() const override { return "lbl_ok"; }
  std::string_view FocusControl() const override { return "cb_macro_list"; }

private:
  Pick pick_;
};

} // namespace vorlix
