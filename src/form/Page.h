#pragma once

#include "form/Bindings.h"
#include "form/ControlRow.h"
#include "form/ControlTable.h"
#include "form/Host.h"
#include "form/Skins.h"

#include <functional>
#include <span>
#include <string_view>

namespace vorlix {

// What a page works on: the window's controls and bindings, the skins and the host.
struct FormContext {
  ControlTable& controls;
  Bindings& bindings;
  Skins& skins;
  Host& host;
};

// A page of the main window (or any part of it with controls of its own). It registers its controls
// from constexpr row tables and binds its handlers to them; everything it shows lives in the
// window's control table, so the generic view draws it.
class Page {
public:
  explicit Page(FormContext context);
  virtual ~Page() = default;
  Page(const Page&) = delete;
  Page& operator=(const Page&) = delete;

protected:
  void AddControls(std::span<const ControlRow> rows);
  void Bind(std::string_view control, ControlEvent event, std::function<void()> handler);
  // Shows `skin` in `control` when its file exists; false leaves the picture as it was.
  bool LoadPicture(std::string_view control, std::string_view skin);

  ControlTable& controls;
  Bindings& bindings;
  Skins& skins;
  Host& host;
};

} // namespace vorlix
