#include "config/IniFile.h"

#include "form/AsciiCase.h"

#include "form/FileAccess.h"
#include "form/UserError.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace vorlix {
namespace {
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kLineBreaks = "\r\n";
constexpr std::string_view kQuotes = "\"'";
constexpr std::string_view kCommentStarts = ";#";

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

bool IsQuoted(std::string_view text) {
  return text.size() >= 2 && text.front() == text.back() &&
         kQuotes.find(text.front()) != std::string_view::npos;
}

std::string_view Unquote(std::string_view text) {
  return IsQuoted(text) ? text.substr(1, text.size() - 2) : text;
}

bool IsBlank(std::string_view line) { return TrimBlanks(line).empty(); }

bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Cuts `value` to the read limit without splitting a UTF-8 sequence.
std::string_view CutToLimit(std::string_view value) {
  if (value.size() <= IniFile::kMaxValueLength) return value;
  std::size_t cut = IniFile::kMaxValueLength;
  // A UTF-8 sequence has at most three continuation bytes.
  for (int i = 0; i < 3 && cut > 0 && IsUtf8Continuation(value[cut]); ++i) --cut;
  return value.substr(0, cut);
}

// The value as it goes into the file: one line, and quoted where reading would otherwise lose
// blanks at its ends or a pair of quotes around it.
std::string EncodeValue(std::string_view value) {
  std::string line(value);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return kLineBreaks.find(c) != std::string::npos; }, ' ');
  const bool needsQuotes = !line.empty() && (TrimBlanks(line).size() != line.size() || IsQuoted(line));
  return needsQuotes ? '"' + line + '"' : line;
}

void CheckName(std::string_view name, std::string_view forbidden, bool mayBeEmpty) {
  const bool bad = (!mayBeEmpty && name.empty()) || TrimBlanks(name).size() != name.size() ||
                   name.find_first_of(kLineBreaks) != std::string_view::npos ||
                   name.find_first_of(forbidden) != std::string_view::npos;
  if (bad) throw std::invalid_argument("INI name cannot be stored: " + std::string(name));
}

std::optional<std::int32_t> ParseHex(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : digits) {
    int digit = 0;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return std::nullopt;
    value = value * 16 + static_cast<std::uint64_t>(digit);
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::int64_t value = 0;
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
    if (value > kLimit) return std::nullopt;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::string FullPath(const std::filesystem::path& path) {
  std::error_code ec;
  auto full = std::filesystem::absolute(path, ec);
  return (ec ? path : full).string();
}

[[noreturn]] void ThrowUnableToWrite(const std::string& fullPath) {
  throw UserError("Unable to write to " + fullPath);
}

} // namespace

bool IniFile::NameLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(AsciiLower(x)) < static_cast<unsigned char>(AsciiLower(y));
  });
}

IniFile::IniFile(std::filesystem::path path)
    : IniFile(path, ReadRegularFile(path.string(), kSettingsFileCap)) {}

IniFile::IniFile(std::filesystem::path path, const FileRead& read) : path_(std::move(path)) {
  if (read.status == ReadStatus::kMissing) return;
  existed_ = true;
  unreadable_ = read.status != ReadStatus::kOk;
  if (!unreadable_) {
    Parse(read.bytes);
    return;
  }
  switch (read.status) {
  case ReadStatus::kNotRegular:
    unreadableReason_ = read.error == ELOOP ? "it is a link" : "it is not a regular file";
    break;
  case ReadStatus::kTooLarge:
    unreadableReason_ = "it is larger than " + std::to_string(kSettingsFileCap) + " bytes";
    break;
  default:
    unreadableReason_ = std::generic_category().message(read.error);
    break;
  }
}

IniFile IniFile::FromText(std::string_view text, std::filesystem::path path) {
  IniFile file;
  file.path_ = std::move(path);
  file.Parse(text);
  return file;
}

void IniFile::SetText(std::string_view text) { Parse(text); }

void IniFile::Parse(std::string_view text) {
  leading_.clear();
  sections_.clear();
  sectionIndex_.clear();
  startsWithBom_ = text.substr(0, kUtf8Bom.size()) == kUtf8Bom;
  if (startsWithBom_) text.remove_prefix(kUtf8Bom.size());
  while (!text.empty()) {
    // CR LF, LF and a lone CR all end a line.
    const auto end = text.find_first_of(kLineBreaks);
    Line line;
    line.text = std::string(text.substr(0, end));
    if (end == std::string_view::npos)
      text = {};
    else
      text.remove_prefix(end + ((text.substr(end, 2) == kLineEnd) ? 2 : 1));

    const std::string_view content = TrimBlanks(line.text);
    if (content.empty() || kCommentStarts.find(content.front()) != std::string_view::npos) {
      // blank or comment
    } else if (content.front() == '[') {
      const auto close = content.rfind(']');
      if (close != 0 && close != std::string_view::npos) {
        line.kind = LineKind::kSection;
        line.name = std::string(TrimBlanks(content.substr(1, close - 1)));
      }
    } else if (const auto equals = content.find('='); equals != std::string_view::npos) {
      const auto key = TrimBlanks(content.substr(0, equals));
      if (!key.empty()) {
        line.kind = LineKind::kKey;
        line.name = std::string(key);
        line.value = std::string(Unquote(TrimBlanks(content.substr(equals + 1))));
      }
    }

    if (line.kind == LineKind::kSection) {
      sectionIndex_.try_emplace(line.name, sections_.size());
      sections_.push_back(Section{std::move(line), {}, {}});
    } else if (sections_.empty()) {
      leading_.push_back(std::move(line));
    } else {
      Section& section = sections_.back();
      if (line.kind == LineKind::kKey) section.keys.try_emplace(line.name, section.lines.size());
      section.lines.push_back(std::move(line));
    }
  }
}

const IniFile::Line* IniFile::FindKey(std::string_view section, std::string_view key) const {
  const auto header = sectionIndex_.find(section);
  if (header == sectionIndex_.end()) return nullptr;
  const Section& found = sections_[header->second];
  const auto line = found.keys.find(key);
  return line == found.keys.end() ? nullptr : &found.lines[line->second];
}

bool IniFile::SectionExists(std::string_view section) const { return sectionIndex_.contains(section); }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindKey(section, key) != nullptr;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  const Line* line = FindKey(section, key);
  return std::string(line ? CutToLimit(line->value) : defaultValue);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
  const Line* line = FindKey(section, key);
  if (!line) return defaultValue;
  return ParseInteger(CutToLimit(line->value)).value_or(defaultValue);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
  return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  CheckName(section, "]", true);
  CheckName(key, "=", false);
  if (!key.empty() && (key.front() == '[' || kCommentStarts.find(key.front()) != std::string_view::npos))
    throw std::invalid_argument("INI key cannot be stored: " + std::string(key));

  const std::string encoded = EncodeValue(value);
  Line keyLine;
  keyLine.kind = LineKind::kKey;
  keyLine.name = std::string(key);
  keyLine.text = keyLine.name + "=" + encoded;
  // What a later reading of the file will give.
  keyLine.value = std::string(Unquote(TrimBlanks(encoded)));

  const auto header = sectionIndex_.find(section);
  if (header == sectionIndex_.end()) {
    Section added;
    added.header.kind = LineKind::kSection;
    added.header.name = std::string(section);
    added.header.text = "[" + added.header.name + "]";
    added.keys.try_emplace(keyLine.name, 0);
    added.lines.push_back(std::move(keyLine));
    sectionIndex_.try_emplace(added.header.name, sections_.size());
    sections_.push_back(std::move(added));
    return;
  }
  Section& target = sections_[header->second];
  if (const auto existing = target.keys.find(key); existing != target.keys.end()) {
    // The key keeps the spelling the file gave it.
    Line& line = target.lines[existing->second];
    keyLine.name = std::move(line.name);
    keyLine.text = keyLine.name + "=" + encoded;
    line = std::move(keyLine);
    return;
  }
  // After the section's last non-blank line, so blank lines before the next section stay there.
  // Only blank lines move, so every indexed key keeps its place.
  std::size_t insertAt = target.lines.size();
  while (insertAt > 0 && IsBlank(target.lines[insertAt - 1].text)) --insertAt;
  target.keys.try_emplace(keyLine.name, insertAt);
  target.lines.insert(target.lines.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(keyLine));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, std::int32_t value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

std::string IniFile::ToText() const {
  std::string text;
  if (startsWithBom_) text += kUtf8Bom;
  const auto append = [&text](const Line& line) {
    text += line.text;
    text += kLineEnd;
  };
  for (const auto& line : leading_) append(line);
  for (const auto& section : sections_) {
    append(section.header);
    for (const auto& line : section.lines) append(line);
  }
  return text;
}

void IniFile::Save() const {
  const std::string fullPath = FullPathToSave();
  if (WriteFileAtomically(fullPath, ToText()).status != WriteStatus::kOk) ThrowUnableToWrite(fullPath);
}

std::string IniFile::FullPathToSave() const {
  const std::string fullPath = FullPath(path_);
  // Content that could not be read must not be replaced by what little we know of the file.
  if (path_.empty() || unreadable_) ThrowUnableToWrite(fullPath);
  return fullPath;
}

std::string_view IniFile::Trimmed(std::string_view text) { return TrimBlanks(text); }

std::optional<std::int32_t> IniFile::ParseInteger(std::string_view text) {
  if (!text.empty() && text.front() == '$') return ParseHex(text.substr(1));
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return ParseHex(text.substr(2));
  return ParseDecimal(text);
}

} // namespace vorlix
