#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// Replaces several files as one: every new content is first written beside its target, then all
// are renamed into place. A failure before the renames changes nothing; a rename that fails puts
// back the files already replaced, from copies of the old ones kept until the end.
//
// A process killed part way is covered by a journal written before the first temporary file: it
// names every target, its temporary file and the copy of its old content, with a fingerprint of
// both contents. Recover() at the next start finishes the replacement when every file not yet
// renamed is there whole, undoes it otherwise, and removes what was left behind; the journal goes
// last, after the last rename and the removal of the copies.
class FileSetReplacement {
public:
  FileSetReplacement() = default;
  ~FileSetReplacement();
  FileSetReplacement(const FileSetReplacement&) = delete;
  FileSetReplacement& operator=(const FileSetReplacement&) = delete;

  // Keeps `bytes` for `target` (a missing target is created on Commit) and the old content to put
  // back. Throws UserError "Cannot create file "<target>". <reason>" when the old file cannot be
  // read (a folder, a link, too large).
  void Stage(const std::string& target, std::string_view bytes);
  // Writes the journal beside the first target, every new content and old copy beside its target,
  // then renames the new ones over their targets in the order staged. On a failure the targets
  // replaced so far get their old content back and the same UserError names the failing target.
  void Commit();

  // Run after each step of Commit that changes the disk (the journal, one temporary file written,
  // one target renamed, one copy removed), so a test can stop between any two.
  std::function<void()> onStep;

  // Journals of replacements that were cut short in `folders` (one not held by a running
  // replacement), each finished or undone. One line for the user per journal; none when there was
  // nothing to do.
  static std::vector<std::string> Recover(const std::vector<std::string>& folders);

  static constexpr std::string_view kJournalPrefix = ".vorlix-replace-";
  static constexpr std::string_view kJournalSuffix = ".journal";

private:
  struct Fingerprint {
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
    bool operator==(const Fingerprint&) const = default;
  };
  struct Entry {
    std::string target;
    std::string bytes;              // the new content, until it is written
    std::optional<std::string> old; // nothing: the target did not exist
    Fingerprint newPrint;
    std::optional<Fingerprint> oldPrint;
    std::string staged;
    std::string backup; // empty: the target did not exist
  };
  struct JournalEntry;

  static Fingerprint PrintOf(std::string_view bytes);
  static std::optional<Fingerprint> PrintOfFile(const std::string& path);
  static std::string JournalText(const std::vector<Entry>& entries);
  static std::optional<std::vector<JournalEntry>> ParseJournal(std::string_view text);
  static std::optional<std::string> RecoverJournal(const std::string& journal,
                                                   const std::vector<std::string>& folders);

  // Writes every entry's temporary files, under the names the journal gave them.
  void WriteTemporaries();
  // Puts back the first `count` targets.
  void PutBack(std::size_t count);
  // Removes the temporary files left and then the journal.
  void Clean();
  void Stepped() const;

  std::vector<Entry> entries_;
  std::string journal_;
  int journalLock_ = -1;
};

} // namespace vorlix
