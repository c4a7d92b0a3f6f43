#include "app/ui/SingleInstance.h"

#include "platform/linux/session/RuntimeFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>
#include <unistd.h>

namespace vorlix {

namespace {

constexpr int kRetryMs = 50;
constexpr char kRequest[] = "raise\n";
constexpr char kAnswer[] = "ok\n";

// The caption plus who runs it: one instance per user, never a clash between users.
QString UserKey(const QString& caption) {
  const QString user = QString::number(::getuid());
  const QByteArray hash =
      QCryptographicHash::hash((caption + '\n' + user).toUtf8(), QCryptographicHash::Sha1);
  return QStringLiteral("vorlix-%1-%2").arg(user, QString::fromLatin1(hash.toHex().left(12)));
}

} // namespace

SingleInstance::SingleInstance(const QString& caption) {
  const RuntimeFolder folder = RuntimeFolder::ForThisUser();
  if (folder.path.empty()) {
    error_ = QString::fromStdString(folder.error);
    return;
  }
  Init(caption, QString::fromStdString(folder.path));
}

SingleInstance::SingleInstance(const QString& caption, const QString& folder) { Init(caption, folder); }

void SingleInstance::Init(const QString& caption, const QString& folder) {
  const QString base = QDir(folder).filePath(UserKey(caption));
  serverName_ = base + ".socket";
  lock_ = std::make_unique<InstanceLock>(QFile::encodeName(base + ".lock").toStdString());
  // The answer tells a later start that this instance's event loop is alive, not just its socket.
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      socket->write(kAnswer);
      socket->disconnectFromServer();
      emit activationRequested();
    }
  });
}

SingleInstance::~SingleInstance() { server_.close(); }

SingleInstance::Outcome SingleInstance::HandOverToRunning() {
  if (!lock_) return Outcome::kFailed;
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    switch (lock_->TryLock()) {
    case InstanceLock::State::kAcquired:
      // A failed listen only means later starts cannot raise us; we still are the instance.
      Listen();
      return Outcome::kFirst;
    case InstanceLock::State::kFailed:
      error_ = QString::fromStdString(lock_->Error());
      return Outcome::kFailed;
    case InstanceLock::State::kHeldElsewhere:
      break;
    }
    // The holder may still be starting (it listens right after locking) or just ending (its
    // lock goes with its process): ask, and look at the lock again until the time is up.
    const int left = answerTimeoutMs_ - static_cast<int>(waited.elapsed());
    if (left <= 0) return Outcome::kNoAnswer;
    if (AskRunningToComeForward(left)) return Outcome::kHandedOver;
    const int pause = std::min(kRetryMs, answerTimeoutMs_ - static_cast<int>(waited.elapsed()));
    if (pause > 0) QThread::msleep(static_cast<unsigned long>(pause));
  }
}

bool SingleInstance::AskRunningToComeForward(int timeoutMs) {
  QElapsedTimer waited;
  waited.start();
  QLocalSocket socket;
  socket.connectToServer(serverName_);
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(kRequest);
  while (!socket.canReadLine()) {
    const int left = timeoutMs - static_cast<int>(waited.elapsed());
    if (left <= 0 || !socket.waitForReadyRead(left)) return false;
  }
  return socket.readLine() == kAnswer;
}

bool SingleInstance::Listen() {
  // Only the lock's holder gets here, so a socket file is one a crashed run left behind.
  QLocalServer::removeServer(serverName_);
  return server_.listen(serverName_);
}

} // namespace vorlix
