#pragma once

#include "form/ControlRow.h"

#include <string_view>

namespace vorlix::dialoglook {

// The look the two small dialogs of the button assignment share with the message box: white text
// on the "other" picture, command labels on a dark fill.
inline constexpr Colour kWhite = 0xFFFFFF;
inline constexpr Colour kButtonFill = 0x3A312A;
inline constexpr int kTitlePixels = 19;
inline constexpr int kButtonPixels = 15;
inline constexpr std::string_view kBackground = "other";

constexpr ControlRow Button(std::string_view name, Place place, std::string_view caption) {
  return {.name = name,
          .kind = ControlKind::kLabel,
          .place = place,
          .caption = caption,
          .fontPixels = kButtonPixels,
          .bold = true,
          .centred = true,
          .transparent = false,
          .fontColour = kWhite,
          .fillColour = kButtonFill};
}

} // namespace vorlix::dialoglook
