#pragma once

#include "app/ui/SkinWidget.h"

#include <QColor>
#include <QString>

namespace vorlix {

// A clickable text label in white. Transparent it shows what lies below; a highlighted label
// (not transparent) fills itself in teal. Also serves as a captioned panel ("-", "X").
class SkinLabel : public SkinWidget {
  Q_OBJECT
public:
  static constexpr QRgb kHighlight = 0x008080; // teal
  static constexpr QRgb kText = 0xffffff;
  static constexpr QRgb kDisabledText = 0x7d8790;

  explicit SkinLabel(QWidget* parent = nullptr);

  void SetCaption(const QString& caption);
  const QString& Caption() const { return caption_; }
  void SetCentred(bool centred);
  void SetTransparent(bool transparent);
  bool Transparent() const { return transparent_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

private:
  QString caption_;
  bool centred_ = false;
  bool transparent_ = true;
};

} // namespace vorlix
