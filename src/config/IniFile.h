#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// One settings file in the private-profile INI format, held in memory.
//
// The file is read once when the object is made; reads and writes work on the memory copy and
// Save() rewrites the file once, so all writes of one save are one file rewrite. Text is kept as
// bytes: UTF-8 is our 8-bit code page, so nothing is converted.
//
// Reading: "[name]" lines open sections, "key=value" lines inside a section are keys; section and
// key names compare without regard to ASCII case, the first match wins. Names and values are
// trimmed of blanks and tabs, and a value in matching quotes loses them. Lines without "=",
// comments (";" or "#") and keys before the first section are ignored, but kept on writing.
//
// Writing keeps every other line and its order, replaces a key's line in place, appends a new key
// after the last line of its section and a new section at the end; lines end in CR LF.
class IniFile {
public:
  // Longest text a read returns; longer values are cut.
  static constexpr std::size_t kMaxValueLength = 2047;

  // Reads the file at `path`. A missing file reads as empty. A file that exists but cannot be
  // read also reads as empty, and Save() then refuses to replace it.
  explicit IniFile(std::filesystem::path path);

  // An object holding `text` as if it had been read from `path` (used by tests and the fuzzer).
  static IniFile FromText(std::string_view text, std::filesystem::path path = {});

  const std::filesystem::path& Path() const { return path_; }
  // True when the file was on disk when the object was made.
  bool Existed() const { return existed_; }

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;

  // The key's text, cut to kMaxValueLength; `defaultValue` when the key is missing.
  std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
  // The key as an integer (see ParseInteger); `defaultValue` when missing or not an integer.
  std::int32_t ReadInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;
  // The key as an integer, non-zero being true; `defaultValue` when missing or not an integer.
  bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

  // Line breaks in `value` become blanks, since a value is one line. Section and key names are the
  // program's own; a name that cannot be stored (line breaks, "]" in a section, "=" in a key,
  // blanks at either end, empty key) throws std::invalid_argument.
  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, std::int32_t value);
  void WriteBool(std::string_view section, std::string_view key, bool value);

  // The whole file as Save() would write it.
  std::string ToText() const;
  // Replaces the file through a temporary file in the same folder and a rename, so a failed save
  // leaves the old file whole. Throws UserError "Unable to write to <full path>" on failure.
  void Save() const;

  // Decimal, or hexadecimal after "$" or after "0x"/"0X" when the text is longer than 2
  // characters; a sign only before decimal digits; nullopt for anything else and for values
  // outside 32 bits (hexadecimal takes all 32 bits, so "$FFFFFFFF" is -1).
  static std::optional<std::int32_t> ParseInteger(std::string_view text);

private:
  enum class LineKind : std::uint8_t { kOther, kSection, kKey };
  struct Line {
    std::string text; // as in the file, without its line end
    LineKind kind = LineKind::kOther;
    std::string name;  // section or key name
    std::string value; // key value, trimmed and unquoted
  };

  IniFile() = default;
  void Parse(std::string_view text);
  // Index of the header of the first section named `section`, or nullopt.
  std::optional<std::size_t> FindSection(std::string_view section) const;
  // Index of the first line after the section whose header is at `header`.
  std::size_t SectionEnd(std::size_t header) const;
  std::optional<std::size_t> FindKey(std::string_view section, std::string_view key) const;

  std::filesystem::path path_;
  std::vector<Line> lines_;
  bool startsWithBom_ = false;
  bool existed_ = false;
  bool unreadable_ = false;
};

} // namespace vorlix
