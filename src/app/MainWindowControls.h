#pragma once

#include "form/Page.h"

namespace vorlix {

// The main window's frame as the form creates it: the base picture, the page tabs, the command
// labels, the product label, minimise and close, the version labels and the connection-watch timer.
// The pages register their own controls; the frame's handlers span pages and live in MainForm.
class MainWindowControls : public Page {
public:
  explicit MainWindowControls(FormContext context);
};

} // namespace vorlix
