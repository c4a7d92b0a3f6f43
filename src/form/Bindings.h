#pragma once

#include "form/ControlState.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// Events the view reports for a control.
enum class ControlEvent : std::uint8_t {
  kClick,       // left button pressed and released over the control
  kMouseDown,   // any button pressed
  kRightClick,  // right button pressed over the control (reported after kMouseDown)
  kMouseEnter,  // the pointer came over the control
  kMouseLeave,  // the pointer left it
  kDoubleClick, // lists and labels
  kChange,      // the user moved a track bar, edited a text or selected a list item
  kTimer,       // a timer's tick
};

const char* EventName(ControlEvent event);
// Whether the view can report `event` for a control of `kind`.
bool CanEmit(ControlKind kind, ControlEvent event);

// Which handler runs for which (control, event). A control may have several handlers for one
// event; they run in the order they were bound.
class Bindings {
public:
  struct Binding {
    std::string control;
    ControlEvent event;
    std::function<void()> handler;
  };

  void Bind(std::string_view control, ControlEvent event, std::function<void()> handler);
  // Runs the handlers bound to (control, event); false when there is none.
  bool Dispatch(std::string_view control, ControlEvent event) const;
  bool IsBound(std::string_view control, ControlEvent event) const;
  const std::vector<Binding>& All() const { return bindings_; }

  // Around the handlers of every dispatch that has any: before the first and after the last.
  std::function<void(std::string_view control, ControlEvent event)> beforeHandlers;
  std::function<void(std::string_view control, ControlEvent event)> afterHandlers;

private:
  std::vector<Binding> bindings_;
};

} // namespace vorlix
