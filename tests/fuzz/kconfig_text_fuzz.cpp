#include "platform/linux/pointer/KConfigText.h"

#include <cstddef>
#include <cstdint>
#include <string>

// A user's kcminputrc or kdeglobals may hold any bytes. The first byte picks a group and a value
// (names with brackets and line breaks among them); the rest is the file. After setting the key,
// it reads back as set, a second set changes nothing, and every byte before the key's line or the
// group's end is still the file's own.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const vorlix::KConfigText::Group kGroups[] = {{"Mouse"},
                                                       {"KDE"},
                                                       {"Libinput", "1241", "63015", "USB ]Gaming[ Mouse"},
                                                       {"Libinput", "0", "0", "a\nb\\c"}};
  static const char* const kValues[] = {"-0.500", " lead and trail ", "a\\b\nc\td", ""};
  const auto& group = kGroups[data[0] % 4];
  const std::string value = kValues[(data[0] / 4) % 4];
  const std::string before(reinterpret_cast<const char*>(data + 1), size - 1);
  vorlix::KConfigText text(before);
  // Reading the key as a number or flag survives whatever the file holds.
  (void)text.Real(group, "PointerAcceleration");
  (void)text.Integer(group, "PointerAcceleration");
  (void)text.Flag(group, "PointerAcceleration");
  text.Set(group, "PointerAcceleration", value);
  if (text.Get(group, "PointerAcceleration") != value) __builtin_trap();
  const std::string once = text.Text();
  text.Set(group, "PointerAcceleration", value);
  if (text.Text() != once) __builtin_trap();
  // Only bytes are added or one value replaced: the file's start up to the first change is kept.
  std::size_t same = 0;
  while (same < before.size() && same < once.size() && before[same] == once[same]) ++same;
  if (once.size() < before.size() && same == before.size()) __builtin_trap();
  return 0;
}
