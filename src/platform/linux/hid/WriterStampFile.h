#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// The writer stamp of one mouse, kept in a small file of the user's private runtime folder named
// after the device's identity, so every writer this user runs meets the same one. A replug gives
// the device a new identity, and with it a new file.
class WriterStampFile {
public:
  static constexpr const char* kFilePrefix = "vorlix-driver-writer-";

  // `folder` empty: the user has no runtime folder, and no stamp is ever kept.
  explicit WriterStampFile(std::filesystem::path folder);
  // The folder named by XDG_RUNTIME_DIR, or none when it is unset or not absolute.
  static std::filesystem::path RuntimeFolder();

  // nullopt when there is no file or it holds no stamp; a link or anything but a small regular
  // file is never read.
  std::optional<std::uint64_t> Read(std::string_view identity) const;
  // Replaces the file at once (temporary file, then rename).
  bool Write(std::string_view identity, std::uint64_t stamp) const;

private:
  std::optional<std::string> PathOf(std::string_view identity) const;

  std::filesystem::path folder_;
};

} // namespace vorlix
