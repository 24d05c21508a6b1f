/*
 * Routes SIGTERM, SIGINT and SIGHUP to one detached thread that waits for them with sigwait. The
 * thread posts a queued close-all-windows-and-quit to the Qt event loop. When no application
 * object exists yet, it ends the process at once with 128 plus the signal number.
 */
#include "main/SignalQuit.h"

#include <QApplication>
#include <QMetaObject>

#include <csignal>
#include <pthread.h>
#include <thread>

namespace sentor {

void QuitOnTerminationSignals() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGHUP);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  std::thread([set] {
    for (;;) {
      int sig = 0;
      if (sigwait(&set, &sig) != 0) continue;
      if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(
            app,
            [] {
              QApplication::closeAllWindows();
              QCoreApplication::quit();
            },
            Qt::QueuedConnection);
      } else {
        std::_Exit(128 + sig);
      }
    }
  }).detach();
}

}  // namespace sentor
