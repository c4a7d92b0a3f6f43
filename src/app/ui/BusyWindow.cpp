#include "app/ui/BusyWindow.h"

#include "app/ui/SkinShape.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>

namespace vorlix {

BusyWindow::BusyWindow(WindowSystem windowSystem)
    : QWidget(nullptr,
              Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
      windowSystem_(windowSystem) {
  setAttribute(Qt::WA_ShowWithoutActivating);
  setAttribute(Qt::WA_QuitOnClose, false);
  if (windowSystem_.perPixelAlpha) setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(kWidth, kHeight);
  const QScreen* screen = windowSystem_.placesWindows ? nullptr : QGuiApplication::primaryScreen();
  if (screen != nullptr) {
    const QRect area = screen->geometry();
    move(area.width() / 2 - kWidth / 2, area.height() / 2 - kHeight / 2);
  }
  frameTimer_.setInterval(kFrameMs);
  connect(&frameTimer_, &QTimer::timeout, this, &BusyWindow::NextFrame);
}

void BusyWindow::SetFrameFiles(const QString& skinsDir, const QString& extension) {
  skinsDir_ = skinsDir;
  extension_ = extension;
  loaded_ = false;
}

void BusyWindow::LoadFrames() {
  loaded_ = true;
  frames_.clear();
  QRegion shape;
  // The part of a frame that lands inside the window, in the frame's own coordinates.
  const QRect shown = rect().translated(-kAnimation.topLeft());
  for (int k = 1; k <= kFrameCount; ++k) {
    const QString file =
        QStringLiteral("%1/wait_%2.%3").arg(skinsDir_).arg(k, 2, 10, QChar('0')).arg(extension_);
    const std::optional<QPixmap> frame = cache_.Load(file);
    if (!frame) continue;
    const QImage picture = frame->toImage();
    shape += SkinShape(picture, kKeyColour, shown).translated(kAnimation.topLeft());
    // Blended by alpha, the key colour inside a frame is see-through too, decided once here.
    frames_.push_back(windowSystem_.perPixelAlpha ? QPixmap::fromImage(SeeThroughKey(picture, kKeyColour))
                                                  : *frame);
  }
  // Only the animation shows; the rest of the window is the key colour and stays see-through.
  setMask(shape);
}

void BusyWindow::ShowBusy() {
  if (!loaded_) LoadFrames();
  if (frames_.empty()) return; // nothing would be visible
  if (!isVisible()) {
    frame_ = 0;
    show();
  }
  raise();
  if (!frameTimer_.isActive()) frameTimer_.start();
}

void BusyWindow::HideBusy() {
  frameTimer_.stop();
  hide();
}

void BusyWindow::NextFrame() {
  if (frames_.empty()) return;
  frame_ = (frame_ + 1) % static_cast<int>(frames_.size());
  update();
}

void BusyWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!windowSystem_.perPixelAlpha) painter.fillRect(rect(), QColor(kKeyColour));
  if (!frames_.empty()) painter.drawPixmap(kAnimation.topLeft(), frames_[static_cast<std::size_t>(frame_)]);
}

} // namespace vorlix
