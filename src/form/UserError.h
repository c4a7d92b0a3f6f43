#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace vorlix {

// An error whose text is shown to the user as it stands ("Unable to write to ...",
// "Error: not a Hex String"). Handlers catch it at the window's boundary and show the text.
class UserError : public std::runtime_error {
public:
  explicit UserError(const std::string& text) : std::runtime_error(text) {}
};

// A piece of a file shown inside a one-line message: short, and every byte that is not printable
// ASCII shown as "?", whatever a damaged file held.
inline std::string ShownInMessage(std::string_view text) {
  constexpr std::size_t kShown = 32;
  std::string shown;
  for (char c : text.substr(0, kShown)) shown += (c >= 0x20 && c < 0x7F) ? c : '?';
  if (text.size() > kShown) shown += "...";
  return shown;
}

} // namespace vorlix
