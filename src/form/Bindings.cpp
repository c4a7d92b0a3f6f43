#include "form/Bindings.h"

namespace vorlix {

const char* EventName(ControlEvent event) {
  switch (event) {
  case ControlEvent::kClick:
    return "Click";
  case ControlEvent::kMouseDown:
    return "MouseDown";
  case ControlEvent::kRightClick:
    return "RightClick";
  case ControlEvent::kMouseEnter:
    return "MouseEnter";
  case ControlEvent::kMouseLeave:
    return "MouseLeave";
  case ControlEvent::kDoubleClick:
    return "DblClick";
  case ControlEvent::kChange:
    return "Change";
  case ControlEvent::kTimer:
    return "Timer";
  }
  return "?";
}

bool CanEmit(ControlKind kind, ControlEvent event) {
  using E = ControlEvent;
  switch (kind) {
  case ControlKind::kPage:
  case ControlKind::kPanel:
  case ControlKind::kLabel:
  case ControlKind::kPicture:
    return event == E::kClick || event == E::kMouseDown || event == E::kRightClick ||
           event == E::kMouseEnter || event == E::kMouseLeave || event == E::kDoubleClick;
  case ControlKind::kTrackBar:
  case ControlKind::kEdit:
  case ControlKind::kComboBox:
    return event == E::kChange;
  case ControlKind::kListBox:
  case ControlKind::kOwnerDrawList:
    return event == E::kClick || event == E::kDoubleClick || event == E::kChange;
  case ControlKind::kOption:
    return event == E::kClick; // run by the model when it selects the option
  case ControlKind::kTimer:
    return event == E::kTimer;
  }
  return false;
}

void Bindings::Bind(std::string_view control, ControlEvent event, std::function<void()> handler) {
  bindings_.push_back(Binding{std::string(control), event, std::move(handler)});
}

bool Bindings::Dispatch(std::string_view control, ControlEvent event) const {
  if (!IsBound(control, event)) return false;
  if (beforeHandlers) beforeHandlers(control, event);
  bool ran = false;
  // By index: a handler may bind more (a dialog built on demand), which may move the vector.
  for (std::size_t i = 0; i < bindings_.size(); ++i) {
    if (bindings_[i].event != event || bindings_[i].control != control) continue;
    const auto handler = bindings_[i].handler;
    if (handler) handler();
    ran = true;
  }
  if (afterHandlers) afterHandlers(control, event);
  return ran;
}

bool Bindings::IsBound(std::string_view control, ControlEvent event) const {
  for (const auto& binding : bindings_)
    if (binding.event == event && binding.control == control) return true;
  return false;
}

} // namespace vorlix
