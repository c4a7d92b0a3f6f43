#pragma once

#include <algorithm>
#include <string_view>

namespace vorlix {

// Names in files and folders are compared ignoring the case of ASCII letters only: other bytes
// (UTF-8 among them) compare as they are, whatever the locale.
constexpr char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr bool SameAsciiText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

} // namespace vorlix
