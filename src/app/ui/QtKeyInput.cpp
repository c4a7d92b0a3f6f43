#include "app/ui/QtKeyInput.h"

#include "app/ui/HandlerBoundary.h"

#include "platform/linux/keys/DlLibrary.h"
#include "platform/linux/keys/PipeReceiverWindow.h"
#include "platform/linux/keys/WindowKeySource.h"
#include "platform/linux/keys/XInputKeySource.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSocketNotifier>

namespace vorlix {

namespace {

// The notifier may be let go from inside its own activation (a handler ending the watching);
// Qt deletes it once that has returned.
struct LaterDeleter {
  void operator()(QSocketNotifier* notifier) const {
    notifier->setEnabled(false);
    notifier->deleteLater();
  }
};
using Notifier = std::unique_ptr<QSocketNotifier, LaterDeleter>;

Notifier ReadNotifier(int fd, std::function<void()> onReadable) {
  Notifier notifier(new QSocketNotifier(fd, QSocketNotifier::Read));
  QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(), std::move(onReadable));
  return notifier;
}

// A pipe receiver the event loop dispatches.
class PumpedReceiverWindow final : public ReceiverWindow {
public:
  PumpedReceiverWindow(std::unique_ptr<PipeReceiverWindow> pipe, Host& host)
      : pipe_(std::move(pipe)), notifier_(ReadNotifier(pipe_->ReadFd(), [p = pipe_.get(), &host] {
          RunHandler(host, [p] { p->DispatchPending(); });
        })) {}

  std::int32_t Handle() const override { return pipe_->Handle(); }
  std::string WindowText(std::int32_t window) const override { return pipe_->WindowText(window); }
  std::int32_t ApplicationWindow() const override { return pipe_->ApplicationWindow(); }

private:
  std::unique_ptr<PipeReceiverWindow> pipe_;
  Notifier notifier_;
};

// Takes the application's key events while a recording runs: to the in-window source when there
// is one; otherwise the session's source hears them and the window must not act on them.
class WindowKeyFilter final : public QObject {
public:
  WindowKeyFilter(WindowKeySource* source, Host& host, std::function<bool()> recording)
      : source_(source), host_(host), recording_(std::move(recording)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
      return QObject::eventFilter(watched, event);
    if (!recording_()) return false;
    // Accepting the override keeps shortcuts from taking the key; the press then comes as a key event.
    if (type == QEvent::ShortcutOverride) {
      event->accept();
      return true;
    }
    // Taken at its first receiver, so it never propagates to another.
    if (source_ == nullptr) return true;
    const auto* key = static_cast<const QKeyEvent*>(event);
    RunHandler(host_, [this, key, type] {
      source_->Key(key->nativeScanCode(), type == QEvent::KeyPress, key->isAutoRepeat(),
                   static_cast<std::uint32_t>(key->timestamp()));
    });
    return true;
  }

private:
  WindowKeySource* source_;
  Host& host_;
  std::function<bool()> recording_;
};

} // namespace

QtKeyInput::QtKeyInput(const std::filesystem::path& programDir, Host& host, const Session& session)
    : host_(host), sessionKeys_(session.HearsSessionKeys()), source_(std::make_unique<XInputKeySource>()),
      library_(std::make_unique<DlLibrary>(programDir)) {}

QtKeyInput::~QtKeyInput() = default;

bool QtKeyInput::Start(Handler handler) {
  // In a Wayland session the X server (XWayland, also the one Qt may draw on) hears only the keys
  // of X programs, so its raw events would miss what the user types; there our window is the only
  // place keys can be heard.
  if (!sessionKeys_ || !source_->Start(handler)) {
    source_.reset();
    window_ = std::make_unique<WindowKeySource>();
    return window_->Start(std::move(handler));
  }
  notifier_.reset(new QSocketNotifier(source_->ConnectionFd(), QSocketNotifier::Read));
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [s = source_.get(), this] { RunHandler(host_, [s] { s->DeliverPending(); }); });
  return true;
}

void QtKeyInput::CatchUp() {
  if (source_) source_->CatchUp();
}

void QtKeyInput::TakeWindowKeys(std::function<bool()> recording) {
  if (filter_ || QCoreApplication::instance() == nullptr) return;
  filter_ = std::make_unique<WindowKeyFilter>(window_.get(), host_, std::move(recording));
  QCoreApplication::instance()->installEventFilter(filter_.get());
}

DynamicLibrary& QtKeyInput::Library() { return *library_; }

ReceiverWindowFactory QtKeyInput::ReceiverWindows() {
  return [&host = host_](ReceiverWindow::Procedure procedure) -> std::unique_ptr<ReceiverWindow> {
    auto pipe = PipeReceiverWindow::Create(std::move(procedure));
    if (!pipe) return nullptr;
    return std::make_unique<PumpedReceiverWindow>(std::move(pipe), host);
  };
}

} // namespace vorlix
