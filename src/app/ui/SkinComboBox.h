#pragma once

#include <QComboBox>

namespace vorlix {

// A drop-down list in the window's colours: black field, white text, teal selection.
class SkinComboBox : public QComboBox {
  Q_OBJECT
public:
  explicit SkinComboBox(QWidget* parent = nullptr);

  // Shows `items` with entry `selected` (-1: none) without reporting a selection.
  void SetRows(const QStringList& items, int selected);

protected:
  // The style sheet hides the arrow; a small one of our own shows that the field drops down.
  void paintEvent(QPaintEvent* event) override;
};

} // namespace vorlix
