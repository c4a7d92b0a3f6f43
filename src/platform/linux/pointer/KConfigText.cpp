#include "platform/linux/pointer/KConfigText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <type_traits>

namespace vorlix {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::string Hex(unsigned char c) {
  char text[5];
  std::snprintf(text, sizeof text, "\\x%02x", c);
  return text;
}

// As Plasma writes names and values: the backslash doubled, line breaks and tabs as \n \r \t,
// other control bytes as \xNN; in group names also the brackets, in values a leading or trailing
// blank as \s.
std::string Escape(std::string_view text, bool groupName) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else if (c == '\t')
      out += "\\t";
    else if (c < 0x20 || c == 0x7f)
      out += Hex(c);
    else if (groupName && (c == '[' || c == ']'))
      out += Hex(c);
    else if (!groupName && c == ' ' && (i == 0 || i + 1 == text.size()))
      out += "\\s";
    else
      out += static_cast<char>(c);
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char c = text[++i];
    if (c == 'n')
      out += '\n';
    else if (c == 'r')
      out += '\r';
    else if (c == 't')
      out += '\t';
    else if (c == 's')
      out += ' ';
    else if (c == 'x' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 && HexDigit(text[i + 2]) >= 0) {
      out += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else
      out += c;
  }
  return out;
}

// A number as Qt reads one for KConfig: the C notation, an optional "+", blanks around it.
template <typename Number> std::optional<Number> ParseNumber(std::optional<std::string> text) {
  if (!text) return std::nullopt;
  std::string_view digits = Trim(*text);
  if (digits.starts_with('+')) digits.remove_prefix(1);
  Number number{};
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return std::nullopt;
  if constexpr (std::is_floating_point_v<Number>)
    if (!std::isfinite(number)) return std::nullopt;
  return number;
}

} // namespace

std::string KConfigText::Header(const Group& group) {
  std::string header;
  for (const std::string& name : group) header += "[" + Escape(name, true) + "]";
  return header;
}

KConfigText::Found KConfigText::Find(const Group& group, std::string_view key) const {
  const std::string header = Header(group);
  Found found;
  bool inGroup = false;
  bool firstSection = true;
  std::size_t lastContent = 0; // end of the group's last line that is not blank
  for (std::size_t at = 0; at < text_.size();) {
    Line line;
    line.begin = at;
    const auto newline = text_.find('\n', at);
    line.next = newline == std::string::npos ? text_.size() : newline + 1;
    line.end = newline == std::string::npos ? text_.size() : newline;
    if (line.end > line.begin && text_[line.end - 1] == '\r') --line.end;
    at = line.next;
    const std::string_view content = Trim(std::string_view(text_).substr(line.begin, line.end - line.begin));
    if (!content.empty() && content.front() == '[') {
      if (inGroup && firstSection) {
        found.end = lastContent;
        firstSection = false;
      }
      inGroup = content == header;
      if (inGroup && firstSection) lastContent = line.next;
      continue;
    }
    if (!inGroup) continue;
    if (firstSection && !content.empty()) lastContent = line.next;
    if (content.empty() || content.front() == '#') continue;
    const auto equals = content.find('=');
    if (equals == std::string_view::npos || Trim(content.substr(0, equals)) != key) continue;
    found.key = line;
  }
  if (inGroup && firstSection) found.end = lastContent;
  return found;
}

void KConfigText::Set(const Group& group, std::string_view key, std::string_view value) {
  const Found found = Find(group, key);
  const std::string escaped = Escape(value, false);
  if (found.key) {
    // The blanks the user left after "=" stay; the value ends the line.
    std::size_t value = text_.find('=', found.key->begin) + 1;
    while (value < found.key->end && (text_[value] == ' ' || text_[value] == '\t')) ++value;
    text_.replace(value, found.key->end - value, escaped);
    return;
  }
  const std::string line = std::string(key) + "=" + escaped + "\n";
  if (found.end) {
    std::size_t at = *found.end;
    // The group's last line may be the file's last, without its line break.
    if (at > 0 && text_[at - 1] != '\n') {
      text_.insert(at, "\n");
      ++at;
    }
    text_.insert(at, line);
    return;
  }
  if (!text_.empty() && text_.back() != '\n') text_ += "\n";
  if (!text_.empty()) text_ += "\n";
  text_ += Header(group) + "\n" + line;
}

std::optional<std::string> KConfigText::Get(const Group& group, std::string_view key) const {
  const Found found = Find(group, key);
  if (!found.key) return std::nullopt;
  const std::string_view line =
      std::string_view(text_).substr(found.key->begin, found.key->end - found.key->begin);
  return Unescape(Trim(line.substr(line.find('=') + 1)));
}

std::optional<double> KConfigText::Real(const Group& group, std::string_view key) const {
  return ParseNumber<double>(Get(group, key));
}

std::optional<int> KConfigText::Integer(const Group& group, std::string_view key) const {
  return ParseNumber<int>(Get(group, key));
}

std::optional<bool> KConfigText::Flag(const Group& group, std::string_view key) const {
  const auto text = Get(group, key);
  if (!text) return std::nullopt;
  std::string lower(Trim(*text));
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower != "false" && lower != "off" && lower != "no" && lower != "0";
}

} // namespace vorlix
