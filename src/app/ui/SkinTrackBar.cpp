#include "app/ui/SkinTrackBar.h"

#include "app/ui/FocusEdge.h"

#include "form/WindowLayout.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

namespace vorlix {

namespace {
// Scale labels and the backgrounds' ticks line up with the thumb through this width.
constexpr int kThumbWidth = layout::kTrackThumbWidth;
constexpr int kGrooveHeight = 4;
const QColor kGroove(0x2a, 0x31, 0x3a);
const QColor kTravelled(0x00, 0x80, 0x80);
const QColor kThumb(0x1e, 0xcc, 0xc2);
const QColor kThumbDisabled(0x5a, 0x63, 0x6c);
} // namespace

SkinTrackBar::SkinTrackBar(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setAttribute(Qt::WA_TranslucentBackground);
  // The view lets a bar the user moves take the keyboard; a bar that only shows a row does not.
  setFocusPolicy(Qt::NoFocus);
  // Should a click still reach the page step, one position, never the ten of a whole 0..10 bar.
  setPageStep(1);
}

void SkinTrackBar::SetVertical(bool vertical) {
  if (vertical == Vertical()) return;
  setOrientation(vertical ? Qt::Vertical : Qt::Horizontal);
  // QSlider puts a vertical bar's minimum at the bottom unless its appearance is inverted.
  setInvertedAppearance(vertical);
  update();
}

int SkinTrackBar::Span() const { return std::max(0, (Vertical() ? height() : width()) - kThumbWidth); }

int SkinTrackBar::ThumbOffset() const {
  const bool upsideDown = Vertical() ? !invertedAppearance() : invertedAppearance();
  return QStyle::sliderPositionFromValue(minimum(), maximum(), sliderPosition(), Span(), upsideDown);
}

QRect SkinTrackBar::ThumbRect() const {
  if (Vertical()) return QRect(1, ThumbOffset(), std::max(0, width() - 2), kThumbWidth);
  return QRect(ThumbOffset(), 1, kThumbWidth, std::max(0, height() - 2));
}

void SkinTrackBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRect thumb = ThumbRect();
  painter.setPen(Qt::NoPen);
  if (Vertical()) {
    const int grooveLeft = (width() - kGrooveHeight) / 2;
    const QRect groove(grooveLeft, kThumbWidth / 2, kGrooveHeight, Span());
    painter.setBrush(kGroove);
    painter.drawRoundedRect(groove, 2, 2);
    painter.setBrush(kTravelled);
    painter.drawRoundedRect(QRect(grooveLeft, groove.top(), kGrooveHeight, thumb.center().y() - groove.top()),
                            2, 2);
  } else {
    const int grooveTop = (height() - kGrooveHeight) / 2;
    const QRect groove(kThumbWidth / 2, grooveTop, Span(), kGrooveHeight);
    painter.setBrush(kGroove);
    painter.drawRoundedRect(groove, 2, 2);
    painter.setBrush(kTravelled);
    painter.drawRoundedRect(
        QRect(groove.left(), grooveTop, thumb.center().x() - groove.left(), kGrooveHeight), 2, 2);
  }
  painter.setBrush(isEnabled() ? kThumb : kThumbDisabled);
  painter.drawRoundedRect(thumb, 2, 2);
  if (hasFocus()) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(kFocusEdge));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

} // namespace vorlix

namespace vorlix {

// A page step of a 0..10 bar sent a click at "7" to the end; the thumb goes where the click is,
// and the press then drags it from there.
void SkinTrackBar::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton && !ThumbRect().contains(at)) {
    const int along = Vertical() ? at.y() : at.x();
    const int offset = std::clamp(along - kThumbWidth / 2, 0, Span());
    const bool upsideDown = Vertical() ? !invertedAppearance() : invertedAppearance();
    setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), offset, Span(), upsideDown));
  }
  QSlider::mousePressEvent(event);
}

} // namespace vorlix
