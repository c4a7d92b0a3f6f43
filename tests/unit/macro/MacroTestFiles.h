#pragma once

#include "macro/MacroFile.h"
#include "support/TempDir.h"

#include <string>
#include <vector>

namespace vorlix::test {

constexpr std::string_view kTestKey = "Brolt";

// A Macro folder of its own with the program's default key.
struct MacroFolder {
  TempDir dir;
  MacroFile files{dir.Path(), std::string(kTestKey)};

  // Saves a content: the header "1", then `events`.
  void Save(const std::string& name, const std::vector<std::string>& events) const {
    std::vector<std::string> lines{"1"};
    lines.insert(lines.end(), events.begin(), events.end());
    files.SaveMacroContent(name, lines);
  }
};

} // namespace vorlix::test
