#include "macro/MacroEditing.h"

#include <array>
#include <cstdint>
#include <limits>

namespace vorlix {

namespace {

struct ButtonLines {
  std::string_view name; // with the trailing blank of the mouse-button names
  std::string_view code;
};
constexpr std::array<ButtonLines, 3> kButtons{{
    {"Left Key ", "0071"},
    {"Mid Key ", "0072"},
    {"Right Key ", "0073"},
}};

// " CODE:" and four digits end every key line.
constexpr std::size_t kCodeSuffix = 10;
constexpr std::size_t kKindPrefix = 2;

char Kind(std::string_view line) { return line.empty() ? '\0' : line.front(); }

// Removes lines first..last of `lines` that exist, from the highest down.
void EraseLines(MacroLines& lines, int first, int last) {
  for (int line = last; line >= first; --line)
    if (line >= 0 && line < static_cast<int>(lines.size())) lines.erase(lines.begin() + line);
}

} // namespace

std::string MouseButtonLine(MouseButton button, bool down) {
  const ButtonLines& row = kButtons.at(static_cast<std::size_t>(button));
  return std::string(down ? "1 " : "2 ") + std::string(row.name) + " CODE:" + std::string(row.code);
}

void InsertMouseClick(MacroLines& lines, MouseButton button) {
  if (lines.empty())
    lines.emplace_back(kContentHeader);
  else if (lines.size() > 1)
    lines.emplace_back(kClickDelay);
  lines.push_back(MouseButtonLine(button, true));
  lines.emplace_back(kClickDelay);
  lines.push_back(MouseButtonLine(button, false));
}

int LengthenDelay(int value) {
  const std::int64_t tens = value / 10;
  const std::int64_t lengthened = (value % 10 >= 5 ? tens + 2 : tens + 1) * 10;
  return lengthened > std::numeric_limits<int>::max() ? value : static_cast<int>(lengthened);
}

std::optional<int> ShortenDelay(int value) {
  if (value <= 0) return std::nullopt;
  const int tens = value / 10;
  const int shortened = (value % 10 >= 5 ? tens - 2 : tens - 1) * 10;
  return shortened < 0 ? 0 : shortened;
}

bool DeleteKeyPress(MacroLines& lines, int item) {
  const int items = static_cast<int>(lines.size()) - 1;
  if (item < 0 || item >= items) return false;
  const char kind = Kind(lines[static_cast<std::size_t>(item) + 1]);
  const std::size_t before = lines.size();
  // Item i is line i + 1.
  const auto eraseItems = [&lines](int first, int last) { EraseLines(lines, first + 1, last + 1); };
  if (items >= 4) {
    if ((kind == '1' && item == 0) || (kind == '2' && item == 2))
      eraseItems(0, 3);
    else if (kind == '1')
      eraseItems(item - 1, item + 2);
    else if (kind == '2' && item > 2)
      eraseItems(item - 3, item);
  } else if (kind == '1') {
    // A short content counts from the line before the selected item: for the usual down, delay,
    // up this takes the header too and leaves an empty macro.
    EraseLines(lines, item, item + 3);
  } else if (kind == '2') {
    EraseLines(lines, item - 2, item + 1);
  }
  return lines.size() != before;
}

std::string ContentItemText(std::string_view line) {
  switch (Kind(line)) {
  case '0':
    return std::string(line.substr(std::min(line.size(), kKindPrefix))) + " ms";
  case '1':
  case '2': {
    if (line.size() <= kKindPrefix + kCodeSuffix) return {};
    return std::string(line.substr(kKindPrefix, line.size() - kKindPrefix - kCodeSuffix));
  }
  default:
    return std::string(line);
  }
}

int ContentItemIcon(std::string_view line) {
  const char kind = Kind(line);
  return kind == '1' || kind == '2' ? kind - '0' : 0;
}

} // namespace vorlix
