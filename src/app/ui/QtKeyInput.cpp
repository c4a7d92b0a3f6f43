#include "app/ui/QtKeyInput.h"

#include "app/ui/HandlerBoundary.h"

#include "platform/linux/DlLibrary.h"
#include "platform/linux/PipeReceiverWindow.h"
#include "platform/linux/XInputKeySource.h"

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

} // namespace

QtKeyInput::QtKeyInput(const std::filesystem::path& programDir, Host& host)
    : host_(host), source_(std::make_unique<XInputKeySource>()),
      library_(std::make_unique<DlLibrary>(programDir)) {}

QtKeyInput::~QtKeyInput() = default;

bool QtKeyInput::Start(Handler handler) {
  if (!source_->Start(std::move(handler))) return false;
  notifier_.reset(new QSocketNotifier(source_->ConnectionFd(), QSocketNotifier::Read));
  QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                   [s = source_.get(), this] { RunHandler(host_, [s] { s->DeliverPending(); }); });
  return true;
}

void QtKeyInput::CatchUp() { source_->CatchUp(); }

DynamicLibrary& QtKeyInput::Library() { return *library_; }

ReceiverWindowFactory QtKeyInput::ReceiverWindows() {
  return [&host = host_](ReceiverWindow::Procedure procedure) -> std::unique_ptr<ReceiverWindow> {
    auto pipe = PipeReceiverWindow::Create(std::move(procedure));
    if (!pipe) return nullptr;
    return std::make_unique<PumpedReceiverWindow>(std::move(pipe), host);
  };
}

} // namespace vorlix
