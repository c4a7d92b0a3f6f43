#include "form/ManualPage.h"

#include <algorithm>
#include <cctype>

namespace vorlix {

namespace {

// Help items: the term in the first columns, its text beside it and below it.
constexpr std::size_t kTermIndent = 2;
constexpr std::size_t kTextColumn = 20;

// Calls `line` for each line of `text`, the last without a line break too.
template <typename LineFn> void EachLine(std::string_view text, LineFn line) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    line(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

std::string Indented(std::string_view text, std::size_t by) {
  std::string out;
  EachLine(text, [&](std::string_view line) {
    if (!line.empty()) out.append(by, ' ').append(line);
    out += '\n';
  });
  return out;
}

// Text for roff: backslashes and minus signs escaped, and a line that would start with a control
// character ('.' or '\'') made plain.
std::string RoffEscaped(std::string_view text) {
  std::string out;
  bool lineStart = true;
  for (char c : text) {
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
    lineStart = c == '\n';
  }
  return out;
}

// Paragraphs of `text` as roff: a blank line starts a new paragraph, other lines are filled.
std::string RoffParagraphs(std::string_view text) {
  std::string out;
  bool open = false;
  EachLine(text, [&](std::string_view line) {
    if (line.empty()) {
      open = false;
      return;
    }
    if (!open && !out.empty()) out += ".PP\n";
    open = true;
    out += RoffEscaped(line) + '\n';
  });
  return out;
}

std::string Upper(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out;
}

} // namespace

std::string ManualPage::HelpText() const {
  std::string out = "Usage: " + std::string(name) + " " + std::string(synopsis) + "\n";
  out += description;
  out += '\n';
  for (const Section& section : sections) {
    out += "\n" + std::string(section.title) + ":\n";
    out += Indented(section.text, kTermIndent);
    for (const Item& item : section.items) {
      std::string head(kTermIndent, ' ');
      head += item.term;
      head.append(head.size() < kTextColumn ? kTextColumn - head.size() : 1, ' ');
      std::string body = Indented(item.text, kTextColumn);
      out += head + body.substr(std::min(body.size(), kTextColumn));
    }
  }
  return out;
}

std::string ManualPage::ManText(std::string_view source) const {
  std::string out = ".TH " + Upper(name) + " 1 \"\" \"" + RoffEscaped(source) + "\" \"User Commands\"\n";
  // Paths and file names read wrong when broken at a hyphen.
  out += ".nh\n";
  out += ".SH NAME\n" + RoffEscaped(name) + " \\- " + RoffEscaped(summary) + "\n";
  out += ".SH SYNOPSIS\n.B " + RoffEscaped(name) + "\n" + RoffEscaped(synopsis) + "\n";
  out += ".SH DESCRIPTION\n" + RoffParagraphs(description);
  for (const Section& section : sections) {
    out += ".SH " + RoffEscaped(Upper(section.title)) + "\n";
    out += RoffParagraphs(section.text);
    for (const Item& item : section.items) {
      out += ".TP\n.B " + RoffEscaped(item.term) + "\n" + RoffParagraphs(item.text);
    }
  }
  return out;
}

} // namespace vorlix
