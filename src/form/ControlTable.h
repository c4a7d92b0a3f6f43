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
  // Adds a control; a second control of the same name is a programming error.
  void Add(ControlState state);
  bool Has(std::string_view name) const;
  // The control of that name; std::out_of_range for an unknown name.
  const ControlState& operator[](std::string_view name) const;
  const std::vector<ControlState>& All() const { return controls_; }

  void SetVisible(std::string_view name, bool visible);
  void SetEnabled(std::string_view name, bool enabled);
  void SetTransparent(std::string_view name, bool transparent);
  void SetCaption(std::string_view name, std::string_view caption);
  void SetPicture(std::string_view name, std::string_view picture);
  void SetLeft(std::string_view name, int left);
  void SetPosition(std::string_view name, int position);

  // Names changed since the last call, each once, in the order of their first change.
  std::vector<std::string> TakeChanged();
  // Runs on the first change after TakeChanged, so the view can schedule one refresh.
  std::function<void()> onChanged;

private:
  ControlState& At(std::string_view name);
  template <typename T> void Change(std::string_view name, T ControlState::*field, T value);

  std::vector<ControlState> controls_;
  std::map<std::string, std::size_t, std::less<>> index_;
  std::vector<std::string> changed_;
  std::vector<bool> isChanged_;
};

} // namespace vorlix
