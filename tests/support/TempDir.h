#pragma once

#include <filesystem>
#include <random>
#include <sstream>
#include <string>

namespace vorlix::test {

// A fresh folder below the system's temporary folder, removed with everything in it.
class TempDir {
public:
  TempDir() {
    std::random_device seed;
    std::ostringstream name;
    name << "vorlix-test-" << std::hex << seed() << seed();
    path_ = std::filesystem::temp_directory_path() / name.str();
    std::filesystem::create_directories(path_);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ec;
    // Give back write access first, in case a test took it away.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& Path() const { return path_; }

private:
  std::filesystem::path path_;
};

} // namespace vorlix::test
