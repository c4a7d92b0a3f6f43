#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace vorlix {

// Turns SIGTERM, SIGINT and SIGHUP (logout, shutdown, Ctrl+C) into a normal close of the main
// window, so the close runs its usual save instead of the process dying mid-way. The signal only
// writes a byte to a pipe; the event loop does the rest.
class TerminationSignal : public QObject {
  Q_OBJECT
public:
  TerminationSignal();
  ~TerminationSignal() override;

signals:
  void requested();

private:
  std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace vorlix
