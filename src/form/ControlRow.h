#pragma once

#include "form/ControlState.h"

#include <optional>
#include <string_view>

namespace vorlix {

// A control's place in its parent, in pixels.
struct Place {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  constexpr int Right() const { return left + width; }
  constexpr int Bottom() const { return top + height; }
};

// One row of a page's or dialog's constexpr control table: the control as the form creates it.
// A control without a place (zero size) gets no widget; it holds state for the routines.
struct ControlRow {
  std::string_view name;
  ControlKind kind = ControlKind::kPanel;
  std::string_view parent = {};
  Place place = {};
  std::string_view caption = {};
  int fontPixels = 0;
  bool bold = false;
  bool centred = false;
  bool wordWrap = false;
  bool elide = false;
  int indent = 0;
  bool visible = true;
  bool enabled = true;
  bool transparent = true;
  std::optional<Colour> fontColour = {};
  std::optional<Colour> fillColour = {};
  std::string_view hint = {};
  AccessRole role = AccessRole::kAuto;
  std::string_view stateOf = {};
  std::string_view labelledBy = {};
  std::string_view picture = {};
  int minimum = 0;
  int maximum = 10;
  int position = 0;
  bool sorted = false;
  std::string_view iconStrip = {};
  int maxLength = 0;
  bool digitsOnly = false;
  int interval = 0;
};

ControlState MakeControl(const ControlRow& row);

} // namespace vorlix
