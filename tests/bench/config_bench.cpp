// Loading and saving one mode's image file (section "Mode1_data", keys Data0..Data63), the file
// work behind every mode switch (five loads) and every Save (one load and one rewrite).
#include "config/IniFile.h"
#include "config/ModeImage.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

namespace vorlix {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSection = "Mode1_data";

std::string DataKey(std::size_t k) { return "Data" + std::to_string(k); }

// A temporary folder holding one filled image file, removed at the end of the benchmark.
class ImageFileFolder {
public:
  ImageFileFolder() {
    std::random_device seed;
    folder_ = fs::temp_directory_path() / ("vorlix-config-bench-" + std::to_string(seed()));
    fs::create_directories(folder_);
    IniFile file(File());
    for (std::size_t k = 0; k < std::tuple_size_v<ModeImage>; ++k)
      file.WriteInteger(kSection, DataKey(k), static_cast<int>(k * 3 % 256));
    file.Save();
  }
  ImageFileFolder(const ImageFileFolder&) = delete;
  ImageFileFolder& operator=(const ImageFileFolder&) = delete;
  ~ImageFileFolder() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  fs::path File() const { return folder_ / "Mode1_data.ini"; }

private:
  fs::path folder_;
};

ModeImage LoadImage(const fs::path& path) {
  const IniFile file(path);
  ModeImage image{};
  for (std::size_t k = 0; k < image.size(); ++k)
    image[k] = static_cast<std::uint8_t>(file.ReadInteger(kSection, DataKey(k), 0));
  return image;
}

void SaveImage(const fs::path& path, const ModeImage& image) {
  IniFile file(path);
  for (std::size_t k = 0; k < image.size(); ++k) file.WriteInteger(kSection, DataKey(k), image[k]);
  file.Save();
}

void BM_LoadImageFile(benchmark::State& state) {
  const ImageFileFolder folder;
  for (auto _ : state) benchmark::DoNotOptimize(LoadImage(folder.File()));
}
BENCHMARK(BM_LoadImageFile);

void BM_SaveImageFile(benchmark::State& state) {
  const ImageFileFolder folder;
  ModeImage image{};
  for (auto _ : state) {
    ++image[7];
    SaveImage(folder.File(), image);
  }
}
BENCHMARK(BM_SaveImageFile);

void BM_LoadAndSaveImageFile(benchmark::State& state) {
  const ImageFileFolder folder;
  for (auto _ : state) {
    ModeImage image = LoadImage(folder.File());
    ++image[7];
    SaveImage(folder.File(), image);
  }
}
BENCHMARK(BM_LoadAndSaveImageFile);

// The in-memory part alone: parse a 64-key file, read every key, write every key, serialise.
void BM_ParseReadWriteSerialise(benchmark::State& state) {
  const ImageFileFolder folder;
  const std::string text = IniFile(folder.File()).ToText();
  for (auto _ : state) {
    auto file = IniFile::FromText(text);
    int sum = 0;
    for (std::size_t k = 0; k < 64; ++k) sum += file.ReadInteger(kSection, DataKey(k), 0);
    for (std::size_t k = 0; k < 64; ++k) file.WriteInteger(kSection, DataKey(k), sum & 0xFF);
    benchmark::DoNotOptimize(file.ToText());
  }
}
BENCHMARK(BM_ParseReadWriteSerialise);

} // namespace
} // namespace vorlix
