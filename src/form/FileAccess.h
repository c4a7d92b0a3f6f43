#pragma once

#include <cstddef>
#include <string>

namespace vorlix {

// Everything in the working folder is untrusted: a file is read only when it is a regular file
// reached without following a link in its last part, opened without blocking (a FIFO of the
// same name never hangs us), and no larger than the caller's cap.
enum class ReadStatus {
  kOk,
  kMissing,    // nothing of that name
  kNotRegular, // a link, FIFO, device, socket or folder
  kTooLarge,   // larger than the cap
  kFailed,     // any other error (rights, I/O)
};

struct FileRead {
  ReadStatus status = ReadStatus::kFailed;
  std::string bytes; // the whole file when status is kOk, otherwise empty
  int error = 0;     // errno of the failing call, 0 when none
};

// Caps for the kinds of file the program reads.
inline constexpr std::size_t kSettingsFileCap = 1u << 20; // settings and image files
inline constexpr std::size_t kMacroFileCap = 4u << 20;    // macro files
inline constexpr std::size_t kPictureFileCap = 8u << 20;  // skin pictures

FileRead ReadRegularFile(const std::string& path, std::size_t maxBytes);

} // namespace vorlix
