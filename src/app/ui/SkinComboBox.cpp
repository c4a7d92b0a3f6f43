#include "app/ui/SkinComboBox.h"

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

} // namespace vorlix
