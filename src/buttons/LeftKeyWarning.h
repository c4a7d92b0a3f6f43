#pragma once

#include "form/Dialog.h"

#include <string_view>

namespace vorlix {

// TForm5: tells the user that one of the first three buttons keeps the Left Key function. It only
// closes; the assignment puts the Left Key function back itself.
class LeftKeyWarning : public Dialog {
public:
  static constexpr int kWidth = 295;
  static constexpr int kHeight = 158;
  static constexpr std::string_view kText = "Please Keep One 'Left Key'!";

  LeftKeyWarning(Skins& skins, Host& host);

  void lbl_okClick() { Close(Result::kOk); }
};

} // namespace vorlix
