#include "app/ui/SkinTrackBar.h"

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
  setFocusPolicy(Qt::NoFocus);
  // Should a click still reach the page step, one position, never the ten of a whole 0..10 bar.
  setPageStep(1);
}

QRect SkinTrackBar::ThumbRect() const {
  const int span = std::max(0, width() - kThumbWidth);
  const int x =
      QStyle::sliderPositionFromValue(minimum(), maximum(), sliderPosition(), span, invertedAppearance());
  return QRect(x, 1, kThumbWidth, std::max(0, height() - 2));
}

void SkinTrackBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const int grooveTop = (height() - kGrooveHeight) / 2;
  const QRect groove(kThumbWidth / 2, grooveTop, std::max(0, width() - kThumbWidth), kGrooveHeight);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kGroove);
  painter.drawRoundedRect(groove, 2, 2);
  const QRect thumb = ThumbRect();
  painter.setBrush(kTravelled);
  painter.drawRoundedRect(QRect(groove.left(), grooveTop, thumb.center().x() - groove.left(), kGrooveHeight),
                          2, 2);
  painter.setBrush(isEnabled() ? kThumb : kThumbDisabled);
  painter.drawRoundedRect(thumb, 2, 2);
}

} // namespace vorlix

namespace vorlix {

// A page step of a 0..10 bar sent a click at "7" to the end; the thumb goes where the click is,
// and the press then drags it from there.
void SkinTrackBar::mousePressEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  if (event->button() == Qt::LeftButton && !ThumbRect().contains(at)) {
    const int span = std::max(0, width() - kThumbWidth);
    const int x = std::clamp(at.x() - kThumbWidth / 2, 0, span);
    setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), x, span, invertedAppearance()));
  }
  QSlider::mousePressEvent(event);
}

} // namespace vorlix
