#include "macro/MacroNames.h"

#include "form/AsciiCase.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vorlix {

namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// Case folding of ASCII letters only: names are bytes, and other bytes keep their order.

bool LessIgnoringCase(std::string_view a, std::string_view b) {
  const bool less = std::lexicographical_compare(
      a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
  const bool greater = std::lexicographical_compare(
      b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) { return AsciiLower(x) < AsciiLower(y); });
  // Names equal but for case keep a fixed order, whatever the folder listing gave.
  return less || (!greater && a < b);
}

} // namespace

std::optional<std::string> MacroNameProblem(std::string_view name) {
  if (name.empty()) return std::string(kMacroNameEmpty);
  if (name.size() > kMacroNameMaxBytes) return std::string(kMacroNameTooLong);
  if (name == "." || name == "..") return std::string(kMacroNameDots);
  if (name.find_first_of("/\\") != std::string_view::npos) return std::string(kMacroNameSeparator);
  if (std::any_of(name.begin(), name.end(), IsControl)) return std::string(kMacroNameControl);
  if (name.ends_with(kOffTheMouseMark)) return std::string(kMacroNameMark);
  return std::nullopt;
}

bool SameMacroName(std::string_view a, std::string_view b) { return SameAsciiText(a, b); }

void SortMacroNames(std::vector<std::string>& names) {
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return LessIgnoringCase(a, b); });
}

std::vector<std::string> DistinctMacroNames(std::vector<std::string> names) {
  SortMacroNames(names);
  // Sorted, names equal but for case lie side by side.
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::string& a, const std::string& b) { return SameMacroName(a, b); }),
              names.end());
  return names;
}

std::optional<std::size_t> FindMacroSlot(const std::vector<std::string>& slotOrder,
                                         std::string_view caption) {
  auto it = std::find(slotOrder.begin(), slotOrder.end(), caption);
  if (it == slotOrder.end())
    it = std::find_if(slotOrder.begin(), slotOrder.end(),
                      [caption](const std::string& name) { return SameMacroName(name, caption); });
  if (it == slotOrder.end()) return std::nullopt;
  return static_cast<std::size_t>(it - slotOrder.begin());
}

std::vector<std::string> MacroSlotOrder(std::vector<std::string> names) {
  names = DistinctMacroNames(std::move(names));
  std::vector<std::pair<std::string, std::string>> items; // item text, name
  items.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i)
    items.emplace_back(std::to_string(i + 1) + ". " + names[i], std::move(names[i]));
  std::sort(items.begin(), items.end());
  std::vector<std::string> order;
  order.reserve(items.size());
  for (auto& item : items) order.push_back(std::move(item.second));
  return order;
}

} // namespace vorlix
