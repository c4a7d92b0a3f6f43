#include "app/ui/SkinComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace vorlix {

namespace {
// Rows of the drop-down list before it scrolls: ten macros fit.
constexpr int kVisibleRows = 10;
constexpr int kTextPadding = 4;
} // namespace

SkinComboBox::SkinComboBox(QWidget* parent) : QComboBox(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setMaxVisibleItems(kVisibleRows);
  view()->setTextElideMode(Qt::ElideRight);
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
    // A name cut short in the list is shown whole under the pointer.
    for (int i = 0; i < count(); ++i) setItemData(i, items[i], Qt::ToolTipRole);
  }
  setCurrentIndex(selected);
}

QRect SkinComboBox::TextRect() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  return style()
      ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
      .adjusted(kTextPadding, 0, -kTextPadding, 0);
}

bool SkinComboBox::Elided() const {
  return !currentText().isEmpty() && fontMetrics().horizontalAdvance(currentText()) > TextRect().width();
}

void SkinComboBox::showPopup() {
  QComboBox::showPopup();
  QWidget* popup = view()->window();
  const QPoint top = mapToGlobal(QPoint(0, 0));
  const QScreen* shown = screen();
  // Above the field where the screen has room; below it otherwise, as the toolkit put it.
  if (popup == nullptr || shown == nullptr || top.y() - popup->height() < shown->geometry().top()) return;
  popup->move(popup->x(), top.y() - popup->height());
}

// The toolkit's own drawing, but a long entry ends in "…" instead of being cut mid-letter.
void SkinComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideRight, TextRect().width());
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPointF centre(width() - 9.0, height() / 2.0 + 1.0);
  QPainterPath arrow(centre + QPointF(-4, -2));
  arrow.lineTo(centre + QPointF(4, -2));
  arrow.lineTo(centre + QPointF(0, 2.5));
  arrow.closeSubpath();
  painter.fillPath(arrow, isEnabled() ? QColor(0x1e, 0xcc, 0xc2) : QColor(0x5a, 0x63, 0x6c));
}

} // namespace vorlix
