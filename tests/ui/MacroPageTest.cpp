#include "ConnectedWindow.h"
#include "app/ui/QtHost.h"
#include "app/ui/SkinListBox.h"
#include "macro/MacroCompiler.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace vorlix {

// The Macro page on the real widgets, the mouse connected.
class MacroPageTest : public QObject {
  Q_OBJECT

private:
  // The window on the Macro page.
  struct Window : test::ConnectedWindow {
    explicit Window(const QString& workDir) : ConnectedWindow(workDir) { Click("lbl_title2"); }
    SkinListBox* List(const char* name) const { return qobject_cast<SkinListBox*>(At(name)); }
    // Clicks row `row` of a list where it is drawn.
    void ClickRow(const char* name, int row) {
      SkinListBox* list = List(name);
      const int y = (row - list->TopIndex()) * list->RowHeight() + list->RowHeight() / 2;
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, y));
      Settle();
    }
    void NewMacro(const std::string& name) {
      host.onDialog = [name](Dialog& dialog) { dialog.Controls().SetCaption("edt_macro", name); };
      host.dialogScripts.push_back({"lbl_ok"});
      Click("lbl_new");
    }
  };

  std::unique_ptr<QTemporaryDir> work_;

private slots:
  void init() {
    work_ = std::make_unique<QTemporaryDir>();
    QVERIFY(work_->isValid());
  }
  void cleanup() { work_.reset(); }

  // New, then Mouse Left: the content list shows the click's three rows with the last selected,
  // and Save compiles it into the first slot.
  void aNewMacroTakesAClickAndSaveCompilesIt() {
    Window w(work_->path());
    QVERIFY(w.Shown("page_Macro"));
    w.NewMacro("jump");
    QCOMPARE(w.List("macro_list")->Rows(), QStringList{"1. jump"});
    w.Click("lbl_MseLeft");
    QCOMPARE(w.List("macro_content")->Rows(), (QStringList{"Left Key ", "50 ms", "Left Key "}));
    QCOMPARE(w.List("macro_content")->Selected(), 2);
    // The click is kept in the file by the next saving edit: lengthen its delay.
    w.ClickRow("macro_content", 1);
    w.Click("lbl_delay");
    QCOMPARE(w.List("macro_content")->Rows()[1], QString("60 ms"));
    w.Click("lbl_save");
    QVERIFY(w.host.messages.empty());
    QCOMPARE(w.form.macroSlots[0][1], 2); // two steps: the press and the release
    QCOMPARE(w.form.macroSlots[0][5], 0x71);
  }

  // Selecting a macro by clicking its row loads it; a long content keeps the newest row in view.
  void clickingAMacroLoadsItAndNewRowsStayInView() {
    Window w(work_->path());
    w.NewMacro("a");
    for (int i = 0; i < 20; ++i) w.Click("lbl_MseRight");
    SkinListBox* content = w.List("macro_content");
    QCOMPARE(content->Rows().size(), 20 * 4 - 1);
    QCOMPARE(content->Selected(), 20 * 4 - 2);
    const int visibleRows = content->viewport()->height() / content->RowHeight();
    QVERIFY(content->TopIndex() > 0);
    QVERIFY(content->Selected() < content->TopIndex() + visibleRows);
    QCOMPARE(w.form.controls["macro_content"].topIndex, content->TopIndex());

    w.NewMacro("b");
    QVERIFY(content->Rows().isEmpty());
    w.form.macroPage.Files().SaveMacroContent("a", {"1", "1 A CODE:0004", "0 93", "2 A CODE:0004"});
    w.ClickRow("macro_list", 0);
    QCOMPARE(content->Rows(), (QStringList{"A", "93 ms", "A"}));
    QCOMPARE(w.List("macro_list")->Selected(), 0);
  }

  // Patterns a description already ends in are not given twice; macro files are called so.
  void chooserFiltersAreWrittenTheWayQtReadsThem() {
    const std::pair<const char*, const char*> cases[] = {
        {"LoadFile(*.spm)|*.spm", "Macro files (*.spm)"},
        {"Macros|*.spm;*.SPM|All|*", "Macros (*.spm *.SPM);;All (*)"},
        {"Pictures (*.png)|*.png", "Pictures (*.png)"},
        {"Text(*.txt;*.ini)|*.txt;*.ini", "Text (*.txt *.ini)"},
        {"Notes (*.txt)|*.ini", "Notes (*.txt) (*.ini)"},
        {"", ""},
    };
    for (const auto& [filter, shown] : cases) QCOMPARE(QtFileFilter(filter), QString(shown));
  }

  // The chooser is the desktop's own (no option keeps Qt's widget dialog) and opens where it is
  // told, offering macro files.
  void theChooserIsTheNativeOneOpeningInTheGivenFolder() {
    QTemporaryDir folder;
    QFileDialog chooser;
    chooser.setOption(QFileDialog::DontUseNativeDialog); // what it must take away
    SetUpChooser(chooser, "Load", "LoadFile(*.spm)|*.spm", folder.path().toStdString());
    QVERIFY(!chooser.testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(chooser.directory().absolutePath(), QDir(folder.path()).absolutePath());
    QCOMPARE(chooser.nameFilters(), QStringList{"Macro files (*.spm)"});
    QCOMPARE(chooser.fileMode(), QFileDialog::ExistingFile);
    QCOMPARE(chooser.windowTitle(), QString("Load"));
  }
};

} // namespace vorlix

QTEST_MAIN(vorlix::MacroPageTest)
#include "MacroPageTest.moc"
