// How fast the register opens a long account: builds the demo book of 20
// years in a temporary folder (its first account holds some 50,000 entries),
// then times reading the list, the window on screen, and moving to the first
// and the last row.
#include "core/DModule.h"
#include "BenchBook.h"
#include "db/IndexStatistics.h"
#include "db/FbDatabase.h"
#include "db/Upgrade.h"
#include "register/EntryList.h"
#include "register/RegisterModel.h"
#include "register/RegisterView.h"
#include "register/RegisterWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <cstdio>

using namespace sentor;

namespace {

using bench::CpuClock;
using bench::ms;

QString loadAverage() {
  QFile f("/proc/loadavg");
  return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(' ', 0, 2) : QString("?");
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  db::ConnectParams p;
  p.path = bench::BenchBookPath(dir.path());

  QElapsedTimer t;
  t.start();
  bench::CreateBenchBook(dir.path());
  std::printf("demo book of %d years built in %.0f ms\n", bench::kBookYears, ms(t));

  TDModule dm;
  if (!dm.start(p)) return 1;
  db::RecomputeStatistics(dm.connection);  // as the program does at start for a grown book

  {
    db::Transaction tra(dm.connection);
    EntryList w(dm.connection, tra, EntryTables::movements());
    t.restart();
    const int n = w.count(1);
    const std::vector<qint64> tail = w.keys(1, {}, n - 1024, 1024);
    std::printf("counting %d rows, keys of the last 1024: %8.1f ms\n", n, ms(t));
    t.restart();
    const std::vector<qint64> keys = w.keys(1);
    std::printf("reading every key (not done on opening): %8.1f ms\n", ms(t));
    t.restart();
    const std::vector<EntryRow> rows = w.rows(1);
    std::printf("reading every row (not done on opening): %8.1f ms\n", ms(t));
    tra.commit();
  }

  // The first window of a fresh process also pays for fonts, styles and a cold
  // database cache; the second is what a running program sees.
  RegisterWindow* win = nullptr;
  double open = 0, openCpu = 0;
  for (const char* when : {"first window in a fresh process", "window opened again"}) {
    if (win) {
      win->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    t.restart();
    const CpuClock cpu;
    win = new RegisterWindow(dm);
    win->resize(1200, 800);
    win->show();
    QCoreApplication::processEvents();
    win->grab();  // painted once, as on screen
    open = ms(t);
    openCpu = cpu.ms();
    std::printf("%-32s newest row shown: %7.1f ms, %7.1f ms processor time (rows %d, current %d, rows read %d)\n", when,
                open, openCpu, win->editor().list().size(), win->currentRow(), win->editor().list().loadedCount());
  }

  t.restart();
  win->userMoveTo(0);
  win->grab();
  std::printf("moving to the first row:                 %8.1f ms\n", ms(t));

  t.restart();
  auto* grid = win->findChild<QWidget*>("Grid");
  grid->setFocus();
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
  QCoreApplication::sendEvent(grid, &end);
  win->grab();
  std::printf("Ctrl+End to the last row:                %8.1f ms  (current %d)\n", ms(t), win->currentRow());

  t.restart();
  auto* accounts = win->findChild<QComboBox*>("AccountCombo");
  accounts->setCurrentIndex(1);
  accounts->setCurrentIndex(0);
  win->grab();
  std::printf("choosing another account and back:       %8.1f ms\n", ms(t));

  std::printf("load average %s\n", loadAverage().toLatin1().constData());
  std::printf("goal: list on screen under 200 ms -> %s\n", open < 200 ? "met" : "not met at this load");
  win->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  dm.reader.commit();
  return 0;
}
