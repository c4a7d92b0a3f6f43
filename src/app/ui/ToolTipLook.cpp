#include "app/ui/ToolTipLook.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOption>
#include <QToolTip>

#include <memory>

namespace vorlix {

namespace {

const QColor kGround(0x16, 0x19, 0x1d);
const QColor kText(0xe8, 0xed, 0xf2);
const QColor kEdge(0x00, 0x80, 0x80);
// The edge and the room inside it, on each side of the text.
constexpr int kFrameWidth = 4;
constexpr const char* kStyleName = "vorlix-tooltips";

// The application's own style with the hints drawn over it. A style sheet would do the same, but
// an application-wide sheet makes Qt run every widget of the window through its sheet machinery:
// several megabytes and a slower start for one kind of top-level window.
class ToolTipStyle : public QProxyStyle {
public:
  ToolTipStyle() { setObjectName(QLatin1String(kStyleName)); }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_PanelTipLabel) {
      QProxyStyle::drawPrimitive(element, option, painter, widget);
      return;
    }
    painter->fillRect(option->rect, kGround);
    painter->setPen(kEdge);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
  }

  int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
    return metric == PM_ToolTipLabelFrameWidth ? kFrameWidth
                                               : QProxyStyle::pixelMetric(metric, option, widget);
  }
};

} // namespace

void ApplyToolTipLook() {
  // The palette too, for the text and for a hint drawn without the style.
  QPalette palette = QToolTip::palette();
  palette.setColor(QPalette::ToolTipBase, kGround);
  palette.setColor(QPalette::ToolTipText, kText);
  QToolTip::setPalette(palette);
  if (QApplication::style()->objectName() == QLatin1String(kStyleName)) return;
  // The application owns its style from here on.
  QApplication::setStyle(std::make_unique<ToolTipStyle>().release());
}

} // namespace vorlix
