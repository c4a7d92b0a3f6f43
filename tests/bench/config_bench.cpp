// Loading and saving one mode's image file (section "Mode1_data", keys Data0..Data63), the file
// work behind every mode switch (five loads) and every Save (one load and one rewrite); and
// loading files far larger than the program writes, as a damaged or hostile working folder holds.
#include "config/IniFile.h"
#include "config/ModeImage.h"
#include "device/VirtualMouse.h"
#include "form/FileAccess.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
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

// A temporary folder holding one generated file of about `bytes` bytes: padding sections of 64
// keys each, then `tail` (the sections a reader looks for), so every lookup has the whole file
// in front of it.
class BigFileFolder {
public:
  BigFileFolder(const std::string& name, std::size_t bytes, const std::string& tail) {
    std::random_device seed;
    folder_ = fs::temp_directory_path() / ("vorlix-config-bench-" + std::to_string(seed()));
    fs::create_directories(folder_);
    file_ = folder_ / name;
    std::string text;
    text.reserve(bytes + tail.size());
    for (std::size_t section = 0; text.size() + tail.size() < bytes; ++section) {
      text += "[Pad" + std::to_string(section) + "]\r\n";
      for (std::size_t k = 0; k < 64 && text.size() + tail.size() < bytes; ++k)
        text += DataKey(k) + "=" + std::to_string(k * 7 % 256) + "\r\n";
    }
    text += tail;
    std::ofstream(file_, std::ios::binary) << text;
  }
  BigFileFolder(const BigFileFolder&) = delete;
  BigFileFolder& operator=(const BigFileFolder&) = delete;
  ~BigFileFolder() {
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  const fs::path& File() const { return file_; }

private:
  fs::path folder_;
  fs::path file_;
};

// Sizes: 4 MB and 40 MB (over the settings cap, so they read as unreadable) and just under it.
constexpr std::int64_t kJustUnderSettingsCap = static_cast<std::int64_t>(kSettingsFileCap) - 1024;

std::string ImageSectionText(const std::string& section) {
  std::string text = "[" + section + "]\r\n";
  for (std::size_t k = 0; k < 64; ++k) text += DataKey(k) + "=" + std::to_string(k) + "\r\n";
  return text;
}

// Loading an image file with the mode's section at the end and reading its 64 keys.
void BM_LoadBigImageFile(benchmark::State& state) {
  const BigFileFolder folder("Mode1_data.ini", static_cast<std::size_t>(state.range(0)),
                             ImageSectionText(kSection));
  for (auto _ : state) benchmark::DoNotOptimize(LoadImage(folder.File()));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LoadBigImageFile)
    ->Arg(kJustUnderSettingsCap)
    ->Arg(4 << 20)
    ->Arg(40 << 20)
    ->Unit(benchmark::kMillisecond);

// The emulator's own file: 1601 lookups (five modes, ten macro slots, the firmware version).
void BM_LoadBigVirtualMouseFile(benchmark::State& state) {
  std::string tail;
  for (int mode = 1; mode <= 5; ++mode) tail += ImageSectionText("Mode" + std::to_string(mode));
  const BigFileFolder folder(VirtualMouse::kPersistenceFileName, static_cast<std::size_t>(state.range(0)),
                             tail + "[Device]\r\nFirmwareVersion=40\r\n");
  for (auto _ : state) {
    VirtualMouse mouse(folder.File());
    benchmark::DoNotOptimize(mouse.FirmwareVersion());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_LoadBigVirtualMouseFile)
    ->Arg(kJustUnderSettingsCap)
    ->Arg(4 << 20)
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vorlix
