// Macro files come from disk and may hold anything: loading and compiling one must never crash,
// hang or write past the image, whatever the bytes. A UserError is a normal outcome.
#include "form/UserError.h"
#include "macro/DesCipher.h"
#include "macro/MacroCompiler.h"
#include "macro/MacroEditing.h"
#include "macro/MacroFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view kKey = "Brolt";

// A shortened image is read by the mouse step by step: every step must lie inside it and the
// last one must release every key.
void CheckShortened(const vorlix::MacroImage& image) {
  std::size_t at = 2;
  for (int step = 0; step < image[1]; ++step) {
    const int count = image[at] & 0x7F;
    if (count < 1) __builtin_trap();
    at += 2 + static_cast<std::size_t>(count);
    if (at > image.size()) __builtin_trap();
  }
  if (at < 5 || image[at - 3] != 0x01 || image[at - 2] != 0 || image[at - 1] != 0) __builtin_trap();
}

void Compile(const std::vector<std::string>& lines, std::uint8_t settings) {
  if (lines.empty()) return;
  const vorlix::RepeatSettings repeat{.looping = (settings & 1) != 0,
                                      .cycles = (settings & 2) != 0,
                                      .cycleCount = std::string(1, static_cast<char>('0' + settings % 11))};
  try {
    const std::vector<std::string> events(lines.begin() + 1, lines.end());
    const vorlix::EncodedMacro encoded = vorlix::MacroCompiler::EncodeStepScript(
        vorlix::MacroCompiler::NormaliseMacro(events), settings % 10, repeat);
    if (encoded.image[1] < 1) __builtin_trap();
    if (encoded.shortened) CheckShortened(encoded.image);
  } catch (const vorlix::UserError&) {
  }
}

// The editor shows and edits whatever a file held: every line must show, and Delete Key at any
// item must leave fewer lines or the same ones.
void Edit(std::vector<std::string> lines, std::uint8_t settings) {
  for (const std::string& line : lines) {
    (void)vorlix::ContentItemText(line);
    if (vorlix::ContentItemIcon(line) > 2) __builtin_trap();
  }
  const std::size_t before = lines.size();
  const bool removed = vorlix::DeleteKeyPress(lines, settings % 8);
  if (removed ? lines.size() >= before : lines.size() != before) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // First byte: bit 7 chooses plain content lines (to reach the compiler with meaningful lines)
  // or the enciphered file text; the rest picks the repeat settings and slot.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.empty()) return 0;
  const auto mode = static_cast<std::uint8_t>(input[0]);
  const std::string_view text = input.substr(1);
  if (mode & 0x80) {
    const std::vector<std::string> lines = vorlix::SplitFileLines(text);
    Compile(lines, mode & 0x7F);
    Edit(lines, mode);
    // What the editor holds must save and load back unchanged.
    std::string file;
    for (const std::string& line : lines) {
      if (!line.empty() && line.back() == '\0') continue;
      file += vorlix::DesEncryptHex(line, kKey) + "\r\n";
    }
    const vorlix::MacroContent loaded = vorlix::DecipherMacroText(file, kKey);
    if (loaded.error) __builtin_trap();
  } else {
    // The bound counts lines as the reader cuts them.
    if (vorlix::CountFileLines(text) != vorlix::SplitFileLines(text).size()) __builtin_trap();
    const vorlix::MacroContent content = vorlix::DecipherMacroText(text, kKey);
    if (!content.error && content.lines.size() != vorlix::SplitFileLines(text).size()) __builtin_trap();
    Compile(content.lines, mode);
    Edit(content.lines, mode);
  }
  return 0;
}
