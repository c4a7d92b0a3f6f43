#include "form/Dialog.h"

#include <utility>

namespace vorlix {

Dialog::Dialog(Skins& skins, Host& host, std::string caption, int width, int height)
    : Page(FormContext{ownControls, ownBindings, skins, host}), caption_(std::move(caption)), width_(width),
      height_(height) {}

void Dialog::Close(Result result) {
  result_ = result;
  closed_ = true;
  if (onClose) onClose();
}

void Dialog::Dismiss() {
  if (const std::string_view escape = EscapeButton(); !escape.empty())
    Handlers().Dispatch(escape, ControlEvent::kClick);
  if (!closed_) Close(Result::kCancel);
}

} // namespace vorlix
