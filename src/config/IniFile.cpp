#include "config/IniFile.h"

#include "form/UserError.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace vorlix {
namespace {
constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";
constexpr std::string_view kLineBreaks = "\r\n";
constexpr std::string_view kQuotes = "\"'";
constexpr std::string_view kCommentStarts = ";#";
// Attempts at finding an unused temporary name before giving up.
constexpr int kTempNameAttempts = 8;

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

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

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

// Removes the temporary file unless the rename has consumed it.
class TempFileGuard {
public:
  explicit TempFileGuard(std::filesystem::path path) : path_(std::move(path)) {}
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;
  ~TempFileGuard() {
    if (!path_.empty()) {
      std::error_code ec;
      std::filesystem::remove(path_, ec);
    }
  }
  void Release() { path_.clear(); }

private:
  std::filesystem::path path_;
};

// Creates a new file next to `target` that no one else uses; nullptr if none could be made.
std::FILE* CreateTempFile(const std::filesystem::path& target, std::filesystem::path& tempPath) {
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    std::ostringstream name;
    name << target.filename().string() << '.' << std::hex << (random() & 0xFFFFFFFFu) << ".tmp";
    tempPath = target.parent_path() / name.str();
    // "x": exclusive creation, so an existing file is never reused.
    if (std::FILE* file = std::fopen(tempPath.string().c_str(), "wbx")) return file;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}
} // namespace

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
  std::error_code ec;
  const auto status = std::filesystem::status(path_, ec);
  if (status.type() == std::filesystem::file_type::not_found) return;
  existed_ = true;
  if (ec || status.type() != std::filesystem::file_type::regular) {
    unreadable_ = true;
    return;
  }
  std::ifstream in(path_, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.is_open() || in.bad()) {
    unreadable_ = true;
    return;
  }
  Parse(text);
}

IniFile IniFile::FromText(std::string_view text, std::filesystem::path path) {
  IniFile file;
  file.path_ = std::move(path);
  file.Parse(text);
  return file;
}

void IniFile::Parse(std::string_view text) {
  lines_.clear();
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
    lines_.push_back(std::move(line));
  }
}

std::optional<std::size_t> IniFile::FindSection(std::string_view section) const {
  for (std::size_t i = 0; i < lines_.size(); ++i)
    if (lines_[i].kind == LineKind::kSection && SameName(lines_[i].name, section)) return i;
  return std::nullopt;
}

std::size_t IniFile::SectionEnd(std::size_t header) const {
  std::size_t i = header + 1;
  while (i < lines_.size() && lines_[i].kind != LineKind::kSection) ++i;
  return i;
}

std::optional<std::size_t> IniFile::FindKey(std::string_view section, std::string_view key) const {
  const auto header = FindSection(section);
  if (!header) return std::nullopt;
  const auto end = SectionEnd(*header);
  for (std::size_t i = *header + 1; i < end; ++i)
    if (lines_[i].kind == LineKind::kKey && SameName(lines_[i].name, key)) return i;
  return std::nullopt;
}

bool IniFile::SectionExists(std::string_view section) const { return FindSection(section).has_value(); }

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return FindKey(section, key).has_value();
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
  const auto line = FindKey(section, key);
  return std::string(line ? CutToLimit(lines_[*line].value) : defaultValue);
}

std::int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
  const auto line = FindKey(section, key);
  if (!line) return defaultValue;
  return ParseInteger(CutToLimit(lines_[*line].value)).value_or(defaultValue);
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

  const auto header = FindSection(section);
  if (!header) {
    Line headerLine;
    headerLine.kind = LineKind::kSection;
    headerLine.name = std::string(section);
    headerLine.text = "[" + headerLine.name + "]";
    lines_.push_back(std::move(headerLine));
    lines_.push_back(std::move(keyLine));
    return;
  }
  if (const auto existing = FindKey(section, key)) {
    // The key keeps the spelling the file gave it.
    Line& line = lines_[*existing];
    keyLine.name = std::move(line.name);
    keyLine.text = keyLine.name + "=" + encoded;
    line = std::move(keyLine);
    return;
  }
  // After the section's last non-blank line, so blank lines before the next section stay there.
  const std::size_t end = SectionEnd(*header);
  std::size_t insertAt = *header + 1;
  for (std::size_t i = *header + 1; i < end; ++i)
    if (!TrimBlanks(lines_[i].text).empty()) insertAt = i + 1;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(insertAt), std::move(keyLine));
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
  for (const auto& line : lines_) {
    text += line.text;
    text += kLineEnd;
  }
  return text;
}

void IniFile::Save() const {
  const std::string fullPath = FullPath(path_);
  // Content that could not be read must not be replaced by what little we know of the file.
  if (path_.empty() || unreadable_) ThrowUnableToWrite(fullPath);

  const std::filesystem::path target(fullPath);
  const std::string text = ToText();
  std::filesystem::path tempPath;
  std::FILE* file = CreateTempFile(target, tempPath);
  if (file == nullptr) ThrowUnableToWrite(fullPath);
  TempFileGuard guard(tempPath);

  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  const bool flushed = std::fflush(file) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!written || !flushed || !closed) ThrowUnableToWrite(fullPath);

  std::error_code ec;
  // The new file keeps the old one's permissions; failing that is no reason to lose the save.
  const auto oldStatus = std::filesystem::status(target, ec);
  if (!ec && oldStatus.type() == std::filesystem::file_type::regular)
    std::filesystem::permissions(tempPath, oldStatus.permissions(), ec);

  std::filesystem::rename(tempPath, target, ec);
  if (ec) ThrowUnableToWrite(fullPath);
  guard.Release();
}

std::optional<std::int32_t> IniFile::ParseInteger(std::string_view text) {
  if (!text.empty() && text.front() == '$') return ParseHex(text.substr(1));
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
    return ParseHex(text.substr(2));
  return ParseDecimal(text);
}

} // namespace vorlix
