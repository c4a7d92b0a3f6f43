#pragma once

#include <clocale>
#include <string>

namespace vorlix::test {

// Runs one scope under a locale, as a Qt program runs under the user's (setlocale(LC_ALL, "")),
// and puts the old one back. Ok() is false when the machine lacks the locale (scripts/setup makes
// de_DE.UTF-8).
class ScopedLocale {
public:
  explicit ScopedLocale(const char* name) : old_(std::setlocale(LC_ALL, nullptr)) {
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
  }
  ~ScopedLocale() { std::setlocale(LC_ALL, old_.c_str()); }
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;
  bool Ok() const { return ok_; }

private:
  std::string old_;
  bool ok_ = false;
};

// A locale whose decimal separator is a comma.
inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

} // namespace vorlix::test
