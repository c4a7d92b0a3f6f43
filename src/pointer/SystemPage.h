#pragma once

#include "form/Page.h"

namespace vorlix {

// The System page (`page_MseAdv`): the desktop's pointer speed, precision, wheel and double-click.
class SystemPage : public Page {
public:
  explicit SystemPage(FormContext context);

  bool mse1 = false; // lbl_mse1: enhance pointer precision
  bool mse2 = false; // lbl_mse2: scroll one screen at a time
};

} // namespace vorlix
