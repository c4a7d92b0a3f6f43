#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The factory copies of the settings and image files ("Default_" + name, beside the working file)
// and how Default puts one back.
class FactoryCopy {
public:
  static constexpr std::string_view kPrefix = "Default_";

  // The factory file of `target`: the same folder, the name with kPrefix in front.
  static std::string FactoryFileOf(const std::string& target);

  // Copies `factory` over `target` as text: every line, each ending in CR LF. Throws UserError
  // "Cannot open file "<factory>". <reason>" when the factory file cannot be read and
  // "Cannot create file "<target>". <reason>" when the target cannot be written; the target is
  // replaced atomically, so a failed copy leaves the old file whole.
  static void CopyAsText(const std::string& factory, const std::string& target);

  // One file Default puts back: its working file, and whether a missing one is made from the
  // factory copy (an image file: without it its mode cannot be sent) or stays missing.
  struct Restore {
    std::string target;
    bool createMissing = false;
  };
  // Copies the factory file of every target as CopyAsText does, all or nothing: targets without a
  // factory file are skipped, and on the first error (the same texts as CopyAsText) no file has
  // changed. Returns how many files were replaced or made.
  static std::size_t RestoreAll(const std::vector<Restore>& files);

  // `text` with every line ended by CR LF; CR LF, LF and a lone CR all end a line.
  static std::string WithCrLf(std::string_view text);
};

} // namespace vorlix
