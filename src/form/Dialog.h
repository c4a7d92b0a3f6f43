#pragma once

#include "form/Bindings.h"
#include "form/ControlTable.h"
#include "form/Page.h"

#include <functional>
#include <string>
#include <string_view>

namespace vorlix {

// The tables a dialog owns; a base of Dialog so they exist before its Page part refers to them.
struct DialogTables {
  ControlTable ownControls;
  Bindings ownBindings;
};

// A small modal window with its own controls, bindings and result. Host::ShowModal shows it
// (borderless, top-most, centred, draggable by its background) and returns when a handler calls
// Close. Dialogs are made when needed and dropped after.
class Dialog : private DialogTables, public Page {
public:
  enum class Result { kNone, kOk, kCancel };

  Dialog(Skins& skins, Host& host, std::string caption, int width, int height);

  ControlTable& Controls() { return ownControls; }
  Skins& GetSkins() { return skins; }
  const Bindings& Handlers() const { return ownBindings; }
  const std::string& Caption() const { return caption_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  Result GetResult() const { return result_; }
  bool Closed() const { return closed_; }
  // Ends the modal run with `result`.
  void Close(Result result);
  // Ends it with the answer Escape gives, which never destroys anything: the escape button's
  // click, else kCancel.
  void Dismiss();
  // The control whose click the Return key stands for; empty for none.
  virtual std::string_view DefaultButton() const { return {}; }
  // The control whose click the Escape key stands for; empty: Escape closes with kCancel.
  virtual std::string_view EscapeButton() const { return {}; }
  // The control that has the keyboard focus when the dialog opens; empty for none.
  virtual std::string_view FocusControl() const { return {}; }
  // Runs when the host has shown the dialog (the form's OnShow); for dialogs that start something.
  virtual void Shown() {}
  // Set by the host while the dialog is shown, to end its modal loop.
  std::function<void()> onClose;

private:
  std::string caption_;
  int width_;
  int height_;
  Result result_ = Result::kNone;
  bool closed_ = false;
};

} // namespace vorlix
