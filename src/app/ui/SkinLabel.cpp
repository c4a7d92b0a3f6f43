#include "app/ui/SkinLabel.h"

#include "app/ui/ScrollBarLook.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTextOption>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace vorlix {

SkinLabel::SkinLabel(QWidget* parent) : SkinWidget(parent) {}

void SkinLabel::SetCaption(const QString& caption) {
  if (caption == caption_) return;
  caption_ = caption;
  UpdateScrollBar();
  update();
}

void SkinLabel::SetCentred(bool centred) {
  centred_ = centred;
  update();
}

void SkinLabel::SetTransparent(bool transparent) {
  if (transparent == transparent_) return;
  transparent_ = transparent;
  update();
}

void SkinLabel::SetWordWrap(bool wordWrap) {
  if (wordWrap == wordWrap_) return;
  wordWrap_ = wordWrap;
  UpdateScrollBar();
  update();
}

void SkinLabel::SetElide(bool elide) {
  if (elide == elide_) return;
  elide_ = elide;
  update();
}

bool SkinLabel::Elided() const {
  return elide_ && !caption_.isEmpty() && fontMetrics().horizontalAdvance(caption_) > width() - indent_;
}

void SkinLabel::keyPressEvent(QKeyEvent* event) {
  const int key = event->key();
  if (focusPolicy() != Qt::NoFocus && isEnabled() &&
      (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
    emit clicked();
    return;
  }
  SkinWidget::keyPressEvent(event);
}

void SkinLabel::focusInEvent(QFocusEvent* event) {
  SkinWidget::focusInEvent(event);
  update();
}

void SkinLabel::focusOutEvent(QFocusEvent* event) {
  SkinWidget::focusOutEvent(event);
  update();
}

void SkinLabel::SetIndent(int indent) {
  if (indent == indent_) return;
  indent_ = indent;
  update();
}

void SkinLabel::SetColours(const QColor& text, const QColor& fill) {
  if (text == text_ && fill == fill_) return;
  text_ = text;
  fill_ = fill;
  update();
}

void SkinLabel::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) UpdateScrollBar();
  if (event->type() == QEvent::EnabledChange || event->type() == QEvent::FontChange) update();
  SkinWidget::changeEvent(event);
}

void SkinLabel::resizeEvent(QResizeEvent* event) {
  SkinWidget::resizeEvent(event);
  UpdateScrollBar();
}

void SkinLabel::wheelEvent(QWheelEvent* event) {
  if (ScrollBar() == nullptr) {
    SkinWidget::wheelEvent(event);
    return;
  }
  QCoreApplication::sendEvent(scrollBar_, event);
}

QScrollBar* SkinLabel::ScrollBar() const {
  return scrollBar_ != nullptr && !scrollBar_->isHidden() ? scrollBar_ : nullptr;
}

// Line ends of the caption as the painter takes them.
QString SkinLabel::WrappedText() const {
  QString text = caption_;
  text.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return text;
}

std::vector<qreal> SkinLabel::LineEnds(int width) const {
  QTextLayout layout(WrappedText(), font());
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  // The painter puts the font's leading above every line.
  const qreal leading = std::max<qreal>(0, QFontMetricsF(font()).leading());
  std::vector<qreal> ends;
  qreal height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    height += leading + line.height();
    ends.push_back(height);
  }
  layout.endLayout();
  return ends;
}

int SkinLabel::WrappedHeight(int width) const {
  const std::vector<qreal> ends = LineEnds(width);
  return ends.empty() ? 0 : static_cast<int>(std::ceil(ends.back()));
}

int SkinLabel::WrappedWidth() const {
  return width() - indent_ - (ScrollBar() != nullptr ? scrollBar_->width() : 0);
}

void SkinLabel::UpdateScrollBar() {
  const bool scrolls = wordWrap_ && !caption_.isEmpty() && WrappedHeight(width() - indent_) > height();
  if (!scrolls) {
    if (scrollBar_ != nullptr) scrollBar_->hide();
    return;
  }
  if (scrollBar_ == nullptr) {
    scrollBar_ = new QScrollBar(Qt::Vertical, this);
    scrollBar_->setObjectName(objectName() + QStringLiteral("_scroll"));
    scrollBar_->setCursor(Qt::ArrowCursor);
    scrollBar_->setStyleSheet(kScrollBarStyle);
    connect(scrollBar_, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
  }
  const int barWidth = scrollBar_->sizeHint().width();
  scrollBar_->setGeometry(width() - barWidth, 0, barWidth, height());
  scrollBar_->show();
  // The end of the bar shows the last line, with the line above the first one shown not cut.
  const std::vector<qreal> ends = LineEnds(WrappedWidth());
  const qreal hidden = ends.back() - height();
  const auto first = std::lower_bound(ends.begin(), ends.end(), hidden);
  scrollBar_->setRange(0, static_cast<int>(std::ceil(first != ends.end() ? *first : hidden)));
  scrollBar_->setPageStep(height());
  scrollBar_->setSingleStep(fontMetrics().lineSpacing());
}

void SkinLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!transparent_) {
    painter.fillRect(rect(), fill_.isValid() ? fill_ : QColor(kHighlight));
    if (Hovered() && isEnabled()) {
      painter.setPen(QColor(kHoverEdge));
      painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
  }
  if (hasFocus()) {
    painter.setPen(QColor(kFocusEdge));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  if (caption_.isEmpty()) return;
  painter.setPen(!isEnabled() ? QColor(kDisabledText) : text_.isValid() ? text_ : QColor(kText));
  const Qt::Alignment alignment = centred_ ? Qt::AlignCenter : (Qt::AlignLeft | Qt::AlignVCenter);
  const QRect text = rect().adjusted(indent_, 0, 0, 0);
  if (!wordWrap_) {
    const QString shown =
        elide_ ? fontMetrics().elidedText(caption_, Qt::ElideRight, text.width()) : caption_;
    painter.drawText(text, static_cast<int>(alignment | Qt::TextSingleLine), shown);
    return;
  }
  // Breaks at blanks, and inside a word only when it is longer than a line (a long path).
  if (ScrollBar() != nullptr) {
    // Laid out from the top, moved up by the bar, beside it.
    QTextOption option(centred_ ? Qt::AlignHCenter | Qt::AlignTop : Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QRectF whole(indent_, -scrollBar_->value(), WrappedWidth(), WrappedHeight(WrappedWidth()));
    painter.setClipRect(QRect(0, 0, width() - scrollBar_->width(), height()));
    painter.drawText(whole, caption_, option);
    return;
  }
  QTextOption option(alignment);
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  painter.drawText(QRectF(text), caption_, option);
}

} // namespace vorlix
