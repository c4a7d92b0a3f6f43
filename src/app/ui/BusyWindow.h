#pragma once

#include "app/ui/PixmapCache.h"
#include "app/ui/WindowSystem.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace vorlix {

// The busy window: a small borderless window kept above all others that shows only the looping
// wait animation while the program talks to the mouse or copies files. Its frames are the skins
// wait_01..wait_12, read when it is first shown; it animates only while visible.
class BusyWindow : public QWidget {
  Q_OBJECT
public:
  static constexpr int kWidth = 138;
  static constexpr int kHeight = 164;
  static constexpr int kFrameCount = 12;
  static constexpr int kFrameMs = 50;
  static constexpr QRect kAnimation{-4, 0, 126, 126}; // WaitGif
  static constexpr QRgb kKeyColour = 0xc0dcc0;

  explicit BusyWindow(WindowSystem windowSystem = WindowSystem::Current());

  // Where the frames are: the skins folder and the picture extension.
  void SetFrameFiles(const QString& skinsDir, const QString& extension);
  void ShowBusy();
  void HideBusy();

  int FrameCount() const { return static_cast<int>(frames_.size()); }
  int CurrentFrame() const { return frame_; }

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void LoadFrames();
  void NextFrame();

  WindowSystem windowSystem_;
  QString skinsDir_;
  QString extension_;
  bool loaded_ = false;
  std::vector<QPixmap> frames_;
  int frame_ = 0;
  QTimer frameTimer_;
  // Twelve frames of the animation's size take 0.8 MB; anything past this is not a wait animation.
  static constexpr std::size_t kFramesBudget = 2u << 20;
  PixmapCache cache_{kFramesBudget};
};

} // namespace vorlix
