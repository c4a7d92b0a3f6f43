#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

inline constexpr std::string_view kMacroNameEmpty = "Macro Name Empty";
inline constexpr std::string_view kMacroNameExists = "Macro Name already exists";
inline constexpr std::string_view kMacroNameTooLong = "Macro Name Too Long (at most 200 bytes)";
inline constexpr std::string_view kMacroNameSeparator = "Macro Name Cannot Contain / or \\";
inline constexpr std::string_view kMacroNameDots = "Macro Name Cannot Be . or ..";
inline constexpr std::string_view kMacroNameControl = "Macro Name Cannot Contain Control Characters";
inline constexpr std::size_t kMacroNameMaxBytes = 200;

// A macro name becomes a file name in the Macro folder, so it must stay a single, plain entry of
// that folder. Returns the message to show for a name that cannot be one, nothing for a good name.
std::optional<std::string> MacroNameProblem(std::string_view name);

// Macro names are looked up and sorted ignoring the case of ASCII letters, as the folder's users
// expect; names that differ only in case keep a fixed order.
bool SameMacroName(std::string_view a, std::string_view b);
void SortMacroNames(std::vector<std::string>& names);

// The names in the order of the device slots: sorted ignoring letter case, numbered from 1, and
// the numbered items ("1. a", "10. j", "2. b", ...) sorted again as plain text, as the visible list
// shows them. So with ten macros the tenth name takes slot 1.
std::vector<std::string> MacroSlotOrder(std::vector<std::string> names);

} // namespace vorlix
