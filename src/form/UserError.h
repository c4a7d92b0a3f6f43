#pragma once

#include <stdexcept>
#include <string>

namespace vorlix {

// An error whose text is shown to the user as it stands ("Unable to write to ...",
// "Error: not a Hex String"). Handlers catch it at the window's boundary and show the text.
class UserError : public std::runtime_error {
public:
  explicit UserError(const std::string& text) : std::runtime_error(text) {}
};

} // namespace vorlix
