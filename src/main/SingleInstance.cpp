#include "main/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

namespace sentor {

namespace {

const QByteArray kActivate = "activate\n";

// Asks a running copy to come to the front; false when none answers.
bool signalRunningCopy(const QString& key) {
  QLocalSocket socket;
  socket.connectToServer(key);
  if (!socket.waitForConnected(1000)) return false;
  socket.write(kActivate);
  socket.flush();
  socket.waitForBytesWritten(1000);
  socket.disconnectFromServer();
  return true;
}

}  // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent) : QObject(parent), key_(key) {
  // Ask first: listening with access options would replace a running
  // copy's socket instead of failing.
  if (signalRunningCopy(key_)) return;
  primary_ = true;
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(key_)) {
    // A socket left behind by a copy that crashed: take it over.
    QLocalServer::removeServer(key_);
    // Should that fail too (no place for the socket), running without the
    // guard is better than not running at all.
    if (!server_->listen(key_)) return;
  }
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

SingleInstance::~SingleInstance() = default;

void SingleInstance::accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (socket->readAll().contains(kActivate)) emit activationRequested();
    });
    if (socket->bytesAvailable() > 0 && socket->readAll().contains(kActivate)) emit activationRequested();
  }
}

QString InstanceKey(const QString& programDir) {
  QString user = qEnvironmentVariable("USER");
  if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
  const QByteArray id = (user + '\n' + QDir(programDir).absolutePath()).toUtf8();
  return "sentor-" + QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex().left(24);
}

}  // namespace sentor
