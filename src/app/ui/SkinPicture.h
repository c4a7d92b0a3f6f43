#pragma once

#include "app/ui/SkinWidget.h"

#include <QPixmap>
#include <QString>

#include <functional>
#include <optional>

namespace vorlix {

// A skin picture drawn unscaled at the control's top left; what lies beyond the control is cut.
// A state family (name_1 normal, name_2 hover, name_3 selected) is a change of file.
class SkinPicture : public SkinWidget {
  Q_OBJECT
public:
  explicit SkinPicture(QWidget* parent = nullptr);

  // Reads a picture file; nothing when it cannot be read or decoded.
  using Loader = std::function<std::optional<QPixmap>(const QString& file)>;
  void SetLoader(Loader loader) { loader_ = std::move(loader); }

  // Shows the picture of `file`: at once when the control can be seen, else when it first shows,
  // so pictures of hidden pages cost nothing at start-up. A file that does not load leaves the
  // picture as it was.
  void RequestFile(const QString& file);
  // Pixels of this colour (0xRRGGBB) are shown transparent, for a window blended by alpha; the
  // picture is converted once as it loads, never while painting.
  void SetSeeThroughColour(std::optional<QRgb> keyColour);
  const QPixmap& Pixmap() const { return pixmap_; }
  // The file shown, or empty while none was loaded.
  const QString& File() const { return file_; }

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void LoadPending();

  Loader loader_;
  std::optional<QRgb> seeThrough_;
  QPixmap pixmap_;
  QString file_;
  QString pending_;
};

} // namespace vorlix
