#pragma once

#include "config/IniFile.h"
#include "config/ModeImage.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// An application and the mode it plays.
struct ApplicationRule {
  std::string application;
  int mode = 1; // 1..5
  bool operator==(const ApplicationRule&) const = default;
};

// The rules that pick a mode by the application in front, as configure/Applications.ini holds
// them:
//
//   [Follow]
//   Enabled=1        ; 0 or 1: whether the mode follows the application at all
//   Default=0        ; the mode when no rule matches, 0 leaving the mode as it is
//   [Applications]
//   firefox=2        ; <application>=<mode 1..5>
//
// The first rule in the file that names an application wins, so the lines keep their order, and
// everything else in the file (comments, lines it cannot use) is written back as it was. A line
// it cannot use is told once in Problems() and skipped. Names compare with ASCII letters folded
// to one case; other bytes (UTF-8 included) must match exactly.
class ApplicationRules {
public:
  static constexpr const char* kFileName = "Applications.ini";
  static constexpr int kLeaveMode = 0; // Default: the mode stays as it is

  // The rules of the file at `path`: none for a missing file. A file that cannot be read (a link,
  // not a regular file, larger than the settings cap, no rights) gives no rules and one problem
  // naming it and why, and Save() refuses to replace it.
  static ApplicationRules Load(std::filesystem::path path);
  // Rules from `text` as if read from `path` (tests, the fuzzer).
  static ApplicationRules FromText(std::string_view text, std::filesystem::path path = {});

  const std::filesystem::path& Path() const { return file_.Path(); }
  // The usable rules in file order.
  std::vector<ApplicationRule> Rules() const;
  bool Enabled() const;
  int DefaultMode() const;
  // One line per line of the file that could not be used, in file order ("Applications.ini line
  // 4: ...").
  const std::vector<std::string>& Problems() const { return problems_; }

  // The mode for the application in front, named by each name it is known by (WM_CLASS class and
  // instance, Wayland app id, executable's base name; empty names are skipped): the mode of the
  // first rule that names any of them, or DefaultMode() when none does.
  int ModeFor(std::span<const std::string> names) const;
  // The first rule that names any of `names` (as the file spells it), or nothing when none does.
  std::optional<ApplicationRule> RuleFor(std::span<const std::string> names) const;

  // Whether `application` can be a rule's name: not empty, no blanks at either end, no line
  // break, no "=", and not starting like a section or a comment.
  static bool StorableName(std::string_view application);
  // Gives `application` the mode 1..5: the first rule naming it (any letter case) changes in place,
  // a new one goes after the last line of [Applications]. False, changing nothing, for a name
  // that cannot be stored or a mode outside 1..5.
  bool AddRule(std::string_view application, int mode);
  // Removes every rule naming `application` (any letter case); false when there was none.
  bool RemoveRule(std::string_view application);
  void SetEnabled(bool enabled);
  // False, changing nothing, outside 0..5.
  bool SetDefaultMode(int mode);

  // The file as Save() writes it.
  std::string ToText() const;
  // Replaces the file atomically; throws UserError "Unable to write to <full path>", also for a
  // file that could not be read.
  void Save() const;

private:
  enum class Kind : std::uint8_t {
    kOther,   // blank, comment, or a line that could not be used
    kSection, // a header, or a line meant as one; `section` says which
    kRule,    // a usable rule of [Applications]
    kEnabled, // [Follow] Enabled=, usable or not
    kDefault, // [Follow] Default=, usable or not
  };
  enum class Section : std::uint8_t { kNone, kApplications, kFollow, kUnknown };
  struct Line {
    std::string text{}; // as in the file, without its line end
    Kind kind = Kind::kOther;
    Section section = Section::kNone; // the section the line is in (a header: the one it opens)
    std::string name{};               // kRule: the application
    int value = -1;                   // kRule: the mode; kEnabled, kDefault: the value, -1 when bad
  };

  explicit ApplicationRules(IniFile file) : file_(std::move(file)) {}
  void Parse(std::string_view text);
  void Problem(std::size_t line, const std::string& text);
  // The first line of `kind` whose value is usable, or nullptr.
  const Line* First(Kind kind) const;
  // Sets the first line of `kind` in [Follow] to `key`=`value`, or adds one.
  void SetFollowKey(Kind kind, std::string_view key, int value);
  // Inserts `line` after the last line of the first `section`, adding the section at the end when
  // there is none.
  void InsertInSection(Section section, Line line);

  IniFile file_; // the file as read: where it is saved, and whether it may be replaced
  std::vector<Line> lines_;
  bool startsWithBom_ = false;
  std::vector<std::string> problems_;
};

} // namespace vorlix
