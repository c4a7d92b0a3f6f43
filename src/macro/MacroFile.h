#pragma once

#include "form/ContentMemo.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// What a macro file held when the program last read or wrote it, to tell a change another
// program made since: its bytes (nothing when it could not be read) and its modification time.
struct MacroFileStamp {
  std::optional<std::string> bytes;
  std::filesystem::file_time_type time{};
  bool operator==(const MacroFileStamp&) const = default;
};

// What a load of a macro file gave: the plain lines read (header first) and, when the read ended
// early, the text of the error that ended it. The lines before the error are kept.
struct MacroContent {
  std::vector<std::string> lines;
  std::optional<std::string> error;
  MacroFileStamp stamp; // what was read
};

// The macro files of one Macro folder: one file per macro, named after it with ".spm", each plain
// line enciphered with the file key and written as hex text, CR LF after every line.
class MacroFile {
public:
  static constexpr std::string_view kExtension = ".spm";
  // What a macro file may hold, read or written alike, so a file the program saved always loads
  // again. The mouse plays a few dozen steps; this keeps two thousand clicks, and with the byte cap
  // (room for this many of the longest lines the program writes) a file at the bound still loads
  // in a fraction of a second.
  static constexpr std::size_t kMaxLines = 8192;

  MacroFile(std::filesystem::path macroDir, std::string key);

  // Names of the folder's regular files ending in ".spm", without the extension, in the order the
  // file system gives them. A folder, link, FIFO or device of such a name is left out, as is a name
  // that could not be a macro's: none could ever be read or written as a macro. A missing folder
  // lists nothing.
  std::vector<std::string> ListMacroFiles() const;

  // Makes the empty file of a new macro. A file of that name that is there already, listed or
  // not, is never emptied: it is refused with "Macro Name already exists". Throws UserError: the
  // name's problem, that one, or "Cannot create file "<path>". <reason>".
  void CreateMacroFile(std::string_view name) const;

  // Replaces the macro's file with `lines` enciphered, atomically, so a failed save leaves the old
  // file whole. No lines write an empty file. Throws UserError: the name's problem, "Error: the
  // last char is NULL char." (nothing written) or "Cannot create file "<path>". <reason>", where
  // the reason is "File too large" for content beyond what a macro file may hold.
  // Returns what was written.
  MacroFileStamp SaveMacroContent(std::string_view name, const std::vector<std::string>& lines) const;

  // Reads and deciphers the macro's file. A file that cannot be read, or holds more than a macro
  // file may, gives no lines and "Cannot open file "<path>". <reason>"; a line that is not hex text
  // ends the read with "Error: not a Hex String". Never throws for the file's content.
  MacroContent LoadMacroContent(std::string_view name) const;
  // The macro's file read and deciphered, for compiling: the plain lines, or the cipher's error.
  // Throws UserError as ReadFileText does.
  MacroContent ReadDeciphered(std::string_view name) const;

  // The file's bytes. Throws UserError for a bad name or "Cannot open file "<path>". <reason>",
  // also for a file beyond what a macro file may hold.
  std::string ReadFileText(std::string_view name) const;

  // What the macro's file holds now. The time is taken before the bytes, so a write in between
  // shows as a change later rather than hiding one.
  MacroFileStamp Stamp(std::string_view name) const;

  // Removes the macro's file. A file already gone is fine; one that cannot be removed (a
  // read-only folder, a folder of that name) throws UserError
  // "Cannot delete file "<path>". <reason>" and stays.
  void DeleteMacroFile(std::string_view name) const;

  // Copies the macro file `source` from anywhere into the folder under its own file name, or under
  // `as` (a listed macro whose name differs from it only in letter case), replacing a file of that
  // name atomically; returns the macro's name. Throws UserError for a file that is not a macro
  // file by name, a name that cannot be a macro's, a source that cannot be read, or a target that
  // cannot be written.
  std::string ImportMacroFile(const std::filesystem::path& source,
                              const std::optional<std::string>& as = std::nullopt) const;
  // The name a macro file from anywhere has by its file name. Throws UserError as the import does.
  static std::string ImportName(const std::filesystem::path& source);

  std::string FilePath(std::string_view name) const;
  const std::string& Key() const { return key_; }
  const std::filesystem::path& Folder() const { return macroDir_; }

private:
  MacroContent Decipher(std::string_view name, std::string_view bytes) const;

  std::filesystem::path macroDir_;
  std::string key_;
  // The window compiles every listed macro after each click to tell what the mouse holds; the
  // cipher is most of that work, so a file is deciphered again only when its bytes changed.
  mutable ContentMemo<MacroContent> deciphered_;
};

// Lines of a text file ending in CR, LF or CR LF; the end of the last line is optional.
std::vector<std::string> SplitFileLines(std::string_view text);
// How many lines SplitFileLines would give, without making them.
std::size_t CountFileLines(std::string_view text);

// The one bound of macro files: at most kMacroFileCap bytes and MacroFile::kMaxLines lines.
bool FitsMacroFile(std::string_view text);

// The plain lines of a macro file's text. A line that is not hex text ends the work with
// "Error: not a Hex String"; the lines before it are kept.
MacroContent DecipherMacroText(std::string_view text, std::string_view key);

} // namespace vorlix
