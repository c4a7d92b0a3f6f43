#pragma once

#include "form/Page.h"

namespace vorlix {

// The DPI page (`page_About`): report rate, the DPI of each level and the active level.
class DpiPage : public Page {
public:
  explicit DpiPage(FormContext context);

  bool xySynch = false; // lbl_XY_1: both axes share one DPI value
};

} // namespace vorlix
