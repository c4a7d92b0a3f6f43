#pragma once

#include "form/Bindings.h"
#include "form/ControlTable.h"

#include <string>

namespace vorlix {

// What a screen reader and the keyboard make of one control of a table: its role (the table's, or
// derived from the kind and bindings), its name and its state.
class ControlAccess {
public:
  ControlAccess(const ControlTable& controls, const Bindings& bindings)
      : controls_(controls), bindings_(bindings) {}

  AccessRole Role(const ControlState& state) const;
  // Whether Tab reaches the control: the roles a user acts on (a menu's rows answer the arrows).
  bool TakesFocus(const ControlState& state) const;
  // The caption without the blanks that leave room for a mark; the hint where there is none.
  std::string Name(const ControlState& state) const;
  // Check boxes, radio buttons, tabs: the state of the control named by `stateOf`.
  bool Checked(const ControlState& state) const;
  // Whether Return, Space or a screen reader's press has something to run.
  bool Activatable(const ControlState& state) const;

private:
  bool Clickable(const ControlState& state) const;

  const ControlTable& controls_;
  const Bindings& bindings_;
};

} // namespace vorlix
