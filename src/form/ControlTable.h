#pragma once

#include "form/ControlState.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The controls of one window by name, in creation order. Every setter records the control as
// changed only when its value really changes, so the view repaints exactly what moved.
class ControlTable {
public:
  // Adds a control. A second control of a taken name is not added; it is kept as a problem that the
  // name check reports, so a mistake in a page's table fails a test instead of ending the program.
  void Add(ControlState state);
  bool Has(std::string_view name) const;
  // The control of that name; std::out_of_range naming it for an unknown name.
  const ControlState& operator[](std::string_view name) const;
  const std::vector<ControlState>& All() const { return controls_; }
  // "control added twice: <name>" for each refused Add.
  const std::vector<std::string>& Problems() const { return problems_; }

  void SetVisible(std::string_view name, bool visible);
  void SetEnabled(std::string_view name, bool enabled);
  void SetTransparent(std::string_view name, bool transparent);
  void SetChecked(std::string_view name, bool checked);
  void SetCaption(std::string_view name, std::string_view caption);
  void SetPicture(std::string_view name, std::string_view picture);
  void SetFontColour(std::string_view name, Colour colour);
  void SetFillColour(std::string_view name, Colour colour);
  void SetLeft(std::string_view name, int left);
  void SetTop(std::string_view name, int top);
  // Track bars: the position is clamped into the range, as a track bar does.
  void SetRange(std::string_view name, int minimum, int maximum);
  void SetPosition(std::string_view name, int position);
  // Lists. A sorted list keeps its items ordered as text (byte order); `AddItem` returns the index
  // the item landed at. The selection is -1 or a valid index; anything else selects nothing.
  int AddItem(std::string_view name, std::string_view item, int icon = 0);
  void DeleteItem(std::string_view name, int index);
  void ClearItems(std::string_view name);
  void SetItems(std::string_view name, std::vector<std::string> items, std::vector<int> icons = {});
  void SetItemIndex(std::string_view name, int index);
  void SetTopIndex(std::string_view name, int index);

  // Names changed since the last call, each once, in the order of their first change.
  std::vector<std::string> TakeChanged();
  // Runs on the first change after TakeChanged, so the view can schedule one refresh.
  std::function<void()> onChanged;

private:
  ControlState& At(std::string_view name);
  void MarkChanged(std::string_view name);
  template <typename T> void Change(std::string_view name, T ControlState::*field, T value);

  std::vector<ControlState> controls_;
  std::map<std::string, std::size_t, std::less<>> index_;
  std::vector<std::string> changed_;
  std::vector<bool> isChanged_;
  std::vector<std::string> problems_;
};

} // namespace vorlix
