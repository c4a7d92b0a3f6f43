#pragma once

#include "app/ui/WindowSystem.h"
#include "form/Host.h"

#include <QElapsedTimer>
#include <QFileDialog>
#include <QPointer>
#include <QWidget>

#include <string>
#include <vector>

namespace vorlix {

// A chooser filter "Name|*.a;*.b|..." as Qt writes it: "Name (*.a *.b);;...".
QString QtFileFilter(const std::string& filter);
// The open-file chooser as the program asks for it: the desktop's native dialog, titled, filtered,
// opening in `folder`, for one existing file.
void SetUpChooser(QFileDialog& chooser, const std::string& title, const std::string& filter,
                  const std::string& folder);

class BusyWindow;
class DialogWindow;
class PixmapCache;
class Skins;

// Host on Qt: pauses run a nested event loop so the window stays live (clicks, repaints and the
// watch timer go on); sleeps block the thread without handling events; dialogs and message boxes
// are skinned windows modal to the main window.
class QtHost : public Host {
public:
  // Dialogs are drawn for `windowSystem`.
  QtHost(BusyWindow& busy, PixmapCache& pixmaps, WindowSystem windowSystem = WindowSystem::Current());

  void SetDialogParent(QWidget* parent) { dialogParent_ = parent; }
  // Where message boxes find their background picture.
  void SetSkins(Skins* skins) { skins_ = skins; }

  std::uint32_t TickCount() override;
  void Pause(int milliseconds) override;
  void Sleep(int milliseconds) override;
  void ProcessMessages() override;
  void ShowBusyWindow() override;
  void HideBusyWindow() override;
  void ShowMessage(const std::string& text) override;
  void ShowModal(Dialog& dialog) override;
  bool ModalOpen() const override;
  std::optional<std::string> ChooseOpenFile(const std::string& title, const std::string& filter,
                                            const std::string& folder) override;
  // Messages from then on go to the standard error stream instead of a box.
  void EndModalDialogs() override;

private:
  BusyWindow& busy_;
  PixmapCache& pixmaps_;
  WindowSystem windowSystem_;
  Skins* skins_ = nullptr;
  QPointer<QWidget> dialogParent_;
  QElapsedTimer clock_;
  // The dialogs shown now, innermost last, and the chooser, for a termination to end.
  std::vector<DialogWindow*> openDialogs_;
  QPointer<QFileDialog> chooser_;
  bool ending_ = false;
};

} // namespace vorlix
