#include "app/ui/QtKeyInput.h"
#include "form/UserError.h"
#include "support/FakeHost.h"
#include "watchlib/EvdevKeys.h"
#include "watchlib/watchdll.h"

#include <QWidget>
#include <QtTest>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace vorlix {

namespace {

void Post(int fd, std::int32_t wParam) {
  WatchMessageRecord record{};
  std::strncpy(record.name, WATCH_KEY_EVENT, sizeof record.name - 1);
  record.wParam = wParam;
  QCOMPARE(write(fd, &record, sizeof record), static_cast<ssize_t>(sizeof record));
}

// Counts the key events that reach it.
class KeyCountingWidget final : public QWidget {
public:
  int keys = 0;

protected:
  void keyPressEvent(QKeyEvent*) override { ++keys; }
  void keyReleaseEvent(QKeyEvent*) override { ++keys; }
};

// A session whose keys X can hear, and one (GNOME on Wayland, Qt on XWayland) whose keys it cannot.
Session X11Session() { return Session::For({"XFCE", "x11", "", ":0"}, "xcb"); }
Session XWaylandSession() { return Session::For({"GNOME", "wayland", "wayland-0", ":0"}, "xcb"); }

struct WindowKey {
  int evdev;
  Qt::Key qtKey;
  bool down;
};

} // namespace

class KeyInputTest : public QObject {
  Q_OBJECT

private slots:
  // The event loop hands the library's messages to the procedure, and a procedure that ends the
  // watching (destroying its window) ends the dispatching with it.
  void ReceiverWindowsAreDispatchedByTheEventLoop() {
    std::vector<std::int32_t> seen;
    std::unique_ptr<ReceiverWindow> window;
    test::FakeHost host;
    QtKeyInput input("/nonexistent", host, X11Session());
    window = input.ReceiverWindows()([&](const WatchMessage& message) {
      seen.push_back(message.wParam);
      if (message.wParam == 2) window.reset();
    });
    QVERIFY(window != nullptr);
    const int fd = window->Handle();
    Post(fd, 1);
    QTRY_COMPARE(seen.size(), std::size_t{1});

    const int kept = dup(fd); // the library's view of the pipe outlives the window
    Post(kept, 2);
    Post(kept, 3);
    QTRY_VERIFY(window == nullptr);
    QCoreApplication::processEvents();
    QCOMPARE(seen, (std::vector<std::int32_t>{1, 2}));
    close(kept);
  }

  // An error of a handler the event loop calls (a recording whose save fails at its tenth release)
  // is shown as the window's handlers show theirs, and the program goes on.
  void AnErrorOfAKeyHandlerIsShownAndTheLoopGoesOn() {
    test::FakeHost host;
    QtKeyInput input("/nonexistent", host, X11Session());
    std::vector<std::int32_t> seen;
    std::unique_ptr<ReceiverWindow> window = input.ReceiverWindows()([&](const WatchMessage& message) {
      seen.push_back(message.wParam);
      if (message.wParam == 1) throw UserError("Unable to write to m.spm");
    });
    QVERIFY(window != nullptr);
    Post(window->Handle(), 1);
    QTRY_COMPARE(host.messages, (std::vector<std::string>{"Unable to write to m.spm"}));
    Post(window->Handle(), 2);
    QTRY_COMPARE(seen.back(), 2);
  }

  // An X11 session whose server cannot be reached.
  void WithoutADisplayTheKeysComeFromTheWindow() {
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    test::FakeHost host;
    QtKeyInput input("/nonexistent", host, X11Session());
    bool called = false;
    QVERIFY(input.Start([&](const KeyEvent&) { called = true; }));
    QVERIFY(input.InWindow());
    QVERIFY(input.NamesKeys());
    input.CatchUp();
    QVERIFY(!called);
    QVERIFY(!input.Library().Load("watchdll.so"));
    if (!display.isEmpty()) qputenv("DISPLAY", display);
  }

  // Key events with Qt's native scan codes, sent to a real widget while recording, become the
  // events the whole session's source and watcher give for the same keys (virtual-key code and the
  // keystroke data that tells left from right); none reaches the widget. Outside a recording the
  // widget has them all.
  void KeysTypedIntoTheWindowAreTheSessionsKeysAndOnlyTheRecordingsWhileItRuns() {
    test::FakeHost host;
    QtKeyInput input("/nonexistent", host, XWaylandSession());
    std::vector<KeyEvent> seen;
    QVERIFY(input.Start([&](const KeyEvent& event) { seen.push_back(event); }));
    bool recording = true;
    input.TakeWindowKeys([&recording] { return recording; });
    KeyCountingWidget widget;

    const WindowKey keys[] = {
        {30, Qt::Key_A, true},       {30, Qt::Key_A, false},       // A
        {29, Qt::Key_Control, true}, {46, Qt::Key_C, true},        // left Ctrl+C
        {46, Qt::Key_C, false},      {29, Qt::Key_Control, false}, //
        {97, Qt::Key_Control, true}, {97, Qt::Key_Control, false}, // right Ctrl
        {42, Qt::Key_Shift, true},   {54, Qt::Key_Shift, true},    // both Shifts
        {42, Qt::Key_Shift, false},  {54, Qt::Key_Shift, false},   //
        {100, Qt::Key_AltGr, true},  {59, Qt::Key_F1, true},       // right Alt+F1
        {59, Qt::Key_F1, false},     {100, Qt::Key_AltGr, false},  //
        {1, Qt::Key_Escape, true},   {1, Qt::Key_Escape, false},   // no longer the page's
        {28, Qt::Key_Return, true},  {28, Qt::Key_Return, false},  //
    };
    std::vector<bool> held(256);
    std::vector<KeyEvent> expected;
    std::uint32_t time = 1000;
    for (const WindowKey& k : keys) {
      QKeyEvent event(k.down ? QEvent::KeyPress : QEvent::KeyRelease, k.qtKey, Qt::NoModifier,
                      static_cast<quint32>(k.evdev + kXKeycodeOffset), 0, 0);
      event.setTimestamp(++time);
      QCoreApplication::sendEvent(&widget, &event);
      // What the session's raw events and the watcher library make of the same X key code.
      const KeyIdentity key = EvdevKey(k.evdev);
      const bool wasDown = held[static_cast<std::size_t>(k.evdev)];
      held[static_cast<std::size_t>(k.evdev)] = k.down;
      expected.push_back({key.vk, k.down, time, KeystrokeData(key, k.down, wasDown, held[56] || held[100])});
    }
    QCOMPARE(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
      QCOMPARE(seen[i].vk, expected[i].vk);
      QCOMPARE(seen[i].down, expected[i].down);
      QCOMPARE(seen[i].time, expected[i].time);
      QCOMPARE(seen[i].data, expected[i].data);
      QCOMPARE(seen[i].code,
               static_cast<std::uint16_t>(keys[i].evdev + kXKeycodeOffset)); // left and right apart
    }
    QCOMPARE(widget.keys, 0);

    // A shortcut is not tried while recording: its override is taken.
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier, 9, 0, 0);
    override.ignore();
    QCoreApplication::sendEvent(&widget, &override);
    QVERIFY(override.isAccepted());

    recording = false;
    seen.clear();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, 9, 0, 0);
    QCoreApplication::sendEvent(&widget, &press);
    QCOMPARE(widget.keys, 1);
    QVERIFY(seen.empty());
  }

  // With an X server at hand (run on Xvfb) the session decides: its raw key events are used only
  // in an X11 session whose server Qt draws on. Qt on XWayland in a Wayland session, or on another
  // platform, gets the keys typed into its window.
  void TheSessionDecidesWhereKeysAreHeard_data() {
    QTest::addColumn<QString>("sessionType");
    QTest::addColumn<QString>("qtPlatform");
    QTest::addColumn<bool>("inWindow");
    QTest::newRow("X11, Qt on xcb") << "x11"
                                    << "xcb" << false;
    QTest::newRow("Wayland, Qt on XWayland") << "wayland"
                                             << "xcb" << true;
    QTest::newRow("Wayland, Qt on Wayland") << "wayland"
                                            << "wayland" << true;
    QTest::newRow("X11, Qt offscreen") << "x11"
                                       << "offscreen" << true;
  }
  void TheSessionDecidesWhereKeysAreHeard() {
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty()) QSKIP("needs an X server (run on Xvfb)");
    QFETCH(QString, sessionType);
    QFETCH(QString, qtPlatform);
    QFETCH(bool, inWindow);
    const std::string type = sessionType.toStdString();
    test::FakeHost host;
    QtKeyInput input(
        "/nonexistent", host,
        Session::For({"GNOME", type, "wayland-0", display.constData()}, qtPlatform.toStdString()));
    QVERIFY(input.Start([](const KeyEvent&) {}));
    QCOMPARE(input.InWindow(), inWindow);
    QCOMPARE(input.NamesKeys(), inWindow);
  }
};

} // namespace vorlix

QTEST_MAIN(vorlix::KeyInputTest)
#include "KeyInputTest.moc"
