#include "app/ui/SkinComboBox.h"

#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

namespace vorlix {

SkinComboBox::SkinComboBox(QWidget* parent) : QComboBox(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setStyleSheet(
      "QComboBox { background: #000000; color: #ffffff; border: 1px solid #2a313a; padding: 0 4px; }"
      "QComboBox:hover { border-color: #3d4752; }"
      "QComboBox:focus { border-color: #1eccc2; }"
      "QComboBox::drop-down { border: none; width: 16px; }"
      "QComboBox QAbstractItemView { background: #000000; color: #ffffff;"
      " selection-background-color: #008080; border: 1px solid #2a313a; }");
}

void SkinComboBox::SetRows(const QStringList& items, int selected) {
  const QSignalBlocker quiet(this);
  QStringList shown;
  shown.reserve(count());
  for (int i = 0; i < count(); ++i) shown << itemText(i);
  if (shown != items) {
    clear();
    addItems(items);
  }
  setCurrentIndex(selected);
}

void SkinComboBox::paintEvent(QPaintEvent* event) {
  QComboBox::paintEvent(event);
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(width() - 9.0, height() / 2.0 + 1.0);
  QPainterPath arrow(centre + QPointF(-4, -2));
  arrow.lineTo(centre + QPointF(4, -2));
  arrow.lineTo(centre + QPointF(0, 2.5));
  arrow.closeSubpath();
  painter.fillPath(arrow, isEnabled() ? QColor(0x1e, 0xcc, 0xc2) : QColor(0x5a, 0x63, 0x6c));
}

} // namespace vorlix
