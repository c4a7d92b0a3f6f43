#include "macro/MacroCompiler.h"

#include "config/IniFile.h"

#include "form/Host.h"
#include "form/UserError.h"
#include "macro/HexCodec.h"
#include "macro/MacroFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace vorlix {

namespace {

constexpr std::size_t kRepeatByte = 0;
constexpr std::size_t kStepCountByte = 1;
constexpr std::size_t kFirstStep = 2;
constexpr std::size_t kStepHeader = 3; // count byte, duration, modifier mask
constexpr std::size_t kImageSize = std::tuple_size_v<MacroImage>;
constexpr std::uint8_t kLoopingCode = 0xF;
constexpr std::uint8_t kModifierFlag = 0x80;
constexpr int kMaxDurationUnits = 256; // a duration byte of 255 holds 256 units of 10 ms
constexpr std::size_t kHeldDowns = 6;
constexpr std::size_t kRememberedUps = 3;

struct Marker {
  std::string_view code;
  std::uint8_t bit;
};
// Recording writes these codes for the modifier keys; the bits are the boot keyboard's modifiers.
constexpr Marker kMarkers[] = {
    {"1111", 0x01}, {"3333", 0x02}, {"5555", 0x04}, {"7777", 0x08},
    {"2222", 0x10}, {"4444", 0x20}, {"6666", 0x40}, {"8888", 0x80},
};

std::string_view LastFour(std::string_view line) {
  return line.substr(line.size() - std::min<std::size_t>(line.size(), 4));
}

bool IsFourHexDigits(std::string_view code) {
  return code.size() == 4 && std::all_of(code.begin(), code.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
         });
}

// A content line that cannot be compiled, named as the file numbers it: the header is line 1, so
// the content line at `index` is line index + 2.
UserError LineError(std::size_t index, const std::string& problem) {
  return UserError("line " + std::to_string(index + 2) + ": " + problem);
}

std::uint8_t RepeatByte(const RepeatSettings& repeat, int k) {
  const auto slot = static_cast<std::uint8_t>(k & 0x0F);
  if (repeat.looping) return static_cast<std::uint8_t>(kLoopingCode << 4 | slot);
  // An empty or out-of-range count field gives no repeat code, as a count of 0 does.
  if (repeat.cycles && repeat.cycleCount.size() == 1 && repeat.cycleCount[0] >= '1' &&
      repeat.cycleCount[0] <= '9')
    return static_cast<std::uint8_t>((repeat.cycleCount[0] - '0') << 4 | slot);
  return 0;
}

} // namespace

int DelayValue(std::string_view line) {
  const std::string_view digits = line.size() > 2 ? line.substr(2) : std::string_view{};
  long long value = 0;
  bool valid = !digits.empty();
  for (char c : digits) {
    if (c < '0' || c > '9' || value > std::numeric_limits<int>::max()) {
      valid = false;
      break;
    }
    value = value * 10 + (c - '0');
  }
  if (!valid || value > std::numeric_limits<int>::max())
    throw UserError("'" + ShownInMessage(digits) + "' is not a valid integer value");
  return static_cast<int>(value);
}

RepeatSettings RepeatSettingsIn(const IniFile& file, std::string_view section) {
  RepeatSettings repeat;
  repeat.cycles = file.ReadBool(section, "CycleFlag", false);
  repeat.looping = !repeat.cycles && file.ReadBool(section, "CycleMaxFlag", false);
  repeat.cycleCount = file.ReadString(section, "Cycle_Count", "");
  return repeat;
}

std::string ShortenedMacrosMessage(const std::vector<std::string>& shortened) {
  std::string text;
  for (const std::string& name : shortened)
    text += (text.empty() ? "Macro too long for the mouse, shortened: " : ", ") + name;
  return text;
}

MacroCompiler::MacroCompiler(const MacroFile& files, Host& host) : files_(files), host_(host) {}

StepScript MacroCompiler::NormaliseMacro(const std::vector<std::string>& lines) {
  StepScript script;
  std::array<std::string, kHeldDowns> downs;
  std::array<std::string, kRememberedUps> ups;
  std::size_t d = 0;
  std::size_t u = 0;
  bool afterDelay = false;
  bool partialRelease = false;
  for (std::size_t index = 0; index < lines.size(); ++index) {
    const std::string& line = lines[index];
    if (line.empty()) continue;
    const char kind = line[0];
    if (kind == '1' || kind == '2') {
      const std::string_view code = LastFour(line);
      // Skipping it would move the keys after it into other steps: the macro is damaged.
      if (!IsFourHexDigits(code))
        throw LineError(index,
                        "'" + ShownInMessage(line) + "' is not a key line ending in a four-digit code");
      std::string step = std::string(1, kind) + " " + std::string(code);
      if (kind == '1') {
        ++d;
        if (afterDelay && d >= 2 && d <= kHeldDowns)
          for (std::size_t i = 0; i + 1 < d; ++i)
            if (!downs[i].empty()) script.push_back(downs[i]);
        if (d <= kHeldDowns) downs[d - 1] = step;
        afterDelay = partialRelease = false;
        script.push_back(std::move(step));
      } else {
        script.push_back(step);
        ++u;
        if (u <= kRememberedUps) ups[u - 1] = std::move(step);
        if (u == d) {
          d = u = 0;
          downs = {};
          ups = {};
        } else {
          partialRelease = true;
        }
      }
    } else if (kind == '0') {
      int delay = 0;
      try {
        delay = DelayValue(line);
      } catch (const UserError& error) {
        throw LineError(index, error.what());
      }
      if (delay != 0) afterDelay = true;
      if (partialRelease && u != d) {
        for (std::string& up : ups) {
          if (up.empty()) continue;
          const auto down = std::find_if(downs.begin(), downs.end(), [&](const std::string& held) {
            return !held.empty() && LastFour(held) == LastFour(up);
          });
          if (down != downs.end()) {
            down->clear();
            up.clear();
          }
        }
        for (const std::string& held : downs)
          if (!held.empty()) script.push_back(held);
      }
      script.push_back(line);
    }
  }
  return script;
}

EncodedMacro MacroCompiler::EncodeStepScript(const StepScript& script, int k, const RepeatSettings& repeat) {
  EncodedMacro out;
  MacroImage& image = out.image;
  image[kRepeatByte] = RepeatByte(repeat, k);
  // p is the write position of the next key code; the step being built starts at p - n - 3.
  std::size_t p = kFirstStep + kStepHeader;
  std::size_t steps = 0;
  std::uint8_t c = 0;
  std::uint8_t m = 0;
  std::size_t n = 0;
  // The last whole step after which the release step still fits, for a macro that overflows.
  std::size_t fitEnd = kFirstStep;
  std::size_t fitSteps = 0;
  bool overflow = false;
  for (const std::string& line : script) {
    if (overflow) break;
    if (line.empty()) continue;
    if (line[0] == '1') {
      const std::string_view code = LastFour(line);
      const auto marker = std::find_if(std::begin(kMarkers), std::end(kMarkers),
                                       [&](const Marker& candidate) { return candidate.code == code; });
      if (marker != std::end(kMarkers)) {
        c |= kModifierFlag;
        m |= marker->bit;
      } else if (p >= kImageSize) {
        overflow = true;
      } else {
        image[p++] = static_cast<std::uint8_t>(HexStrToInt(code) & 0xFF);
        ++n;
      }
    } else if (line[0] == '0') {
      const int delay = DelayValue(line);
      if (delay == 0) continue;
      // A delay longer than one duration byte holds continues the same keys in further steps.
      int units = delay / 10;
      do {
        const int chunk = std::min(units, kMaxDurationUnits);
        units -= chunk;
        const std::size_t start = p - n - kStepHeader;
        image[start] = static_cast<std::uint8_t>(c | (n + 1));
        image[start + 1] = static_cast<std::uint8_t>(chunk >= 1 ? chunk - 1 : 0);
        image[start + 2] = m;
        ++steps;
        if (p + kStepHeader <= kImageSize) {
          fitEnd = p;
          fitSteps = steps;
        }
        if (units > 0) {
          if (p + kStepHeader + n > kImageSize) {
            overflow = true;
            break;
          }
          std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(start), kStepHeader + n,
                      image.begin() + static_cast<std::ptrdiff_t>(p));
          p += kStepHeader + n;
        }
      } while (units > 0);
      c = m = 0;
      n = 0;
      p += kStepHeader;
      if (p > kImageSize) overflow = true;
    } else if (line[0] == '2') {
      const std::size_t start = p - n - kStepHeader;
      image[start] = 0x01;
      image[start + 1] = 0x00;
      image[start + 2] = 0x00;
    }
  }
  if (overflow) {
    // Whole steps that fit, then the release, so the mouse never keeps a key held.
    std::fill(image.begin() + static_cast<std::ptrdiff_t>(fitEnd), image.end(), 0);
    image[fitEnd] = 0x01;
    steps = fitSteps;
    out.shortened = true;
  }
  image[kStepCountByte] = static_cast<std::uint8_t>(steps + 1);
  return out;
}

CompiledMacros MacroCompiler::CompileMacros(const std::vector<std::string>& slotOrder,
                                            const RepeatSettings& repeat) const {
  CompiledMacros result;
  const std::size_t count = std::min<std::size_t>(slotOrder.size(), kMacroSlotCount);
  for (std::size_t k = 0; k < count; ++k) {
    const std::string& name = slotOrder[k];
    try {
      // A file that cannot be read says which one; the cipher's and the line's errors do not.
      MacroContent content = files_.ReadDeciphered(name);
      if (content.error) throw UserError(files_.FilePath(name) + ": " + *content.error);
      if (content.lines.empty()) continue; // never recorded: the slot stays empty
      std::vector<std::string>& lines = content.lines;
      lines.erase(lines.begin()); // the header
      StepScript script;
      try {
        script = NormaliseMacro(lines);
      } catch (const UserError& error) {
        // Nothing of a damaged macro reaches its slot; the user learns which file and line.
        throw UserError(files_.FilePath(name) + ": " + error.what());
      }
      const EncodedMacro encoded = EncodeStepScript(script, static_cast<int>(k), repeat);
      result.slotImages[k] = encoded.image;
      if (encoded.shortened) result.shortened.push_back(name);
    } catch (const UserError& error) {
      result.failures.push_back({name, error.what()});
    }
    host_.ProcessMessages();
  }
  return result;
}

} // namespace vorlix
