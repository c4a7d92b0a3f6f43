#include "app/MainForm.h"
#include "app/ui/MainWindow.h"
#include "app/ui/SkinLabel.h"
#include "app/ui/SkinPicture.h"
#include "device/VirtualMouse.h"
#include "support/FakeHost.h"
#include "support/RecordingSystemSettings.h"
#include "ui/ConnectedWindow.h"

#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace vorlix {

// The DPI and LED pages on the real widgets, the mouse connected, every skin present.
class ModePagesTest : public QObject {
  Q_OBJECT

private:
  struct Window : test::ConnectedWindow {
    using ConnectedWindow::ConnectedWindow;
    QString PictureOf(const char* control) const {
      return QFileInfo(qobject_cast<SkinPicture*>(window.Widget(control))->File()).completeBaseName();
    }
  };

  std::unique_ptr<QTemporaryDir> work_;

private slots:
  void init() {
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(work_->isValid());
    QVERIFY(test::WriteSkins(work_->path() + "/skins",
                             {"title_base_1", "title_base_2", "title_base_3", "btn_base", "macro_base",
                              "dpi_base", "led_base", "sys_base", "mode_base_1", "macro_btn1_1",
                              "macro_btn2_1", "macro_btn3_1", "macro_btn4_1", "macro_btn5_1", "report_1",
                              "report_2", "led_base_1", "led_base_2", "led_base_3"},
                             Qt::darkCyan));
  }

  void cleanup() { work_.reset(); }

  void clickOn500HzShowsTheSelectedPictureOnThatButtonOnly() {
    Window w(work_->path());
    w.Click("lbl_title3");
    QVERIFY(w.Shown("page_About"));
    w.Click("lbl_500hz");
    for (const char* button : {"btn_125hz", "btn_250hz", "btn_500hz", "btn_1000hz"})
      QCOMPARE(w.PictureOf(button),
               QString(button == std::string_view("btn_500hz") ? "report_2" : "report_1"));
    QCOMPARE(w.form.modeImages.working[modebyte::kReportRate], 3);
  }

  void offHidesTheSixBrightnessAndFrequencyOptions() {
    Window w(work_->path());
    w.Click("lbl_title4");
    QVERIFY(w.Shown("page_BreathLED"));
    w.Click("lbl_LEDOpen");
    const char* const options[] = {"lbl_LEDBre1", "lbl_LEDBre2", "lbl_LEDBre3", "lbl_LEDBre4",
                                   "lbl_LEDBre5", "lbl_LEDBre6", "btn_LEDBre1", "btn_LEDBre2",
                                   "btn_LEDBre3", "btn_LEDBre4", "btn_LEDBre5", "btn_LEDBre6"};
    for (const char* option : options) QVERIFY2(w.Shown(option), option);
    w.Click("lbl_LEDClose");
    for (const char* option : options) QVERIFY2(!w.Shown(option), option);
    for (const char* caption : {"lbl_LEDSwitch", "lbl_LEDBre", "TntLabel1", "lbl_LEDcolor"})
      QVERIFY2(w.Shown(caption), caption);
    QCOMPARE(w.PictureOf("btn_LEDClose"), QString("led_base_3"));
    QCOMPARE(w.PictureOf("btn_LEDOpen"), QString("led_base_1"));
  }

  // The circle before an option's text takes the click as the text does.
  void clickOnAnOptionsCircleSelectsIt() {
    Window w(work_->path());
    w.Click("lbl_title4");
    w.Click("btn_LEDOpen");
    QVERIFY(w.Shown("lbl_LEDBre1"));
    w.Click("btn_LEDcolor5");
    QCOMPARE(w.form.modeImages.working[modebyte::kColour], 5);
    QCOMPARE(w.PictureOf("btn_LEDcolor5"), QString("led_base_3"));
    QVERIFY(w.form.controls["rb6_5"].checked);
  }

  // A mode name stays on one line above the tile's bar: a long one ends in "…" and shows whole,
  // with what the tile does, under the pointer.
  void longModeNameIsElidedOnOneLineWithTheWholeInTheHint() {
    Window w(work_->path());
    w.form.controls.SetCaption("MouseMode", "Long range sniper mode");
    w.form.controls.SetCaption("Win8Mode", "Go");
    w.Settle();
    auto* longName = qobject_cast<SkinLabel*>(w.At("MouseMode"));
    auto* shortName = qobject_cast<SkinLabel*>(w.At("Win8Mode"));
    QVERIFY(longName->Elided());
    QVERIFY(!shortName->Elided());
    QVERIFY(longName->toolTip().startsWith("Long range sniper mode\n"));
    QVERIFY(longName->toolTip().contains("right-click to rename"));
    QVERIFY(!shortName->toolTip().contains("Go"));
    // One line of text: the rows with ink span no more than one line's height.
    QImage shot(longName->size(), QImage::Format_ARGB32);
    shot.fill(Qt::black);
    longName->render(&shot, QPoint(), QRegion(), QWidget::RenderFlags()); // the label alone
    int first = -1, last = -1;
    for (int y = 0; y < shot.height(); ++y)
      for (int x = 0; x < shot.width(); ++x)
        if (QColor(shot.pixel(x, y)) != QColor(Qt::black)) {
          if (first < 0) first = y;
          last = y;
        }
    QVERIFY(first >= 0);
    QVERIFY(last - first < longName->fontMetrics().height());
  }

  // The firmware version stands inside the window, beside its label.
  void firmwareVersionIsShownInsideTheWindow() {
    Window w(work_->path());
    QWidget* version = w.At("lbl_Ver");
    QVERIFY(version->isVisible());
    QCOMPARE(qobject_cast<SkinLabel*>(version)->Caption(), QString(" Ver-12"));
    const QRect inWindow(version->mapTo(&w.window, QPoint(0, 0)), version->size());
    QVERIFY(w.window.rect().contains(inWindow));
  }

  // The status line is a readable line inside the frame, under the command labels.
  void statusLineShowsTheConnectionAndThenApplysOutcome() {
    Window w(work_->path());
    auto* status = qobject_cast<SkinLabel*>(w.At(MainForm::kStatusLine));
    QVERIFY(status != nullptr);
    QVERIFY(status->isVisible());
    QCOMPARE(status->Caption(), QString("Mouse connected, firmware 12"));
    const QRect inWindow(status->mapTo(&w.window, QPoint(0, 0)), status->size());
    QVERIFY(w.window.rect().contains(inWindow));
    QVERIFY(
        !inWindow.intersects(QRect(w.At("Apply")->mapTo(&w.window, QPoint(0, 0)), w.At("Apply")->size())));
    w.Click("Apply");
    QCOMPARE(status->Caption(), QString(MainForm::kAppliedStatus));
    const QByteArray shots = qgetenv("VORLIX_SHOT_DIR");
    if (!shots.isEmpty()) QVERIFY(w.window.grab().save(QString(shots) + "/status_line.png"));
  }
};

} // namespace vorlix

QTEST_MAIN(vorlix::ModePagesTest)
#include "ModePagesTest.moc"
