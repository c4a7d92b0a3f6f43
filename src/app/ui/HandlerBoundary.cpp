#include "app/ui/HandlerBoundary.h"

#include "form/UserError.h"

#include <exception>

namespace vorlix {

bool RunHandler(Host& host, const std::function<void()>& handler) {
  try {
    handler();
    return true;
  } catch (const UserError& error) {
    host.ShowMessage(error.what());
  } catch (const std::exception& error) {
    // Not expected; the text still beats losing the window.
    host.ShowMessage(error.what());
  }
  return false;
}

} // namespace vorlix
