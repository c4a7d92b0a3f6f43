// Saving and loading a macro file enciphers or deciphers every line: measure a 200-line file.
// Save and Apply compile every macro from its file: measure ten 500-line macros.
// Selecting a macro loads it into the page's content list: measure a 500-line macro.
#include "macro/DesCipher.h"
#include "macro/MacroCompiler.h"
#include "macro/MacroFile.h"
#include "macro/MacroPage.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr std::string_view kKey = "Brolt";

// The header, then delay, key-down and key-up lines as recording writes them.
std::vector<std::string> MacroContent(int lines) {
  std::vector<std::string> content{"1"};
  for (int i = 1; i < lines; ++i) {
    switch (i % 3) {
    case 1:
      content.push_back("0 " + std::to_string(100 + i));
      break;
    case 2:
      content.push_back("1 A CODE:0004");
      break;
    default:
      content.push_back("2 A CODE:0004");
      break;
    }
  }
  return content;
}

void BM_EncipherMacroFile(benchmark::State& state) {
  const auto content = MacroContent(200);
  for (auto _ : state)
    for (const auto& line : content) benchmark::DoNotOptimize(vorlix::DesEncryptHex(line, kKey));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(content.size()));
}
BENCHMARK(BM_EncipherMacroFile);

void BM_DecipherMacroFile(benchmark::State& state) {
  std::vector<std::string> file;
  for (const auto& line : MacroContent(200)) file.push_back(vorlix::DesEncryptHex(line, kKey));
  for (auto _ : state)
    for (const auto& line : file) benchmark::DoNotOptimize(vorlix::DesDecryptHex(line, kKey));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_DecipherMacroFile);

void BM_MacroFileRoundTrip(benchmark::State& state) {
  const auto content = MacroContent(200);
  for (auto _ : state)
    for (const auto& line : content)
      benchmark::DoNotOptimize(vorlix::DesDecryptHex(vorlix::DesEncryptHex(line, kKey), kKey));
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(content.size()));
}
BENCHMARK(BM_MacroFileRoundTrip);

void BM_CompileTenMacros(benchmark::State& state) {
  const vorlix::test::TempDir dir;
  const vorlix::MacroFile files(dir.Path(), std::string(kKey));
  std::vector<std::string> names;
  for (int i = 0; i < vorlix::kMacroSlotCount; ++i) {
    names.push_back("macro" + std::to_string(i));
    files.SaveMacroContent(names.back(), MacroContent(500));
  }
  vorlix::test::FakeHost host;
  const vorlix::MacroCompiler compiler(files, host);
  const vorlix::RepeatSettings repeat{.looping = false, .cycles = true, .cycleCount = "1"};
  vorlix::MacroSlots slots{};
  for (auto _ : state) {
    const vorlix::CompiledMacros result = compiler.CompileMacros(names, repeat, slots);
    if (result.error) state.SkipWithError(result.error->c_str());
    benchmark::DoNotOptimize(result.slotImages);
  }
  state.SetItemsProcessed(state.iterations() * vorlix::kMacroSlotCount);
}
BENCHMARK(BM_CompileTenMacros)->Unit(benchmark::kMillisecond);

void BM_LoadMacroIntoContentList(benchmark::State& state) {
  const vorlix::test::TempDir dir;
  vorlix::ControlTable controls;
  vorlix::Bindings bindings;
  vorlix::Skins skins;
  vorlix::test::FakeHost host;
  vorlix::MacroPage page({controls, bindings, skins, host});
  page.SetMacroFolder(dir.Path().string(), std::string(kKey));
  page.Files().SaveMacroContent("long", MacroContent(500));
  for (auto _ : state) {
    page.LoadMacroContent("long");
    benchmark::DoNotOptimize(controls["macro_content"].items.size());
  }
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_LoadMacroIntoContentList)->Unit(benchmark::kMillisecond);

} // namespace
