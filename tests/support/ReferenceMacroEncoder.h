#pragma once

// A second encoder of macro slots, written from the slot format alone and kept apart from the
// product's compiler, so a test that judges the mouse's slots by it cannot share an encoding
// fault with what it judges. Plain and slow on purpose: it builds the whole step stream first and
// only then fits it into the 128 bytes.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlix::test {

struct ReferenceRepeat {
  bool looping = false;
  bool cycles = false;
  std::string cycleCount = "1";
};

class ReferenceMacroEncoder {
public:
  using Image = std::array<std::uint8_t, 128>;

  // The slot image of a macro's content lines (the header left out); nothing when a line is
  // damaged: a key line not ending in four hex digits, a delay that is not a decimal int.
  static std::optional<Image> Encode(const std::vector<std::string>& lines, int slot,
                                     const ReferenceRepeat& repeat) {
    const std::optional<std::vector<std::string>> script = Steps(lines);
    if (!script) return std::nullopt;
    return Pack(*script, slot, repeat);
  }

  // Every step lists all keys held during it: after a delay, keys still held are listed again.
  static std::optional<std::vector<std::string>> Steps(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    std::array<std::string, 6> downs{};
    std::array<std::string, 3> ups{};
    int d = 0;
    int u = 0;
    bool afterDelay = false;
    bool partialRelease = false;
    for (const std::string& line : lines) {
      if (line.empty()) continue;
      if (line[0] == '1' || line[0] == '2') {
        if (line.size() < 5 || !IsHex4(line.substr(line.size() - 4))) return std::nullopt;
        const std::string step = line.substr(0, 1) + " " + line.substr(line.size() - 4);
        if (line[0] == '1') {
          ++d;
          if (afterDelay && d >= 2 && d <= 6)
            for (int i = 0; i < d - 1; ++i)
              if (!downs[static_cast<std::size_t>(i)].empty())
                out.push_back(downs[static_cast<std::size_t>(i)]);
          if (d <= 6) downs[static_cast<std::size_t>(d - 1)] = step;
          afterDelay = partialRelease = false;
          out.push_back(step);
        } else {
          out.push_back(step);
          if (++u <= 3) ups[static_cast<std::size_t>(u - 1)] = step;
          // Every key pressed went up again: the next press starts afresh.
          const bool allUp = u == d;
          if (!allUp) partialRelease = true;
          if (allUp) {
            downs.fill(std::string());
            ups.fill(std::string());
            d = u = 0;
          }
        }
      } else if (line[0] == '0') {
        const std::optional<long long> v = Decimal(line.size() > 2 ? line.substr(2) : std::string());
        if (!v || line.size() < 2 || line[1] != ' ') return std::nullopt;
        if (*v != 0) afterDelay = true;
        if (partialRelease && u != d) {
          for (std::string& up : ups) {
            if (up.empty()) continue;
            for (std::string& down : downs)
              if (!down.empty() && down.substr(2) == up.substr(2)) {
                down.clear();
                up.clear();
                break;
              }
          }
          for (const std::string& down : downs)
            if (!down.empty()) out.push_back(down);
        }
        out.push_back("0 " + std::to_string(*v));
      }
    }
    return out;
  }

  // The script's bytes in a slot: repeat byte, step count, steps; whole steps that do not fit are
  // dropped and the image then ends on the step that holds nothing.
  static Image Pack(const std::vector<std::string>& script, int slot, const ReferenceRepeat& repeat) {
    struct Step {
      std::uint8_t count = 0;
      std::uint8_t units = 0;
      std::uint8_t modifiers = 0;
      std::vector<std::uint8_t> keys;
    };
    std::vector<Step> done;
    Step open;
    bool openReleased = false; // an up line since the last delay: the open step reads "nothing held"
    for (const std::string& line : script) {
      if (line[0] == '1') {
        const int code = std::stoi(line.substr(2), nullptr, 16);
        const std::optional<std::uint8_t> bit = ModifierBit(line.substr(2));
        if (bit) {
          open.count |= 0x80;
          open.modifiers |= *bit;
        } else {
          open.keys.push_back(static_cast<std::uint8_t>(code & 0xFF));
        }
      } else if (line[0] == '2') {
        openReleased = true;
      } else {
        long long units = std::stoll(line.substr(2)) / 10;
        if (std::stoll(line.substr(2)) == 0) continue;
        open.count = static_cast<std::uint8_t>(open.count | (open.keys.size() + 1));
        // A time longer than one step can hold goes on in further steps holding the same keys.
        while (units > 256) {
          Step part = open;
          part.units = 0xFF;
          done.push_back(part);
          units -= 256;
        }
        open.units = static_cast<std::uint8_t>(units >= 1 ? units - 1 : 0);
        done.push_back(open);
        open = Step{};
        openReleased = false;
      }
    }

    std::vector<std::uint8_t> stream;
    const auto put = [&stream](const Step& step) {
      stream.insert(stream.end(), {step.count, step.units, step.modifiers});
      stream.insert(stream.end(), step.keys.begin(), step.keys.end());
    };
    for (const Step& step : done) put(step);
    // The step after the last delay: its three leading bytes are reserved (zero), or "nothing
    // held" once a key went up; the keys pressed in it follow them.
    std::vector<std::uint8_t> tail{0, 0, 0};
    if (openReleased) tail[0] = 1;
    tail.insert(tail.end(), open.keys.begin(), open.keys.end());

    Image image{};
    image[0] = RepeatByte(slot, repeat);
    constexpr std::size_t room = 126;
    if (stream.size() + tail.size() <= room) {
      stream.insert(stream.end(), tail.begin(), tail.end());
      std::copy(stream.begin(), stream.end(), image.begin() + 2);
      image[1] = static_cast<std::uint8_t>(done.size() + 1);
      return image;
    }
    std::size_t used = 0;
    std::size_t kept = 0;
    for (const Step& step : done) {
      const std::size_t size = 3 + step.keys.size();
      if (used + size + 3 > room) break;
      used += size;
      ++kept;
    }
    std::copy(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(used), image.begin() + 2);
    image[2 + used] = 1;
    image[1] = static_cast<std::uint8_t>(kept + 1);
    return image;
  }

  static std::uint8_t RepeatByte(int slot, const ReferenceRepeat& repeat) {
    if (repeat.looping) return static_cast<std::uint8_t>(0xF0 + slot);
    if (!repeat.cycles) return 0;
    const std::optional<long long> n = Decimal(repeat.cycleCount);
    if (!n || *n < 1 || *n > 9) return 0;
    return static_cast<std::uint8_t>(*n * 16 + slot);
  }

private:
  static bool IsHex4(const std::string& text) {
    if (text.size() != 4) return false;
    for (const char c : text)
      if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
  }

  static std::optional<std::uint8_t> ModifierBit(const std::string& code) {
    static const std::array<const char*, 8> markers{"1111", "3333", "5555", "7777",
                                                    "2222", "4444", "6666", "8888"};
    for (std::size_t i = 0; i < markers.size(); ++i)
      if (code == markers[i]) return static_cast<std::uint8_t>(1u << i);
    return std::nullopt;
  }

  // A decimal number that fits an int, with an optional sign.
  static std::optional<long long> Decimal(const std::string& text) {
    std::size_t i = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (std::size_t j = i; j < text.size(); ++j) {
      if (text[j] < '0' || text[j] > '9') return std::nullopt;
      value = value * 10 + (text[j] - '0');
      if (value > 2147483648LL) return std::nullopt;
    }
    if (text[0] == '-') value = -value;
    if (value > 2147483647LL) return std::nullopt;
    return value;
  }
};

} // namespace vorlix::test
