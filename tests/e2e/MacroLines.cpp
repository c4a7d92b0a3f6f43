// Prints the plain lines of a macro file, one per line, so an end-to-end script can check what
// the program recorded. Usage: macro_lines <file.spm> [key]
#include "form/FileAccess.h"
#include "macro/MacroFile.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: macro_lines <file.spm> [key]\n");
    return 2;
  }
  const vorlix::FileRead read = vorlix::ReadRegularFile(argv[1], vorlix::kMacroFileCap);
  if (read.status != vorlix::ReadStatus::kOk) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  const vorlix::MacroContent content = vorlix::DecipherMacroText(read.bytes, argc > 2 ? argv[2] : "Brolt");
  for (const std::string& line : content.lines) std::printf("%s\n", line.c_str());
  if (content.error) {
    std::fprintf(stderr, "%s\n", content.error->c_str());
    return 1;
  }
  return 0;
}
