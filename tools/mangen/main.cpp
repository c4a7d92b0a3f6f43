// mangen: writes the manual page of vorlix-driver or vorlixctl from the same table their --help
// prints, so the two never drift apart. Usage: mangen <vorlix-driver|vorlixctl> <output file>

#include "app/ProgramInfo.h"
#include "cli/CtlArguments.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: mangen <vorlix-driver|vorlixctl> <output file>\n");
    return 2;
  }
  const std::string_view program = argv[1];
  const vorlix::ManualPage* page = nullptr;
  if (program == "vorlix-driver") page = &vorlix::ProgramInfo::Manual();
  if (program == "vorlixctl") page = &vorlix::CtlArguments::Manual();
  if (page == nullptr) {
    std::fprintf(stderr, "mangen: no manual page for %s\n", argv[1]);
    return 2;
  }
  const std::string text = page->ManText(vorlix::ProgramInfo::kVersionText);
  // Written beside the target and renamed, so an interrupted build leaves no half page.
  const std::filesystem::path target = argv[2];
  std::filesystem::path temporary = target;
  temporary += ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out.flush()) {
      std::fprintf(stderr, "mangen: unable to write %s\n", temporary.c_str());
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, target, error);
  if (error) {
    std::fprintf(stderr, "mangen: unable to write %s: %s\n", argv[2], error.message().c_str());
    return 1;
  }
  return 0;
}
