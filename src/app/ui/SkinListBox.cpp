#include "app/ui/SkinListBox.h"

#include "app/ui/FocusEdge.h"
#include "app/ui/ScrollBarLook.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace vorlix {

namespace {
const QColor kBackground(0x12, 0x15, 0x19);
const QColor kBorder(0x2a, 0x31, 0x3a);
const QColor kText(0xff, 0xff, 0xff);
const QColor kDisabledText(0x7d, 0x87, 0x90);
const QColor kHover(0x1d, 0x2a, 0x30);
const QColor kSelected(0x00, 0x80, 0x80);
constexpr int kTextRowHeight = 18;
constexpr int kPadding = 4;
} // namespace

SkinListBox::SkinListBox(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setMouseTracking(true);
  viewport()->setMouseTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  verticalScrollBar()->setStyleSheet(kScrollBarStyle);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    viewport()->update();
    if (!settingTop_) emit scrolledByUser(value);
  });
}

int SkinListBox::RowHeight() const { return ownerDrawn_ ? kIconRowHeight : kTextRowHeight; }

void SkinListBox::SetRows(const QStringList& items, const std::vector<int>& icons) {
  items_ = items;
  icons_ = icons;
  selected_ = std::clamp(selected_, -1, static_cast<int>(items_.size()) - 1);
  hovered_ = -1;
  UpdateScrollRange();
  viewport()->update();
}

void SkinListBox::SetIconStrip(const QPixmap& strip) {
  strip_ = strip;
  viewport()->update();
}

void SkinListBox::SetOwnerDrawn(bool ownerDrawn) {
  if (ownerDrawn == ownerDrawn_) return;
  ownerDrawn_ = ownerDrawn;
  UpdateScrollRange();
  viewport()->update();
}

void SkinListBox::SetSelected(int index) {
  if (index == selected_) return;
  selected_ = index;
  ScrollToSelected();
  viewport()->update();
}

void SkinListBox::ScrollToSelected() {
  if (selected_ < 0) return;
  const int visibleRows = std::max(1, viewport()->height() / RowHeight());
  if (selected_ < TopIndex())
    SetTopIndex(selected_);
  else if (selected_ >= TopIndex() + visibleRows)
    SetTopIndex(selected_ - visibleRows + 1);
}

void SkinListBox::SetTopIndex(int index) {
  settingTop_ = true;
  verticalScrollBar()->setValue(index);
  settingTop_ = false;
}

int SkinListBox::TopIndex() const { return verticalScrollBar()->value(); }

void SkinListBox::UpdateScrollRange() {
  const int visibleRows = std::max(1, viewport()->height() / RowHeight());
  settingTop_ = true;
  verticalScrollBar()->setRange(0, std::max(0, static_cast<int>(items_.size()) - visibleRows));
  verticalScrollBar()->setPageStep(visibleRows);
  settingTop_ = false;
}

int SkinListBox::RowAt(int y) const {
  const int row = TopIndex() + y / RowHeight();
  return row >= 0 && row < items_.size() ? row : -1;
}

void SkinListBox::SelectByUser(int index) {
  if (index < 0 || index >= items_.size() || !isEnabled()) return;
  selected_ = index;
  viewport()->update();
  emit selectedByUser(index);
}

void SkinListBox::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), kBackground);
  const int rowHeight = RowHeight();
  const int width = viewport()->width();
  for (int row = TopIndex(), y = 0; row < items_.size() && y < viewport()->height(); ++row, y += rowHeight) {
    const QRect line(0, y, width, rowHeight);
    if (row == selected_)
      painter.fillRect(line, kSelected);
    else if (row == hovered_ && isEnabled())
      painter.fillRect(line, kHover);
    int textLeft = kPadding;
    if (ownerDrawn_) {
      // The strip's 24-pixel cells are drawn into a square two pixels smaller than the row.
      const int icon = row < static_cast<int>(icons_.size()) ? icons_[static_cast<std::size_t>(row)] : 0;
      const int side = rowHeight - 2;
      if (!strip_.isNull() && icon >= 0 && (icon + 1) * kIconSize <= strip_.width()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(kPadding, y + 1, side, side), strip_,
                           QRect(icon * kIconSize, 0, kIconSize, kIconSize));
      }
      textLeft += side + kPadding;
    }
    painter.setPen(isEnabled() ? kText : kDisabledText);
    const QRect text = line.adjusted(textLeft, 0, -kPadding, 0);
    // A name too long for the row ends in "…"; the pointer resting on it shows the whole.
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(items_[row], Qt::ElideRight, text.width()));
  }
  painter.setPen(hasFocus() ? QColor(kFocusEdge) : kBorder);
  painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
}

bool SkinListBox::Elided(int row) const {
  if (row < 0 || row >= items_.size()) return false;
  const int textWidth = viewport()->width() - 2 * kPadding - (ownerDrawn_ ? RowHeight() - 2 + kPadding : 0);
  return fontMetrics().horizontalAdvance(items_[row]) > textWidth;
}

bool SkinListBox::viewportEvent(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    const auto* help = static_cast<QHelpEvent*>(event);
    const int row = RowAt(help->pos().y());
    if (Elided(row))
      QToolTip::showText(help->globalPos(), items_[row], this);
    else if (toolTip().isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), toolTip(), this);
    return true;
  }
  return QAbstractScrollArea::viewportEvent(event);
}

void SkinListBox::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  viewport()->update();
}

void SkinListBox::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  viewport()->update();
}

void SkinListBox::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) SelectByUser(RowAt(event->position().toPoint().y()));
}

void SkinListBox::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && viewport()->rect().contains(event->position().toPoint()))
    emit clicked();
}

void SkinListBox::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
}

void SkinListBox::mouseMoveEvent(QMouseEvent* event) {
  const int row = RowAt(event->position().toPoint().y());
  if (row == hovered_) return;
  hovered_ = row;
  viewport()->update();
}

void SkinListBox::leaveEvent(QEvent* event) {
  QAbstractScrollArea::leaveEvent(event);
  hovered_ = -1;
  viewport()->update();
}

void SkinListBox::keyPressEvent(QKeyEvent* event) {
  const int step = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
  if (step == 0 || items_.isEmpty()) {
    QAbstractScrollArea::keyPressEvent(event);
    return;
  }
  SelectByUser(std::clamp(selected_ + step, 0, static_cast<int>(items_.size()) - 1));
  const int top = TopIndex();
  ScrollToSelected();
  if (TopIndex() != top) emit scrolledByUser(TopIndex());
}

void SkinListBox::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
}

} // namespace vorlix
