#pragma once

#include <cstddef>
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
inline constexpr std::string_view kMacroNameMark =
    "Macro Name Cannot End in the Mark of a Macro Not on the Mouse";
inline constexpr std::size_t kMacroNameMaxBytes = 200;

// A macro name becomes a file name in the Macro folder, so it must stay a single, plain entry of
// that folder. Returns the message to show for a name that cannot be one, nothing for a good name.
std::optional<std::string> MacroNameProblem(std::string_view name);

// Macro names are looked up and sorted ignoring the case of ASCII letters, as the folder's users
// expect; names that differ only in case keep a fixed order.
bool SameMacroName(std::string_view a, std::string_view b);
void SortMacroNames(std::vector<std::string>& names);
// The names sorted, each name once whatever its letter case: of names that differ only in case
// (files made outside the program) the first in that order stands for them all.
std::vector<std::string> DistinctMacroNames(std::vector<std::string> names);

// The names in the order of the device slots: the distinct names, numbered from 1, and the
// numbered items ("1. a", "10. j", "2. b", ...) sorted again as plain text, as the visible list
// shows them. So with ten macros the tenth name takes slot 1, and only the first ten of this order
// reach the mouse.
std::vector<std::string> MacroSlotOrder(std::vector<std::string> names);

// Ends the list item of a macro that has no slot on the mouse. A name ending so is refused, so an
// item's name always reads back.
inline constexpr std::string_view kOffTheMouseMark = "  (not on the mouse: it holds ten)";

// The slot of the macro a button's caption names in `slotOrder`: the name itself, else the same
// name in other letter case; nothing when no listed macro has that name.
std::optional<std::size_t> FindMacroSlot(const std::vector<std::string>& slotOrder, std::string_view caption);

} // namespace vorlix
