#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// Where the script reports to, on the follower's own bus connection.
inline constexpr const char* kFollowObjectPath = "/io/github/vorlix/Follow";
inline constexpr const char* kFollowInterface = "io.github.vorlix.Follow";

// The KWin script that reports each activation to the bus connection `uniqueName`, or none when
// that is not a unique connection name (":1.42"): the name goes into the script's text, so
// nothing but such a name ever does.
std::optional<std::string> KWinFollowScript(std::string_view uniqueName);

// A unique connection name as the bus gives them: ':', then two or more dot-separated elements
// of letters, digits, '_' and '-', 255 characters at most.
bool IsUniqueBusName(std::string_view name);

} // namespace vorlix
