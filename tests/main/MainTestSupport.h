#pragma once
// Helpers for the main window and password tests.

#include "core/AppSettings.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

namespace sentor::test {

// Runs fn on the modal dialog of class T as soon as it shows (checked from
// the event loop the dialog runs); gives up after a while so that a dialog
// that never comes does not hang the test. Returns a flag set when fn ran.
template <class T>
std::shared_ptr<bool> whenModal(std::function<void(T*)> fn) {
  auto ran = std::make_shared<bool>(false);
  // Measured in time, not in polls: on a busy machine the work before the
  // dialog can take seconds, and a poll that gave up would leave the
  // dialog's own loop waiting for ever.
  auto since = std::make_shared<QElapsedTimer>();
  since->start();
  auto poll = std::make_shared<std::function<void()>>();
  std::weak_ptr<std::function<void()>> weak = poll;
  *poll = [fn, ran, since, weak] {
    auto self = weak.lock();
    if (!self) return;
    if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
      *ran = true;
      fn(d);
      return;
    }
    if (since->elapsed() < 120000) QTimer::singleShot(10, *self);
  };
  QTimer::singleShot(0, *poll);
  // Keep the poll alive as long as the flag is held.
  struct Holder {
    std::shared_ptr<bool> flag;
    std::shared_ptr<std::function<void()>> poll;
  };
  auto holder = std::make_shared<Holder>(Holder{ran, poll});
  return std::shared_ptr<bool>(holder, holder->flag.get());
}

// Settings pointing at a folder of the test's own, so that forms.ini and the
// settings file land there; restored at the end of scope.
class ScopedSettings {
 public:
  explicit ScopedSettings(const QString& iniText = QString());
  ~ScopedSettings();
  QString dir() const { return dir_.path(); }
  QString iniFile() const { return dir_.path() + "/sentor.ini"; }

 private:
  QTemporaryDir dir_;
  AppSettings previous_;
};

}  // namespace sentor::test
