// The monthly report and the annual summary read without windows (what
// sentor-cli prints) against what the windows show on the same database.
#include "ReportFixture.h"
#include "common/Money.h"
#include "widgets/ReportGrid.h"
#include "reports/MonthlyReportWindow.h"
#include "reports/AnnualReportWindow.h"
#include "reports/ReportData.h"
#include "reports/ReportSheet.h"

#include <QComboBox>

#include <algorithm>

using namespace sentor;
using namespace sentor::test;

namespace {

// The grid as the sheet writes it: the name indented by its level, then the
// visible figure columns with a point and no thousands separators.
std::vector<QStringList> GridAsSheet(ReportWindow& w) {
  std::vector<QStringList> out;
  const ReportGrid* g = GridOf(w);
  for (int r = 1; r <= w.totalRow(); ++r) {
    QStringList line;
    for (int level = 0; level < 3; ++level)
      if (!g->cell(level, r).isEmpty()) line << QString(2 * level, ' ') + g->cell(level, r);
    for (int c = 4; c < g->numCols(); ++c) {
      if (g->isColumnHidden(c)) continue;
      const QString text = g->cell(c, r);
      line << (text.isEmpty() ? QString() : Money::parse(text).value_or(Money()).toPlain());
    }
    out.push_back(line);
  }
  return out;
}

// "id=amount" in the budget's own units, in id order.
QStringList ById(std::vector<IdAmount> amounts) {
  std::sort(amounts.begin(), amounts.end(), [](const IdAmount& a, const IdAmount& b) { return a.id < b.id; });
  QStringList out;
  for (const IdAmount& a : amounts) out << QString("%1=%2").arg(a.id).arg(a.amount.units());
  return out;
}

class ReportSheets : public ReportDb {
 protected:
  // A write as the program makes one: guarded, naming what it changed, so
  // that the windows hear of it once it is committed.
  void write(std::initializer_list<db::BookPart> parts, const QString& sql) {
    db::Transaction tra(dm.connection);
    db::TransactionGuard guard(tra);
    for (db::BookPart p : parts) guard.changed(p);
    db::ExecSql(dm.connection, tra, sql);
    guard.commit();
  }

  ReportSheets() {
    addOwners();
    for (int m : {2, 3, 7}) {
      budget(year, m, 21, 100.5);
      budget(year, m, 22, 20);
      budget(year, m, 20, 999);
      budget(year, m, 11, 1400);
    }
    budget(year, 3, 30, 60);
    expense(kFamilyAcc, QDate(year, 3, 15), 21, 1100.01);
    expense(kMariAcc, QDate(year, 3, 31), 20, 10);
    expense(kJaanAcc, QDate(year, 2, 1), 30, 77.7);
    expense(kFamilyAcc, QDate(year, 3, 2), 0, 5);
    income(kFamilyAcc, QDate(year, 3, 1), 11, 1500);
    income(kMariAcc, QDate(year, 7, 1), 12, 250);
  }
};

}  // namespace

TEST_F(ReportSheets, MonthlyAsTheWindowShowsIt) {
  start();
  std::unique_ptr<MonthlyReportWindow> w(new MonthlyReportWindow(dm));
  w->loadContents();
  Control<QComboBox>(*w, "YearCombo")->setCurrentText(QString::number(year));
  QComboBox* owners = Control<QComboBox>(*w, "AccountCombo");
  for (int month : {3, 2, 5}) {
    for (int owner = 0; owner < owners->count(); ++owner) {
      SCOPED_TRACE(QString("month %1 owner %2").arg(month).arg(owner).toStdString());
      Control<QComboBox>(*w, "MonthCombo")->setCurrentIndex(month - 1);
      owners->setCurrentIndex(owner);
      const Sheet sheet = MonthlySheet(dm.connection, dm.reader, year, month, w->owners());
      EXPECT_EQ(sheet.rows, GridAsSheet(*w));
      EXPECT_EQ(sheet.columns, (QStringList{"Eelarve", GridOf(*w)->cell(5, 0)}));
    }
  }
  // Level by leading blanks, as the window indents.
  const Sheet sheet = MonthlySheet(dm.connection, dm.reader, year, 3, OwnerRange{});
  EXPECT_EQ(sheet.rows[kElekter - 1], (QStringList{"    Elekter", "100.50", "1100.01"}));
  EXPECT_EQ(sheet.rows[kKodu - 1], (QStringList{"  Kodu", "120.50", "1110.01"}));
  EXPECT_EQ(sheet.rows[kTotal - 1].value(0), "Kokku");
}

TEST_F(ReportSheets, AnnualAsTheWindowShowsIt) {
  start();
  std::unique_ptr<AnnualReportWindow> w(new AnnualReportWindow(dm));
  w->loadContents();
  QComboBox* owners = Control<QComboBox>(*w, "AccountCombo");
  for (int y : {year, year - 1}) {
    for (int owner = 0; owner < owners->count(); ++owner) {
      SCOPED_TRACE(QString("year %1 owner %2").arg(y).arg(owner).toStdString());
      Control<QComboBox>(*w, "YearCombo")->setCurrentText(QString::number(y));
      owners->setCurrentIndex(owner);
      const Sheet sheet = AnnualSheet(dm.connection, dm.reader, y, w->owners());
      EXPECT_EQ(sheet.rows, GridAsSheet(*w));
      ASSERT_EQ(sheet.columns.size(), 14);
      EXPECT_EQ(sheet.columns.first(), "Jaanuar");
      EXPECT_EQ(sheet.columns.last(), "Tulemused kokku");
    }
  }
}

// The windows keep the budget they read and the rows they laid out from one
// refresh to the next; a change of either, once the book announces it,
// shows at the next refresh as the sheets read it afresh.
TEST_F(ReportSheets, ARefreshAfterABudgetOrCategoryChangeShowsTheNewFigures) {
  start();
  std::unique_ptr<MonthlyReportWindow> monthly(new MonthlyReportWindow(dm));
  Control<QComboBox>(*monthly, "MonthCombo")->setCurrentIndex(2);
  monthly->loadContents();
  Control<QComboBox>(*monthly, "YearCombo")->setCurrentText(QString::number(year));
  std::unique_ptr<AnnualReportWindow> annual(new AnnualReportWindow(dm));
  annual->loadContents();
  Control<QComboBox>(*annual, "YearCombo")->setCurrentText(QString::number(year));
  const QString y = QString::number(year);
  struct Change {
    std::initializer_list<db::BookPart> parts;
    QString sql;
  };
  const Change changes[] = {
      {{db::BookPart::Budget}, "update budget set amount=amount+1 where expense=21 and byear=" + y},
      {{db::BookPart::Budget}, "insert into budget (byear, mon, expense, amount) values (" + y + ", 3, 12, 250)"},
      {{db::BookPart::Categories}, "update expensetypes set name='Elekter ja gaas' where id=21"},
      {{db::BookPart::Categories}, "insert into expensetypes (id, master, name, inout) values (23, 20, 'Gaas', -1)"},
      {{db::BookPart::Budget}, "insert into budget (byear, mon, expense, amount) values (" + y + ", 3, 23, 40)"},
      {{db::BookPart::Categories}, "update expensetypes set master=30 where id=22"},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.sql.toStdString());
    const std::vector<QStringList> monthlyBefore = GridAsSheet(*monthly);
    const std::vector<QStringList> annualBefore = GridAsSheet(*annual);
    write(c.parts, c.sql);
    monthly->refresh();
    annual->refresh();
    EXPECT_NE(GridAsSheet(*monthly), monthlyBefore);
    EXPECT_NE(GridAsSheet(*annual), annualBefore);
    EXPECT_EQ(GridAsSheet(*monthly), MonthlySheet(dm.connection, dm.reader, year, 3, OwnerRange{}).rows);
    EXPECT_EQ(GridAsSheet(*annual), AnnualSheet(dm.connection, dm.reader, year, OwnerRange{}).rows);
  }
}

// The budget of a year, read once, answers both narrower budget queries for
// every month, also with a year beside it, a month 0 from an old book and
// an amount left empty.
TEST_F(ReportSheets, AYearOfBudgetAnswersTheNarrowerQueries) {
  budget(year, 0, 21, 7);
  budget(year - 1, 3, 21, 1000);
  db.exec(QString("insert into budget (byear, mon, expense, amount) values (%1, 5, 22, null)").arg(year));
  start();
  BudgetYears years(dm.connection, dm.reader);
  for (int m = 1; m <= 13; ++m) {
    SCOPED_TRACE(m);
    if (m <= 12) {
      EXPECT_EQ(ById(MonthBudget(years.of(year), m)), ById(ReadMonthBudget(dm, year, m)));
    }
    EXPECT_EQ(ById(BudgetBelow(years.of(year), m)), ById(ReadYearBudget(dm, year, m)));
  }
  EXPECT_EQ(ById(BudgetBelow(years.of(year), 13)).size(), 5);
}
