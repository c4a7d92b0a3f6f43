#include "form/ControlAccess.h"

namespace vorlix {

bool ControlAccess::Clickable(const ControlState& state) const {
  return bindings_.IsBound(state.name, ControlEvent::kClick);
}

AccessRole ControlAccess::Role(const ControlState& state) const {
  if (state.role != AccessRole::kAuto) return state.role;
  switch (state.kind) {
  case ControlKind::kTrackBar: {
    // A bar the user sets; a menu's row slider only mirrors the row under the pointer.
    const bool set = bindings_.IsBound(state.name, ControlEvent::kChange) ||
                     (controls_.Has(state.parent) && controls_[state.parent].kind == ControlKind::kPage);
    return set ? AccessRole::kSlider : AccessRole::kNone;
  }
  case ControlKind::kListBox:
  case ControlKind::kOwnerDrawList:
    return AccessRole::kList;
  case ControlKind::kComboBox:
    return AccessRole::kComboBox;
  case ControlKind::kEdit:
    return AccessRole::kEdit;
  case ControlKind::kPicture:
    // Pictures are backgrounds and the faces of controls whose caption or panel is the control;
    // only one with a hint of its own says something.
    return state.hint.empty() ? AccessRole::kNone : AccessRole::kPicture;
  case ControlKind::kLabel:
  case ControlKind::kPanel: {
    // A caption or picture inside a control that acts is part of it, as its clicks run the same.
    if (controls_.Has(state.parent)) {
      const ControlState& parent = controls_[state.parent];
      if (parent.kind != ControlKind::kPage && Role(parent) != AccessRole::kStaticText &&
          Role(parent) != AccessRole::kNone)
        return AccessRole::kNone;
    }
    // A panel without a caption or hint is a frame around controls (a menu): its rows act.
    if (state.kind == ControlKind::kPanel && state.caption.empty() && state.hint.empty())
      return AccessRole::kNone;
    return Clickable(state) ? AccessRole::kPushButton : AccessRole::kStaticText;
  }
  case ControlKind::kPage:
  case ControlKind::kOption:
  case ControlKind::kTimer:
    break;
  }
  return AccessRole::kNone;
}

bool ControlAccess::TakesFocus(const ControlState& state) const {
  switch (Role(state)) {
  case AccessRole::kPushButton:
  case AccessRole::kPageTab:
  case AccessRole::kCheckBox:
  case AccessRole::kRadioButton:
  case AccessRole::kSlider:
  case AccessRole::kList:
  case AccessRole::kComboBox:
  case AccessRole::kEdit:
    return true;
  default:
    return false;
  }
}

std::string ControlAccess::Name(const ControlState& state) const {
  if (!state.labelledBy.empty() && controls_.Has(state.labelledBy) && state.labelledBy != state.name)
    return Name(controls_[state.labelledBy]);
  const std::size_t first = state.caption.find_first_not_of(' ');
  if (first == std::string::npos) return state.hint;
  const std::size_t last = state.caption.find_last_not_of(' ');
  return state.caption.substr(first, last - first + 1);
}

bool ControlAccess::Checked(const ControlState& state) const {
  if (state.stateOf.empty() || !controls_.Has(state.stateOf)) return false;
  const ControlState& holder = controls_[state.stateOf];
  return holder.kind == ControlKind::kOption ? holder.checked : holder.visible;
}

bool ControlAccess::Activatable(const ControlState& state) const { return Clickable(state); }

} // namespace vorlix
