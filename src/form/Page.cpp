#include "form/Page.h"

namespace vorlix {

Page::Page(FormContext context)
    : controls(context.controls), bindings(context.bindings), skins(context.skins), host(context.host) {}

void Page::AddControls(std::span<const ControlRow> rows) {
  for (const ControlRow& row : rows) controls.Add(MakeControl(row));
}

void Page::Bind(std::string_view control, ControlEvent event, std::function<void()> handler) {
  bindings.Bind(control, event, std::move(handler));
}

bool Page::LoadPicture(std::string_view control, std::string_view skin) {
  return skins.Load(controls, control, skin);
}

} // namespace vorlix
