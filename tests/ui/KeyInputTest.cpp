#include "app/ui/QtKeyInput.h"
#include "form/UserError.h"
#include "support/FakeHost.h"
#include "watchlib/watchdll.h"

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
    QtKeyInput input("/nonexistent", host);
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
    QtKeyInput input("/nonexistent", host);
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

  void WithoutADisplayTheSourceDoesNotStart() {
    const QByteArray display = qgetenv("DISPLAY");
    qunsetenv("DISPLAY");
    test::FakeHost host;
    QtKeyInput input("/nonexistent", host);
    bool called = false;
    QVERIFY(!input.Start([&](const KeyEvent&) { called = true; }));
    input.CatchUp();
    QVERIFY(!called);
    QVERIFY(!input.Library().Load("watchdll.so"));
    if (!display.isEmpty()) qputenv("DISPLAY", display);
  }
};

} // namespace vorlix

QTEST_MAIN(vorlix::KeyInputTest)
#include "KeyInputTest.moc"
