#pragma once

#include "config/ModeImage.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

class IniFile;

// The twelve button captions of one mode, Key1..Key12: what each button shows, and for a macro
// button the name of the macro it plays.
using ButtonCaptions = std::array<std::string, kButtonCount>;

// The button labels, which are also the keys of the captions in a mode's settings file.
inline constexpr std::array<std::string_view, kButtonCount> kButtonLabels{
    "Key1", "Key2", "Key3", "Key4", "Key5", "Key6", "Key7", "Key8", "Key9", "Key10", "Key11", "Key12"};
// What the user calls each button, for messages.
inline constexpr std::array<std::string_view, kButtonCount> kButtonNames{
    "Left button",       "Right button", "Middle button",    "Back button",
    "Forward button",    "DPI button",   "Double button",    "IE button",
    "Start menu button", "Mode button",  "Tilt left button", "Tilt right button"};

// The mouse has six buttons, Key1..Key6, and the Keys page shows those alone. The other six slots
// are loaded, saved and sent with the bytes they hold: a function the user can neither see nor
// change is never bound by name nor refused for it.
inline constexpr int kShownButtonCount = 6;
constexpr bool ButtonShown(int button) { return button >= 1 && button <= kShownButtonCount; }

// The captions a mode's settings file holds in `section`; nothing when the file is not there or
// could not be read, so no caption is taken for an empty one.
std::optional<ButtonCaptions> ReadButtonCaptions(const IniFile& file, std::string_view section);

} // namespace vorlix
