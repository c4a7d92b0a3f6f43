#include "follow/ApplicationRules.h"

#include "form/AsciiCase.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

namespace vorlix {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kApplicationsName = "Applications";
constexpr std::string_view kFollowName = "Follow";
constexpr std::string_view kEnabledKey = "Enabled";
constexpr std::string_view kDefaultKey = "Default";
// A problem quotes at most this much of a line, so a huge line stays one readable log line.
constexpr std::size_t kShownLength = 60;

// Decimal digits only, within [low, high].
std::optional<int> Number(std::string_view text, int low, int high) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || text.front() == '-' || error != std::errc{} || end != text.data() + text.size() ||
      value < low || value > high)
    return std::nullopt;
  return value;
}

// A piece of a line as a problem shows it: control bytes as '?', cut when long.
std::string Shown(std::string_view text) {
  std::string shown(text.substr(0, kShownLength));
  std::replace_if(
      shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }, '?');
  return "'" + shown + (text.size() > kShownLength ? "...'" : "'");
}

std::string RuleText(std::string_view application, int mode) {
  return std::string(application) + "=" + std::to_string(mode);
}

} // namespace

ApplicationRules ApplicationRules::Load(std::filesystem::path path) {
  IniFile file(std::move(path));
  ApplicationRules rules(file);
  if (file.Unreadable())
    rules.problems_.push_back(file.Path().string() + ": " + file.UnreadableReason() + "; no rule was read");
  else
    rules.Parse(file.ToText());
  return rules;
}

ApplicationRules ApplicationRules::FromText(std::string_view text, std::filesystem::path path) {
  ApplicationRules rules(IniFile::FromText("", std::move(path)));
  rules.Parse(text);
  return rules;
}

void ApplicationRules::Problem(std::size_t line, const std::string& text) {
  const std::string where = Path().empty() ? std::string() : Path().string() + " ";
  problems_.push_back(where + "line " + std::to_string(line) + ": " + text);
}

void ApplicationRules::Parse(std::string_view text) {
  lines_.clear();
  problems_.clear();
  startsWithBom_ = text.starts_with(kBom);
  if (startsWithBom_) text.remove_prefix(kBom.size());
  Section current = Section::kNone;
  for (std::size_t number = 1; !text.empty(); ++number) {
    // CR LF, LF and a lone CR all end a line, as in every settings file.
    const auto end = text.find_first_of("\r\n");
    Line line{.text = std::string(text.substr(0, end)), .section = current};
    text = end == std::string_view::npos ? std::string_view()
                                         : text.substr(end + (text.substr(end, 2) == kLineEnd ? 2 : 1));
    const std::string_view content = IniFile::Trimmed(line.text);
    const auto close = content.rfind(']');
    if (content.empty() || content.front() == ';' || content.front() == '#') {
      // blank or comment
    } else if (content.front() == '[') {
      // A header that lacks its ']' still ends the section before it: the lines below were meant
      // for another one. An unknown section is told once, at its header.
      const bool closed = close != std::string_view::npos;
      const std::string_view name =
          closed ? IniFile::Trimmed(content.substr(1, close - 1)) : std::string_view();
      current = !closed                                  ? Section::kUnknown
                : SameAsciiText(name, kApplicationsName) ? Section::kApplications
                : SameAsciiText(name, kFollowName)       ? Section::kFollow
                                                         : Section::kUnknown;
      line.kind = Kind::kSection;
      line.section = current;
      if (!closed)
        Problem(number, Shown(content) + " lacks its ']'; the lines after it are skipped");
      else if (current == Section::kUnknown)
        Problem(number, Shown(content) + " is no section of this file; its lines are skipped");
    } else if (current == Section::kUnknown) {
    } else if (current == Section::kNone) {
      Problem(number, Shown(content) + " is outside [Applications] and [Follow]");
    } else if (const auto equals = content.find('='); equals == std::string_view::npos) {
      Problem(number, Shown(content) + " has no '='");
    } else {
      const std::string_view key = IniFile::Trimmed(content.substr(0, equals));
      const std::string_view value = IniFile::Trimmed(content.substr(equals + 1));
      if (current == Section::kApplications) {
        const auto mode = Number(value, 1, kModeCount);
        if (key.empty())
          Problem(number, "a rule needs an application's name before '='");
        else if (!mode)
          Problem(number, Shown(value) + " is no mode for " + Shown(key) + ": give 1 to 5");
        else
          line = {line.text, Kind::kRule, current, std::string(key), *mode};
      } else if (SameAsciiText(key, kEnabledKey) || SameAsciiText(key, kDefaultKey)) {
        const bool enabled = SameAsciiText(key, kEnabledKey);
        line.kind = enabled ? Kind::kEnabled : Kind::kDefault;
        line.value = Number(value, 0, enabled ? 1 : kModeCount).value_or(-1);
        if (line.value < 0)
          Problem(number, std::string(enabled ? kEnabledKey : kDefaultKey) + "=" + Shown(value) +
                              (enabled ? " is not 0 or 1" : " is not 0 to 5"));
      } else {
        Problem(number, Shown(key) + " is no setting of [Follow] (Enabled, Default)");
      }
    }
    lines_.push_back(std::move(line));
  }
}

std::vector<ApplicationRule> ApplicationRules::Rules() const {
  std::vector<ApplicationRule> rules;
  for (const Line& line : lines_)
    if (line.kind == Kind::kRule) rules.push_back({line.name, line.value});
  return rules;
}

const ApplicationRules::Line* ApplicationRules::First(Kind kind) const {
  const auto found = std::find_if(lines_.begin(), lines_.end(),
                                  [kind](const Line& l) { return l.kind == kind && l.value >= 0; });
  return found == lines_.end() ? nullptr : &*found;
}

bool ApplicationRules::Enabled() const {
  const Line* line = First(Kind::kEnabled);
  return line != nullptr && line->value == 1;
}

int ApplicationRules::DefaultMode() const {
  const Line* line = First(Kind::kDefault);
  return line == nullptr ? kLeaveMode : line->value;
}

int ApplicationRules::ModeFor(std::span<const std::string> names) const {
  const std::optional<ApplicationRule> rule = RuleFor(names);
  return rule ? rule->mode : DefaultMode();
}

std::optional<ApplicationRule> ApplicationRules::RuleFor(std::span<const std::string> names) const {
  for (const Line& line : lines_) {
    if (line.kind != Kind::kRule) continue;
    for (const std::string& name : names)
      if (!name.empty() && SameAsciiText(name, line.name)) return ApplicationRule{line.name, line.value};
  }
  return std::nullopt;
}

bool ApplicationRules::StorableName(std::string_view application) {
  return !application.empty() && IniFile::Trimmed(application).size() == application.size() &&
         application.find_first_of("\r\n=") == std::string_view::npos &&
         std::string_view("[;#").find(application.front()) == std::string_view::npos;
}

void ApplicationRules::InsertInSection(Section section, Line line) {
  line.section = section;
  auto header = std::find_if(lines_.begin(), lines_.end(), [section](const Line& l) {
    return l.kind == Kind::kSection && l.section == section;
  });
  if (header == lines_.end()) {
    const std::string_view name = section == Section::kFollow ? kFollowName : kApplicationsName;
    lines_.push_back({.text = "[" + std::string(name) + "]", .kind = Kind::kSection, .section = section});
    lines_.push_back(std::move(line));
    return;
  }
  // After the section's last line that is not blank, so blank lines stay between sections.
  auto after = std::next(header);
  for (auto it = after; it != lines_.end() && it->kind != Kind::kSection; ++it)
    if (!IniFile::Trimmed(it->text).empty()) after = std::next(it);
  lines_.insert(after, std::move(line));
}

bool ApplicationRules::AddRule(std::string_view application, int mode) {
  if (!StorableName(application) || mode < 1 || mode > kModeCount) return false;
  const auto found = std::find_if(lines_.begin(), lines_.end(), [application](const Line& l) {
    return l.kind == Kind::kRule && SameAsciiText(l.name, application);
  });
  Line line{RuleText(application, mode), Kind::kRule, Section::kApplications, std::string(application), mode};
  if (found != lines_.end())
    *found = std::move(line);
  else
    InsertInSection(Section::kApplications, std::move(line));
  return true;
}

bool ApplicationRules::RemoveRule(std::string_view application) {
  return std::erase_if(lines_, [application](const Line& l) {
           return l.kind == Kind::kRule && SameAsciiText(l.name, application);
         }) > 0;
}

void ApplicationRules::SetFollowKey(Kind kind, std::string_view key, int value) {
  Line line{RuleText(key, value), kind, Section::kFollow, {}, value};
  // A line the user left unusable is the one to mend.
  const auto found =
      std::find_if(lines_.begin(), lines_.end(), [kind](const Line& l) { return l.kind == kind; });
  if (found != lines_.end())
    *found = std::move(line);
  else
    InsertInSection(Section::kFollow, std::move(line));
}

void ApplicationRules::SetEnabled(bool enabled) {
  SetFollowKey(Kind::kEnabled, kEnabledKey, enabled ? 1 : 0);
}

bool ApplicationRules::SetDefaultMode(int mode) {
  if (mode < kLeaveMode || mode > kModeCount) return false;
  SetFollowKey(Kind::kDefault, kDefaultKey, mode);
  return true;
}

std::string ApplicationRules::ToText() const {
  std::string text(startsWithBom_ ? kBom : std::string_view());
  for (const Line& line : lines_) text += line.text + std::string(kLineEnd);
  return text;
}

void ApplicationRules::Save() const {
  IniFile file = file_;
  file.SetText(ToText());
  file.Save();
}

} // namespace vorlix
