// How fast the register opens a long account, and whether that grows with
// the account: builds the demo book of 20 years in a temporary folder, makes
// two copies whose first account holds 50,000 and 200,000 entries, and opens
// the register on each cold: in a fresh process on a book just attached, the
// first window of the process, painted once (medians of 7 runs, the sizes
// taking turns). The old statements (count, sum and the newest page by
// sorting the whole account) are timed on the same books as the reference.
//
// The first window of a process also pays the process's own set-up (the
// font database, the style's first drawing); the same open after a small
// unrelated window has paid it tells how much of the cold open that is.
//
// bench_register_open --open BOOK runs one cold open and prints its figures;
// --open-warm BOOK the same after that other window.
#include "core/DModule.h"
#include "BenchBook.h"
#include "db/IndexStatistics.h"
#include "db/FbDatabase.h"
#include "db/Upgrade.h"
#include "register/EntryList.h"
#include "register/RegisterModel.h"
#include "register/RegisterView.h"
#include "register/RegisterWindow.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace sentor;

namespace {

using bench::CpuClock;
using bench::loadAverage;
using bench::median;
using bench::ms;

constexpr int kRounds = 7;
constexpr double kGoalMs = 30;
constexpr double kGoalRatio = 1.2;

// Adds entries to account 1 until it holds `entries`, spread over the
// book's years between the ones it has, as another program would write them.
void growFirstAccount(const QString& path, int entries) {
  db::Connection conn;
  db::ConnectParams p;
  p.path = path;
  conn.open(p);
  db::Transaction tra(conn);
  db::TransactionGuard guard(tra);
  const qint64 have = db::QueryValue(conn, tra, "select count(*) from movements where accid=1").asInt();
  // One statement: numbers 0..N-1 from a thousand times a thousand.
  db::Query grow(conn, tra,
                 QString("insert into movements (id, accid, mdate, benname, details, income, ttype, pair) "
                         "with recursive d(n) as (select 0 from rdb$database union all select n + 1 from d where n < 999) "
                         "select gen_id(gen_transfer, 1), 1, cast('%3' as date) - mod(i * 7919, %2), "
                         "'Pood ' || mod(i, 97), 'Ostud', -(mod(i, 5000) + 1) / 100.0, -1, 0 "
                         "from (select a.n * 1000 + b.n as i from d a cross join d b) where i < %1")
                     .arg(std::max<qint64>(0, entries - have))
                     .arg(365 * bench::kBookYears)
                     .arg(bench::BenchBookOptions().lastDay.toString(Qt::ISODate)));
  grow.execute();
  guard.commit();
  // The program's first look at the account folds what the writes kept.
  db::Transaction read(conn);
  EntryList(conn, read, EntryTables::movements()).count(1);
  read.commit();
  db::RecomputeStatistics(conn);
  conn.close();
}

// The statements the register ran before: every entry of the account read
// for the count, the sum and the newest page.
double wholeAccountMs(const QString& path) {
  db::Connection conn;
  db::ConnectParams p;
  p.path = path;
  conn.open(p);
  db::Transaction tra(conn);
  QElapsedTimer t;
  t.start();
  const qint64 n = db::QueryValue(conn, tra, "select count(*) from movements where accid=1").asInt();
  db::QueryValue(conn, tra, "select sum(income) from movements where accid=1");
  db::Query q(conn, tra, "select movements.id from movements where accid=1 order by mdate,movements.id rows :F to :L");
  q.setParam("F", std::max<qint64>(1, n - 1023));
  q.setParam("L", n);
  for (q.open(); !q.eof(); q.next()) {
  }
  q.close();
  const double took = ms(t);
  tra.commit();
  conn.close();
  return took;
}

// A window of the widgets the register is made of, on no book, painted once.
void payProcessSetUp() {
  QWidget w;
  auto* lay = new QVBoxLayout(&w);
  auto* label = new QLabel("Konto:", &w);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  lay->addWidget(label);
  auto* combo = new QComboBox(&w);
  combo->addItem("Pank");
  lay->addWidget(combo);
  lay->addWidget(new QLineEdit("12,50", &w));
  auto* table = new QTableView(&w);
  auto* model = new QStandardItemModel(3, 3, &w);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) model->setItem(r, c, new QStandardItem("01.02.2008 Pood -12,50"));
  table->setModel(model);
  lay->addWidget(table);
  auto* tabs = new QTabBar(&w);
  tabs->addTab("Sissetulek");
  lay->addWidget(tabs);
  lay->addWidget(new QPushButton("OK", &w));
  w.show();
  QCoreApplication::processEvents();
  w.grab();
}

// Shows the window and returns once its rows are painted into the platform's
// window, as a user first sees them: painted once, not again into a pixmap.
void showPainted(QWidget* win) {
  struct PaintWatch : QObject {
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint) painted = true;
      return false;
    }
  } watch;
  auto* grid = win->findChild<QAbstractScrollArea*>("Grid");
  QWidget* rows = grid ? grid->viewport() : win;
  rows->installEventFilter(&watch);
  win->show();
  QElapsedTimer limit;
  limit.start();
  // The paint runs inside the event that set the flag; it is over when the
  // loop gets control back.
  while (!watch.painted && limit.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  rows->removeEventFilter(&watch);
}

// One cold open in this process; prints "cold WALL CPU AGAIN ROWS READ".
int openOnce(const QString& path, bool warm) {
  TDModule dm;
  db::ConnectParams p;
  p.path = path;
  if (!dm.start(p)) return 1;
  if (warm) payProcessSetUp();
  QElapsedTimer t;
  t.start();
  const CpuClock cpu;
  auto* win = new RegisterWindow(dm);
  win->resize(1200, 800);
  showPainted(win);
  const double cold = ms(t), coldCpu = cpu.ms();
  const int rows = win->editor().list().size(), read = win->editor().list().loadedCount();
  win->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  t.restart();
  win = new RegisterWindow(dm);
  win->resize(1200, 800);
  showPainted(win);
  const double again = ms(t);

  // Scrolling stays as it was: to the first row and back to the last.
  t.restart();
  win->userMoveTo(0);
  win->grab();
  const double first = ms(t);
  t.restart();
  auto* grid = win->findChild<QWidget*>("Grid");
  grid->setFocus();
  QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
  QCoreApplication::sendEvent(grid, &end);
  win->grab();
  const double last = ms(t);
  std::printf("cold %.2f %.2f %.2f %d %d %.2f %.2f\n", cold, coldCpu, again, rows, read, first, last);
  win->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  dm.reader.commit();
  return 0;
}

struct Figures {
  double cold = 0, cpu = 0, again = 0, first = 0, last = 0;
  int rows = 0, read = 0;
};

// The figures of every round of one kind of open.
struct Samples {
  std::vector<double> cold, cpu, again, first, last;
  int rows = 0, read = 0;
};

// One cold open in a child process, added to samples.
void coldOpen(const QString& self, const QString& path, bool warm, Samples& s) {
  QProcess child;
  child.start(self, {warm ? "--open-warm" : "--open", path});
  child.waitForFinished(120000);
  const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).trimmed().split('\n').last().split(' ');
  if (parts.size() < 8 || parts[0] != "cold") {
    std::printf("a cold open failed: %s\n", child.readAllStandardError().constData());
    return;
  }
  s.cold.push_back(parts[1].toDouble());
  s.cpu.push_back(parts[2].toDouble());
  s.again.push_back(parts[3].toDouble());
  s.rows = parts[4].toInt();
  s.read = parts[5].toInt();
  s.first.push_back(parts[6].toDouble());
  s.last.push_back(parts[7].toDouble());
}

Figures medians(const Samples& s) {
  Figures f;
  f.cold = median(s.cold);
  f.cpu = median(s.cpu);
  f.again = median(s.again);
  f.first = median(s.first);
  f.last = median(s.last);
  f.rows = s.rows;
  f.read = s.read;
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc == 3 && QByteArray(argv[1]) == "--open") return openOnce(QString::fromLocal8Bit(argv[2]), false);
  if (argc == 3 && QByteArray(argv[1]) == "--open-warm") return openOnce(QString::fromLocal8Bit(argv[2]), true);

  // --books DIR keeps the books there and uses them again on the next run.
  QTemporaryDir temporary;
  const QString dir = argc == 3 && QByteArray(argv[1]) == "--books" ? QString::fromLocal8Bit(argv[2]) : temporary.path();
  QElapsedTimer t;
  const std::vector<int> sizes = {50000, 200000};
  std::vector<QString> books;
  for (const int n : sizes) {
    const QString book = QDir(dir).filePath(QString("book%1.fdb").arg(n));
    books.push_back(book);
    if (QFile::exists(book)) continue;
    if (!QFile::exists(bench::BenchBookPath(dir))) {
      t.start();
      bench::CreateBenchBook(dir);
      std::printf("demo book of %d years built in %.0f ms\n", bench::kBookYears, ms(t));
    }
    QFile::copy(bench::BenchBookPath(dir), book);
    t.restart();
    growFirstAccount(book, n);
    std::printf("first account grown to %d entries in %.0f ms\n", n, ms(t));
  }

  std::printf("load average %s\n", loadAverage().toLatin1().constData());
  // The kinds of open take turns round by round, so that a slower spell of
  // the machine falls on all of them alike.
  std::vector<Samples> samples(sizes.size() + 1);
  std::vector<std::vector<double>> whole(sizes.size());
  for (int r = 0; r < kRounds; ++r) {
    for (size_t i = 0; i < sizes.size(); ++i) {
      whole[i].push_back(wholeAccountMs(books[i]));
      coldOpen(app.applicationFilePath(), books[i], false, samples[i]);
    }
    coldOpen(app.applicationFilePath(), books[0], true, samples.back());
  }
  std::vector<Figures> figures;
  for (size_t i = 0; i < sizes.size(); ++i) {
    const Figures f = medians(samples[i]);
    figures.push_back(f);
    std::printf(
        "%6d entries: cold open %6.1f ms (%.1f ms processor), opened again %6.1f ms; rows %d, read %d; "
        "first row %.1f ms, Ctrl+End %.1f ms; reference: the old whole-account statements alone %6.1f ms\n",
        sizes[i], f.cold, f.cpu, f.again, f.rows, f.read, f.first, f.last, median(whole[i]));
  }
  const Figures warm = medians(samples.back());
  std::printf(
      "%6d entries: cold open after the process's set-up was paid by another window %6.1f ms (%.1f ms processor): "
      "that set-up is %.1f ms (%.1f ms processor) of the cold open\n",
      sizes[0], warm.cold, warm.cpu, figures[0].cold - warm.cold, figures[0].cpu - warm.cpu);
  std::printf("load average %s\n", loadAverage().toLatin1().constData());
  const double ratio = figures[0].cold > 0 ? figures[1].cold / figures[0].cold : 0;
  // Processor time is what a busy machine does not stretch; both are shown.
  const double cpuRatio = figures[0].cpu > 0 ? figures[1].cpu / figures[0].cpu : 0;
  std::printf("scaling 50,000 -> 200,000 entries: %.2fx wall, %.2fx processor time\n", ratio, cpuRatio);
  std::printf("goal: cold open of 50,000 entries <= %.0f ms: %.1f ms -> %s\n", kGoalMs, figures[0].cold,
              figures[0].cold <= kGoalMs ? "met" : "not met");
  std::printf("goal: 200,000 entries within %.1fx of 50,000: %.2fx -> %s\n", kGoalRatio, ratio,
              ratio <= kGoalRatio ? "met" : "not met");
  return 0;
}
