#include "app/ui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>

#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

namespace vorlix {

namespace {

constexpr int kConnectTimeoutMs = 200;
constexpr int kHandOverTimeoutMs = 3000;
constexpr int kRetryMs = 50;

// The caption plus who runs it: one instance per user, never a clash between users.
QString UserKey(const QString& caption) {
#if defined(Q_OS_UNIX)
  const QString user = QString::number(::getuid());
#else
  const QString user = qEnvironmentVariable("USERNAME");
#endif
  const QByteArray hash =
      QCryptographicHash::hash((caption + '\n' + user).toUtf8(), QCryptographicHash::Sha1);
  return QStringLiteral("vorlix-%1-%2").arg(user, QString::fromLatin1(hash.toHex().left(12)));
}

} // namespace

SingleInstance::SingleInstance(const QString& caption) : serverName_(UserKey(caption)) {
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      socket->disconnectFromServer();
      emit activationRequested();
    }
  });
}

SingleInstance::~SingleInstance() { server_.close(); }

bool SingleInstance::HandOverToRunning() {
  lock_ = std::make_unique<QLockFile>(QDir(QDir::tempPath()).filePath(serverName_ + ".lock"));
  lock_->setStaleLockTime(0); // only a dead owner makes the lock stale
  if (lock_->tryLock(0)) {
    // A failed listen only means later starts cannot raise us; we still are the instance.
    Listen();
    return false;
  }

  // The first instance may still be starting; it listens before it builds its window.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < kHandOverTimeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (socket.waitForConnected(kConnectTimeoutMs)) {
      socket.write("raise\n");
      socket.waitForBytesWritten(kConnectTimeoutMs);
      socket.disconnectFromServer();
      return true;
    }
    QThread::msleep(kRetryMs);
  }
  // The lock is held but nobody answers: still never a second window.
  return true;
}

bool SingleInstance::Listen() {
  QLocalServer::removeServer(serverName_); // a socket file left by a crashed run
  return server_.listen(serverName_);
}

} // namespace vorlix
