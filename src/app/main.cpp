// Sentor: the household's money records.
#include "app/EveryWindow.h"
#include "widgets/QtUi.h"
#include "core/AppSettings.h"
#include "main/BackupActions.h"
#include "core/DModule.h"
#include "widgets/ExpenseTree.h"
#include "main/MainWindow.h"
#include "main/PasswordDialogs.h"
#include "main/SignalQuit.h"
#include "main/SingleInstance.h"
#include "main/Startup.h"
#include "db/EmptyBook.h"
#include "db/EngineFolder.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

using namespace sentor;

int main(int argc, char** argv) {
  db::PrepareEngineFolder();
  QuitOnTerminationSignals();
  const StartOptions opts = ParseArguments(ArgumentsOf(argc, argv));
  if (opts.answer != CommandLine::Answer::Run) return AnswerWithoutWindow(argc, argv, opts);
  QApplication app(argc, argv);
  // Last of all, after the data module has closed its connection.
  // An engine that never answered an attach (the user has been told) cannot
  // be unloaded: the program ends without it.
  struct EngineShutdown {
    ~EngineShutdown() {
      if (db::EngineStuck()) {
        std::fflush(stderr);
        std::_Exit(1);
      }
      db::ShutdownEngine();
    }
  } engineShutdown;
  // No display name: Qt would append it to every title, and the windows
  // name the program themselves ("Sentor - spikker").
  QApplication::setApplicationName("Sentor");
  // Ties the windows to sentor.desktop (Wayland's app id, the desktop's
  // icon and name); on X11 the window class "Sentor" does the same.
  QGuiApplication::setDesktopFileName("sentor");
  InstallQtUi();
  InstallQtTranslation();

  SetSettings(LoadProgramSettings(opts.programDir));

  // One copy per user and program folder; a second start wakes the first.
  SingleInstance instance(InstanceKey(Settings().programDir));
  if (!instance.isPrimary()) return 0;

  RegisterEveryWindow();
  TDModule dm;
  dm.emptyBook = db::FindEmptyBook(QCoreApplication::applicationDirPath());
  dm.setCategoryIcons([](int image) { return QVariant(NodeIcon(image)); });
  MainWindow main(dm);
  QObject::connect(&instance, &SingleInstance::activationRequested, &main, &MainWindow::bringToFront);
  main.showSplash();

  dm.loginCheck = PasswordLoginCheck;
  if (StartDatabase(dm, Settings()) != StartResult::Ok) return 1;

  main.show();
  const int rc = app.exec();
  const bool ended = rc == 0;
  EndRun(dm);
  if (ended) {
    dm.connection.close();
    BackupAtEnd();
  }
  return rc;
}
