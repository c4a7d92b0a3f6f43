#pragma once

#include "app/ui/InstanceLock.h"

#include <QLocalServer>
#include <QObject>
#include <QString>

#include <memory>

namespace vorlix {

// One running program per user. The first start holds a lock in the user's private runtime
// folder and listens on a local socket beside it; a later start finds the lock taken, asks the
// first over the socket to restore and raise its window, waits for its answer, and ends without
// making a window of its own.
class SingleInstance : public QObject {
  Q_OBJECT
public:
  enum class Outcome {
    kFirst,      // this process is the instance: go on and make the window
    kHandedOver, // the running instance came forward: end quietly
    kNoAnswer,   // the lock is held but nobody answered in time
    kFailed,     // no private place for the lock (Error says why)
  };
  static constexpr int kAnswerTimeoutMs = 1000;

  // Lock and socket in the user's runtime folder.
  explicit SingleInstance(const QString& caption);
  // Lock and socket in `folder`, which the caller vouches is private.
  SingleInstance(const QString& caption, const QString& folder);
  ~SingleInstance() override;

  Outcome HandOverToRunning();
  // Why the start cannot go on, after kFailed.
  const QString& Error() const { return error_; }
  // The socket's path.
  const QString& ServerName() const { return serverName_; }
  void SetAnswerTimeout(int milliseconds) { answerTimeoutMs_ = milliseconds; }

signals:
  void activationRequested();

private:
  void Init(const QString& caption, const QString& folder);
  bool AskRunningToComeForward(int timeoutMs);
  bool Listen();

  QString serverName_;
  QString error_;
  std::unique_ptr<InstanceLock> lock_;
  QLocalServer server_;
  int answerTimeoutMs_ = kAnswerTimeoutMs;
};

} // namespace vorlix
