#pragma once

#include <QString>

namespace vorlix::test {

// Files named like a skin picture that the program must treat as missing.
enum class HostileSkin {
  kCorrupt,     // a PNG signature and then nothing usable
  kBomb,        // 32 KB on disk, 16384 x 16384 pixels declared and really there
  kQtSizedBomb, // 5000 x 5000: under Qt's own reading limit, over ours
  kOverBudget,  // 4096 x 4096: within the side limit, but more than a cache may hold
  kFifo,        // nobody ever writes to it
  kLink,        // a link to a good picture
  kOverSizeCap, // a good picture followed by more bytes than a picture file may have
};

struct HostileSkinRow {
  const char* name;
  HostileSkin kind;
};

inline constexpr HostileSkinRow kHostileSkins[] = {
    {"corrupt", HostileSkin::kCorrupt},
    {"bomb 16384x16384", HostileSkin::kBomb},
    {"bomb 5000x5000", HostileSkin::kQtSizedBomb},
    {"4096x4096 over the budget", HostileSkin::kOverBudget},
    {"fifo", HostileSkin::kFifo},
    {"link", HostileSkin::kLink},
    {"over the size cap", HostileSkin::kOverSizeCap},
};

// Adds the column "kind" and one row per entry of kHostileSkins to a data-driven test.
void AddHostileSkinRows();

// Puts a hostile file of `kind` at `file`, replacing what was there; false when it could not.
bool WriteHostileSkin(HostileSkin kind, const QString& file);

} // namespace vorlix::test
