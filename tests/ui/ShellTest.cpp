#include "HostileSkin.h"
#include "WindowSystemRows.h"
#include "app/MainForm.h"
#include "app/ui/BusyWindow.h"
#include "app/ui/MainWindow.h"
#include "app/ui/SkinLabel.h"
#include "app/ui/SkinPicture.h"
#include "device/VirtualMouse.h"
#include "form/WindowLayout.h"
#include "support/FakeHost.h"
#include "support/RecordingSystemSettings.h"

#include <QEnterEvent>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace vorlix {

namespace {

constexpr QRgb kMaroon = qRgb(0x80, 0, 0);

// A picture of one colour, so a test can tell which file a control shows.
void WriteSkin(const QString& dir, const QString& name, QSize size, QColor colour) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(colour);
  QVERIFY(image.save(dir + "/" + name + ".png"));
}

} // namespace

class ShellTest : public QObject {
  Q_OBJECT

private:
  // A main window on the virtual mouse with a small set of skins in a temporary folder.
  struct Fixture {
    explicit Fixture(const QString& workDir, WindowSystem windowSystem = {})
        : form(bus, system, host,
               MainForm::StartInfo{workDir.toStdString(), (workDir + "/bin/vorlix-driver").toStdString(),
                                   1280, 1024}),
          window(form, host, pixmaps, windowSystem) {}
    test::FakeHost host;
    VirtualMouse bus;
    test::RecordingSystemSettings system;
    MainForm form;
    PixmapCache pixmaps;
    MainWindow window;

    SkinPicture* Picture(const char* name) { return qobject_cast<SkinPicture*>(window.Widget(name)); }
    QString PictureFile(const char* name) { return QFileInfo(Picture(name)->File()).completeBaseName(); }
    void Settle() {
      QCoreApplication::processEvents();
      window.Refresh();
    }
  };

  QString skins_;
  std::unique_ptr<QTemporaryDir> work_;

  // `prefetch`: skins decoded ahead on the start-up worker, as the program does.
  std::unique_ptr<Fixture> Started(bool connected = true, const QStringList& prefetch = {},
                                   WindowSystem windowSystem = {}) {
    auto fixture = std::make_unique<Fixture>(work_->path(), windowSystem);
    if (!prefetch.isEmpty()) fixture->pixmaps.Prefetch(prefetch);
    // Creation looks for the mouse itself.
    if (!connected) fixture->bus.Unplug();
    fixture->window.Create();
    fixture->window.show();
    fixture->Settle();
    return fixture;
  }

  static void Enter(QWidget* widget) {
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), widget->mapToGlobal(QPointF(2, 2)));
    QCoreApplication::sendEvent(widget, &enter);
  }
  static void Leave(QWidget* widget) {
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
  }

private slots:
  void init() {
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(work_->isValid());
    QDir(work_->path()).mkpath("skins");
    QDir(work_->path()).mkpath("bin");
    QDir(work_->path()).mkpath("configure"); // as in the bundle: a close writes GM.ini there
    skins_ = work_->path() + "/skins";
    // The base picture: maroon corners, a grey body.
    QImage base(905, 633, QImage::Format_ARGB32);
    base.fill(kMaroon);
    QPainter(&base).fillRect(QRect(12, 22, 886, 610), QColor(0x30, 0x30, 0x30));
    QVERIFY(base.save(skins_ + "/basemap.png"));
    WriteSkin(skins_, "title_base_1", {78, 7}, Qt::darkGray);
    WriteSkin(skins_, "title_base_2", {78, 7}, Qt::cyan);
    WriteSkin(skins_, "title_base_3", {78, 7}, Qt::white);
    for (const char* page : {"btn_base", "macro_base", "dpi_base", "led_base", "sys_base"})
      WriteSkin(skins_, page, {425, 379}, Qt::darkBlue);
  }

  void cleanup() { work_.reset(); }

  void clickOnDpiTabShowsTheAboutPage() {
    auto f = Started();
    QTest::mouseClick(f->window.Widget("lbl_title3"), Qt::LeftButton);
    f->Settle();
    for (const char* page : {"page_MseKeys", "page_Macro", "page_BreathLED", "page_MseAdv"})
      QVERIFY2(!f->window.Widget(page)->isVisible(), page);
    QVERIFY(f->window.Widget("page_About")->isVisible());
    QCOMPARE(f->PictureFile("img_title3"), QString("title_base_3"));
    QCOMPARE(f->PictureFile("img_title1"), QString("title_base_1"));
  }

  void clickOnTheUnderlineSelectsItsTabToo() {
    auto f = Started();
    QTest::mouseClick(f->window.Widget("img_title5"), Qt::LeftButton, {}, QPoint(3, 3));
    f->Settle();
    QVERIFY(f->window.Widget("page_MseAdv")->isVisible());
  }

  // A click beside the thumb puts it at the clicked number (a page step once sent it to the end),
  // and the page's handler writes the value.
  void clickOnASystemSliderSetsTheClickedPosition() {
    auto f = Started();
    QTest::mouseClick(f->window.Widget("lbl_title5"), Qt::LeftButton);
    f->Settle();
    QWidget* bar = f->window.Widget("spin_msespeed");
    QWidget* seven = f->window.Widget("lbl_msespeed_7");
    const int x = seven->geometry().center().x() - bar->geometry().left();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(x, bar->height() / 2));
    f->Settle();
    QCOMPARE(f->form.controls["spin_msespeed"].position, 7);
    QCOMPARE(f->system.Value(SystemSettings::Store::kMouse, "MouseSensitivity"), std::string("14"));
  }

  // Without a mouse the pages are still read and edited; only Apply waits for one.
  void tabsWorkWhileTheMouseIsAbsent() {
    auto f = Started(/*connected=*/false);
    QVERIFY(f->window.Widget("lbl_title3")->isEnabled());
    QTest::mouseClick(f->window.Widget("lbl_title3"), Qt::LeftButton);
    f->Settle();
    QVERIFY(!f->window.Widget("page_MseKeys")->isVisible());
    QVERIFY(f->window.Widget("page_About")->isVisible());
    QTest::mouseClick(f->window.Widget("Apply"), Qt::LeftButton);
    f->Settle();
    QCOMPARE(qobject_cast<SkinLabel*>(f->window.Widget(MainForm::kStatusLine))->Caption(),
             QString(MainForm::kApplyNoMouseStatus));
  }

  void hoverThenLeaveOnTheSelectedTabKeepsItsSelectedUnderline() {
    auto f = Started();
    QWidget* tab = f->window.Widget("pnl_page1");
    Enter(tab);
    f->Settle();
    QCOMPARE(f->PictureFile("img_title1"), QString("title_base_2"));
    Leave(tab);
    f->Settle();
    QCOMPARE(f->PictureFile("img_title1"), QString("title_base_3"));

    QWidget* other = f->window.Widget("lbl_title2");
    Enter(other);
    f->Settle();
    QCOMPARE(f->PictureFile("img_title2"), QString("title_base_2"));
    Leave(other);
    f->Settle();
    QCOMPARE(f->PictureFile("img_title2"), QString("title_base_1"));
  }

  // A hover picture that cannot be used leaves the underline as it was.
  void hoverPictureThatCannotBeUsedKeepsTheOldOne_data() { test::AddHostileSkinRows(); }
  void hoverPictureThatCannotBeUsedKeepsTheOldOne() {
    QFETCH(int, kind);
    QVERIFY(test::WriteHostileSkin(static_cast<test::HostileSkin>(kind), skins_ + "/title_base_2.png"));
    auto f = Started();
    const qint64 before = f->Picture("img_title1")->Pixmap().cacheKey();
    Enter(f->window.Widget("pnl_page1"));
    f->Settle();
    QCOMPARE(f->PictureFile("img_title1"), QString("title_base_3"));
    QCOMPARE(f->Picture("img_title1")->Pixmap().cacheKey(), before);
  }

  // The base is decoded on the start-up worker; a bomb there once took gigabytes, a FIFO hung.
  void baseThatCannotBeUsedLeavesTheWindowVisibleAndUnshaped_data() { test::AddHostileSkinRows(); }
  void baseThatCannotBeUsedLeavesTheWindowVisibleAndUnshaped() {
    QFETCH(int, kind);
    QVERIFY(test::WriteHostileSkin(static_cast<test::HostileSkin>(kind), skins_ + "/basemap.png"));
    auto f = Started(true, {skins_ + "/basemap.png"});
    QVERIFY(f->Picture("img_base")->Pixmap().isNull());
    QVERIFY(f->window.mask().isEmpty());
    QVERIFY(f->window.grab().toImage().pixel(5, 5) != kMaroon);
  }

  void windowTakesTheOutlineOfTheBasePicture() {
    auto f = Started();
    QCOMPARE(f->window.size(), QSize(901, 681));
    QCOMPARE(f->window.pos(), QPoint(1280 / 2 - 450, 1024 / 2 - 340));
    QCOMPARE(f->window.windowTitle(), QString("VorlixDriver v1.0"));
    QCOMPARE(f->window.windowIconText(), QString("Vorlix Driver")); // the taskbar text
    QVERIFY(f->window.windowFlags().testFlag(Qt::FramelessWindowHint));
    const QRegion shape = f->window.mask();
    QVERIFY(!shape.contains(QPoint(0, 0)));     // maroon corner
    QVERIFY(!shape.contains(QPoint(450, 660))); // below the base picture
    QVERIFY(shape.contains(QPoint(12, 22)));
    QVERIFY(shape.contains(QPoint(450, 300)));
  }

  // X11 cuts the window to the base picture's outline, so the maroon it draws there never shows;
  // where the compositor blends by alpha the maroon is transparent instead, and the compositor
  // places the window. The outline stays the region that takes the pointer in both.
  void keyColourNeverShowsOnEitherWindowSystem_data() { test::AddWindowSystemRows(); }
  void keyColourNeverShowsOnEitherWindowSystem() {
    QFETCH(bool, perPixelAlpha);
    auto f = Started(true, {}, test::WindowSystemOf(perPixelAlpha));
    const QRegion shape = f->window.mask();
    const QImage shot = f->window.grab().toImage();
    for (const QPoint outside : {QPoint(0, 0), QPoint(450, 660)}) {
      QVERIFY(!shape.contains(outside));
      if (perPixelAlpha) QCOMPARE(qAlpha(shot.pixel(outside)), 0);
    }
    QVERIFY(shape.contains(QPoint(100, 300)));
    QCOMPARE(shot.pixel(100, 300), qRgb(0x30, 0x30, 0x30));
    QCOMPARE(f->window.testAttribute(Qt::WA_Moved), !perPixelAlpha);
    // The picture keeps its see-through pixels for the next paint; the shape was made from it.
    const QImage base = f->Picture("img_base")->Pixmap().toImage();
    QCOMPARE(qAlpha(base.pixel(0, 0)), perPixelAlpha ? 0 : 255);
  }

  void withoutTheBasePictureTheWindowStaysVisibleAndUnshaped() {
    QVERIFY(QFile::remove(skins_ + "/basemap.png"));
    auto f = Started();
    QVERIFY(f->window.mask().isEmpty());
    QVERIFY(f->Picture("img_page1")->Pixmap().isNull()); // the start-up load stopped at its first file
    const QImage shot = f->window.grab().toImage();
    QVERIFY(shot.pixel(5, 5) != kMaroon);
  }

  void deviceEventsShowTheVersionAndLeaveTheControlsOn() {
    auto f = Started();
    auto* version = qobject_cast<SkinLabel*>(f->window.Widget("lbl_Ver"));
    QCOMPARE(version->Caption(), QString(" Ver-12"));
    QCOMPARE(version->x(), layout::kVersionLabel.Right());
    QVERIFY(f->window.Widget("Apply")->isEnabled());
    f->bus.Unplug();
    f->form.DetectHIDDeviceCounterTimer();
    f->Settle();
    QCOMPARE(version->Caption(), QString());
    QVERIFY(f->window.Widget("Apply")->isEnabled());
    QVERIFY(f->window.Widget("TntLabel13")->isEnabled());
  }

  void pressingAnyButtonOnTheBaseDragsTheWindow() {
    auto f = Started();
    QWidget* base = f->window.Widget("img_base");
    const QPoint start = f->window.pos();
    const QPoint grip = f->window.pos() + QPoint(300, 40);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(300, 40), QPointF(grip), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(base, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(330, 60), QPointF(grip + QPoint(30, 20)), Qt::NoButton,
                     Qt::RightButton, Qt::NoModifier);
    QCoreApplication::sendEvent(base, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(330, 60), QPointF(grip + QPoint(30, 20)),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(base, &release);
    QCOMPARE(f->window.pos(), start + QPoint(30, 20));
  }

  void closeButtonClosesTheWindow() {
    auto f = Started();
    QTest::mouseClick(f->window.Widget("btnClose"), Qt::LeftButton);
    QVERIFY(!f->window.isVisible());
  }

  void busyWindowShowsOnlyTheLoopingAnimation() {
    for (int k = 1; k <= BusyWindow::kFrameCount; ++k) {
      QImage frame(126, 126, QImage::Format_ARGB32);
      frame.fill(Qt::transparent);
      QPainter(&frame).fillRect(QRect(20, 20, 80, 80), QColor(k * 20, 100, 100));
      QVERIFY(frame.save(QString("%1/wait_%2.png").arg(skins_).arg(k, 2, 10, QChar('0'))));
    }
    BusyWindow busy;
    busy.SetFrameFiles(skins_, "png");
    busy.ShowBusy();
    QVERIFY(busy.isVisible());
    QCOMPARE(busy.size(), QSize(138, 164));
    QVERIFY(busy.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(busy.FrameCount(), 12);
    QVERIFY(busy.mask().contains(QPoint(16 + 40, 60)));
    QVERIFY(!busy.mask().contains(QPoint(5, 5)));
    QVERIFY(!busy.mask().contains(QPoint(60, 150)));
    QTRY_VERIFY_WITH_TIMEOUT(busy.CurrentFrame() >= 2, 2000);
    busy.HideBusy();
    QVERIFY(!busy.isVisible());
  }

  void busyWindowKeyColourNeverShows_data() { test::AddWindowSystemRows(); }
  void busyWindowKeyColourNeverShows() {
    QFETCH(bool, perPixelAlpha);
    for (int k = 1; k <= BusyWindow::kFrameCount; ++k) {
      QImage frame(126, 126, QImage::Format_ARGB32);
      frame.fill(BusyWindow::kKeyColour); // opaque key colour around the spinner
      QPainter(&frame).fillRect(QRect(20, 20, 80, 80), QColor(0, 128, 128));
      QVERIFY(frame.save(QString("%1/wait_%2.png").arg(skins_).arg(k, 2, 10, QChar('0'))));
    }
    BusyWindow busy(test::WindowSystemOf(perPixelAlpha));
    busy.SetFrameFiles(skins_, "png");
    busy.ShowBusy();
    const QImage shot = busy.grab().toImage();
    for (const QPoint outside : {QPoint(5, 5), QPoint(60, 150)}) {
      QVERIFY(!busy.mask().contains(outside));
      if (perPixelAlpha) QCOMPARE(qAlpha(shot.pixel(outside)), 0);
    }
    QVERIFY(busy.mask().contains(QPoint(60, 60)));
    QCOMPARE(shot.pixel(60, 60), qRgb(0, 128, 128));
    QCOMPARE(busy.testAttribute(Qt::WA_Moved), !perPixelAlpha);
    busy.HideBusy();
  }

  // wait_01 a FIFO once froze the first Apply; now it is one frame fewer.
  void busyWindowLeavesOutAFrameThatCannotBeUsed_data() { test::AddHostileSkinRows(); }
  void busyWindowLeavesOutAFrameThatCannotBeUsed() {
    QFETCH(int, kind);
    for (int k = 1; k <= BusyWindow::kFrameCount; ++k)
      WriteSkin(skins_, QString("wait_%1").arg(k, 2, 10, QChar('0')), {126, 126}, Qt::darkCyan);
    QVERIFY(test::WriteHostileSkin(static_cast<test::HostileSkin>(kind), skins_ + "/wait_01.png"));
    BusyWindow busy;
    busy.SetFrameFiles(skins_, "png");
    busy.ShowBusy();
    QVERIFY(busy.isVisible());
    QCOMPARE(busy.FrameCount(), BusyWindow::kFrameCount - 1);
    busy.HideBusy();
  }

  void busyWindowWithoutFramesNeverShows() {
    BusyWindow busy;
    busy.SetFrameFiles(skins_, "png");
    busy.ShowBusy();
    QVERIFY(!busy.isVisible());
  }
};

} // namespace vorlix

QTEST_MAIN(vorlix::ShellTest)
#include "ShellTest.moc"
