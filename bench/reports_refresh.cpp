// How fast the monthly report, the annual summary and the payee list refresh
// and the two charts draw on 20 years of a family's entries (about 200,000
// entries and 300,000 split lines), each beside the time of its bare query
// on the same database. The database is built in a temporary folder: one
// transaction, prepared statements reused.
#include "core/AppSettings.h"
#include "core/DModule.h"
#include "core/ReportGrid.h"
#include "db/FbDatabase.h"
#include "db/IndexStatistics.h"
#include "reports/Budgetgraph.h"
#include "reports/ChartData.h"
#include "reports/Companyraport.h"
#include "reports/Expensemonthlyraport.h"
#include "reports/Expenseraport.h"
#include "reports/PayeeList.h"
#include "reports/Piegraph.h"
#include "reports/ReportData.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

using namespace sentor;

namespace {

constexpr int kYears = 20;
constexpr int kEntries = 200000;
constexpr int kRuns = 15;

struct Group {
  const char* name;
  int inout;
  std::vector<const char*> categories;
};

const std::vector<Group> kGroups = {
    {"Palk", 1, {"Põhipalk", "Preemia", "Puhkusetasu"}},
    {"Muu tulu", 1, {"Intressid", "Müük", "Kingitused"}},
    {"Toetused", 1, {}},
    {"Kodu", -1, {"Üür", "Elekter", "Vesi", "Küte", "Internet", "Remont"}},
    {"Toit", -1, {"Pood", "Turg", "Söögikohad"}},
    {"Auto", -1, {"Kütus", "Hooldus", "Kindlustus", "Parkimine"}},
    {"Lapsed", -1, {"Kool", "Trennid", "Riided", "Taskuraha"}},
    {"Tervis", -1, {"Arst", "Apteek"}},
    {"Vaba aeg", -1, {"Reisid", "Kino", "Raamatud", "Sport"}},
    {"Riided", -1, {}},
    {"Laenud", -1, {"Kodulaen", "Liising"}},
};

double Ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }

struct Figures {
  double min = 0, median = 0, max = 0;
};

Figures Time(const std::function<void(int)>& run) {
  std::vector<double> t;
  for (int i = 0; i < kRuns; ++i) {
    QElapsedTimer timer;
    timer.start();
    run(i);
    t.push_back(Ms(timer));
  }
  std::sort(t.begin(), t.end());
  return {t.front(), t[t.size() / 2], t.back()};
}

void Print(const char* what, const Figures& f) {
  std::printf("  %-44s %8.1f %8.1f %8.1f\n", what, f.min, f.median, f.max);
}

// The family's categories, accounts, budgets and entries.
void Fill(TDModule& dm, int lastYear, int& linesWritten) {
  db::Connection& conn = dm.IBConn;
  db::Transaction tra(conn);
  db::ExecSql(conn, tra, "insert into accgroups (id, name) values (1, 'Mari')");
  db::ExecSql(conn, tra, "insert into accgroups (id, name) values (2, 'Jaan')");
  const char* accounts[] = {"insert into accounts (id, name, atype, balance, groupid) values (1, 'Pere pangakonto', 1, 0, 0)",
                            "insert into accounts (id, name, atype, balance, groupid) values (2, 'Mari kaart', 2, 0, 1)",
                            "insert into accounts (id, name, atype, balance, groupid) values (3, 'Jaani kaart', 2, 0, 2)",
                            "insert into accounts (id, name, atype, balance, groupid) values (4, 'Sularaha', 4, 0, 0)",
                            "insert into accounts (id, name, atype, balance, groupid) values (5, 'Hoius', 5, 0, 0)"};
  for (const char* a : accounts) db::ExecSql(conn, tra, a);

  db::Query addType(conn, tra, "insert into expensetypes (id, master, name, inout) values (?, ?, ?, ?)");
  std::vector<int> incomeIds, expenseIds;
  int id = 100;
  for (const Group& g : kGroups) {
    const int master = ++id;
    addType.setParam(0, master);
    addType.setParam(1, master);
    addType.setParam(2, QString::fromUtf8(g.name));
    addType.setParam(3, g.inout);
    addType.execute();
    if (g.categories.empty()) (g.inout > 0 ? incomeIds : expenseIds).push_back(master);
    for (const char* c : g.categories) {
      addType.setParam(0, ++id);
      addType.setParam(1, master);
      addType.setParam(2, QString::fromUtf8(c));
      addType.setParam(3, g.inout);
      addType.execute();
      (g.inout > 0 ? incomeIds : expenseIds).push_back(id);
    }
  }

  std::mt19937 rnd(20090315);
  db::Query addBudget(conn, tra, "insert into budget (byear, mon, expense, amount) values (?, ?, ?, ?)");
  for (int y = lastYear - kYears + 1; y <= lastYear; ++y)
    for (int m = 1; m <= 12; ++m)
      for (const std::vector<int>* ids : {&incomeIds, &expenseIds})
        for (int e : *ids) {
          addBudget.setParam(0, y);
          addBudget.setParam(1, m);
          addBudget.setParam(2, e);
          addBudget.setParam(3, static_cast<double>(50 + rnd() % 400));
          addBudget.execute();
        }

  db::Query addEntry(conn, tra,
                     "insert into movements (id, accid, mdate, benname, details, income, ttype, pair) "
                     "values (?, ?, ?, ?, ?, ?, ?, 0)");
  db::Query addLine(conn, tra, "insert into movement_details (expense, id, master_id, amount) values (?, ?, ?, ?)");
  const QDate first(lastYear - kYears + 1, 1, 1);
  const qint64 days = first.daysTo(QDate(lastYear, 12, 31)) + 1;
  const char* payees[] = {"Selver", "Rimi", "Prisma", "Eesti Energia", "Tallinna Vesi", "Elisa", "Circle K",
                          "Apotheka", "Kaubamaja", "Apollo", "Tööandja AS", "Swedbank"};
  int nextId = 1000000;
  linesWritten = 0;
  for (int i = 0; i < kEntries; ++i) {
    const bool isIncome = i % 12 == 0;
    const int entry = ++nextId;
    // Half the entries split over two categories: 300,000 lines in all.
    const int lines = i % 2 == 0 ? 2 : 1;
    const double amount = static_cast<double>(100 + rnd() % 20000) / 100.0 * (isIncome ? 20 : 1);
    addEntry.setParam(0, entry);
    addEntry.setParam(1, static_cast<int>(1 + rnd() % 5));
    addEntry.setParam(2, first.addDays(static_cast<qint64>(i) * days / kEntries));
    addEntry.setParam(3, QString::fromUtf8(payees[rnd() % 12]));
    addEntry.setParam(4, QString("Arve %1").arg(i));
    addEntry.setParam(5, isIncome ? amount : -amount);
    addEntry.setParam(6, isIncome ? 1 : -1);
    addEntry.execute();
    const std::vector<int>& ids = isIncome ? incomeIds : expenseIds;
    const size_t c1 = rnd() % ids.size();
    const size_t c2 = (c1 + 1 + rnd() % (ids.size() - 1)) % ids.size();
    const double part = lines == 2 ? std::round(amount * 60) / 100 : amount;
    for (int l = 0; l < lines; ++l) {
      addLine.setParam(0, ids[l == 0 ? c1 : c2]);
      addLine.setParam(1, ++nextId);
      addLine.setParam(2, entry);
      addLine.setParam(3, l == 0 ? part : amount - part);
      addLine.execute();
      ++linesWritten;
    }
  }
  tra.commit();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  AppSettings settings;
  settings.programDir = dir.path();
  SetSettings(settings);

  TDModule dm;
  db::ConnectParams params;
  params.path = dir.path() + "/DATA/sentor.fdb";
  if (!dm.Start(params)) return 1;

  const int lastYear = QDate::currentDate().year();
  QElapsedTimer build;
  build.start();
  int lines = 0;
  Fill(dm, lastYear, lines);
  std::printf("Database: %d entries, %d split lines over %d years, built in %.1f s\n", kEntries, lines, kYears,
              Ms(build) / 1000);

  // The indexes were made on empty tables; the program recomputes their
  // selectivity at its next start, as the entries have more than doubled.
  // Until then the chart query walks every split line.
  const int year = lastYear - 1;
  {
    db::Query spending(dm.IBConn, dm.Trans, dm.QExpenseGraphFilter.sql());
    QElapsedTimer t;
    t.start();
    ReadSpending(spending, MonthStart(year, 3), MonthEnd(year, 3), OwnerRange{});
    std::printf("SQL of the charts, one month, index statistics as built: %.1f ms\n", Ms(t));
    t.restart();
    const int indexes = db::RecomputeStatistics(dm.IBConn);
    std::printf("Index statistics recomputed as at the next start (%d indexes): %.1f ms\n", indexes, Ms(t));
  }
  std::printf("Times in ms over %d runs:                      min   median      max\n", kRuns);

  // The bare report query, read to the end.
  db::Query q(dm.IBConn, dm.Trans, kMovementsRepSql);
  Print("SQL of the report, one month", Time([&](int i) {
          const int m = 1 + i % 12;
          ReadMovements(q, MonthStart(year, m), MonthEnd(year, m), OwnerRange{});
        }));
  Print("SQL of the report, one year", Time([&](int i) {
          ReadMovements(q, QDate(year - i % 3, 1, 1), QDate(year - i % 3, 12, 31), OwnerRange{});
        }));

  TFExpenseMonthlyRaport monthly;
  monthly.FormShow();
  monthly.YearCombo->setCurrentText(QString::number(year));
  Print("Monthly report refresh (Kuu kokkuvõte)", Time([&](int i) {
          {
            const QSignalBlocker quiet(monthly.MonthCombo);
            monthly.MonthCombo->setCurrentIndex(i % 12);
          }
          monthly.Refresh();
        }));
  TFExpenseRaport annual;
  annual.FormShow();
  Print("Annual summary refresh (Aasta kokkuvõte)", Time([&](int i) {
          {
            const QSignalBlocker quiet(annual.YearCombo);
            annual.YearCombo->setCurrentIndex(1 + i % 3);
          }
          annual.Refresh();
        }));
  std::printf("Rows in the report grid: %d\n", annual.Grid->RowCount());

  // The payee list of a whole year: the bare query read to the end, then the
  // window's refresh (query, sorting, grid).
  db::Query payees(dm.IBConn, dm.Trans, PayeeList(PayeeListKind::Payees).sql);
  Print("SQL of the payee list, one year", Time([&](int i) {
          payees.close();
          BindPeriod(payees, QDate(year - i % 3, 1, 1), QDate(year - i % 3, 12, 31), OwnerRange{});
          for (payees.open(); !payees.eof(); payees.next()) {
          }
          payees.close();
        }));
  TFCompanyRaport payeeList;
  payeeList.FormShow();
  Print("Payee list refresh, one year (Saajate nimekiri)", Time([&](int i) {
          const QSignalBlocker quiet1(payeeList.Date1);
          const QSignalBlocker quiet2(payeeList.Date2);
          payeeList.Date1->setDate(QDate(year - i % 3, 1, 1));
          payeeList.Date2->setDate(QDate(year - i % 3, 12, 31));
          payeeList.Refresh();
        }));
  std::printf("Rows in the payee list: %d\n", payeeList.Grid->RowCount() - 1);

  // The charts of a month: the bare spending query, then reading, building
  // and painting the chart (900 x 600).
  db::Query spending(dm.IBConn, dm.Trans, dm.QExpenseGraphFilter.sql());
  Print("SQL of the charts, one month", Time([&](int i) {
          ReadSpending(spending, MonthStart(year, 1 + i % 12), MonthEnd(year, 1 + i % 12), OwnerRange{});
        }));
  auto drawing = [&](TChartWindow& w) {
    w.resize(900, 660);
    w.FormShow();
    w.YearCombo->setCurrentText(QString::number(year));
    return Time([&](int i) {
      {
        const QSignalBlocker quiet(w.MonthCombo);
        w.MonthCombo->setCurrentIndex(i % 12);
      }
      w.Redraw();
      w.ChartView->grab();
    });
  };
  TFBudgetGraph bars;
  Print("Budget chart drawing (Eelarve järgimine)", drawing(bars));
  TFPieGraph pie;
  Print("Pie chart drawing (Kulude jaotus)", drawing(pie));
  pie.Check->setChecked(true);
  Print("Pie chart by groups (Üldkulud)", drawing(pie));
  return 0;
}
