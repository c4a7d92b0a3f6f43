#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

struct FileRead;

// One settings file in the private-profile INI format, held in memory.
//
// The file is read once when the object is made; reads and writes work on the memory copy and
// Save() rewrites the file once, so all writes of one save are one file rewrite. Text is kept as
// bytes: UTF-8 is our 8-bit code page, so nothing is converted.
//
// Sections and keys are indexed once per read, so a lookup costs the same in a large file as in
// a small one. Reading: "[name]" lines open sections, "key=value" lines inside a section are keys; section
// and key names compare without regard to ASCII case, the first match wins. Names and values are trimmed of
// blanks and tabs, and a value in matching quotes loses them. Lines without "=", comments (";" or "#") and
// keys before the first section are ignored, but kept on writing.
//
// Writing keeps every other line and its order, replaces a key's line in place, appends a new key
// after the last line of its section and a new section at the end; lines end in CR LF.
class IniFile {
public:
  // Longest text a read returns; longer values are cut.
  static constexpr std::size_t kMaxValueLength = 2047;

  // Reads the file at `path`. A missing file reads as empty. A file that exists but cannot be
  // read also reads as empty, and Save() then refuses to replace it; so does anything that is not
  // a regular file (a link, a FIFO) and a file larger than kSettingsFileCap.
  explicit IniFile(std::filesystem::path path);
  // The same, from what reading the file at `path` gave already.
  IniFile(std::filesystem::path path, const FileRead& read);

  // An object holding `text` as if it had been read from `path` (used by tests and the fuzzer).
  static IniFile FromText(std::string_view text, std::filesystem::path path = {});

  const std::filesystem::path& Path() const { return path_; }
  // True when the file was on disk when the object was made.
  bool Existed() const { return existed_; }
  // True when the file was on disk but could not be read; Save() refuses to replace it.
  bool Unreadable() const { return unreadable_; }
  // Why the file could not be read ("it is a link", "it is not a regular file", "it is larger
  // than 1048576 bytes", "Permission denied"); empty when it was read or was missing.
  const std::string& UnreadableReason() const { return unreadableReason_; }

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

  // Replaces the whole content by `text`, as if it had been read; a file that could not be read
  // still cannot be saved.
  void SetText(std::string_view text);
  // The whole file as Save() would write it.
  std::string ToText() const;
  // Replaces the file atomically (see WriteFileAtomically), so a failed save leaves the old file
  // whole. Throws UserError "Unable to write to <full path>" on failure, and for a file that
  // could not be read or is not a regular file.
  void Save() const;
  // The full path and text Save() would write, for a caller that replaces several files together;
  // throws as Save() does for a file that cannot be replaced.
  std::string FullPathToSave() const;

  // Decimal, or hexadecimal after "$" or after "0x"/"0X" when the text is longer than 2
  // characters; a sign only before decimal digits; nullopt for anything else and for values
  // outside 32 bits (hexadecimal takes all 32 bits, so "$FFFFFFFF" is -1).
  static std::optional<std::int32_t> ParseInteger(std::string_view text);
  // `text` without blanks and tabs at either end, as names and values are read.
  static std::string_view Trimmed(std::string_view text);

private:
  enum class LineKind : std::uint8_t { kOther, kSection, kKey };
  struct Line {
    std::string text; // as in the file, without its line end
    LineKind kind = LineKind::kOther;
    std::string name;  // section or key name
    std::string value; // key value, trimmed and unquoted
  };

  // Orders names without regard to ASCII case, so an index finds any spelling without a folded
  // copy. An ordered index, unlike a hashed one, cannot be slowed down by a crafted file.
  struct NameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
  };
  // Name to position of the first entry of that name: first match wins.
  using NameIndex = std::map<std::string, std::size_t, NameLess>;
  // A section's header and the lines up to the next header.
  struct Section {
    Line header;
    std::vector<Line> lines;
    NameIndex keys; // key name to its line in `lines`
  };

  IniFile() = default;
  void Parse(std::string_view text);
  // The first key line of that name in the first section of that name, or nullptr.
  const Line* FindKey(std::string_view section, std::string_view key) const;

  std::filesystem::path path_;
  std::vector<Line> leading_; // lines before the first section: kept, never read
  std::vector<Section> sections_;
  NameIndex sectionIndex_; // section name to its place in sections_
  bool startsWithBom_ = false;
  bool existed_ = false;
  bool unreadable_ = false;
  std::string unreadableReason_;
};

} // namespace vorlix
