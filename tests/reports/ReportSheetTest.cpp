// The monthly report and the annual summary read without windows (what
// sentor-cli prints) against what the windows show on the same database.
#include "ReportFixture.h"
#include "common/Money.h"
#include "widgets/ReportGrid.h"
#include "reports/MonthlyReportWindow.h"
#include "reports/AnnualReportWindow.h"
#include "reports/ReportSheet.h"

#include <QComboBox>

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

class ReportSheets : public ReportDb {
 protected:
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
