#include "app/ui/DialogWindow.h"
#include "app/ui/BusyWindow.h"
#include "app/ui/PixmapCache.h"
#include "app/ui/QtHost.h"
#include "app/ui/SkinLabel.h"
#include "app/ui/SkinListBox.h"
#include "app/ui/SkinTrackBar.h"
#include "form/Dialog.h"
#include "form/MessageDialog.h"
#include "form/Skins.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <vector>

namespace vorlix {

namespace {

// A dialog with a counter button, a track bar, a list and OK, as the real dialogs are made.
class SampleDialog : public Dialog {
public:
  SampleDialog(Skins& skins, Host& host) : Dialog(skins, host, "Sample", 295, 158) {
    static constexpr ControlRow kRows[] = {
        {.name = "img_back", .kind = ControlKind::kPicture, .place = {0, 0, 295, 158}},
        {.name = "btn_more",
         .kind = ControlKind::kLabel,
         .place = {10, 10, 60, 24},
         .caption = "+",
         .transparent = false},
        {.name = "tb_level",
         .kind = ControlKind::kTrackBar,
         .place = {10, 40, 120, 16},
         .minimum = 0,
         .maximum = 4,
         .position = 1},
        {.name = "lst_items", .kind = ControlKind::kListBox, .place = {140, 10, 140, 90}},
        {.name = "btn_ok",
         .kind = ControlKind::kLabel,
         .place = {100, 120, 80, 28},
         .caption = "OK",
         .transparent = false},
    };
    AddControls(kRows);
    controls.SetItems("lst_items", {"one", "two", "three"});
    Bind("btn_more", ControlEvent::kClick, [this] { ++count; });
    Bind("tb_level", ControlEvent::kChange, [this] { levels.push_back(controls["tb_level"].position); });
    Bind("lst_items", ControlEvent::kChange, [this] { picked.push_back(controls["lst_items"].itemIndex); });
    Bind("btn_ok", ControlEvent::kClick, [this] { Close(Result::kOk); });
  }
  std::string_view DefaultButton() const override { return "btn_ok"; }

  int count = 0;
  std::vector<int> levels;
  std::vector<int> picked;
};

DialogWindow* ShownDialog() {
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<DialogWindow*>(widget); dialog != nullptr && dialog->isVisible())
      return dialog;
  return nullptr;
}

// Runs `action` on the dialog once the modal loop shows it; a dialog the action left open (a failed
// check) is closed, so a failure never hangs the test.
void WhenShown(std::function<void(DialogWindow&)> action) {
  QTimer::singleShot(0, [action] {
    DialogWindow* dialog = ShownDialog();
    QVERIFY(dialog != nullptr);
    action(*dialog);
    if (dialog->isVisible()) dialog->close();
  });
}

void Click(QWidget* widget) {
  QVERIFY(widget != nullptr);
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
}

} // namespace

class DialogWindowTest : public QObject {
  Q_OBJECT

private slots:
  void dialogIsBorderlessTopMostAndCentred() {
    BusyWindow busy;
    PixmapCache pixmaps;
    QtHost host(busy, pixmaps);
    Skins skins;
    SampleDialog dialog(skins, host);
    QRect geometry;
    Qt::WindowFlags flags;
    WhenShown([&](DialogWindow& window) {
      geometry = window.geometry();
      flags = window.windowFlags();
      Click(window.findChild<QWidget*>("btn_ok"));
    });
    host.ShowModal(dialog);
    QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(geometry.size(), QSize(295, 158));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(geometry.left(), screen.width() / 2 - 295 / 2);
    QCOMPARE(geometry.top(), screen.height() / 2 - 158 / 2);
    QCOMPARE(dialog.GetResult(), Dialog::Result::kOk);
  }

  // The user's clicks, moves and selections reach the dialog's handlers once each, and its own
  // changes never come back as user events.
  void widgetEventsRunTheDialogsHandlersOnce() {
    BusyWindow busy;
    PixmapCache pixmaps;
    QtHost host(busy, pixmaps);
    Skins skins;
    SampleDialog dialog(skins, host);
    WhenShown([&](DialogWindow& window) {
      Click(window.findChild<QWidget*>("btn_more"));
      Click(window.findChild<QWidget*>("btn_more"));
      auto* bar = window.findChild<SkinTrackBar*>("tb_level");
      QVERIFY(bar != nullptr);
      bar->setValue(3);                             // as a drag does
      dialog.Controls().SetPosition("tb_level", 0); // the model's own change: no handler
      QCoreApplication::processEvents();
      QCOMPARE(bar->value(), 0);
      auto* list = window.findChild<SkinListBox*>("lst_items");
      QVERIFY(list != nullptr);
      QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, list->RowHeight() + 3));
      QTest::keyClick(&window, Qt::Key_Return); // the default button
    });
    host.ShowModal(dialog);
    QCOMPARE(dialog.count, 2);
    QCOMPARE(dialog.levels, std::vector<int>{3});
    QCOMPARE(dialog.picked, std::vector<int>{1});
    QCOMPARE(dialog.Controls()["lst_items"].itemIndex, 1);
    QCOMPARE(dialog.GetResult(), Dialog::Result::kOk);
  }

  void escapeCancelsAndTheWindowSystemCloseGivesNoResult() {
    BusyWindow busy;
    PixmapCache pixmaps;
    QtHost host(busy, pixmaps);
    Skins skins;
    SampleDialog escaped(skins, host);
    WhenShown([](DialogWindow& window) { QTest::keyClick(&window, Qt::Key_Escape); });
    host.ShowModal(escaped);
    QCOMPARE(escaped.GetResult(), Dialog::Result::kCancel);
    SampleDialog closed(skins, host);
    WhenShown([](DialogWindow& window) { window.close(); });
    host.ShowModal(closed);
    QCOMPARE(closed.GetResult(), Dialog::Result::kNone);
    QVERIFY(closed.Closed());
  }

  // Where the window system cannot move a window (offscreen here), a press on the background
  // drags it by hand.
  void pressOnTheBackgroundDragsTheDialog() {
    BusyWindow busy;
    PixmapCache pixmaps;
    QtHost host(busy, pixmaps);
    Skins skins;
    SampleDialog dialog(skins, host);
    QPoint before, after;
    WhenShown([&](DialogWindow& window) {
      QWidget* back = window.findChild<QWidget*>("img_back");
      QVERIFY(back != nullptr);
      before = window.pos();
      QTest::mousePress(back, Qt::LeftButton, Qt::NoModifier, QPoint(200, 140));
      QMouseEvent move(QEvent::MouseMove, QPointF(230, 160), back->mapToGlobal(QPointF(230, 160)),
                       Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
      QCoreApplication::sendEvent(back, &move);
      QTest::mouseRelease(back, Qt::LeftButton, Qt::NoModifier, QPoint(230, 160));
      after = window.pos();
      Click(window.findChild<QWidget*>("btn_ok"));
    });
    host.ShowModal(dialog);
    QCOMPARE(after - before, QPoint(30, 20));
  }

  void messageBoxIsASkinnedDialogWithItsText() {
    BusyWindow busy;
    PixmapCache pixmaps;
    QtHost host(busy, pixmaps);
    QString text;
    WhenShown([&](DialogWindow& window) {
      auto* label = window.findChild<SkinLabel*>("lbl_message");
      QVERIFY(label != nullptr);
      text = label->Caption();
      QCOMPARE(window.windowTitle(), QString("Vorlix Driver"));
      QTest::keyClick(&window, Qt::Key_Return);
    });
    host.ShowMessage("Unable to write to /tmp/x/GM.ini");
    QCOMPARE(text, QString("Unable to write to /tmp/x/GM.ini"));
    QVERIFY(ShownDialog() == nullptr);
  }
};

} // namespace vorlix

QTEST_MAIN(vorlix::DialogWindowTest)
#include "DialogWindowTest.moc"
