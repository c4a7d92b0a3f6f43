#include "app/MainForm.h"
#include "app/ui/BusyWindow.h"
#include "app/ui/DialogWindow.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PixmapCache.h"
#include "app/ui/QtHost.h"
#include "app/ui/SkinComboBox.h"
#include "app/ui/SkinLabel.h"
#include "buttons/MacroPicker.h"
#include "device/VirtualMouse.h"
#include "support/FakeHost.h"
#include "support/RecordingSystemSettings.h"
#include "ui/ConnectedWindow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

namespace vorlix {

// The Keys page and its function menu on the real widgets, the mouse connected, every picture of
// the start-up load present.
class KeysPageTest : public QObject {
  Q_OBJECT

private:
  struct Window : test::ConnectedWindow {
    explicit Window(const QString& workDir) : ConnectedWindow(workDir) {
      // No image file here: Key1 gets the left click a factory image gives it, which the left-key
      // rule looks for.
      form.modeImages.working[modebyte::ButtonSlot(1)] = 1;
      form.modeImages.working[modebyte::ButtonSlot(1) + 1] = 1;
    }
    // The pointer moves onto the control, as a real move does.
    void Hover(const char* control) {
      QTest::mouseMove(At(control), QPoint(5, 5));
      Settle();
    }
    QPoint WindowPlace(const char* control) const { return At(control)->mapTo(&window, QPoint(0, 0)); }
  };

  static DialogWindow* ShownDialog() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* dialog = qobject_cast<DialogWindow*>(widget); dialog != nullptr && dialog->isVisible())
        return dialog;
    return nullptr;
  }

  std::unique_ptr<QTemporaryDir> work_;

private slots:
  void init() {
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(work_->isValid());
    QVERIFY(test::WriteSkins(work_->path() + "/skins",
                             {"title_base_1", "title_base_2", "title_base_3", "btn_base",     "macro_base",
                              "dpi_base",     "led_base",     "sys_base",     "mode_base_1",  "macro_btn1_1",
                              "macro_btn2_1", "macro_btn3_1", "macro_btn4_1", "macro_btn5_1", "report_1",
                              "led_base_1",   "10Keys",       "9Keys",        "8Keys",        "7Keys",
                              "5Keys",        "4Keys",        "other"},
                             QColor(0x1d, 0x22, 0x28)));
  }

  void cleanup() { work_.reset(); }

  void copyFromTheOfficeSubPanelLandsOnKey2() {
    Window w(work_->path());
    w.Click("Key2");
    QVERIFY(w.Shown("gbMenu"));
    // Left of the label (542, 224), which stays in view.
    QCOMPARE(w.WindowPlace("gbMenu"), QPoint(321, 224));
    QVERIFY(!w.form.controls["Key2"].transparent);
    w.Hover("lbl_office");
    QVERIFY(w.Shown("gboffice"));
    QCOMPARE(w.WindowPlace("gboffice"), QPoint(321 + 22 - 187, 224 + 53));
    QVERIFY(!w.form.controls["lbl_office"].transparent);
    w.Hover("lbl_office_copy");
    QVERIFY(!w.form.controls["lbl_office_copy"].transparent);
    QCOMPARE(w.form.controls["TB_office"].position, 0);
    w.Click("lbl_office_copy");
    QCOMPARE(w.form.controls["Key2"].caption, std::string("Copy"));
    QCOMPARE(qobject_cast<SkinLabel*>(w.At("Key2"))->Caption(), QString("Copy"));
    const ModeImage& image = w.form.modeImages.working;
    QCOMPARE(std::vector<int>(image.begin() + 11, image.begin() + 14), (std::vector<int>{3, 1, 6}));
    QVERIFY(!w.Shown("gbMenu"));
    QVERIFY(!w.Shown("gboffice"));
    QVERIFY(!w.form.keysPage.Target());
  }

  // The panels' pictures are disabled: a click beside the rows reaches the panel and closes all.
  void clickOnASubPanelsPictureClosesTheMenu() {
    Window w(work_->path());
    w.Click("Key4");
    w.Hover("lbl_media");
    QVERIFY(w.Shown("gbmedia"));
    QTest::mouseClick(w.At("img_gbmedia"), Qt::LeftButton, Qt::NoModifier, QPoint(140, 199));
    w.Settle();
    QVERIFY(!w.Shown("gbMenu"));
    QVERIFY(!w.Shown("gbmedia"));
    QVERIFY(!w.form.keysPage.Target());
    QCOMPARE(w.form.controls["Key4"].caption, std::string("Back Key"));
  }

  // The window's key preview hands the arrows, Return and Escape to the open menu; the rows light
  // and the slider moves on the widgets as under the pointer.
  void menuAnswersTheKeyboard() {
    Window w(work_->path());
    auto press = [&](Qt::Key key) {
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus != nullptr ? focus : &w.window, key);
      w.Settle();
    };
    w.Click("Key2");
    // The keys go on from the row the pointer lit.
    w.Hover("lbl_basekeys");
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down}) press(key);
    QVERIFY(w.Shown("gboffice"));
    QVERIFY(!qobject_cast<SkinLabel*>(w.At("lbl_office_paste"))->Transparent());
    QCOMPARE(qobject_cast<QSlider*>(w.At("TB_office"))->value(), 1);
    press(Qt::Key_Return);
    QCOMPARE(qobject_cast<SkinLabel*>(w.At("Key2"))->Caption(), QString("Paste"));
    QVERIFY(!w.Shown("gbMenu"));
    w.Click("Key3");
    press(Qt::Key_Escape);
    QVERIFY(!w.Shown("gbMenu"));
    QVERIFY(!w.form.keysPage.Target());
    QCOMPARE(w.form.controls["Key3"].caption, std::string("Middle Key"));
  }

  // A long macro name on a button label ends in "…" and shows whole under the pointer.
  void longNameOnAButtonLabelIsCutAndShownWhole() {
    Window w(work_->path());
    w.form.controls.SetCaption("Key4", "Grenade throw and duck combo");
    w.Settle();
    auto* key = qobject_cast<SkinLabel*>(w.At("Key4"));
    QVERIFY(key->Elided());
    QCOMPARE(key->toolTip(), QString("Grenade throw and duck combo"));
    QVERIFY(!qobject_cast<SkinLabel*>(w.At("Key1"))->Elided());
    QVERIFY(w.At("Key1")->toolTip().isEmpty());
  }

  // The picker's field cuts a long name with "…" (whole in the hint and in the list's rows) and its
  // list drops upwards, clear of OK and Cancel.
  void pickerCutsLongNamesAndItsListStaysClearOfOk() {
    BusyWindow busy;
    PixmapCache pixmaps;
    QtHost host(busy, pixmaps);
    Skins skins;
    const std::string name = "Grenade throw and duck combo";
    MacroPicker picker(skins, host, {"Fire", name}, [](int, const std::string&) {});
    picker.Controls().SetItemIndex("cb_macro_list", 1);
    QTimer::singleShot(0, [&] {
      DialogWindow* window = ShownDialog();
      QVERIFY(window != nullptr);
      auto* combo = window->findChild<SkinComboBox*>("cb_macro_list");
      QVERIFY(combo->Elided());
      QCOMPARE(combo->toolTip(), QString::fromStdString(name));
      QCOMPARE(combo->itemData(1, Qt::ToolTipRole).toString(), QString::fromStdString(name));
      combo->showPopup();
      const QWidget* popup = combo->view()->window();
      QVERIFY(popup->isVisible());
      const QRect list(popup->mapToGlobal(QPoint(0, 0)), popup->size());
      for (const char* command : {"lbl_ok", "lbl_cancel"}) {
        const QWidget* button = window->findChild<QWidget*>(command);
        QVERIFY(!list.intersects(QRect(button->mapToGlobal(QPoint(0, 0)), button->size())));
      }
      combo->hidePopup();
      window->close();
    });
    host.ShowModal(picker);
  }

  // The row sliders stand upright, their first row at the top.
  void rowSliderFollowsTheRowUnderThePointer() {
    Window w(work_->path());
    w.Click("Key1");
    w.Hover("lbl_keyoff");
    auto* slider = qobject_cast<QSlider*>(w.At("TB_menu"));
    QVERIFY(slider != nullptr);
    QCOMPARE(slider->orientation(), Qt::Vertical);
    QCOMPARE(slider->value(), 9);
    QVERIFY(slider->height() > slider->width());
  }

  // The picker on a real dialog window: the combo box's choice reaches the model, OK assigns.
  void macroPickerComboChoiceIsAssigned() {
    BusyWindow busy;
    PixmapCache pixmaps;
    QtHost host(busy, pixmaps);
    Skins skins;
    std::vector<std::pair<int, std::string>> picks;
    MacroPicker picker(skins, host, {"Fire", "Jump"},
                       [&](int index, const std::string& name) { picks.emplace_back(index, name); });
    QTimer::singleShot(0, [&] {
      DialogWindow* window = ShownDialog();
      QVERIFY(window != nullptr);
      auto* combo = window->findChild<SkinComboBox*>("cb_macro_list");
      QVERIFY(combo != nullptr);
      QCOMPARE(combo->count(), 2);
      QCOMPARE(combo->currentIndex(), -1);
      combo->setFocus();
      QTest::keyClick(combo, Qt::Key_Down);
      QTest::keyClick(combo, Qt::Key_Down);
      QCOMPARE(picker.Controls()["cb_macro_list"].itemIndex, 1);
      QTest::mouseClick(window->findChild<QWidget*>("lbl_ok"), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
      if (window->isVisible()) window->close();
    });
    host.ShowModal(picker);
    QCOMPARE(picks.size(), std::size_t(1));
    QCOMPARE(picks[0].first, 1);
    QCOMPARE(picks[0].second, std::string("Jump"));
  }
};

} // namespace vorlix

QTEST_MAIN(vorlix::KeysPageTest)
#include "KeysPageTest.moc"
