// Saving and loading a macro file enciphers or deciphers every line: measure a 200-line file.
// Save and Apply compile every macro from its file: measure ten 500-line macros.
// Selecting a macro loads it into the page's content list: measure a 500-line macro.
// The worst a Macro folder may hold: files at the bound of lines and bytes, loaded into the page
// and compiled ten at a time (run with /usr/bin/time -v and a filter for the peak memory).
#include "macro/DesCipher.h"
#include "macro/MacroCompiler.h"
#include "macro/MacroFile.h"
#include "macro/MacroPage.h"
#include "support/FakeHost.h"
#include "support/TempDir.h"

#include "form/FileAccess.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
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

// A file at the bound: MacroFile::kMaxLines lines, each as long as the byte cap leaves room for
// with CR LF, and each a line the compiler reads (down, delay, up, with a long key name).
std::string FileAtTheBound() {
  const std::size_t room = vorlix::kMacroFileCap / vorlix::MacroFile::kMaxLines - 2; // hex digits
  const std::size_t plain = room / 16 * 8;                                           // whole blocks
  const auto padded = [plain](std::string head, const std::string& tail) {
    head.resize(plain - tail.size(), 'K');
    return head + tail;
  };
  const std::string lines[] = {padded("1 ", " CODE:0004"), "0 " + std::string(plain - 4, '0') + "50",
                               padded("2 ", " CODE:0004")};
  std::string text = vorlix::DesEncryptHex("1", kKey) + "\r\n";
  for (std::size_t i = 1; i < vorlix::MacroFile::kMaxLines; ++i)
    text += vorlix::DesEncryptHex(lines[i % 3], kKey) + "\r\n";
  return text;
}

// A Macro page on a fresh macro folder, headless.
struct PageRig {
  PageRig() { page.SetMacroFolder(dir.Path().string(), std::string(kKey)); }
  const vorlix::test::TempDir dir;
  vorlix::ControlTable controls;
  vorlix::Bindings bindings;
  vorlix::Skins skins;
  vorlix::test::FakeHost host;
  vorlix::MacroPage page{{controls, bindings, skins, host}};
};

void WriteAtTheBound(const vorlix::MacroFile& files, const std::string& name, const std::string& text) {
  const vorlix::FileWrite write = vorlix::WriteFileAtomically(files.FilePath(name), text);
  if (write.status != vorlix::WriteStatus::kOk || !vorlix::FitsMacroFile(text)) std::abort();
}

void BM_LoadMacroAtTheBound(benchmark::State& state) {
  PageRig rig;
  vorlix::MacroPage& page = rig.page;
  WriteAtTheBound(page.Files(), "bound", FileAtTheBound());
  for (auto _ : state) {
    page.LoadMacroContent("bound");
    benchmark::DoNotOptimize(rig.controls["macro_content"].items.size());
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(vorlix::MacroFile::kMaxLines));
}
BENCHMARK(BM_LoadMacroAtTheBound)->Unit(benchmark::kMillisecond);

void BM_CompileTenMacrosAtTheBound(benchmark::State& state) {
  const vorlix::test::TempDir dir;
  const vorlix::MacroFile files(dir.Path(), std::string(kKey));
  const std::string text = FileAtTheBound();
  std::vector<std::string> names;
  for (int i = 0; i < vorlix::kMacroSlotCount; ++i) {
    names.push_back("bound" + std::to_string(i));
    WriteAtTheBound(files, names.back(), text);
  }
  vorlix::test::FakeHost host;
  const vorlix::MacroCompiler compiler(files, host);
  const vorlix::RepeatSettings repeat{.looping = false, .cycles = true, .cycleCount = "1"};
  for (auto _ : state) {
    const vorlix::CompiledMacros result = compiler.CompileMacros(names, repeat);
    if (!result.failures.empty()) state.SkipWithError(result.failures.front().text.c_str());
    benchmark::DoNotOptimize(result.slotImages);
  }
  state.SetItemsProcessed(state.iterations() * vorlix::kMacroSlotCount);
}
BENCHMARK(BM_CompileTenMacrosAtTheBound)->Unit(benchmark::kMillisecond);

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
  for (auto _ : state) {
    const vorlix::CompiledMacros result = compiler.CompileMacros(names, repeat);
    if (!result.failures.empty()) state.SkipWithError(result.failures.front().text.c_str());
    benchmark::DoNotOptimize(result.slotImages);
  }
  state.SetItemsProcessed(state.iterations() * vorlix::kMacroSlotCount);
}
BENCHMARK(BM_CompileTenMacros)->Unit(benchmark::kMillisecond);

void BM_LoadMacroIntoContentList(benchmark::State& state) {
  PageRig rig;
  vorlix::MacroPage& page = rig.page;
  page.Files().SaveMacroContent("long", MacroContent(500));
  for (auto _ : state) {
    page.LoadMacroContent("long");
    benchmark::DoNotOptimize(rig.controls["macro_content"].items.size());
  }
  state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_LoadMacroIntoContentList)->Unit(benchmark::kMillisecond);

} // namespace
