#pragma once

#include "form/ControlRow.h"
#include "form/MessageDialog.h"

#include <string_view>

namespace vorlix::dialoglook {

// The look the two small dialogs of the button assignment share with the message box: white text
// on the "other" picture, command labels on a dark fill.
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr int kTitlePixels = 19;
inline constexpr std::string_view kBackground = "other";

// The message box's command look, in white.
constexpr ControlRow Button(std::string_view name, Place place, std::string_view caption) {
  ControlRow row = DialogButton(name, place, caption);
  row.fontColour = kWhite;
  return row;
}

} // namespace vorlix::dialoglook
