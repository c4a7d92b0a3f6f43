#include "SkinPainter.h"

#include "form/WindowLayout.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace vorlix::skingen {

namespace {

// One dark look: charcoal panels, hairline edges, one teal accent (the labels' highlight teal).
const QColor kVoid(0x0a, 0x0c, 0x0f);
const QColor kShell(0x12, 0x15, 0x19);
const QColor kShellHi(0x1c, 0x20, 0x26);
const QColor kPanel(0x15, 0x18, 0x1d);
const QColor kPanelHi(0x20, 0x25, 0x2c);
const QColor kEdge(0x2a, 0x31, 0x3a);
const QColor kEdgeHi(0x3e, 0x48, 0x54);
const QColor kMuted(0x8e, 0x9a, 0xa6);
const QColor kAccent(0x00, 0x80, 0x80);
const QColor kAccentHi(0x1e, 0xcc, 0xc2);
const QColor kAccentDeep(0x05, 0x3d, 0x3d);
const QColor kRecord(0xe5, 0x44, 0x44);

// Colour keys of the windows these pictures shape: the main window's maroon (red 128) and the
// money green of the dialogs and the busy window.
constexpr QRgb kMainWindowKey = qRgba(128, 0, 0, 0);
constexpr QRgb kDialogKey = qRgba(192, 220, 192, 0);

QColor WithAlpha(QColor c, int alpha) {
  c.setAlpha(alpha);
  return c;
}

QRectF ToRect(const Place& b) { return QRectF(b.left, b.top, b.width, b.height); }

QImage Blank(const SkinFile& f) {
  QImage img(f.width, f.height, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

// A rectangle with its corners cut at 45 degrees (top-left, top-right, bottom-right, bottom-left).
QPainterPath Chamfered(const QRectF& r, qreal tl, qreal tr, qreal br, qreal bl) {
  QPainterPath path;
  path.moveTo(r.left() + tl, r.top());
  path.lineTo(r.right() - tr, r.top());
  path.lineTo(r.right(), r.top() + tr);
  path.lineTo(r.right(), r.bottom() - br);
  path.lineTo(r.right() - br, r.bottom());
  path.lineTo(r.left() + bl, r.bottom());
  path.lineTo(r.left(), r.bottom() - bl);
  path.lineTo(r.left(), r.top() + tl);
  path.closeSubpath();
  return path;
}

void Begin(QPainter& p) {
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
}

// Fills the outline without anti-aliasing, so a colour-keyed window gets no fringe.
void FillOutline(QPainter& p, const QPainterPath& outline, const QColor& colour) {
  p.setRenderHint(QPainter::Antialiasing, false);
  p.fillPath(outline, colour);
  p.setRenderHint(QPainter::Antialiasing, true);
}

// Everything outside the outline becomes fully transparent, keeping the key colour underneath, and
// everything inside fully opaque: the outline alone decides the window's shape.
QImage FinishShape(const QImage& painted, const QPainterPath& outline, QRgb key) {
  QImage mask(painted.size(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(Qt::transparent);
  {
    QPainter m(&mask);
    FillOutline(m, outline, Qt::white);
  }
  QImage out = painted.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
    const auto* inside = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      line[x] = qAlpha(inside[x]) != 0 ? (line[x] | 0xff000000u) : key;
    }
  }
  return out;
}

void HLineGlow(QPainter& p, qreal x0, qreal x1, qreal y, const QColor& colour, qreal width) {
  QLinearGradient g(x0, y, x1, y);
  g.setColorAt(0.0, WithAlpha(colour, 0));
  g.setColorAt(0.5, colour);
  g.setColorAt(1.0, WithAlpha(colour, 0));
  p.fillRect(QRectF(x0, y, x1 - x0, width), g);
}

void DotGrid(QPainter& p, const QRectF& area, int step, int alpha) {
  const QColor dot = WithAlpha(Qt::white, alpha);
  for (qreal y = area.top() + step / 2.0; y < area.bottom(); y += step) {
    for (qreal x = area.left() + step / 2.0; x < area.right(); x += step) p.fillRect(QRectF(x, y, 1, 1), dot);
  }
}

// Small L-shaped marks in two corners, the accent of every panel.
void CornerBrackets(QPainter& p, const QRectF& r, qreal arm, const QColor& colour) {
  p.save();
  p.setPen(QPen(colour, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
  p.setBrush(Qt::NoBrush);
  const QRectF in = r.adjusted(1, 1, -1, -1);
  p.drawPolyline(
      QPolygonF{QPointF(in.left(), in.top() + arm), in.topLeft(), QPointF(in.left() + arm, in.top())});
  p.drawPolyline(QPolygonF{QPointF(in.right(), in.bottom() - arm), in.bottomRight(),
                           QPointF(in.right() - arm, in.bottom())});
  p.restore();
}

// ---- the mouse, top view, front up ---------------------------------------------------------------

QPointF At(const QRectF& box, qreal u, qreal v) {
  return {box.left() + u * box.width(), box.top() + v * box.height()};
}

QPainterPath MouseBody(const QRectF& b) {
  QPainterPath path(At(b, 0.5, 0.0));
  path.cubicTo(At(b, 0.22, 0.0), At(b, 0.05, 0.09), At(b, 0.04, 0.30));
  path.cubicTo(At(b, 0.03, 0.55), At(b, 0.09, 0.80), At(b, 0.22, 0.93));
  path.cubicTo(At(b, 0.34, 1.0), At(b, 0.66, 1.0), At(b, 0.78, 0.93));
  path.cubicTo(At(b, 0.91, 0.80), At(b, 0.97, 0.55), At(b, 0.96, 0.30));
  path.cubicTo(At(b, 0.95, 0.09), At(b, 0.78, 0.0), At(b, 0.5, 0.0));
  path.closeSubpath();
  return path;
}

QPainterPath MouseSeams(const QRectF& b) {
  QPainterPath path(At(b, 0.5, 0.0));
  path.lineTo(At(b, 0.5, 0.40));
  path.moveTo(At(b, 0.045, 0.36));
  path.quadTo(At(b, 0.5, 0.47), At(b, 0.955, 0.36));
  return path;
}

QRectF MouseWheel(const QRectF& b) { return QRectF(At(b, 0.455, 0.09), At(b, 0.545, 0.25)); }

QRectF MouseDpiButton(const QRectF& b) { return QRectF(At(b, 0.465, 0.29), At(b, 0.535, 0.345)); }

// Side buttons on the left flank: forward (front) and back.
std::array<QRectF, 2> MouseSideButtons(const QRectF& b) {
  return {QRectF(At(b, 0.0, 0.40), At(b, 0.07, 0.50)), QRectF(At(b, 0.005, 0.52), At(b, 0.075, 0.62))};
}

void StrokeGlow(QPainter& p, const QPainterPath& path, const QColor& colour, qreal width) {
  p.strokePath(path, QPen(WithAlpha(colour, 40), width * 5, Qt::SolidLine, Qt::RoundCap));
  p.strokePath(path, QPen(WithAlpha(colour, 90), width * 2.5, Qt::SolidLine, Qt::RoundCap));
  p.strokePath(path, QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
}

void DrawMouseDetails(QPainter& p, const QRectF& b, qreal scale) {
  p.strokePath(MouseSeams(b), QPen(QColor(0x06, 0x07, 0x09), 2.0 * scale));
  p.strokePath(MouseSeams(b).translated(0.8 * scale, 0.8 * scale),
               QPen(WithAlpha(Qt::white, 22), 0.8 * scale));

  const QRectF wheel = MouseWheel(b);
  p.setBrush(QColor(0x07, 0x08, 0x0a));
  p.setPen(QPen(kEdgeHi, 0.8 * scale));
  p.drawRoundedRect(wheel, wheel.width() / 2, wheel.width() / 2);
  p.setPen(QPen(WithAlpha(kAccentHi, 170), 1.0 * scale));
  for (int i = 1; i <= 5; ++i) {
    const qreal y = wheel.top() + wheel.height() * i / 6.0;
    p.drawLine(QPointF(wheel.left() + 2 * scale, y), QPointF(wheel.right() - 2 * scale, y));
  }

  const QRectF dpi = MouseDpiButton(b);
  p.setPen(Qt::NoPen);
  p.setBrush(kAccent);
  p.drawRoundedRect(dpi, 2 * scale, 2 * scale);

  p.setPen(QPen(kEdgeHi, 0.8 * scale));
  p.setBrush(QColor(0x24, 0x2a, 0x31));
  for (const QRectF& side : MouseSideButtons(b)) p.drawRoundedRect(side, 2 * scale, 2 * scale);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::NoBrush);
}

// The large picture of the product in the left panel: the mouse on a lit platform.
void DrawMouseShowcase(QPainter& p, const QRectF& area) {
  const qreal w = 150, h = 268;
  const QRectF body(area.center().x() - w / 2, area.top() + 26, w, h);
  const QPointF floor(area.center().x(), body.bottom() + 14);

  QRadialGradient pool(floor, 150);
  pool.setColorAt(0.0, WithAlpha(kAccent, 110));
  pool.setColorAt(0.5, WithAlpha(kAccent, 30));
  pool.setColorAt(1.0, WithAlpha(kAccent, 0));
  p.save();
  p.translate(floor);
  p.scale(1.0, 0.22);
  p.translate(-floor);
  p.fillRect(QRectF(floor.x() - 160, floor.y() - 160, 320, 320), pool);
  p.restore();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(WithAlpha(kAccentHi, 130), 1.2));
  p.drawEllipse(floor, 118, 22);
  p.setPen(QPen(WithAlpha(kAccentHi, 45), 1.0));
  p.drawEllipse(floor, 150, 30);

  p.setPen(Qt::NoPen);
  p.fillPath(MouseBody(body).translated(5, 9), WithAlpha(Qt::black, 140));
  QLinearGradient shell(body.topLeft(), body.bottomRight());
  shell.setColorAt(0.0, QColor(0x34, 0x3c, 0x46));
  shell.setColorAt(0.45, QColor(0x1b, 0x1f, 0x25));
  shell.setColorAt(1.0, QColor(0x0c, 0x0e, 0x11));
  p.fillPath(MouseBody(body), shell);
  p.strokePath(MouseBody(body), QPen(kEdgeHi, 1.4));

  // A soft sheen on the left button.
  QRadialGradient sheen(At(body, 0.3, 0.16), w * 0.35);
  sheen.setColorAt(0.0, WithAlpha(Qt::white, 34));
  sheen.setColorAt(1.0, WithAlpha(Qt::white, 0));
  p.save();
  p.setClipPath(MouseBody(body));
  p.fillRect(body, sheen);
  p.restore();

  DrawMouseDetails(p, body, 1.5);

  // Light strips along both flanks and the logo chevron on the palm.
  QPainterPath left(At(body, 0.075, 0.56));
  left.cubicTo(At(body, 0.08, 0.70), At(body, 0.13, 0.82), At(body, 0.25, 0.905));
  QPainterPath right(At(body, 0.925, 0.56));
  right.cubicTo(At(body, 0.92, 0.70), At(body, 0.87, 0.82), At(body, 0.75, 0.905));
  StrokeGlow(p, left, kAccentHi, 1.6);
  StrokeGlow(p, right, kAccentHi, 1.6);
  QPainterPath logo(At(body, 0.42, 0.70));
  logo.lineTo(At(body, 0.5, 0.75));
  logo.lineTo(At(body, 0.58, 0.70));
  StrokeGlow(p, logo, kAccentHi, 1.8);
}

// The line drawing of the Keys page, with a marker at each button a label points to.
void DrawMouseSchematic(QPainter& p, const QRectF& body) {
  QLinearGradient shell(body.topLeft(), body.bottomRight());
  shell.setColorAt(0.0, QColor(0x22, 0x28, 0x30));
  shell.setColorAt(1.0, QColor(0x10, 0x13, 0x16));
  p.fillPath(MouseBody(body), shell);
  p.strokePath(MouseBody(body), QPen(WithAlpha(kAccentHi, 150), 1.2));
  DrawMouseDetails(p, body, 1.0);
}

// ---- page backgrounds ----------------------------------------------------------------------------

QRectF VisiblePage() { return QRectF(0, 0, layout::kPage.width, layout::kPage.height); }

void PagePanel(QPainter& p, const SkinFile& f) {
  QLinearGradient g(0, 0, 0, f.height);
  g.setColorAt(0.0, QColor(0x1a, 0x1e, 0x23));
  g.setColorAt(1.0, QColor(0x11, 0x13, 0x17));
  p.fillRect(QRectF(0, 0, f.width, f.height), g);
  DotGrid(p, QRectF(0, 0, f.width, f.height), 14, 9);
  const QRectF page = VisiblePage();
  p.setPen(QPen(kEdge, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(page.adjusted(0.5, 0.5, -0.5, -0.5));
  p.setPen(Qt::NoPen);
  HLineGlow(p, 0, page.width(), 0, WithAlpha(kAccentHi, 90), 1);
  CornerBrackets(p, page.adjusted(3, 3, -3, -3), 12, WithAlpha(kAccentHi, 170));
}

void KeysPage(QPainter& p, const SkinFile& f) {
  PagePanel(p, f);
  for (const Place& key : layout::kKeyLabels) {
    const QRectF slot = ToRect(key).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kEdge, 1));
    p.setBrush(WithAlpha(kVoid, 170));
    p.drawRoundedRect(slot, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRect(QRectF(slot.left() + 1, slot.top() + 5, 2, slot.height() - 10));
  }
  const QRectF body(294, 34, 104, 200);
  DrawMouseSchematic(p, body);
  // Leaders from each shown label (in the order of kKeyLabels) to its button, drawn over the mouse.
  const std::array targets{At(body, 0.26, 0.2),
                           At(body, 0.76, 0.2),
                           MouseWheel(body).center(),
                           MouseSideButtons(body)[1].center(),
                           MouseSideButtons(body)[0].center(),
                           MouseDpiButton(body).center()};
  constexpr qreal kElbow = 289;
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(WithAlpha(kMuted, 170), 1));
  for (std::size_t i = 0; i < layout::kKeyLabels.size(); ++i) {
    const QRectF slot = ToRect(layout::kKeyLabels[i]);
    const QPointF from(slot.right() + 2, slot.center().y());
    p.drawPolyline(QPolygonF{from, QPointF(kElbow, from.y()), targets[i]});
  }
  p.setPen(Qt::NoPen);
  for (const QPointF& t : targets) {
    p.setBrush(WithAlpha(kAccentHi, 70));
    p.drawEllipse(t, 4.5, 4.5);
    p.setBrush(kAccentHi);
    p.drawEllipse(t, 2.2, 2.2);
  }
  p.setBrush(Qt::NoBrush);
  HLineGlow(p, 20, 390, 252, WithAlpha(kEdgeHi, 200), 1);
}

// The motifs of the other pages sit faintly in the lower right, where they do not fight the controls.
const QPointF kMotifCentre(318, 276);

// A framed section of a page: a darker well with a hairline edge and an accent mark beside its
// caption, the caption label sitting at its top left.
void FramedSection(QPainter& p, const QRectF& r) {
  QLinearGradient g(0, r.top(), 0, r.bottom());
  g.setColorAt(0.0, WithAlpha(kPanelHi, 210));
  g.setColorAt(1.0, WithAlpha(kVoid, 190));
  p.setBrush(g);
  p.setPen(QPen(kEdge, 1));
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::NoBrush);
  p.fillRect(QRectF(r.left() + 4, r.top() + 9, 2, 14), kAccent);
  HLineGlow(p, r.left() + 8, r.right() - 8, r.top() + 29, WithAlpha(kEdgeHi, 150), 1);
}

void MacroPage(QPainter& p, const SkinFile& f) {
  using namespace layout::macro;
  PagePanel(p, f);
  for (const Place& section : {kListPanel, kContentPanel}) FramedSection(p, ToRect(section));
  // A faint level meter under the file buttons, the page's motif.
  constexpr std::array kBars{6, 10, 8, 14, 11, 16, 9, 12, 7, 15, 10, 5, 8, 12};
  for (std::size_t i = 0; i < kBars.size(); ++i) {
    const qreal x = 250 + 11.0 * i;
    p.fillRect(QRectF(x, 368 - kBars[i], 6, kBars[i]), WithAlpha(kAccent, 40));
  }
  HLineGlow(p, 20, 400, 354, WithAlpha(kAccentHi, 60), 1);
  for (const Place& option : {kLooping, kCycles}) {
    p.setPen(QPen(kEdgeHi, 1));
    p.setBrush(WithAlpha(kVoid, 200));
    p.drawRoundedRect(ToRect(OptionBox(option)).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::NoBrush);
}

void DpiPage(QPainter& p, const SkinFile& f) {
  using namespace layout::dpi;
  PagePanel(p, f);
  for (const Place& section : {kSensitivityPanel, kReportPanel, kDpiPanel}) FramedSection(p, ToRect(section));
  // The box "XY synch" shows its check mark in.
  p.setBrush(kVoid);
  p.setPen(QPen(kEdgeHi, 1));
  p.drawRoundedRect(ToRect(kXYSynchBox).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
  p.setPen(Qt::NoPen);
  // A faint rail under each level's track bar, lit from its caption, so the rows read as rows.
  for (int level = 1; level <= kLevels; ++level) {
    const QRectF caption = ToRect(LevelCaption(level));
    p.fillRect(QRectF(caption.left() - 4, caption.top() + 2, 2, caption.height() - 4),
               WithAlpha(kAccentHi, 120));
  }
}

// Swatches of the colours the options name, in option order; "Auto" cycles through them.
const std::array<QColor, 7> kLedColours{
    QColor(0xff, 0x3b, 0x3b), QColor(0xff, 0xd6, 0x2e), QColor(0x3c, 0xe0, 0x5a), QColor(0x2e, 0xe6, 0xe6),
    QColor(0x3a, 0x6c, 0xff), QColor(0xb1, 0x4c, 0xff), QColor(0xf2, 0xf2, 0xf2)};

void LedPage(QPainter& p, const SkinFile& f) {
  using namespace layout::led;
  PagePanel(p, f);
  QRadialGradient glow(kMotifCentre, 120);
  glow.setColorAt(0.0, WithAlpha(kAccent, 46));
  glow.setColorAt(1.0, WithAlpha(kAccent, 0));
  p.fillRect(QRectF(kMotifCentre.x() - 120, kMotifCentre.y() - 120, 240, 240), glow);
  p.setBrush(Qt::NoBrush);
  for (int ring = 0; ring < 4; ++ring) {
    p.setPen(QPen(WithAlpha(kAccentHi, 40 - ring * 8), 1.2));
    const qreal r = 26 + ring * 20;
    p.drawArc(QRectF(kMotifCentre.x() - r, kMotifCentre.y() - r, 2 * r, 2 * r), 20 * 16, 140 * 16);
  }
  p.setPen(Qt::NoPen);
  // The motor section is hidden, so it gets no frame.
  for (const layout::led::Section& section : {kSwitch, kBrightness, kFrequency, kColour})
    FramedSection(p, ToRect(section.Frame()));
  for (int option = 0; option < 8; ++option) {
    const QRectF swatch = ToRect(ColourSwatch(option));
    if (option < static_cast<int>(kLedColours.size())) {
      p.setBrush(kLedColours[static_cast<std::size_t>(option)]);
    } else {
      QLinearGradient cycle(swatch.topLeft(), swatch.topRight());
      for (std::size_t i = 0; i + 1 < kLedColours.size(); ++i)
        cycle.setColorAt(static_cast<qreal>(i) / (kLedColours.size() - 2), kLedColours[i]);
      p.setBrush(cycle);
    }
    p.drawRoundedRect(swatch, 1.5, 1.5);
  }
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::NoBrush);
}

// One card per slider row, sized from the same places the page's controls use; the options' marks
// stand in boxes drawn here.
void SystemPage(QPainter& p, const SkinFile& f) {
  PagePanel(p, f);
  const auto cardBottom = [](std::size_t row) {
    for (std::size_t option = 0; option < layout::kSystemOptions.size(); ++option) {
      // Each option belongs to the row just above it.
      const Place& slider = layout::kSystemSliders[row];
      const Place& below = layout::kSystemOptions[option];
      if (below.top > slider.top &&
          (row + 1 == layout::kSystemSliders.size() || below.top < layout::kSystemSliders[row + 1].top))
        return below.Bottom();
    }
    return layout::SystemNumber(layout::kSystemSliders[row], 0).Bottom();
  };
  for (std::size_t row = 0; row < layout::kSystemSliders.size(); ++row) {
    const Place& slider = layout::kSystemSliders[row];
    const qreal top = layout::SystemCaption(slider).top - 6;
    const QRectF card(16.5, top + 0.5, 378 - 1, cardBottom(row) + 6 - top - 1);
    p.setPen(QPen(kEdge, 1));
    p.setBrush(WithAlpha(kVoid, 120));
    p.drawRoundedRect(card, 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawRect(QRectF(card.left() + 1, card.top() + 6, 2, 14));
    // A tick above each position's number, where the thumb stands.
    p.setBrush(WithAlpha(kMuted, 90));
    for (int position = 0; position <= layout::kSystemSliderMaximum; ++position) {
      const qreal x = layout::TrackStopCentre(slider, layout::kSystemSliderMaximum + 1, position);
      p.drawRect(QRectF(x - 0.5, slider.Bottom(), 1, 2));
    }
  }
  for (const Place& option : layout::kSystemOptions) {
    const QRectF box = ToRect(layout::SystemMarkBox(option)).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(kEdgeHi, 1));
    p.setBrush(WithAlpha(kVoid, 200));
    p.drawRoundedRect(box, 2, 2);
  }
  p.setPen(Qt::NoPen);
}

// ---- state pictures ------------------------------------------------------------------------------

struct StateLook {
  QColor top;
  QColor bottom;
  QColor border;
  QColor bar;
};

StateLook LookOf(SkinState state) {
  switch (state) {
  case SkinState::Normal:
    return {QColor(0x23, 0x28, 0x30), QColor(0x16, 0x19, 0x1e), kEdge, kEdgeHi};
  case SkinState::Hover:
    return {QColor(0x2e, 0x35, 0x3f), QColor(0x1e, 0x23, 0x29), kAccent, kAccent};
  case SkinState::Selected:
    return {QColor(0x0d, 0x85, 0x80), QColor(0x05, 0x4c, 0x4a), kAccentHi, kAccentHi};
  }
  return {};
}

void ButtonFace(QPainter& p, const SkinFile& f, qreal cut) {
  const StateLook look = LookOf(f.state);
  const QRectF r(0.5, 0.5, f.width - 1, f.height - 1);
  const QPainterPath face = Chamfered(r, cut, 0, cut, 0);
  QLinearGradient g(0, 0, 0, f.height);
  g.setColorAt(0.0, look.top);
  g.setColorAt(1.0, look.bottom);
  p.fillPath(face, g);
  p.save();
  p.setClipPath(face);
  HLineGlow(p, 0, f.width, 1, WithAlpha(Qt::white, f.state == SkinState::Selected ? 70 : 26), 1);
  p.restore();
  p.strokePath(face, QPen(look.border, 1));
}

void TabUnderline(QPainter& p, const SkinFile& f) {
  // Even along its length, so the 69-pixel tabs may cut it and the 78-pixel tab shows it whole.
  const qreal h = f.height;
  switch (f.state) {
  case SkinState::Normal:
    p.fillRect(QRectF(0, h - 1, f.width, 1), WithAlpha(kEdgeHi, 200));
    break;
  case SkinState::Hover: {
    QLinearGradient glow(0, 0, 0, h);
    glow.setColorAt(0.0, WithAlpha(kAccent, 0));
    glow.setColorAt(1.0, WithAlpha(kAccent, 70));
    p.fillRect(QRectF(0, 0, f.width, h - 2), glow);
    p.fillRect(QRectF(0, h - 2, f.width, 2), kAccent);
    break;
  }
  case SkinState::Selected: {
    QLinearGradient glow(0, 0, 0, h);
    glow.setColorAt(0.0, WithAlpha(kAccentHi, 0));
    glow.setColorAt(1.0, WithAlpha(kAccentHi, 120));
    p.fillRect(QRectF(0, 0, f.width, h - 3), glow);
    p.fillRect(QRectF(0, h - 3, f.width, 3), kAccentHi);
    break;
  }
  }
}

void ModeTile(QPainter& p, const SkinFile& f) {
  ButtonFace(p, f, 7);
  const StateLook look = LookOf(f.state);
  const qreal barHeight = f.state == SkinState::Selected ? 3 : 2;
  p.fillRect(QRectF(8, f.height - 1 - barHeight - 3, f.width - 16, barHeight), look.bar);
}

void Button(QPainter& p, const SkinFile& f) { ButtonFace(p, f, 5); }

QColor GlyphColour(SkinState state) {
  switch (state) {
  case SkinState::Normal:
    return kMuted;
  case SkinState::Hover:
    return kAccentHi;
  case SkinState::Selected:
    return Qt::white;
  }
  return kMuted;
}

void RecordButton(QPainter& p, const SkinFile& f) {
  ButtonFace(p, f, 6);
  const QPointF centre(15, f.height / 2.0);
  const int lit = f.state == SkinState::Normal ? 150 : 255;
  if (f.state != SkinState::Normal) {
    p.setBrush(WithAlpha(kRecord, 70));
    p.drawEllipse(centre, 8, 8);
  }
  p.setBrush(WithAlpha(kRecord, lit));
  p.drawEllipse(centre, 5, 5);
}

void Chevron(QPainter& p, const SkinFile& f, bool up) {
  const qreal cx = 14, cy = f.height / 2.0, half = 5, rise = up ? -3 : 3;
  QPainterPath path(QPointF(cx - half, cy - rise));
  path.lineTo(cx, cy + rise);
  path.lineTo(cx + half, cy - rise);
  p.strokePath(path, QPen(GlyphColour(f.state), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void DelayUpButton(QPainter& p, const SkinFile& f) {
  ButtonFace(p, f, 5);
  Chevron(p, f, true);
}

void DelayDownButton(QPainter& p, const SkinFile& f) {
  ButtonFace(p, f, 5);
  Chevron(p, f, false);
}

void ReportButton(QPainter& p, const SkinFile& f) {
  ButtonFace(p, f, 6);
  const bool on = f.state == SkinState::Selected;
  const QPointF led(10, f.height / 2.0);
  if (on) {
    p.setBrush(WithAlpha(Qt::white, 60));
    p.drawEllipse(led, 5, 5);
  }
  p.setBrush(on ? Qt::white : kEdgeHi);
  p.drawEllipse(led, 2.5, 2.5);
}

void OptionDot(QPainter& p, const SkinFile& f) {
  const QPointF c(f.width / 2.0, f.height / 2.0);
  const qreal r = f.width / 2.0 - 2.5;
  switch (f.state) {
  case SkinState::Normal:
    p.setBrush(kVoid);
    p.setPen(QPen(kEdgeHi, 1.5));
    p.drawEllipse(c, r, r);
    break;
  case SkinState::Hover:
    p.setBrush(WithAlpha(kAccent, 70));
    p.setPen(QPen(kAccentHi, 1.5));
    p.drawEllipse(c, r, r);
    break;
  case SkinState::Selected:
    p.setBrush(WithAlpha(kAccentHi, 50));
    p.drawEllipse(c, r + 2, r + 2);
    p.setBrush(kVoid);
    p.setPen(QPen(kAccentHi, 1.5));
    p.drawEllipse(c, r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccentHi);
    p.drawEllipse(c, r - 3, r - 3);
    break;
  }
  p.setPen(Qt::NoPen);
}

// ---- function menus ------------------------------------------------------------------------------

// Row tops of the menu labels: 4, 28, 53, 77, 101, 125, 150, 174, 198, 222.
qreal MenuRowTop(int row) { return layout::MenuRowTop(row); }
constexpr qreal kMenuRowHeight = layout::kMenuRowHeight;

void Menu(QPainter& p, const SkinFile& f) {
  const QRectF r(0, 0, f.width, f.height);
  QLinearGradient g(0, 0, 0, f.height);
  g.setColorAt(0.0, QColor(0x1d, 0x22, 0x28));
  g.setColorAt(1.0, QColor(0x12, 0x15, 0x19));
  p.fillRect(r, g);
  // Number column.
  p.fillRect(QRectF(1, 1, 19, f.height - 2), WithAlpha(kVoid, 150));
  for (int row = 0; row < f.rows; ++row) {
    const qreal top = MenuRowTop(row);
    // Separators in the gap between two rows.
    const qreal gap = row > 0 ? std::floor((MenuRowTop(row - 1) + kMenuRowHeight + top) / 2) : 0;
    if (row > 0) p.fillRect(QRectF(22, gap, f.sliderLeft - 26, 1), WithAlpha(kEdge, 200));
  }
  // Groove behind the row slider.
  const qreal grooveX = f.sliderLeft + 8;
  p.setBrush(kVoid);
  p.setPen(QPen(kEdge, 1));
  p.drawRoundedRect(QRectF(grooveX - 0.5, 8.5, 3, f.height - 17), 1.5, 1.5);
  p.setPen(QPen(kEdgeHi, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
  p.setPen(Qt::NoPen);
  p.fillRect(QRectF(1, 1, f.width - 2, 2), kAccent);
}

// ---- dialogs, icons, wait animation --------------------------------------------------------------

QImage Dialog(const SkinFile& f) {
  QImage img = Blank(f);
  // The warning dialog shows only 154 of the picture's rows, so the outline ends above them.
  const QRectF r(0, 0, f.width, f.height - 3);
  const QPainterPath outline = Chamfered(r, 14, 6, 14, 6);
  QPainter p(&img);
  Begin(p);
  FillOutline(p, outline, kShell);
  p.setClipPath(outline);
  QLinearGradient g(0, 0, 0, r.height());
  g.setColorAt(0.0, kShellHi);
  g.setColorAt(1.0, QColor(0x0f, 0x11, 0x15));
  p.fillRect(r, g);
  DotGrid(p, r, 14, 8);
  p.fillRect(QRectF(0, 0, r.width(), 46), WithAlpha(Qt::white, 8));
  HLineGlow(p, 10, r.width() - 10, 46, WithAlpha(kAccentHi, 150), 1);
  p.strokePath(outline, QPen(kEdgeHi, 2));
  QPainterPath accent(QPointF(0, 30));
  accent.lineTo(0, 14);
  accent.lineTo(14, 0);
  accent.lineTo(60, 0);
  p.strokePath(accent, QPen(kAccentHi, 3));
  p.end();
  return FinishShape(img, outline, kDialogKey);
}

// 24 x 24 cells: delay, key down, key up (the first digit of a macro line picks the cell).
QImage MacroIcons(const SkinFile& f) {
  QImage img = Blank(f);
  QPainter p(&img);
  Begin(p);
  const QPen stroke(kMuted, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  const QPen accent(kAccentHi, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  // Delay: a clock.
  p.setPen(stroke);
  p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
  p.setPen(accent);
  p.drawPolyline(QPolygonF{QPointF(12, 7), QPointF(12, 12), QPointF(15.5, 14)});
  // Key down and key up: an arrow onto or off a key top.
  for (int cell = 1; cell <= 2; ++cell) {
    const qreal x0 = 24.0 * cell;
    const bool down = cell == 1;
    p.setPen(stroke);
    p.drawLine(QPointF(x0 + 5, 20), QPointF(x0 + 19, 20));
    p.setPen(down ? accent : QPen(kMuted.lighter(130), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const qreal tip = down ? 16 : 3, tail = down ? 3 : 16, head = down ? -5 : 5;
    p.drawLine(QPointF(x0 + 12, tail), QPointF(x0 + 12, tip));
    p.drawPolyline(
        QPolygonF{QPointF(x0 + 7, tip + head), QPointF(x0 + 12, tip), QPointF(x0 + 17, tip + head)});
  }
  return img;
}

QImage WaitFrame(const SkinFile& f) {
  QImage img = Blank(f);
  const QRectF badge(3, 3, f.width - 6, f.height - 6);
  const QPainterPath outline = Chamfered(badge, 26, 26, 26, 26);
  const QPointF c = badge.center();
  QPainter p(&img);
  Begin(p);
  FillOutline(p, outline, kShell);
  QRadialGradient g(c, badge.width() / 1.4);
  g.setColorAt(0.0, QColor(0x1e, 0x23, 0x2a));
  g.setColorAt(1.0, QColor(0x0c, 0x0e, 0x11));
  p.setClipPath(outline);
  p.fillRect(badge, g);
  p.strokePath(outline, QPen(kEdgeHi, 2));
  p.setClipping(false);
  // Twelve spokes; the lit one moves one step per frame and leaves a fading trail.
  for (int spoke = 0; spoke < kWaitFrameCount; ++spoke) {
    const int age = (f.frame - spoke + kWaitFrameCount) % kWaitFrameCount;
    const qreal a = spoke * 2 * std::numbers::pi / kWaitFrameCount - std::numbers::pi / 2;
    const QPointF dir(std::cos(a), std::sin(a));
    const QPointF inner = c + dir * 24, outer = c + dir * 38;
    if (age == 0) p.setPen(QPen(WithAlpha(kAccentHi, 70), 11, Qt::SolidLine, Qt::RoundCap));
    if (age == 0) p.drawLine(inner, outer);
    const qreal t = std::min(1.0, age / 7.0);
    QColor colour = age == 0 ? kAccentHi
                             : QColor::fromRgbF(kAccent.redF() * (1 - t) + kEdge.redF() * t,
                                                kAccent.greenF() * (1 - t) + kEdge.greenF() * t,
                                                kAccent.blueF() * (1 - t) + kEdge.blueF() * t);
    p.setPen(QPen(colour, 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(inner, outer);
  }
  p.setPen(QPen(kEdge, 1.5));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, 12, 12);
  p.end();
  return FinishShape(img, outline, kDialogKey);
}

// ---- the window ----------------------------------------------------------------------------------

void Slot(QPainter& p, const QRectF& r, const QColor& border) {
  QLinearGradient g(0, r.top(), 0, r.bottom());
  g.setColorAt(0.0, kPanelHi);
  g.setColorAt(1.0, kPanel);
  p.setBrush(g);
  p.setPen(QPen(border, 1));
  p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::NoBrush);
}

QImage Window(const SkinFile& f) {
  using namespace layout;
  QImage img = Blank(f);
  const QRectF frame = ToRect(kFrame);
  constexpr qreal kCut = 28;
  const QPainterPath outline = Chamfered(frame, kCut, kCut, 10, kCut);
  QPainter p(&img);
  Begin(p);
  FillOutline(p, outline, kShell);
  p.setClipPath(outline);

  QLinearGradient body(0, frame.top(), 0, frame.bottom());
  body.setColorAt(0.0, kShellHi);
  body.setColorAt(0.2, kShell);
  body.setColorAt(1.0, QColor(0x0d, 0x0f, 0x12));
  p.fillRect(frame, body);
  DotGrid(p, frame, 16, 6);

  // Title band with its logo mark and the minimise and close slots.
  const QRectF title = ToRect(kTitleBar);
  p.fillRect(title, WithAlpha(Qt::black, 70));
  p.fillRect(QRectF(title.left(), title.bottom() - 1, title.width(), 1), kEdge);
  HLineGlow(p, kPage.left - 60, kPage.Right() + 40, title.bottom() - 1, WithAlpha(kAccentHi, 200), 1);
  for (int i = 0; i < 2; ++i) {
    QPainterPath mark(QPointF(50 + 9 * i, 44));
    mark.lineTo(60 + 9 * i, 55);
    mark.lineTo(50 + 9 * i, 66);
    p.strokePath(mark, QPen(i == 0 ? kAccentHi : WithAlpha(kAccentHi, 120), 3.2, Qt::SolidLine, Qt::FlatCap));
  }
  p.fillRect(QRectF(84, 54, 150, 2), WithAlpha(kEdgeHi, 160));
  p.fillRect(QRectF(84, 54, 40, 2), kAccent);
  Slot(p, ToRect(kMinimize), kEdge);
  Slot(p, ToRect(kClose), kEdge);

  // Left panel: product label, the mouse, and the groove of the mode bar.
  const QRectF left = ToRect(kLeftPanel);
  const QPainterPath leftPath = Chamfered(left, 16, 0, 16, 0);
  QLinearGradient leftFill(0, left.top(), 0, left.bottom());
  leftFill.setColorAt(0.0, QColor(0x1b, 0x1f, 0x25));
  leftFill.setColorAt(1.0, QColor(0x10, 0x12, 0x16));
  p.fillPath(leftPath, leftFill);
  p.strokePath(leftPath, QPen(kEdge, 1));
  const QRectF product = ToRect(kProductLabel);
  HLineGlow(p, product.left(), product.right(), product.bottom() + 5, kAccentHi, 1);
  DrawMouseShowcase(p, ToRect(kShowcase));
  const QRectF modes(kModeFirst.left - 4, kModeFirst.top - 6,
                     kModeStep * (kModeCount - 1) + kModeFirst.width + 8, kModeFirst.height + 12);
  p.setBrush(WithAlpha(kVoid, 200));
  p.setPen(QPen(kEdge, 1));
  p.drawRoundedRect(modes.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
  p.setPen(Qt::NoPen);
  p.fillRect(QRectF(modes.left() + 10, modes.top() - 12, 40, 2), kAccent);
  p.fillRect(QRectF(modes.left() + 54, modes.top() - 12, 120, 2), WithAlpha(kEdgeHi, 140));

  // Tab strip with faint separators between the tabs.
  const QRectF tabs(kPage.left, kTabs.front().top, kPage.width, kTabHeight);
  p.fillRect(tabs, WithAlpha(Qt::black, 90));
  p.fillRect(QRectF(tabs.left(), tabs.bottom() - 1, tabs.width(), 1), kEdge);
  for (std::size_t i = 1; i < kTabs.size(); ++i) {
    const qreal x = std::floor((kTabs[i - 1].Right() + kTabs[i].left) / 2.0) + 0.5;
    p.fillRect(QRectF(x, tabs.top() + 10, 1, tabs.height() - 20), WithAlpha(kEdgeHi, 150));
  }

  // The page well, covered by the page backgrounds.
  const QRectF page = ToRect(kPage);
  p.fillRect(page.adjusted(-1, -1, 1, 1), kEdge);
  p.fillRect(page, kVoid);

  // Command row: one slot per command label, all alike: a teal edge is the keyboard focus's alone.
  const QRectF commands = ToRect(kCommandRow);
  p.fillRect(commands, WithAlpha(Qt::black, 80));
  HLineGlow(p, commands.left(), commands.right(), commands.top(), WithAlpha(kEdgeHi, 220), 1);
  for (const Place& command : kCommands) Slot(p, ToRect(command), kEdge);
  for (int i = 0; i < 6; ++i) {
    const qreal x = kCommandMeter.left + 2 + 9 * i;
    p.fillRect(QRectF(x, kCommandMeter.top + 4, 3, 20), WithAlpha(i < 2 ? kAccent : kEdgeHi, 200));
  }

  // Side rails: vent marks beside the left panel and the page.
  for (int i = 0; i < 24; ++i) {
    const qreal y = kPage.top + 14 + 15 * i;
    const QColor vent = WithAlpha(i % 6 == 0 ? kAccent : kEdge, 220);
    p.fillRect(QRectF(kPage.Right() + 24, y, 20, 2), vent);
    p.fillRect(QRectF(frame.left() + 10, y, 14, 2), vent);
  }

  // Footer band under the command row: the status line and the mouse-state line.
  const qreal footer = kFooterTop;
  p.fillRect(QRectF(frame.left(), footer, frame.width(), frame.bottom() - footer), WithAlpha(Qt::black, 60));
  p.fillRect(QRectF(frame.left(), footer, frame.width(), 1), kEdge);
  HLineGlow(p, frame.center().x() - 160, frame.center().x() + 160, footer, WithAlpha(kAccentHi, 160), 1);

  // Outline: hairline edge with accents along the two top cuts.
  p.strokePath(outline, QPen(kEdgeHi, 2));
  for (const qreal side : {1.0, -1.0}) {
    const qreal x0 = side > 0 ? frame.left() : frame.right();
    QPainterPath cut(QPointF(x0, frame.top() + 90));
    cut.lineTo(x0, frame.top() + kCut);
    cut.lineTo(x0 + side * kCut, frame.top());
    cut.lineTo(x0 + side * 200, frame.top());
    p.strokePath(cut, QPen(kAccentHi, 4));
  }
  p.end();
  return FinishShape(img, outline, kMainWindowKey);
}

// ---- dispatch ------------------------------------------------------------------------------------

using Painter = void (*)(QPainter&, const SkinFile&);
using Renderer = QImage (*)(const SkinFile&);

template <Painter paint> QImage Plain(const SkinFile& f) {
  QImage img = Blank(f);
  QPainter p(&img);
  Begin(p);
  paint(p, f);
  return img;
}

struct StyleRenderer {
  SkinStyle style;
  Renderer render;
};

constexpr std::array kRenderers{
    StyleRenderer{SkinStyle::Window, Window},
    StyleRenderer{SkinStyle::KeysPage, Plain<KeysPage>},
    StyleRenderer{SkinStyle::MacroPage, Plain<MacroPage>},
    StyleRenderer{SkinStyle::DpiPage, Plain<DpiPage>},
    StyleRenderer{SkinStyle::LedPage, Plain<LedPage>},
    StyleRenderer{SkinStyle::SystemPage, Plain<SystemPage>},
    StyleRenderer{SkinStyle::TabUnderline, Plain<TabUnderline>},
    StyleRenderer{SkinStyle::ModeTile, Plain<ModeTile>},
    StyleRenderer{SkinStyle::Button, Plain<Button>},
    StyleRenderer{SkinStyle::RecordButton, Plain<RecordButton>},
    StyleRenderer{SkinStyle::DelayUpButton, Plain<DelayUpButton>},
    StyleRenderer{SkinStyle::DelayDownButton, Plain<DelayDownButton>},
    StyleRenderer{SkinStyle::ReportButton, Plain<ReportButton>},
    StyleRenderer{SkinStyle::OptionDot, Plain<OptionDot>},
    StyleRenderer{SkinStyle::Menu, Plain<Menu>},
    StyleRenderer{SkinStyle::Dialog, Dialog},
    StyleRenderer{SkinStyle::MacroIcons, MacroIcons},
    StyleRenderer{SkinStyle::WaitFrame, WaitFrame},
};

} // namespace

QImage RenderSkin(const SkinFile& file) {
  const auto* it = std::find_if(kRenderers.begin(), kRenderers.end(),
                                [&](const StyleRenderer& r) { return r.style == file.style; });
  return it != kRenderers.end() ? it->render(file) : QImage();
}

void PaintIcon(QPainter& p, qreal size) {
  p.setRenderHint(QPainter::Antialiasing);
  const qreal unit = size / 128.0;
  const QRectF tile(4 * unit, 4 * unit, 120 * unit, 120 * unit);
  QLinearGradient back(tile.topLeft(), tile.bottomRight());
  back.setColorAt(0.0, kShellHi);
  back.setColorAt(1.0, kVoid);
  p.setPen(QPen(kAccent, 2 * unit));
  p.setBrush(back);
  p.drawRoundedRect(tile, 22 * unit, 22 * unit);

  const QRectF body(40 * unit, 16 * unit, 48 * unit, 86 * unit);
  QLinearGradient shell(body.topLeft(), body.bottomRight());
  shell.setColorAt(0.0, QColor(0x34, 0x3c, 0x46));
  shell.setColorAt(1.0, QColor(0x0c, 0x0e, 0x11));
  p.setPen(Qt::NoPen);
  p.fillPath(MouseBody(body), shell);
  p.strokePath(MouseBody(body), QPen(kAccentHi, 1.6 * unit));
  DrawMouseDetails(p, body, 0.5 * unit);
  QPainterPath logo(At(body, 0.38, 0.72));
  logo.lineTo(At(body, 0.5, 0.78));
  logo.lineTo(At(body, 0.62, 0.72));
  StrokeGlow(p, logo, kAccentHi, 1.5 * unit);
}

QImage RenderIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter p(&image);
  PaintIcon(p, size);
  p.end();
  return image;
}

} // namespace vorlix::skingen
