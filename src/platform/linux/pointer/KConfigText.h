#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The text of a Plasma configuration file (kcminputrc, kdeglobals): "[Group][Subgroup]" headers
// and "Key=Value" lines. Setting a key rewrites only that key's value, or adds the line (and the
// group) where Plasma's own writer would put it; every other byte stays as it was, whatever the
// file holds. Keys with a locale or flag suffix ("Key[de]", "Key[$e]") are other keys. A key written
// twice counts, as in KConfig, by its last line.
class KConfigText {
public:
  using Group = std::vector<std::string>; // "Libinput", "1241", "63015", "USB Gaming Mouse"

  explicit KConfigText(std::string text) : text_(std::move(text)) {}

  void Set(const Group& group, std::string_view key, std::string_view value);
  // The key's value as written (unescaped), nullopt when the group or the key is missing.
  std::optional<std::string> Get(const Group& group, std::string_view key) const;
  // The key's value as KConfig reads it into a number (C notation whatever the locale, blanks
  // around it allowed) or a flag (false only for "false", "off", "no" and "0", in any case);
  // nullopt when the key is missing or, for numbers, holds none.
  std::optional<double> Real(const Group& group, std::string_view key) const;
  std::optional<int> Integer(const Group& group, std::string_view key) const;
  std::optional<bool> Flag(const Group& group, std::string_view key) const;
  const std::string& Text() const { return text_; }

  // "[Libinput][1241][63015][USB Gaming Mouse]", each name escaped as Plasma escapes group names.
  static std::string Header(const Group& group);

private:
  struct Line {
    std::size_t begin = 0; // first byte
    std::size_t end = 0;   // before "\n" (and before a "\r" that ends it)
    std::size_t next = 0;  // after "\n", or the text's end
  };
  struct Found {
    std::optional<Line> key;        // the key's line
    std::optional<std::size_t> end; // where the first of the group's sections ends
  };
  Found Find(const Group& group, std::string_view key) const;

  std::string text_;
};

} // namespace vorlix
