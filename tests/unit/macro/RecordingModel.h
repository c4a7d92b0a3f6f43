#pragma once

#include "macro/MacroRecorder.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace vorlix::test {

// A key going down or up, by its evdev code, at a time after Start.
struct Stroke {
  int code;
  bool down;
  std::uint32_t at; // ms after Start
};

// "30v@0 30^@93 …" (evdev code, down or up, ms): a failed run's keys.
inline std::string Describe(const std::vector<Stroke>& strokes) {
  std::string text;
  for (const Stroke& s : strokes)
    text += std::to_string(s.code) + (s.down ? "v@" : "^@") + std::to_string(s.at) + " ";
  return text;
}

// Keys of the random recordings and the concrete cases, with what their lines say after "1 " or
// "2 ".
struct PoolKey {
  int code;
  const char* line;
};
inline constexpr PoolKey kPool[] = {
    {KEY_A, "A CODE:0004"},
    {KEY_B, "B CODE:0005"},
    {KEY_C, "C CODE:0006"},
    {KEY_W, "W CODE:001A"},
    {KEY_SPACE, "Space bar CODE:002C"},
    {KEY_LEFTCTRL, "Ctrl CODE:1111"},
    {KEY_RIGHTCTRL, "Right Ctrl CODE:2222"},
    {KEY_LEFTSHIFT, "Shift CODE:3333"},
    {KEY_RIGHTSHIFT, "Right Shift CODE:4444"},
    {KEY_LEFTALT, "Alt CODE:5555"},
    {KEY_RIGHTALT, "Right Alt CODE:6666"},
    {KEY_LEFTMETA, "Left Windows CODE:7777"},
    {KEY_RIGHTMETA, "Right Windows CODE:8888"},
};

// What a recording of `strokes` holds: every press of a key not held and every release of a held
// one, in order, each after the gap since the previous line when that is not a whole number of
// 50 ms steps; a further press of a held key is its repeat, a release of a key not held was pressed
// before Start; the tenth release ends it.
inline std::vector<std::string> Expected(const std::vector<Stroke>& strokes) {
  std::vector<std::string> lines;
  std::set<int> held;
  std::optional<std::uint32_t> last;
  int releases = 0;
  for (const Stroke& s : strokes) {
    if (s.down ? !held.insert(s.code).second : held.erase(s.code) == 0) continue;
    if (last && (s.at - *last) % 50 != 0) lines.push_back("0 " + std::to_string(s.at - *last));
    last = s.at;
    const auto key = std::ranges::find(kPool, s.code, &PoolKey::code);
    lines.push_back((s.down ? "1 " : "2 ") + std::string(key->line));
    if (!s.down && ++releases == MacroRecorder::kReleasesPerRecording) break;
  }
  return lines;
}

// Presses and releases of the pool's keys, overlapping at random: mostly a press of a key not
// held or a release of a held one, now and then a held key's repeat or a release of a key not
// held; gaps of 0 to 130 ms, often none, so several keys share a millisecond.
inline std::vector<Stroke> RandomStrokes(std::mt19937& random, int count) {
  std::vector<Stroke> strokes;
  std::set<int> held;
  std::uint32_t at = 0;
  for (int i = 0; i < count; ++i) {
    const int code = kPool[random() % std::size(kPool)].code;
    const bool isHeld = held.contains(code);
    const bool odd = random() % 6 == 0; // a repeat, or a stray release
    const bool down = isHeld == odd;
    at += random() % 3 == 0 ? 0 : static_cast<std::uint32_t>(random() % 131);
    strokes.push_back({code, down, at});
    if (down)
      held.insert(code);
    else
      held.erase(code);
  }
  return strokes;
}

// A recording's keys and the lines they must give, without the delay lines.
struct RecordingCase {
  const char* what;
  std::vector<Stroke> strokes;
  std::vector<std::string> lines;
};

// The keystrokes recordings were found wrong with: a key pressed again or twice while another is
// held, both keys of a modifier held, and Ctrl+C as a script types it.
inline const std::vector<RecordingCase>& HeldKeyCases() {
  static const std::vector<RecordingCase> cases{
      {"C twice while Ctrl is held",
       {{KEY_LEFTCTRL, true, 0},
        {KEY_C, true, 120},
        {KEY_C, false, 240},
        {KEY_C, true, 360},
        {KEY_C, false, 480},
        {KEY_LEFTCTRL, false, 600}},
       {"1 Ctrl CODE:1111", "1 C CODE:0006", "2 C CODE:0006", "1 C CODE:0006", "2 C CODE:0006",
        "2 Ctrl CODE:1111"}},
      {"Space tapped twice while W is held and repeats",
       {{KEY_W, true, 0},
        {KEY_SPACE, true, 100},
        {KEY_SPACE, false, 150},
        {KEY_W, true, 200},
        {KEY_SPACE, true, 250},
        {KEY_W, true, 260},
        {KEY_SPACE, false, 300},
        {KEY_W, false, 400}},
       {"1 W CODE:001A", "1 Space bar CODE:002C", "2 Space bar CODE:002C", "1 Space bar CODE:002C",
        "2 Space bar CODE:002C", "2 W CODE:001A"}},
      {"both Ctrl held",
       {{KEY_LEFTCTRL, true, 0},
        {KEY_RIGHTCTRL, true, 120},
        {KEY_RIGHTCTRL, false, 240},
        {KEY_LEFTCTRL, false, 360}},
       {"1 Ctrl CODE:1111", "1 Right Ctrl CODE:2222", "2 Right Ctrl CODE:2222", "2 Ctrl CODE:1111"}},
      {"both Shift held, in one millisecond",
       {{KEY_LEFTSHIFT, true, 0},
        {KEY_RIGHTSHIFT, true, 0},
        {KEY_LEFTSHIFT, false, 0},
        {KEY_RIGHTSHIFT, false, 0}},
       {"1 Shift CODE:3333", "1 Right Shift CODE:4444", "2 Shift CODE:3333", "2 Right Shift CODE:4444"}},
      // What the server reports for `xdotool key --delay 0 ctrl+c`: Ctrl pressed three times
      // (the modifier first, then the key, then again for C) and released twice, all at once.
      {"Ctrl+C as xdotool types it",
       {{KEY_LEFTCTRL, true, 0},
        {KEY_LEFTCTRL, true, 0},
        {KEY_LEFTCTRL, true, 0},
        {KEY_C, true, 0},
        {KEY_LEFTCTRL, false, 0},
        {KEY_LEFTCTRL, false, 0},
        {KEY_C, false, 0}},
       {"1 Ctrl CODE:1111", "1 C CODE:0006", "2 Ctrl CODE:1111", "2 C CODE:0006"}},
  };
  return cases;
}

// The lines without the header and the delays.
inline std::vector<std::string> KeyLines(std::vector<std::string> lines) {
  std::erase_if(lines, [](const std::string& line) { return line == "1" || line.starts_with("0 "); });
  return lines;
}

} // namespace vorlix::test
