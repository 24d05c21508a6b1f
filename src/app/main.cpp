// Sentor: the household's money records.
#include "common/QtUi.h"
#include "core/AppSettings.h"
#include "core/DModule.h"
#include "core/SignalQuit.h"
#include "core/Startup.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>

using namespace sentor;

int main(int argc, char** argv) {
  QuitOnTerminationSignals();
  QApplication app(argc, argv);
  QApplication::setApplicationName("Sentor");
  QApplication::setApplicationDisplayName("Sentor");
  InstallQtUi();

  const StartOptions opts = ParseArguments(QApplication::arguments());
  SetSettings(AppSettings::Load(opts.programDir, DefaultIniFile()));

  QMainWindow main;
  main.setWindowTitle("Sentor");
  main.setCentralWidget(new QMdiArea(&main));
  main.resize(1000, 700);

  TDModule dm;
  if (StartDatabase(dm, Settings()) != StartResult::Ok) return 1;

  main.show();
  const int rc = app.exec();
  dm.Trans.commit();
  return rc;
}
