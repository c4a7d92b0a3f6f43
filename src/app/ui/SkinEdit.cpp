#include "app/ui/SkinEdit.h"

#include <QRegularExpressionValidator>

namespace vorlix {

SkinEdit::SkinEdit(QWidget* parent) : QLineEdit(parent) {
  setFrame(false);
  setStyleSheet("QLineEdit { background: #121519; color: #ffffff; border: 1px solid #2a313a;"
                " selection-background-color: #008080; padding: 0 3px; }"
                "QLineEdit:hover { border-color: #3d4752; }"
                "QLineEdit:focus { border-color: #1eccc2; }"
                "QLineEdit:disabled { color: #7d8790; }");
}

void SkinEdit::SetDigitsOnly(bool digitsOnly) {
  if (digitsOnly == (validator() != nullptr)) return;
  if (!digitsOnly) {
    setValidator(nullptr);
    return;
  }
  static const QRegularExpression kDigits(QStringLiteral("[0-9]*"));
  setValidator(new QRegularExpressionValidator(kDigits, this));
}

} // namespace vorlix
