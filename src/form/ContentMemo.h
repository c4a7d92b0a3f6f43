#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace vorlix {

// What working out a file's bytes gave (deciphered lines, a parsed settings file), kept per file
// and given again while the file holds the same bytes. The file is still read every time: its
// bytes are the key, not its size or times, so a change of the same size, or one with the old
// time put back, is never taken for the old content. Reading a small file costs little beside
// deciphering or parsing it again, which the window would otherwise do after every click.
template <typename T> class ContentMemo {
public:
  // Files larger than this are worked out every time, so a folder of files at the read caps
  // does not stay in memory twice over; the program's own files are a few kilobytes.
  static constexpr std::size_t kMaxKeptBytes = 64 * 1024;

  // The value of `bytes`, the content of the file `name` as just read: the one kept for that file
  // when it held the same bytes last time, else `make(bytes)`, then kept in its place.
  template <typename Make> T Get(std::string_view name, std::string_view bytes, Make make) {
    auto entry = entries_.find(name);
    if (entry != entries_.end() && entry->second.bytes == bytes) return entry->second.value;
    T value = make(bytes);
    if (bytes.size() > kMaxKeptBytes) {
      Forget(name);
      return value;
    }
    if (entry == entries_.end()) entry = entries_.emplace(std::string(name), Entry{}).first;
    entry->second = {std::string(bytes), value};
    return value;
  }
  // Drops what was kept for a file that is gone.
  void Forget(std::string_view name) {
    if (const auto entry = entries_.find(name); entry != entries_.end()) entries_.erase(entry);
  }

private:
  struct Entry {
    std::string bytes;
    T value;
  };
  std::map<std::string, Entry, std::less<>> entries_;
};

} // namespace vorlix
