// Finds a shaped window in a screenshot and checks how it shows: outside its shape the screen
// shows what lay beneath, inside it the skin picture that shapes it is visible, and nowhere a
// pixel of a forbidden colour (a window's key colour as drawn).
// Usage: shot_check <shot.png> <beneath: picture.png or RRGGBB> <skin.png> <window WxH>
//                   <skin key RRGGBB> [forbidden RRGGBB]
// The skin lies at the window's top left; its pixels that are less than half opaque or of its key
// colour are outside the shape, and so is every pixel of the window beyond the skin.
#include <QImage>
#include <QSize>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<QRgb> Colour(const char* text) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text, &end, 16);
  if (end == text || *end != '\0' || value > 0xffffff) return std::nullopt;
  return static_cast<QRgb>(value);
}

QImage Load(const char* file) {
  return QImage(QString::fromLocal8Bit(file)).convertToFormat(QImage::Format_RGB32);
}

struct Match {
  QPoint at;
  long inside = 0; // opaque skin pixels on the screen
  long equal = 0;  // of them, shown exactly
};

} // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: shot_check <shot.png> <beneath.png|RRGGBB> <skin.png> <WxH> <key RRGGBB> "
                         "[forbidden RRGGBB]\n");
    return 2;
  }
  const QImage shot = Load(argv[1]);
  const std::optional<QRgb> beneathColour = Colour(argv[2]);
  QImage beneath = beneathColour ? QImage() : Load(argv[2]);
  if (beneathColour) {
    beneath = QImage(shot.size(), QImage::Format_RGB32);
    beneath.fill(*beneathColour | 0xff000000u);
  }
  const QImage skin = QImage(QString::fromLocal8Bit(argv[3])).convertToFormat(QImage::Format_ARGB32);
  int width = 0, height = 0;
  const std::optional<QRgb> key = Colour(argv[5]);
  const std::optional<QRgb> forbiddenArgument = argc > 6 ? Colour(argv[6]) : std::nullopt;
  const bool checkForbidden = forbiddenArgument.has_value();
  const QRgb forbidden = forbiddenArgument.value_or(0);
  if (shot.isNull() || beneath.size() != shot.size() || skin.isNull() || !key ||
      (argc > 6 && !checkForbidden) || std::sscanf(argv[4], "%dx%d", &width, &height) != 2 || width <= 0 ||
      height <= 0) {
    std::fprintf(stderr, "shot_check: unreadable picture or argument\n");
    return 2;
  }
  const auto shaped = [&](int x, int y) {
    if (x >= skin.width() || y >= skin.height()) return false;
    const QRgb pixel = skin.pixel(x, y);
    return qAlpha(pixel) >= 128 && (pixel & 0xffffff) != *key;
  };

  int failures = 0;
  if (checkForbidden) {
    long count = 0;
    QPoint first;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if ((shot.pixel(x, y) & 0xffffff) == forbidden && count++ == 0) first = {x, y};
    if (count != 0) {
      std::printf("FAIL: %ld pixels of colour %06x on the screen, the first at %d,%d\n", count, forbidden,
                  first.x(), first.y());
      ++failures;
    } else {
      std::printf("ok: no pixel of colour %06x on the screen\n", forbidden);
    }
  }

  // Where the window is: the changed part of the screen, aligned with the skin's own outline,
  // then the best place near it (an edge pixel may match what lay beneath).
  QRect changed, outline;
  for (int y = 0; y < shot.height(); ++y)
    for (int x = 0; x < shot.width(); ++x)
      if (shot.pixel(x, y) != beneath.pixel(x, y)) changed |= QRect(x, y, 1, 1);
  for (int y = 0; y < std::min(height, skin.height()); ++y)
    for (int x = 0; x < std::min(width, skin.width()); ++x)
      if (shaped(x, y)) outline |= QRect(x, y, 1, 1);
  if (changed.isEmpty() || outline.isEmpty()) {
    std::printf("FAIL: no window on the screen\n");
    return 1;
  }
  const auto score = [&](QPoint at) {
    Match match{at};
    for (int y = outline.top(); y <= outline.bottom(); ++y)
      for (int x = outline.left(); x <= outline.right(); ++x) {
        const QPoint screen = at + QPoint(x, y);
        if (!shaped(x, y) || !shot.rect().contains(screen)) continue;
        ++match.inside;
        match.equal += (shot.pixel(screen) & 0xffffff) == (skin.pixel(x, y) & 0xffffff);
      }
    return match;
  };
  Match best;
  const QPoint guess = changed.topLeft() - outline.topLeft();
  for (int dy = -4; dy <= 4; ++dy)
    for (int dx = -4; dx <= 4; ++dx)
      if (const Match m = score(guess + QPoint(dx, dy)); m.equal > best.equal) best = m;
  const double shown =
      best.inside != 0 ? static_cast<double>(best.equal) / static_cast<double>(best.inside) : 0;
  std::printf("window at %d,%d: %ld of %ld skin pixels shown exactly (%.0f%%)\n", best.at.x(), best.at.y(),
              best.equal, best.inside, shown * 100);
  // Controls cover much of a skin; a third shown as drawn is well above chance.
  if (shown < 0.33) {
    std::printf("FAIL: the skin is not visible\n");
    ++failures;
  } else {
    std::printf("ok: the skin is visible\n");
  }

  long leaks = 0;
  QPoint first;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const QPoint screen = best.at + QPoint(x, y);
      if (shaped(x, y) || !shot.rect().contains(screen)) continue;
      if (shot.pixel(screen) != beneath.pixel(screen) && leaks++ == 0) first = {x, y};
    }
  if (leaks != 0) {
    std::printf(
        "FAIL: %ld pixels outside the shape cover what lies beneath, the first at %d,%d of the window "
        "(%06x)\n",
        leaks, first.x(), first.y(), shot.pixel(best.at + first) & 0xffffff);
    ++failures;
  } else {
    std::printf("ok: outside the shape the screen shows what lies beneath\n");
  }
  return failures == 0 ? 0 : 1;
}
