#pragma once

#include <span>
#include <string>
#include <string_view>

namespace vorlix {

// One program's help, kept once: `--help` prints it as text and the build writes the manual page
// from it, so the two never say different things. Texts are wrapped for a terminal; the manual
// page lets the formatter fill them again.
struct ManualPage {
  // An option or command: its term ("--virtual FILE") and what it does.
  struct Item {
    std::string_view term;
    std::string_view text;
  };
  // A titled section: a paragraph, then items, either may be empty.
  struct Section {
    std::string_view title;
    std::string_view text;
    std::span<const Item> items;
  };

  std::string_view name;        // the command, "vorlixctl"
  std::string_view summary;     // the manual's one-line description
  std::string_view synopsis;    // what follows the name in "Usage:"
  std::string_view description; // paragraphs separated by a blank line
  std::span<const Section> sections;

  // "Usage: <name> <synopsis>", the description, then each section as "Title:" and indented lines.
  std::string HelpText() const;
  // The page in man(7) format, section 1, its header naming `source` ("Vorlix Driver 1.0").
  std::string ManText(std::string_view source) const;
};

} // namespace vorlix
