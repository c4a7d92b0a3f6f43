#include "app/MainForm.h"
#include "app/ui/FocusEdge.h"
#include "app/ui/MainWindow.h"
#include "ui/ConnectedWindow.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

namespace vorlix {

namespace {

struct Press {
  int key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

const Press kTab{Qt::Key_Tab};
const Press kBackTab{Qt::Key_Backtab, Qt::ShiftModifier};
const Press kSpace{Qt::Key_Space};
const Press kReturn{Qt::Key_Return};
const Press kRight{Qt::Key_Right};
const Press kLeft{Qt::Key_Left};

// What a row expects besides the focus; empty when it holds, else what went wrong.
using Effect = QString (*)(test::ConnectedWindow& w);

// One keyboard case: the page shown (its tab's caption clicked), the control the focus starts on,
// the keys pressed, the control that has the focus afterwards and what else changed.
struct KeyCase {
  const char* what;
  const char* tab;
  const char* start;
  std::vector<Press> keys;
  const char* focused;
  Effect effect = nullptr;
};

// The System page's first check box before the keys, for the row that toggles it.
bool precisionBefore = false;

QString Expect(bool holds, const char* otherwise) { return holds ? QString() : QString(otherwise); }

const std::vector<KeyCase>& Cases() {
  static const std::vector<KeyCase> cases{
      // Tab order: the tabs, the product label, the page's controls top to bottom, the tiles, the
      // commands; every key label of the Keys page.
      {"the Macro page's tab leads to the next tab", "lbl_title2", "pnl_page2", {kTab}, "pnl_page3"},
      {"the tab after the last page tab is the product label",
       "lbl_title1",
       "pnl_page5",
       {kTab},
       "TntLabel13"},
      {"Tab walks into the Keys page's first key label", "lbl_title1", "TntLabel13", {kTab}, "Key1"},
      {"Tab walks the key labels in their visual order", "lbl_title1", "Key1", {kTab, kTab, kTab}, "Key5"},
      {"Shift+Tab walks back", "lbl_title1", "Key3", {kBackTab, kBackTab}, "Key1"},
      {"Tab after the last key label reaches the mode tiles", "lbl_title1", "Key6", {kTab}, "pnl_mode1"},
      {"a key label beyond the page's edge is never reached", "lbl_title1", "Key3", {kTab}, "Key5"},
      {"Tab after the tiles reaches the commands", "lbl_title1", "pnl_mode5", {kTab}, "SaveConf"},
      {"the commands in a row", "lbl_title1", "SaveConf", {kTab, kTab, kTab}, "DefaultSetting"},
      {"the System page's first slider", "lbl_title5", "TntLabel13", {kTab}, "spin_msedbspeed"},
      {"the System page's check box is reached", "lbl_title5", "spin_msespeed", {kTab}, "lbl_mse1"},
      {"Space on a check box toggles it",
       "lbl_title5",
       "lbl_mse1",
       {kSpace},
       "lbl_mse1",
       [](test::ConnectedWindow& w) {
         const bool checked = w.form.controls["cb_msespeed"].checked;
         return Expect(checked != precisionBefore && w.At("lbl_mse1_check")->isVisible() == checked,
                       "the check box and its mark did not toggle");
       }},
      {"Right on a slider moves it and the page sees it",
       "lbl_title5",
       "spin_msespeed",
       {kRight},
       "spin_msespeed",
       [](test::ConnectedWindow& w) {
         return Expect(w.form.controls["spin_msespeed"].position == 4, "the page's position is not 4");
       }},
      {"Right in a radio group selects the next rate",
       "lbl_title3",
       "lbl_125hz",
       {kRight},
       "lbl_250hz",
       [](test::ConnectedWindow& w) {
         return Expect(w.form.controls["rb1_2"].checked &&
                           w.form.modeImages.working[modebyte::kReportRate] == 2,
                       "250 Hz is not selected");
       }},
      {"Left in a radio group wraps to the last", "lbl_title3", "lbl_125hz", {kLeft}, "lbl_1000hz"},
      {"Right on a mode tile selects the next mode",
       "lbl_title1",
       "pnl_mode1",
       {kRight},
       "pnl_mode2",
       [](test::ConnectedWindow& w) {
         return Expect(w.form.modeImages.FlaggedMode() == 2, "mode 2 is not the mode edited");
       }},
      {"Return on a page tab shows its page",
       "lbl_title1",
       "pnl_page4",
       {kReturn},
       "pnl_page4",
       [](test::ConnectedWindow& w) {
         return Expect(w.Shown("page_BreathLED"), "the LED page is not shown");
       }},
      {"Return on Apply applies",
       "lbl_title1",
       "Apply",
       {kReturn},
       "Apply",
       [](test::ConnectedWindow& w) { return Expect(!w.bus.Log().empty(), "the mouse received nothing"); }},
      {"Shift+F10 on a mode tile opens its menu, the keyboard on its first item",
       "lbl_title1",
       "pnl_mode1",
       {{Qt::Key_F10, Qt::ShiftModifier}},
       "MenuApplications",
       [](test::ConnectedWindow& w) { return Expect(w.Shown("ModeMenu"), "no menu"); }},
      {"the menu key opens it too",
       "lbl_title1",
       "pnl_mode1",
       {{Qt::Key_Menu}},
       "MenuApplications",
       [](test::ConnectedWindow& w) { return Expect(w.Shown("ModeMenu"), "no menu"); }},
      {"the menu key takes the keyboard into the menu, Tab to its next item",
       "lbl_title1",
       "pnl_mode1",
       {{Qt::Key_Menu}, {Qt::Key_Tab}},
       "MenuName"},
      {"Ctrl+S saves",
       "lbl_title3",
       "lbl_125hz",
       {{Qt::Key_S, Qt::ControlModifier}},
       "lbl_125hz",
       [](test::ConnectedWindow& w) {
         return Expect(w.form.controls[MainForm::kStatusLine].caption.starts_with(MainForm::kSavedStatus),
                       "the status line does not say saved");
       }},
  };
  return cases;
}

} // namespace

// Every control by keyboard on the real widgets: a table of (page, start, keys, focus, effect).
class KeyboardTest : public QObject {
  Q_OBJECT

private:
  std::unique_ptr<QTemporaryDir> work_;

private slots:
  void init() {
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(work_->isValid());
    QVERIFY(QDir(work_->path()).mkpath("configure")); // where Save writes
  }
  void cleanup() { work_.reset(); }

  void keysReachAndActivateEveryControl_data() {
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < Cases().size(); ++i) QTest::newRow(Cases()[i].what) << static_cast<int>(i);
  }

  void keysReachAndActivateEveryControl() {
    QFETCH(int, row);
    const KeyCase& c = Cases()[static_cast<std::size_t>(row)];
    test::ConnectedWindow w(work_->path());
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.Click(c.tab);
    QWidget* start = w.At(c.start);
    QVERIFY2(start != nullptr && start->isVisible() && start->isEnabled(), c.start);
    start->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), start);
    w.bus.ClearLog();
    precisionBefore = w.form.controls["cb_msespeed"].checked;
    for (const Press& press : c.keys) {
      QWidget* target = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &w.window;
      QTest::keyClick(target, static_cast<Qt::Key>(press.key), press.modifiers);
      w.Settle();
    }
    const QWidget* focus = QApplication::focusWidget();
    QCOMPARE(focus != nullptr ? focus->objectName() : QString("(none)"), QString(c.focused));
    if (c.effect != nullptr) {
      const QString failed = c.effect(w);
      QVERIFY2(failed.isEmpty(), qPrintable(failed));
    }
  }

  // One place, one stop: a check mark or caption drawn over its control is part of it, so Tab never
  // stops on it apart (the mark of a ticked box would be a second, edgeless stop).
  void noTwoFocusStopsShareAPlace() {
    test::ConnectedWindow w(work_->path());
    QList<QWidget*> stops;
    for (QWidget* widget : w.window.findChildren<QWidget*>())
      if (widget->focusPolicy() != Qt::NoFocus && !widget->objectName().isEmpty()) stops.append(widget);
    for (QWidget* a : stops)
      for (QWidget* b : stops)
        if (a < b && a->parentWidget() == b->parentWidget() && a->geometry().intersects(b->geometry()))
          QFAIL(qPrintable(a->objectName() + " and " + b->objectName() + " are two stops at one place"));
  }

  // Only the focused control wears the focus edge: on the bundle's skins, Apply's slot looks like
  // Save's until Tab reaches it.
  void onlyTheFocusedCommandWearsTheFocusEdge() {
    QVERIFY(QFile::link(QStringLiteral(VORLIX_SKINS_DIR), work_->path() + "/skins"));
    test::ConnectedWindow w(work_->path());
    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    const auto edgeOf = [&](const char* control) {
      const QImage shot = w.window.grab().toImage();
      const QPoint corner = w.At(control)->mapTo(&w.window, QPoint(0, 0));
      return shot.pixelColor(corner.x(), corner.y() + w.At(control)->height() / 2).rgb() & 0xffffff;
    };
    w.At("Btn_Exit")->setFocus(Qt::TabFocusReason);
    w.Settle();
    QCOMPARE(edgeOf("Btn_Exit"), kFocusEdge);
    QCOMPARE(edgeOf("Apply"), edgeOf("SaveConf"));
    QVERIFY(edgeOf("Apply") != kFocusEdge);
    w.At("Apply")->setFocus(Qt::TabFocusReason);
    w.Settle();
    QCOMPARE(edgeOf("Apply"), kFocusEdge);
    QVERIFY(edgeOf("Btn_Exit") != kFocusEdge);
  }
};

} // namespace vorlix

QTEST_MAIN(vorlix::KeyboardTest)
#include "KeyboardTest.moc"
