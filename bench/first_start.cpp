// The first start on an empty program folder: how long the family looks at
// nothing between the splash and the main window. Each round is a fresh
// process on a new empty folder that starts as the program does (settings of
// the folder, the data module, the main window, the splash) and times from
// showing the splash, held for no time, to the main window shown: the book
// made, the statistics computed and stamped, the first-start guide read.
// Rounds alternate between a book copied from the empty book the build made
// and the reference from the same run, the book created and upgraded by the
// engine as before. Medians of 5.
//
// bench_first_start --child DIR copy|create runs one start and prints
// "start WALL CPU VERSION".
#include "BenchBook.h"
#include "app/EveryWindow.h"
#include "core/AppSettings.h"
#include "core/DModule.h"
#include "db/EmptyBook.h"
#include "db/EngineFolder.h"
#include "db/Upgrade.h"
#include "main/MainWindow.h"
#include "main/PasswordDialogs.h"
#include "main/Startup.h"
#include "widgets/ExpenseTree.h"
#include "widgets/QtUi.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace sentor;

namespace {

using bench::CpuClock;
using bench::loadAverage;
using bench::median;
using bench::ms;

constexpr int kRounds = 5;
constexpr double kGoalMs = 200;

// main() of the program up to its message loop, with the splash held for no
// time.
int startOnce(int& argc, char** argv, const QString& dir, bool copy) {
  db::PrepareEngineFolder();
  int rc = 1;
  {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Sentor");
    InstallQtUi();
    InstallQtTranslation();
    SetSettings(LoadProgramSettings(dir));
    RegisterEveryWindow();
    TDModule dm;
    if (copy) dm.emptyBook = QString::fromUtf8(SENTOR_EMPTY_BOOK);
    dm.setCategoryIcons([](int image) { return QVariant(NodeIcon(image)); });
    MainWindow main(dm);
    QElapsedTimer t;
    t.start();
    const CpuClock cpu;
    main.showSplash(0);
    dm.loginCheck = PasswordLoginCheck;
    if (StartDatabase(dm, Settings()) == StartResult::Ok) {
      main.show();
      QCoreApplication::processEvents();
      main.grab();  // painted once, as on screen
      const double wall = ms(t), processor = cpu.ms();
      const int version = db::ReadVersion(dm.connection, dm.reader);
      std::printf("start %.2f %.2f %d\n", wall, processor, version);
      rc = 0;
    }
    main.close();
    EndRun(dm);
    dm.connection.close();
  }
  std::fflush(stdout);
  std::_Exit(rc);
}

struct Figures {
  std::vector<double> wall, cpu;
  int badVersion = 0;
};

void runChild(const QString& self, const QString& dir, bool copy, Figures& f) {
  QDir().mkpath(dir);
  QProcess child;
  child.start(self, {"--child", dir, copy ? "copy" : "create"});
  child.waitForFinished(120000);
  const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split('\n').last().split(' ');
  if (child.exitCode() != 0 || parts.size() < 4 || parts[0] != "start") {
    std::printf("a start failed: %s\n", child.readAllStandardError().constData());
    return;
  }
  f.wall.push_back(parts[1].toDouble());
  f.cpu.push_back(parts[2].toDouble());
  if (parts[3].toInt() != db::CurrentVersion()) ++f.badVersion;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (argc == 4 && QByteArray(argv[1]) == "--child")
    return startOnce(argc, argv, QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]) == "copy");

  QCoreApplication app(argc, argv);
  if (!QFile::exists(QString::fromUtf8(SENTOR_EMPTY_BOOK))) {
    std::printf("no empty book at %s: build the target empty_book\n", SENTOR_EMPTY_BOOK);
    return 1;
  }
  QTemporaryDir temporary;
  std::printf("load average %s\n", loadAverage().toLatin1().constData());
  Figures copied, created;
  for (int r = 0; r < kRounds; ++r) {
    // Alternating which goes first, so that neither always follows the other.
    for (int k = 0; k < 2; ++k) {
      const bool copy = (r + k) % 2 == 0;
      runChild(app.applicationFilePath(),
               temporary.filePath(QString("round%1-%2").arg(r).arg(copy ? "copy" : "create")), copy,
               copy ? copied : created);
    }
  }
  std::printf("load average %s\n", loadAverage().toLatin1().constData());
  std::printf("splash to main window, cold (fresh process, new empty folder), medians of %d:\n", kRounds);
  std::printf("  copied empty book:            %7.1f ms (%.1f ms processor)\n", median(copied.wall),
              median(copied.cpu));
  std::printf("  reference, created+upgraded:  %7.1f ms (%.1f ms processor)\n", median(created.wall),
              median(created.cpu));
  if (copied.badVersion + created.badVersion > 0)
    std::printf("books not at schema version %d: %d\n", db::CurrentVersion(), copied.badVersion + created.badVersion);
  const bool complete =
      static_cast<int>(copied.wall.size()) == kRounds && static_cast<int>(created.wall.size()) == kRounds;
  const double figure = median(copied.wall);
  std::printf("goal: main window <= %.0f ms after the splash: %.1f ms -> %s\n", kGoalMs, figure,
              complete && copied.badVersion == 0 && figure <= kGoalMs ? "met" : "not met");
  return 0;
}
