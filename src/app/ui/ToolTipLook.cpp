#include "app/ui/ToolTipLook.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QToolTip>

namespace vorlix {

namespace {
constexpr const char* kToolTipStyle =
    "QToolTip { background: #16191d; color: #e8edf2; border: 1px solid #008080; padding: 3px 5px; }";
} // namespace

void ApplyToolTipLook() {
  // The palette too: a style that ignores the sheet for hints still draws them dark.
  QPalette palette = QToolTip::palette();
  palette.setColor(QPalette::ToolTipBase, QColor(0x16, 0x19, 0x1d));
  palette.setColor(QPalette::ToolTipText, QColor(0xe8, 0xed, 0xf2));
  QToolTip::setPalette(palette);
  if (!qApp->styleSheet().contains(QLatin1String("QToolTip")))
    qApp->setStyleSheet(qApp->styleSheet() + QLatin1String(kToolTipStyle));
}

} // namespace vorlix
