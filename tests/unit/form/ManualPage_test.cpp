#include "form/ManualPage.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace vorlix {
namespace {

// A small page with what the formatter must get right: a two-line item, a long term, a text
// paragraph, and roff's special characters at the start of a line and inside it.
constexpr std::array<ManualPage::Item, 2> kItems{{
    {"--name FILE", "first line\nsecond line"},
    {"a-rather-long-term-here", "beside it"},
}};
constexpr std::array<ManualPage::Section, 2> kSections{{
    {"Options", "", kItems},
    {"Files", ".hidden files\n'quoted' and C:\\path\n\nnext paragraph", {}},
}};
constexpr ManualPage kPage{
    .name = "tool",
    .summary = "does one thing",
    .synopsis = "[--name FILE] WORD",
    .description = "Does one thing.\n\nAnd another.",
    .sections = kSections,
};

TEST(ManualPage, HelpTextAlignsItemsAndIndentsSections) {
  EXPECT_EQ(kPage.HelpText(), "Usage: tool [--name FILE] WORD\n"
                              "Does one thing.\n"
                              "\n"
                              "And another.\n"
                              "\n"
                              "Options:\n"
                              "  --name FILE       first line\n"
                              "                    second line\n"
                              "  a-rather-long-term-here beside it\n"
                              "\n"
                              "Files:\n"
                              "  .hidden files\n"
                              "  'quoted' and C:\\path\n"
                              "\n"
                              "  next paragraph\n");
}

TEST(ManualPage, ManTextIsRoffThatPrintsTheTextAsWritten) {
  const std::string man = kPage.ManText("Tool 2.0");
  const std::string_view expected[] = {
      ".TH TOOL 1 \"\" \"Tool 2.0\" \"User Commands\"\n",
      ".SH NAME\ntool \\- does one thing\n",
      ".SH SYNOPSIS\n.B tool\n[\\-\\-name FILE] WORD\n",
      ".SH DESCRIPTION\nDoes one thing.\n.PP\nAnd another.\n",
      ".TP\n.B \\-\\-name FILE\nfirst line\nsecond line\n",
      // A line starting with a control character would be a request; a backslash an escape.
      ".SH FILES\n\\&.hidden files\n\\&'quoted' and C:\\epath\n.PP\nnext paragraph\n",
  };
  for (std::string_view part : expected)
    EXPECT_NE(man.find(part), std::string::npos) << part << "\nin\n" << man;
}

} // namespace
} // namespace vorlix
