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
  // Whether the chosen entry is too long for the field and ends in "…".
  bool Elided() const;
  // The list drops upwards, clear of what lies under the field (the dialog's commands).
  void showPopup() override;

protected:
  // The style sheet hides the arrow; a small one of our own shows that the field drops down.
  void paintEvent(QPaintEvent* event) override;

private:
  QRect TextRect() const;
};

} // namespace vorlix
