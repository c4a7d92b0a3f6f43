#include "config/FileSetReplacement.h"

#include "form/FileAccess.h"
#include "form/UserError.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <random>
#include <system_error>

namespace vorlix {

namespace {

[[noreturn]] void ThrowCannotCreate(const std::string& target, const FileWrite& write) {
  const std::string reason = write.status == WriteStatus::kNotRegular ? "Not a regular file"
                             : write.error != 0                       ? std::strerror(write.error)
                                                                      : "Input/output error";
  throw UserError("Cannot create file \"" + target + "\". " + reason);
}

constexpr std::string_view kJournalHeader = "vorlix-replacement 1";

// A path as one journal line: line ends and the escape itself are written as %XX.
std::string Escaped(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '%' || c == '\n' || c == '\r') {
      constexpr std::string_view kHex = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::uint64_t> ParseNumber(std::string_view text, int base) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

std::optional<std::string> Unescaped(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return std::nullopt;
    const auto byte = ParseNumber(text.substr(i + 1, 2), 16);
    if (!byte) return std::nullopt;
    out += static_cast<char>(*byte);
    i += 2;
  }
  return out;
}

std::string Hex16(std::uint64_t value) {
  std::string text(16, '0');
  constexpr std::string_view kHex = "0123456789abcdef";
  for (std::size_t i = 16; i-- > 0; value >>= 4) text[i] = kHex[value & 0xF];
  return text;
}

std::string JournalName() {
  std::random_device seed;
  std::mt19937_64 random((std::uint64_t{seed()} << 32) | seed());
  return std::string(FileSetReplacement::kJournalPrefix) + Hex16(random()) +
         std::string(FileSetReplacement::kJournalSuffix);
}

std::string Beside(const std::string& target, const std::string& name) {
  return (std::filesystem::path(target).parent_path() / name).string();
}

} // namespace

struct FileSetReplacement::JournalEntry {
  std::string target;
  std::string staged;
  std::string backup;
  Fingerprint newPrint;
  std::optional<Fingerprint> oldPrint;
};

FileSetReplacement::~FileSetReplacement() { Clean(); }

FileSetReplacement::Fingerprint FileSetReplacement::PrintOf(std::string_view bytes) {
  // FNV-1a: enough to tell the old content from the new, which is all recovery asks.
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : bytes) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return {bytes.size(), hash};
}

std::optional<FileSetReplacement::Fingerprint> FileSetReplacement::PrintOfFile(const std::string& path) {
  const FileRead read = ReadRegularFile(path, kSettingsFileCap);
  if (read.status != ReadStatus::kOk) return std::nullopt;
  return PrintOf(read.bytes);
}

void FileSetReplacement::Stage(const std::string& target, std::string_view bytes) {
  Entry entry{target, std::string(bytes), {}, PrintOf(bytes), {}, {}, {}};
  const FileRead old = ReadRegularFile(target, kSettingsFileCap);
  if (old.status != ReadStatus::kMissing) {
    if (old.status != ReadStatus::kOk)
      ThrowCannotCreate(
          target, {old.status == ReadStatus::kNotRegular ? WriteStatus::kNotRegular : WriteStatus::kFailed,
                   old.status == ReadStatus::kTooLarge ? EFBIG : old.error});
    entry.oldPrint = PrintOf(old.bytes);
    entry.old = old.bytes;
    entry.backup = Beside(target, NewStagingName());
  }
  entry.staged = Beside(target, NewStagingName());
  entries_.push_back(std::move(entry));
}

std::string FileSetReplacement::JournalText(const std::vector<Entry>& entries) {
  std::string text = std::string(kJournalHeader) + "\n";
  const auto print = [](const Fingerprint& p) { return std::to_string(p.size) + " " + Hex16(p.hash); };
  for (const Entry& entry : entries) {
    text += "target " + Escaped(entry.target) + "\n";
    text += "staged " + Escaped(entry.staged) + "\n";
    text += "backup " + Escaped(entry.backup) + "\n";
    text += "new " + print(entry.newPrint) + "\n";
    text += "old " + (entry.oldPrint ? print(*entry.oldPrint) : std::string("-")) + "\n";
  }
  return text + "end\n";
}

void FileSetReplacement::Stepped() const {
  if (onStep) onStep();
}

void FileSetReplacement::WriteTemporaries() {
  for (Entry& entry : entries_) {
    StagedFile staged =
        StageFileAs(entry.target, entry.bytes, std::filesystem::path(entry.staged).filename());
    if (staged.result.status != WriteStatus::kOk) {
      entry.staged.clear();
      ThrowCannotCreate(entry.target, staged.result);
    }
    entry.bytes.clear();
    Stepped();
    if (!entry.old) continue;
    staged = StageFileAs(entry.target, *entry.old, std::filesystem::path(entry.backup).filename());
    if (staged.result.status != WriteStatus::kOk) {
      entry.backup.clear();
      ThrowCannotCreate(entry.target, staged.result);
    }
    entry.old.reset();
    Stepped();
  }
}

void FileSetReplacement::Commit() {
  if (entries_.empty()) return;
  const std::string journal = Beside(entries_.front().target, JournalName());
  const FileWrite written = WriteFileAtomically(journal, JournalText(entries_));
  if (written.status != WriteStatus::kOk) ThrowCannotCreate(entries_.front().target, written);
  journal_ = journal;
  // Held while this replacement runs, so another program's start does not take it for cut short.
  journalLock_ = TryLockFile(journal_);
  Stepped();
  WriteTemporaries();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const FileWrite placed = ReplaceWithStaged(entries_[i].staged, entries_[i].target);
    if (placed.status != WriteStatus::kOk) {
      // A rename that went through but could not be flushed is put back with the others.
      std::error_code error;
      PutBack(std::filesystem::exists(entries_[i].staged, error) ? i : i + 1);
      ThrowCannotCreate(entries_[i].target, placed);
    }
    entries_[i].staged.clear();
    Stepped();
  }
  for (Entry& entry : entries_) {
    if (entry.backup.empty()) continue;
    RemoveStaged(entry.backup);
    entry.backup.clear();
    Stepped();
  }
  Clean();
}

void FileSetReplacement::PutBack(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    Entry& entry = entries_[i];
    if (entry.backup.empty()) {
      std::error_code ignored;
      std::filesystem::remove(entry.target, ignored);
    } else if (ReplaceWithStaged(entry.backup, entry.target).status == WriteStatus::kOk) {
      entry.backup.clear();
    } else {
      // A copy that could not be put back stays on disk, and so does the journal naming it.
      journal_.clear();
    }
  }
}

void FileSetReplacement::Clean() {
  for (Entry& entry : entries_) {
    if (!entry.staged.empty()) RemoveStaged(entry.staged);
    if (!entry.backup.empty() && !journal_.empty()) RemoveStaged(entry.backup);
    entry.staged.clear();
  }
  if (!journal_.empty()) {
    std::error_code ignored;
    std::filesystem::remove(journal_, ignored);
    journal_.clear();
  }
  UnlockFolder(journalLock_);
  journalLock_ = -1;
}

std::optional<std::vector<FileSetReplacement::JournalEntry>>
FileSetReplacement::ParseJournal(std::string_view text) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) return std::nullopt; // cut short
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  if (lines.size() < 2 || lines.front() != kJournalHeader || lines.back() != "end" ||
      (lines.size() - 2) % 5 != 0)
    return std::nullopt;
  const auto field = [](std::string_view line, std::string_view name) -> std::optional<std::string_view> {
    if (line.size() <= name.size() || !line.starts_with(name) || line[name.size()] != ' ')
      return line == name ? std::optional<std::string_view>("") : std::nullopt;
    return line.substr(name.size() + 1);
  };
  const auto print = [](std::string_view value) -> std::optional<Fingerprint> {
    const std::size_t blank = value.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const auto size = ParseNumber(value.substr(0, blank), 10);
    const auto hash = ParseNumber(value.substr(blank + 1), 16);
    if (!size || !hash) return std::nullopt;
    return Fingerprint{*size, *hash};
  };
  std::vector<JournalEntry> entries;
  for (std::size_t i = 1; i + 1 < lines.size(); i += 5) {
    const auto target = field(lines[i], "target");
    const auto staged = field(lines[i + 1], "staged");
    const auto backup = field(lines[i + 2], "backup");
    const auto newPrint = field(lines[i + 3], "new");
    const auto oldPrint = field(lines[i + 4], "old");
    if (!target || !staged || !backup || !newPrint || !oldPrint) return std::nullopt;
    JournalEntry entry;
    const auto targetPath = Unescaped(*target);
    const auto stagedPath = Unescaped(*staged);
    const auto backupPath = Unescaped(*backup);
    const auto parsedNew = print(*newPrint);
    if (!targetPath || !stagedPath || !backupPath || !parsedNew || targetPath->empty() || stagedPath->empty())
      return std::nullopt;
    entry.target = *targetPath;
    entry.staged = *stagedPath;
    entry.backup = *backupPath;
    entry.newPrint = *parsedNew;
    if (*oldPrint != "-") {
      entry.oldPrint = print(*oldPrint);
      if (!entry.oldPrint || entry.backup.empty()) return std::nullopt;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::optional<std::string> FileSetReplacement::RecoverJournal(const std::string& journal,
                                                              const std::vector<std::string>& folders) {
  const int lock = TryLockFile(journal);
  // A replacement running now holds its journal.
  if (lock < 0) return std::nullopt;
  struct Unlock {
    int handle;
    ~Unlock() { UnlockFolder(handle); }
  } unlock{lock};

  const FileRead read = ReadRegularFile(journal, kSettingsFileCap);
  auto entries = read.status == ReadStatus::kOk ? ParseJournal(read.bytes) : std::nullopt;
  // Only files in the folders being recovered, each with its temporary files beside it.
  const auto inFolders = [&folders](const std::string& path) {
    std::error_code error;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    for (const std::string& folder : folders)
      if (std::filesystem::equivalent(parent, folder, error)) return true;
    return false;
  };
  const auto besideTarget = [](const std::string& path, const std::string& target) {
    return path.empty() ||
           std::filesystem::path(path).parent_path() == std::filesystem::path(target).parent_path();
  };
  if (entries && !std::all_of(entries->begin(), entries->end(), [&](const JournalEntry& entry) {
        return inFolders(entry.target) && besideTarget(entry.staged, entry.target) &&
               besideTarget(entry.backup, entry.target);
      }))
    entries.reset();
  if (!entries)
    return "A save or Default was cut short, and its record \"" + journal +
           "\" cannot be read: check the settings, then remove that file.";

  bool finish = true;
  for (const JournalEntry& entry : *entries)
    if (PrintOfFile(entry.target) != entry.newPrint && PrintOfFile(entry.staged) != entry.newPrint)
      finish = false;

  std::string failed;
  for (const JournalEntry& entry : *entries) {
    const std::optional<Fingerprint> now = PrintOfFile(entry.target);
    if (finish) {
      if (now != entry.newPrint && ReplaceWithStaged(entry.staged, entry.target).status != WriteStatus::kOk)
        failed = entry.target;
      continue;
    }
    if (now == entry.oldPrint) continue;
    if (!entry.oldPrint) {
      std::error_code error;
      // Made by the replacement: only a file holding what it wrote is taken away again.
      if (now == entry.newPrint && !std::filesystem::remove(entry.target, error)) failed = entry.target;
    } else if (PrintOfFile(entry.backup) != entry.oldPrint ||
               ReplaceWithStaged(entry.backup, entry.target).status != WriteStatus::kOk) {
      failed = entry.target;
    }
  }
  if (!failed.empty())
    return "A save or Default was cut short and could not be " + std::string(finish ? "finished" : "undone") +
           ": \"" + failed + "\" could not be replaced. Check the settings, then remove \"" + journal + "\".";
  for (const JournalEntry& entry : *entries) {
    RemoveStaged(entry.staged);
    if (!entry.backup.empty()) RemoveStaged(entry.backup);
  }
  std::error_code ignored;
  std::filesystem::remove(journal, ignored);
  const bool one = entries->size() == 1;
  const std::string count = "its " + std::to_string(entries->size()) + (one ? " file " : " files ");
  return finish ? "A save or Default was cut short; it has been finished: " + count +
                      (one ? "holds" : "hold") + " the new settings."
                : "A save or Default was cut short; it has been undone: " + count + (one ? "is" : "are") +
                      " as before it.";
}

std::vector<std::string> FileSetReplacement::Recover(const std::vector<std::string>& folders) {
  std::vector<std::string> told;
  for (const std::string& folder : folders) {
    std::error_code error;
    std::vector<std::string> journals;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
      const std::string name = it->path().filename().string();
      if (name.starts_with(kJournalPrefix) && name.ends_with(kJournalSuffix))
        journals.push_back(it->path().string());
    }
    for (const std::string& journal : journals)
      if (auto line = RecoverJournal(journal, folders)) told.push_back(std::move(*line));
  }
  return told;
}

} // namespace vorlix
