#include "platform/linux/focus/KWinFollowScript.h"

#include "platform/linux/focus/FollowFocusScriptText.h"

#include <algorithm>

namespace vorlix {

namespace {

constexpr std::string_view kBusNamePlaceholder = "VORLIX_FOLLOWER_BUS_NAME";

bool IsElementCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

} // namespace

bool IsUniqueBusName(std::string_view name) {
  if (name.size() > 255 || !name.starts_with(':')) return false;
  name.remove_prefix(1);
  int elements = 0;
  while (true) {
    const std::size_t dot = name.find('.');
    const std::string_view element = name.substr(0, dot);
    if (element.empty() || !std::all_of(element.begin(), element.end(), IsElementCharacter)) return false;
    ++elements;
    if (dot == std::string_view::npos) break;
    name.remove_prefix(dot + 1);
  }
  return elements >= 2;
}

std::optional<std::string> KWinFollowScript(std::string_view uniqueName) {
  if (!IsUniqueBusName(uniqueName)) return std::nullopt;
  std::string script(kFollowFocusScriptText);
  const std::size_t at = script.find(kBusNamePlaceholder);
  if (at == std::string::npos) return std::nullopt;
  script.replace(at, kBusNamePlaceholder.size(), uniqueName);
  return script;
}

} // namespace vorlix
