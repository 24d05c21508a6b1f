#pragma once
// Only one copy of the program runs per user and program folder: the first
// copy listens on a local socket; a later start finds it there, asks it to
// come to the front and ends.

#include <QObject>
#include <QString>

class QLocalServer;

namespace sentor {

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(const QString& key, QObject* parent = nullptr);
  ~SingleInstance() override;

  // True for the first copy; false when another copy was already running (it
  // has been asked to come to the front and this one should end).
  bool isPrimary() const { return primary_; }

 signals:
  // A later start asked this copy to come to the front.
  void activationRequested();

 private:
  void accept();

  QString key_;
  bool primary_ = false;
  QLocalServer* server_ = nullptr;
};

// The guard's key for a program folder: per user and folder, so two
// households with data folders of their own can still each run one copy.
QString InstanceKey(const QString& programDir);

}  // namespace sentor
