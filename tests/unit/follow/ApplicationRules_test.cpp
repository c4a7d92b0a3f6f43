#include "follow/ApplicationRules.h"

#include "form/FileAccess.h"
#include "form/UserError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vorlix::test {
namespace {

namespace fs = std::filesystem;
using Rules = std::vector<ApplicationRule>;

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct ParseCase {
  const char* name;
  std::string text;
  Rules rules;
  bool enabled = false;
  int defaultMode = 0;
  std::vector<std::string> problems{};
};

TEST(ApplicationRules, LinesGiveRulesInFileOrderAndEachBadLineIsToldOnce) {
  const ParseCase cases[] = {
      {"empty", "", {}},
      {"a whole file",
       "; modes by application\r\n[Follow]\r\nEnabled=1\r\nDefault=2\r\n\r\n[Applications]\r\nfirefox=2\r\n"
       "# games\r\nsteam_app_570=3\r\n",
       {{"firefox", 2}, {"steam_app_570", 3}},
       true,
       2},
      {"names of sections and keys in any case, blanks around",
       "[applications]\n  Steam = 3 \n\tcode\t=\t5\n[FOLLOW]\nENABLED = 1\ndefault=4\n",
       {{"Steam", 3}, {"code", 5}},
       true,
       4},
      {"an application twice stays twice, in order",
       "[Applications]\nGame=1\ngame=4\n",
       {{"Game", 1}, {"game", 4}}},
      {"lone CR line ends and a byte order mark",
       "\xEF\xBB\xBF[Applications]\rkate=1\r[Follow]\rEnabled=1",
       {{"kate", 1}},
       true},
      {"rules in a second [Applications] count too",
       "[Applications]\na=1\n[Follow]\nEnabled=0\n[Applications]\nb=2\n",
       {{"a", 1}, {"b", 2}}},
      {"modes that are not 1 to 5",
       "[Applications]\na=0\nb=6\nc=x\nd=-1\ne=2x\nf=\ng=+2\nh=3\n",
       {{"h", 3}},
       false,
       0,
       {"line 2: '0' is no mode for 'a': give 1 to 5", "line 3: '6' is no mode for 'b': give 1 to 5",
        "line 4: 'x' is no mode for 'c': give 1 to 5", "line 5: '-1' is no mode for 'd': give 1 to 5",
        "line 6: '2x' is no mode for 'e': give 1 to 5", "line 7: '' is no mode for 'f': give 1 to 5",
        "line 8: '+2' is no mode for 'g': give 1 to 5"}},
      {"lines that are no rule",
       "orphan=1\n[Applications]\n=3\n  = 2\nfirefox\n",
       {},
       false,
       0,
       {"line 1: 'orphan=1' is outside [Applications] and [Follow]",
        "line 3: a rule needs an application's name before '='",
        "line 4: a rule needs an application's name before '='", "line 5: 'firefox' has no '='"}},
      {"an unknown or broken section is told once and its lines skipped",
       "[Games]\nfirefox=9\nnonsense\n[Applications]\nfirefox=2\n[Follow\nEnabled=1\n",
       {{"firefox", 2}},
       false,
       0,
       {"line 1: '[Games]' is no section of this file; its lines are skipped",
        "line 6: '[Follow' lacks its ']'; the lines after it are skipped"}},
      {"bad follow settings leave the defaults; a later good one counts",
       "[Follow]\nEnabled=2\nDefault=6\nDefault=abc\nDelay=3\nEnabled=1\n",
       {},
       true,
       0,
       {"line 2: Enabled='2' is not 0 or 1", "line 3: Default='6' is not 0 to 5",
        "line 4: Default='abc' is not 0 to 5",
        "line 5: 'Delay' is no setting of [Follow] (Enabled, Default)"}},
      {"a long line is cut and control bytes shown as '?'",
       "[Applications]\n" + std::string(100, 'x') + "\x01\n",
       {},
       false,
       0,
       {"line 2: '" + std::string(60, 'x') + "...' has no '='"}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ApplicationRules rules = ApplicationRules::FromText(c.text);
    EXPECT_EQ(rules.Rules(), c.rules);
    EXPECT_EQ(rules.Enabled(), c.enabled);
    EXPECT_EQ(rules.DefaultMode(), c.defaultMode);
    EXPECT_EQ(rules.Problems(), c.problems);
  }
}

TEST(ApplicationRules, AProblemNamesTheFile) {
  const ApplicationRules rules =
      ApplicationRules::FromText("[Applications]\nx=9\n", "/w/configure/Applications.ini");
  EXPECT_EQ(
      rules.Problems(),
      std::vector<std::string>{"/w/configure/Applications.ini line 2: '9' is no mode for 'x': give 1 to 5"});
}

// A window is named by several names (WM_CLASS class and instance, app id, executable); the first
// rule in the file naming any of them wins, whatever order the names come in.
TEST(ApplicationRules, ModeForTakesTheFirstRuleNamingAnyOfTheNamesWithoutLetterCase) {
  const ApplicationRules rules =
      ApplicationRules::FromText("[Applications]\nFirefox=2\nsteam=3\nfirefox=4\ncode=5\n\xC3\x9C"
                                 "ber=1\n[Follow]\nDefault=1\n");
  const ApplicationRules noDefault = ApplicationRules::FromText("[Applications]\nFirefox=2\n");
  const struct {
    const ApplicationRules& rules;
    std::vector<std::string> names;
    int mode;
  } cases[] = {
      {rules, {"firefox"}, 2},
      {rules, {"FIREFOX"}, 2},
      {rules, {"", "Navigator", "Firefox"}, 2},
      {rules, {"steam", "firefox"}, 2}, // Firefox's rule comes first in the file
      {rules, {"Steam"}, 3},
      {rules, {"code"}, 5},
      {rules, {"code-oss"}, 1},
      {rules, {}, 1},
      {rules, {""}, 1},
      {rules,
       {"\xC3\x9C"
        "ber"},
       1},
      {rules,
       {"\xC3\xBC"
        "ber"},
       1}, // only ASCII letters are folded
      {noDefault, {"kate"}, ApplicationRules::kLeaveMode},
      {noDefault, {"firefox"}, 2},
  };
  for (const auto& c : cases) {
    std::string names;
    for (const std::string& name : c.names) names += "'" + name + "' ";
    EXPECT_EQ(c.rules.ModeFor(c.names), c.mode) << names;
  }
}

TEST(ApplicationRules, EditsKeepEveryOtherLineInItsPlace) {
  ApplicationRules rules =
      ApplicationRules::FromText("; mine\r\n[Applications]\r\nfirefox=2\r\nbad\r\nsteam=3\r\n"
                                 "\r\n[Follow]\r\nEnabled=x\r\n");
  EXPECT_TRUE(rules.AddRule("FireFox", 4)); // in place, as newly spelt
  EXPECT_TRUE(rules.AddRule("kate", 1));    // after the section's last line
  EXPECT_TRUE(rules.RemoveRule("STEAM"));
  EXPECT_FALSE(rules.RemoveRule("steam"));
  rules.SetEnabled(true); // mends the bad line
  EXPECT_TRUE(rules.SetDefaultMode(5));
  EXPECT_EQ(rules.ToText(), "; mine\r\n[Applications]\r\nFireFox=4\r\nbad\r\nkate=1\r\n"
                            "\r\n[Follow]\r\nEnabled=1\r\nDefault=5\r\n");

  // A header that lacks its ']' still ends the section before it.
  ApplicationRules broken = ApplicationRules::FromText("[Applications]\nfirefox=2\n[Follow\nx=1\n");
  EXPECT_TRUE(broken.AddRule("kate", 1));
  EXPECT_EQ(broken.ToText(), "[Applications]\r\nfirefox=2\r\nkate=1\r\n[Follow\r\nx=1\r\n");

  ApplicationRules empty = ApplicationRules::FromText("");
  EXPECT_TRUE(empty.SetDefaultMode(0));
  EXPECT_TRUE(empty.AddRule("code", 5));
  EXPECT_EQ(empty.ToText(), "[Follow]\r\nDefault=0\r\n[Applications]\r\ncode=5\r\n");
}

TEST(ApplicationRules, NamesAndModesThatCannotBeStoredAreRefused) {
  ApplicationRules rules = ApplicationRules::FromText("[Applications]\r\nfirefox=2\r\n");
  const std::pair<std::string, int> refused[] = {{"", 1},     {" x", 1},   {"x\t", 1},  {"a=b", 1},
                                                 {"[x", 1},   {";x", 1},   {"#x", 1},   {"a\nb", 1},
                                                 {"a\rb", 1}, {"kate", 0}, {"kate", 6}, {"firefox", -1}};
  for (const auto& [name, mode] : refused) EXPECT_FALSE(rules.AddRule(name, mode)) << name << " " << mode;
  EXPECT_FALSE(rules.SetDefaultMode(6));
  EXPECT_FALSE(rules.SetDefaultMode(-1));
  EXPECT_EQ(rules.ToText(), "[Applications]\r\nfirefox=2\r\n");
  // Names of other scripts and punctuation are stored as they are.
  for (const std::string name : {"org.kde.dolphin", "steam_app_570", "My Game",
                                 "\xC3\x9C"
                                 "ber",
                                 "a]b"}) {
    ASSERT_TRUE(rules.AddRule(name, 3)) << name;
    EXPECT_EQ(ApplicationRules::FromText(rules.ToText()).ModeFor(std::vector<std::string>{name}), 3) << name;
  }
}

TEST(ApplicationRules, SavedRulesLoadAgainTheSame) {
  TempDir temp;
  const fs::path path = temp.Path() / ApplicationRules::kFileName;
  ApplicationRules rules = ApplicationRules::Load(path);
  EXPECT_TRUE(rules.Problems().empty());
  EXPECT_EQ(rules.Rules(), Rules{});
  ASSERT_TRUE(rules.AddRule("firefox", 2));
  ASSERT_TRUE(rules.AddRule("steam", 3));
  rules.SetEnabled(true);
  ASSERT_TRUE(rules.SetDefaultMode(1));
  rules.Save();

  const ApplicationRules again = ApplicationRules::Load(path);
  EXPECT_EQ(again.Rules(), (Rules{{"firefox", 2}, {"steam", 3}}));
  EXPECT_TRUE(again.Enabled());
  EXPECT_EQ(again.DefaultMode(), 1);
  EXPECT_TRUE(again.Problems().empty());
  EXPECT_EQ(ReadText(path), rules.ToText());
}

// The working folder is untrusted: a link, a FIFO or a huge file is not read (nor waited on), the
// problem says why, and Save leaves it alone.
TEST(ApplicationRules, AFileThatIsNoPlainFileOfSettingsSizeIsRefused) {
  TempDir temp;
  const fs::path target = temp.Path() / "elsewhere.ini";
  std::ofstream(target) << "[Applications]\nfirefox=2\n";
  const fs::path link = temp.Path() / "link.ini";
  fs::create_symlink(target, link);
  const fs::path fifo = temp.Path() / "fifo.ini";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path large = temp.Path() / "large.ini";
  std::ofstream(large) << "[Applications]\n" << std::string(kSettingsFileCap, ';') << "\n";

  const std::pair<fs::path, std::string> cases[] = {
      {link, "it is a link"},
      {fifo, "it is not a regular file"},
      {large, "it is larger than " + std::to_string(kSettingsFileCap) + " bytes"},
  };
  for (const auto& [path, why] : cases) {
    ApplicationRules rules = ApplicationRules::Load(path);
    EXPECT_EQ(rules.Problems(), std::vector<std::string>{path.string() + ": " + why + "; no rule was read"});
    EXPECT_EQ(rules.Rules(), Rules{});
    ASSERT_TRUE(rules.AddRule("kate", 1));
    EXPECT_THROW(rules.Save(), UserError) << path;
  }
  EXPECT_EQ(ReadText(target), "[Applications]\nfirefox=2\n");
  EXPECT_TRUE(fs::is_symlink(link));
}

} // namespace
} // namespace vorlix::test
