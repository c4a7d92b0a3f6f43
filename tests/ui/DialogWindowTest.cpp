#include "app/ui/DialogWindow.h"
#include "WindowSystemRows.h"
#include "app/ui/BusyWindow.h"
#include "app/ui/PixmapCache.h"
#include "app/ui/QtHost.h"
#include "app/ui/SkinLabel.h"
#include "app/ui/SkinListBox.h"
#include "app/ui/SkinTrackBar.h"
#include "app/ui/ToolTipLook.h"
#include "buttons/LeftKeyWarning.h"
#include "buttons/MacroPicker.h"
#include "config/ModeBar.h"
#include "config/ModeFiles.h"
#include "config/NameDialog.h"
#include "follow/ApplicationsDialog.h"
#include "form/Dialog.h"
#include "form/MessageDialog.h"
#include "form/QuestionDialog.h"
#include "form/Skins.h"
#include "macro/MacroNameDialog.h"
#include "support/FakeFollowService.h"

#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>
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
        {.name = "lbl_note", .kind = ControlKind::kLabel, .place = {10, 64, 120, 16}, .caption = "Name:"},
        {.name = "edt_name", .kind = ControlKind::kEdit, .place = {10, 84, 120, 24}},
        {.name = "btn_ok",
         .kind = ControlKind::kLabel,
         .place = {100, 120, 80, 28},
         .caption = "OK",
         .transparent = false},
    };
    AddControls(kRows);
    LoadPicture("img_back", "sample_back"); // only where a test gave the skins a folder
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

// What every dialog here runs on: the Qt host with its busy window, pictures and skins.
struct Rig {
  BusyWindow busy;
  PixmapCache pixmaps;
  QtHost host{busy, pixmaps};
  Skins skins;
};

// The mode bar's name labels, each captioned `name`, and mode `selected` chosen: what the rename
// box reads and writes.
struct ModeNames {
  ModeNames(const char* name, int selected) {
    for (std::string_view label : ModeBar::kNameLabels)
      window.Add(MakeControl({.name = label, .caption = name}));
    images.SelectMode(selected);
  }
  ControlTable window;
  ModeImages images;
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

// The dialog's background with see-through rounded corners, as the skins have it: outside the
// outline the dialogs' key colour, fully transparent.
void WriteRoundedBack(const QString& dir) {
  QImage back(293, 156, QImage::Format_ARGB32);
  back.fill(qRgba(0xc0, 0xdc, 0xc0, 0));
  QPainter painter(&back);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x30, 0x38, 0x40));
  painter.drawRoundedRect(QRectF(0, 0, 293, 156), 14, 14);
  painter.end();
  QVERIFY(back.save(dir + "/sample_back.png"));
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
    Rig rig;
    SampleDialog dialog(rig.skins, rig.host);
    QRect geometry;
    Qt::WindowFlags flags;
    WhenShown([&](DialogWindow& window) {
      geometry = window.geometry();
      flags = window.windowFlags();
      Click(window.findChild<QWidget*>("btn_ok"));
    });
    rig.host.ShowModal(dialog);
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
    Rig rig;
    SampleDialog dialog(rig.skins, rig.host);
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
    rig.host.ShowModal(dialog);
    QCOMPARE(dialog.count, 2);
    QCOMPARE(dialog.levels, std::vector<int>{3});
    QCOMPARE(dialog.picked, std::vector<int>{1});
    QCOMPARE(dialog.Controls()["lst_items"].itemIndex, 1);
    QCOMPARE(dialog.GetResult(), Dialog::Result::kOk);
  }

  void escapeCancelsAndTheWindowSystemCloseGivesNoResult() {
    Rig rig;
    SampleDialog escaped(rig.skins, rig.host);
    WhenShown([](DialogWindow& window) { QTest::keyClick(&window, Qt::Key_Escape); });
    rig.host.ShowModal(escaped);
    QCOMPARE(escaped.GetResult(), Dialog::Result::kCancel);
    SampleDialog closed(rig.skins, rig.host);
    WhenShown([](DialogWindow& window) { window.close(); });
    rig.host.ShowModal(closed);
    QCOMPARE(closed.GetResult(), Dialog::Result::kNone);
    QVERIFY(closed.Closed());
  }

  // Where the window system cannot move a window (offscreen here), a press on the background drags
  // it by hand; the controls that take presses themselves never move it, bound or not.
  void pressDragsTheDialogOnlyFromItsBackground_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("placesWindows");
    QTest::addColumn<QPoint>("moved");
    QTest::newRow("background picture") << "img_back" << false << QPoint(30, 20);
    QTest::newRow("text label") << "lbl_note" << false << QPoint(30, 20);
    QTest::newRow("edit") << "edt_name" << false << QPoint();
    QTest::newRow("list") << "lst_items" << false << QPoint();
    QTest::newRow("track bar") << "tb_level" << false << QPoint();
    QTest::newRow("button") << "btn_more" << false << QPoint();
    // There a move of ours is ignored; only the compositor's own move could take it along.
    QTest::newRow("background, compositor places windows") << "img_back" << true << QPoint();
  }
  void pressDragsTheDialogOnlyFromItsBackground() {
    QFETCH(QString, control);
    QFETCH(bool, placesWindows);
    QFETCH(QPoint, moved);
    Rig rig;
    SampleDialog dialog(rig.skins, rig.host);
    DialogWindow window(
        dialog, rig.pixmaps, nullptr, [](const std::function<void()>& handler) { handler(); },
        WindowSystem{.placesWindows = placesWindows});
    QPoint before, after;
    WhenShown([&](DialogWindow& shown) {
      QWidget* widget = shown.findChild<QWidget*>(control);
      QVERIFY(widget != nullptr);
      if (auto* list = qobject_cast<SkinListBox*>(widget)) widget = list->viewport();
      before = shown.pos();
      const QPoint grip(6, 6);
      QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, grip);
      QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(30, 20)),
                       widget->mapToGlobal(QPointF(grip + QPoint(30, 20))), Qt::NoButton, Qt::LeftButton,
                       Qt::NoModifier);
      QCoreApplication::sendEvent(widget, &move);
      QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, grip + QPoint(30, 20));
      after = shown.pos();
    });
    window.Exec();
    QCOMPARE(after - before, moved);
  }

  void editTakesThePressAndTheTyping() {
    Rig rig;
    SampleDialog dialog(rig.skins, rig.host);
    WhenShown([&](DialogWindow& window) {
      auto* edit = window.findChild<QLineEdit*>("edt_name");
      QVERIFY(edit != nullptr);
      QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(6, 6));
      QTest::keyClicks(edit, "Mode A");
      QCOMPARE(edit->text(), QString("Mode A"));
    });
    rig.host.ShowModal(dialog);
    QCOMPARE(dialog.Controls()["edt_name"].caption, std::string("Mode A"));
  }

  // X11 cuts the window to its outline, so what the window draws outside it never shows; where the
  // compositor blends by alpha the outside is transparent, and the window is not placed by us.
  void dialogOutsideItsShapeIsSeeThrough_data() { test::AddWindowSystemRows(); }
  void dialogOutsideItsShapeIsSeeThrough() {
    QFETCH(bool, perPixelAlpha);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    WriteRoundedBack(folder.path());
    Rig rig;
    rig.skins.SetFolder(folder.path().toStdString(), "png");
    SampleDialog dialog(rig.skins, rig.host);
    DialogWindow window(
        dialog, rig.pixmaps, nullptr, [](const std::function<void()>& handler) { handler(); },
        test::WindowSystemOf(perPixelAlpha));
    QImage shot;
    QRegion shape;
    WhenShown([&](DialogWindow& shown) {
      shot = shown.grab().toImage();
      shape = shown.mask();
    });
    window.Exec();
    QVERIFY(!shape.contains(QPoint(1, 1)));     // the rounded corner
    QVERIFY(!shape.contains(QPoint(294, 157))); // beyond the picture
    QVERIFY(shape.contains(QPoint(250, 140)));
    QCOMPARE(QColor(shot.pixel(250, 140)), QColor(0x30, 0x38, 0x40));
    for (const QPoint outside : {QPoint(1, 1), QPoint(294, 157)})
      QCOMPARE(qAlpha(shot.pixel(outside)), perPixelAlpha ? 0 : 255);
    QCOMPARE(window.testAttribute(Qt::WA_Moved), !perPixelAlpha);
  }

  // Escape reaches the dialog from whatever control has the focus, and no dialog takes it as OK.
  void escapeClosesEveryDialogWithoutItsOk() {
    Rig rig;
    ModeNames names("Mode", 2);
    ControlTable& window = names.window;
    bool acted = false;
    const std::vector<std::function<std::unique_ptr<Dialog>()>> dialogs{
        [&] { return std::make_unique<MessageDialog>(rig.skins, rig.host, "Vorlix Driver", "Saved."); },
        [&] { return std::make_unique<LeftKeyWarning>(rig.skins, rig.host); },
        [&] {
          return std::make_unique<MacroPicker>(rig.skins, rig.host, std::vector<std::string>{"Fire"},
                                               [&](int, const std::string&) { acted = true; });
        },
        [&] {
          return std::make_unique<MacroNameDialog>(rig.skins, rig.host, [&](const std::string&) {
            acted = true;
            return true;
          });
        },
        [&] { return std::make_unique<NameDialog>(rig.skins, rig.host, window, names.images); },
    };
    for (const auto& make : dialogs) {
      const std::unique_ptr<Dialog> dialog = make();
      if (dialog->Controls().Has("cb_macro_list")) dialog->Controls().SetItemIndex("cb_macro_list", 0);
      WhenShown([](DialogWindow& shown) {
        QWidget* focus = shown.focusWidget();
        QTest::keyClick(focus != nullptr ? focus : &shown, Qt::Key_Escape);
      });
      rig.host.ShowModal(*dialog);
      QVERIFY2(dialog->Closed(), dialog->Caption().c_str());
      QVERIFY2(dialog->GetResult() != Dialog::Result::kOk, dialog->Caption().c_str());
    }
    QVERIFY(!acted);
    QCOMPARE(window[ModeBar::kNameLabels[1]].caption, std::string("Mode"));
  }

  // The applications dialog by keyboard alone on the real widgets: Return adds the typed name, Tab
  // reaches the check box and Space turns it on, Escape leaves the rules and the follower alone.
  void applicationsDialogWorksByKeyboard() {
    Rig rig;
    test::FakeFollowService service;
    ApplicationsDialog dialog(rig.skins, rig.host,
                              ApplicationRules::FromText("[Applications]\r\nfirefox=2\r\n"), service,
                              {2, "Game", FocusKind::kActiveWindow, {"steam"}});
    QStringList reached;
    bool checked = false;
    WhenShown([&](DialogWindow& window) {
      QApplication::setActiveWindow(&window);
      QCOMPARE(window.focusWidget(), window.findChild<QWidget*>("edt_application"));
      QTest::keyClicks(window.focusWidget(), "obs");
      QTest::keyClick(window.focusWidget(), Qt::Key_Return);
      for (int i = 0; i < 7; ++i) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        reached << window.focusWidget()->objectName();
      }
      QTest::keyClick(window.findChild<QWidget*>("lbl_follow"), Qt::Key_Space);
      checked = dialog.Controls()["cb_follow"].checked;
      QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
    });
    rig.host.ShowModal(dialog);
    QCOMPARE(dialog.Controls()["lst_rules"].items, (std::vector<std::string>{"firefox", "obs"}));
    QCOMPARE(reached, (QStringList{"lbl_add", "cb_running", "lbl_follow", "lbl_ok", "lbl_cancel", "lst_rules",
                                   "lbl_remove"}));
    QVERIFY(checked);
    QCOMPARE(dialog.GetResult(), Dialog::Result::kCancel);
    QVERIFY(service.calls.empty());
  }

  void escapeClosesTheFileChooser() {
    Rig rig;
    bool seen = false;
    QTimer::singleShot(0, [&] {
      for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* chooser = qobject_cast<QFileDialog*>(widget); chooser != nullptr && chooser->isVisible()) {
          seen = true;
          QWidget* focus = QApplication::focusWidget();
          QTest::keyClick(focus != nullptr ? focus : chooser, Qt::Key_Escape);
          if (chooser->isVisible()) chooser->reject();
        }
    });
    QCOMPARE(rig.host.ChooseOpenFile("Load", "LoadFile(*.spm)|*.spm", QDir::tempPath().toStdString()),
             std::optional<std::string>());
    QVERIFY(seen);
  }

  // Tab goes round the controls that take the keyboard, the dialog's commands among them; the
  // focused one wears a teal edge, and Space or Return clicks a focused command.
  void tabMovesTheFocusWhichShowsAndSpaceClicks() {
    Rig rig;
    SampleDialog dialog(rig.skins, rig.host);
    QStringList reached;
    QColor focusedEdge, restingEdge;
    WhenShown([&](DialogWindow& window) {
      QApplication::setActiveWindow(&window); // the offscreen screen activates nothing itself
      QCOMPARE(window.focusWidget(), window.findChild<QWidget*>("btn_ok")); // what Return does
      for (int i = 0; i < 5; ++i) {
        QTest::keyClick(window.focusWidget(), Qt::Key_Tab);
        reached << window.focusWidget()->objectName();
      }
      auto* more = window.findChild<SkinLabel*>("btn_more");
      more->setFocus();
      focusedEdge = more->grab().toImage().pixelColor(0, more->height() / 2);
      QTest::keyClick(more, Qt::Key_Space);
      QTest::keyClick(more, Qt::Key_Return); // the focused command, not the default one
      window.findChild<QWidget*>("edt_name")->setFocus();
      restingEdge = more->grab().toImage().pixelColor(0, more->height() / 2);
      QTest::keyClick(window.findChild<QWidget*>("btn_ok"), Qt::Key_Space);
    });
    rig.host.ShowModal(dialog);
    // In reading order of their places: the list beside "+" comes before the bar under it.
    QCOMPARE(reached, (QStringList{"btn_more", "lst_items", "tb_level", "edt_name", "btn_ok"}));
    QCOMPARE(focusedEdge, QColor(SkinLabel::kFocusEdge));
    QVERIFY(restingEdge != QColor(SkinLabel::kFocusEdge));
    QCOMPARE(dialog.count, 2);
    QCOMPARE(dialog.GetResult(), Dialog::Result::kOk);
  }

  // The rename box starts with the mode's name selected: typing replaces it.
  void renameBoxStartsWithTheNameSelected() {
    Rig rig;
    ModeNames names("Sniper", 3);
    ControlTable& window = names.window;
    NameDialog dialog(rig.skins, rig.host, window, names.images);
    QString selected;
    WhenShown([&](DialogWindow& shown) {
      auto* edit = shown.findChild<QLineEdit*>("edtmode");
      QVERIFY(edit != nullptr);
      QCOMPARE(shown.focusWidget(), edit);
      selected = edit->selectedText();
      QTest::keyClicks(edit, "Rush");
      QTest::keyClick(edit, Qt::Key_Return);
    });
    rig.host.ShowModal(dialog);
    QCOMPARE(selected, QString("Sniper"));
    QCOMPARE(window[ModeBar::kNameLabels[2]].caption, std::string("Rush"));
  }

  void toolTipsWearTheWindowsColours() {
    ApplyToolTipLook();
    QWidget anchor;
    anchor.resize(100, 40);
    anchor.show();
    QToolTip::showText(anchor.mapToGlobal(QPoint(10, 10)), "Shorten the selected delay", &anchor);
    QWidget* tip = nullptr;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (widget->inherits("QTipLabel") && widget->isVisible()) tip = widget;
    QVERIFY(tip != nullptr);
    const QImage shot = tip->grab().toImage();
    QCOMPARE(shot.pixelColor(0, shot.height() / 2), QColor(0x00, 0x80, 0x80));
    QCOMPARE(shot.pixelColor(2, 2), QColor(0x16, 0x19, 0x1d));
    QToolTip::hideText();
  }

  // A row too long for the list ends in "…"; the pointer resting on it shows it whole.
  void longListRowIsCutAndShownWholeUnderThePointer() {
    SkinListBox list;
    list.resize(120, 80);
    list.SetRows({"Fire", "A macro with a very long name indeed"}, {});
    list.show();
    QVERIFY(!list.Elided(0));
    QVERIFY(list.Elided(1));
    QHelpEvent help(QEvent::ToolTip, QPoint(10, list.RowHeight() + 4),
                    list.viewport()->mapToGlobal(QPoint(10, list.RowHeight() + 4)));
    QCoreApplication::sendEvent(list.viewport(), &help);
    QCOMPARE(QToolTip::text(), QString("A macro with a very long name indeed"));
    QToolTip::hideText();
  }

  void messageBoxIsASkinnedDialogWithItsText() {
    Rig rig;
    QString text;
    WhenShown([&](DialogWindow& window) {
      auto* label = window.findChild<SkinLabel*>("lbl_message");
      QVERIFY(label != nullptr);
      text = label->Caption();
      QCOMPARE(window.windowTitle(), QString("Vorlix Driver"));
      QTest::keyClick(&window, Qt::Key_Return);
    });
    rig.host.ShowMessage("Unable to write to /tmp/x/GM.ini");
    QCOMPARE(text, QString("Unable to write to /tmp/x/GM.ini"));
    QVERIFY(ShownDialog() == nullptr);
  }

  // A message longer than the box, on the short and the tall box alike, shows every line: the text
  // takes the label's width less a scroll bar, and the bar reaches its last line. (Before, the
  // start-up message with two unreadable modes lost its closing line.)
  void longMessageShowsAllOfItsText_data() {
    QTest::addColumn<bool>("tallPicture");
    QTest::newRow("short box") << false;
    QTest::newRow("tall box") << true;
  }
  void longMessageShowsAllOfItsText() {
    QFETCH(bool, tallPicture);
    Rig rig;
    if (tallPicture) {
      rig.skins.SetFolder(VORLIX_SKINS_DIR, "png");
      rig.host.SetSkins(&rig.skins);
    }
    const std::string folder = "/home/someone/.local/share/vorlix-driver/data/";
    const std::string text = "Mode 3 cannot be read from \"" + folder +
                             "Mode3_data.ini\": key Data17 is missing from [Mode3_data].\nMode 4 cannot be "
                             "read from \"" +
                             folder + "Mode4_data.ini\": no such file.\n" + ModeFiles::kUnreadableModesAdvice;
    bool checked = false;
    WhenShown([&](DialogWindow& window) {
      auto* label = window.findChild<SkinLabel*>("lbl_message");
      QVERIFY(label != nullptr);
      const QRect inDialog(label->mapTo(&window, QPoint(0, 0)), label->size());
      QVERIFY(window.rect().contains(inDialog));
      QVERIFY(!inDialog.intersects(window.findChild<SkinLabel*>("btn_ok")->geometry()));
      QCOMPARE(window.height(), tallPicture ? MessageDialog::kTallHeight : MessageDialog::kHeight);
      const int textHeight = label->WrappedHeight(label->WrappedWidth());
      QVERIFY(textHeight > label->height());
      QScrollBar* bar = label->ScrollBar();
      QVERIFY(bar != nullptr);
      QVERIFY(bar->isVisible());
      QVERIFY(bar->maximum() >= textHeight - label->height());
      QVERIFY(bar->maximum() < textHeight - label->height() + label->fontMetrics().lineSpacing() + 1);
      QCOMPARE(bar->pageStep(), label->height());
      bar->setValue(bar->maximum());
      if (const QByteArray shot = qgetenv("VORLIX_DIALOG_SHOT"); !shot.isEmpty())
        window.grab().save(QString::fromUtf8(shot) + (tallPicture ? "-tall.png" : "-short.png"));
      checked = true;
      QTest::keyClick(&window, Qt::Key_Return);
    });
    rig.host.ShowMessage(text);
    QVERIFY(checked);
  }

  // Return gives the first answer, Escape the last (the one that changes nothing), a click its own.
  void questionAnswersByKeyAndByClick_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("answer");
    QTest::newRow("Return") << int(Qt::Key_Return) << QString() << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << QString() << 2;
    QTest::newRow("click on the second") << 0 << QString("btn_answer2") << 1;
  }
  void questionAnswersByKeyAndByClick() {
    QFETCH(int, key);
    QFETCH(QString, button);
    QFETCH(int, answer);
    Rig rig;
    QStringList captions;
    WhenShown([&](DialogWindow& window) {
      for (const char* name : {"btn_answer1", "btn_answer2", "btn_answer3"})
        if (auto* label = window.findChild<SkinLabel*>(name); label != nullptr) captions << label->Caption();
      if (key != 0)
        QTest::keyClick(&window, static_cast<Qt::Key>(key));
      else
        Click(window.findChild<QWidget*>(button));
    });
    const std::size_t given =
        QuestionDialog::Ask(rig.skins, rig.host, "Vorlix Driver", "Save the changes to Mode 2?",
                            {"Save", "Don't Save", "Cancel"});
    QCOMPARE(given, static_cast<std::size_t>(answer));
    QCOMPARE(captions, QStringList({"Save", "Don't Save", "Cancel"}));
    QVERIFY(ShownDialog() == nullptr);
  }

  // A question whose first answer destroys work starts on its safe answer: Return or Space
  // pressed as it opens keeps the work; a click still gives the first.
  void destructiveQuestionStartsOnItsSafeAnswer_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("answer");
    QTest::newRow("Return") << int(Qt::Key_Return) << 1;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << 1;
    QTest::newRow("Space") << int(Qt::Key_Space) << 1;
    QTest::newRow("click on Delete") << 0 << 0;
  }
  void destructiveQuestionStartsOnItsSafeAnswer() {
    QFETCH(int, key);
    QFETCH(int, answer);
    Rig rig;
    WhenShown([&](DialogWindow& window) {
      QApplication::setActiveWindow(&window); // the offscreen screen activates nothing itself
      QCOMPARE(window.focusWidget(), window.findChild<QWidget*>("btn_answer2"));
      if (key != 0)
        QTest::keyClick(window.focusWidget(), static_cast<Qt::Key>(key));
      else
        Click(window.findChild<QWidget*>("btn_answer1"));
    });
    QCOMPARE(QuestionDialog::Ask(rig.skins, rig.host, "Delete Macro", "Delete the macro \"Fire\"?",
                                 {"Delete", "Cancel"}, QuestionDialog::Default::kSafeAnswer),
             static_cast<std::size_t>(answer));
    QVERIFY(ShownDialog() == nullptr);
  }
};

} // namespace vorlix

QTEST_MAIN(vorlix::DialogWindowTest)
#include "DialogWindowTest.moc"
