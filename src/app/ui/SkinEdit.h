#pragma once

#include <QLineEdit>

namespace vorlix {

// A single-line edit in the window's colours: dark field, white text, teal edge when focused.
class SkinEdit : public QLineEdit {
  Q_OBJECT
public:
  explicit SkinEdit(QWidget* parent = nullptr);

  // Accepts only the digits 0-9 (no sign), as a digits-only edit does.
  void SetDigitsOnly(bool digitsOnly);
};

} // namespace vorlix
