#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

namespace vorlix {

// One running program per user. The first start holds a lock file and listens on a local socket
// named after the window caption; a later start finds the lock taken, tells the first over the
// socket to restore and raise its window, and ends without making a window of its own.
class SingleInstance : public QObject {
  Q_OBJECT
public:
  explicit SingleInstance(const QString& caption);
  ~SingleInstance() override;

  // True when another instance runs (and was asked to come forward): this process should end.
  bool HandOverToRunning();
  const QString& ServerName() const { return serverName_; }

signals:
  void activationRequested();

private:
  bool Listen();

  QString serverName_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer server_;
};

} // namespace vorlix
