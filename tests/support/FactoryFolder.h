#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace vorlix::test {

// The source tree's assets folder, where the factory files are (VORLIX_SOURCE_DIR, set by CTest).
inline std::filesystem::path AssetsFolder() {
  const char* source = std::getenv("VORLIX_SOURCE_DIR");
  return std::filesystem::path(source != nullptr ? source : ".") / "assets";
}

// A working folder `work` as a first run leaves it: configure/ and data/ with the factory files
// whose names start with `prefix` (all "Default_" files by default), each beside the working copy it
// gives ("Default_Mode1.ini" gives "Mode1.ini") unless `withFactoryCopies` is false; the working
// copy of `skip` is not made.
inline void SeedFactoryFiles(const std::filesystem::path& work, std::string_view prefix = "Default_",
                             bool withFactoryCopies = true, std::string_view skip = {}) {
  constexpr std::string_view kFactory = "Default_";
  for (const char* sub : {"configure", "data"}) {
    std::filesystem::create_directories(work / sub);
    for (const auto& entry : std::filesystem::directory_iterator(AssetsFolder() / sub)) {
      const std::string name = entry.path().filename().string();
      if (!name.starts_with(prefix)) continue;
      if (withFactoryCopies) std::filesystem::copy_file(entry.path(), work / sub / name);
      if (name != skip) std::filesystem::copy_file(entry.path(), work / sub / name.substr(kFactory.size()));
    }
  }
}

} // namespace vorlix::test
