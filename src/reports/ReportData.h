#pragma once
// What the report windows read: the account-owner filter, the actual
// amounts per category and month, and the budget beside them.

#include "db/FbDatabase.h"
#include "reports/ReportModel.h"

#include <QDate>
#include <QString>
#include <vector>

class QComboBox;
class QLabel;

namespace sentor {

class TDModule;

// The owner range a report selects: "groupid between :GR1 and :GR2".
struct OwnerRange {
  int low = 0;
  int high = 9999999;
  bool operator==(const OwnerRange& o) const { return low == o.low && high == o.high; }
};

// The choice of account owners shared by the reports: "Kõik" (every
// account), "Kogu pere" (owner 0) and one item per owner.
class OwnerFilter {
 public:
  struct Item {
    QString text;
    int value = 0;
  };

  // Reads the owners through the data module's QAccGroups.
  static OwnerFilter Load(TDModule& dm);
  // Only "Kõik" when there are no owners.
  static OwnerFilter FromOwners(const std::vector<Item>& owners);

  const std::vector<Item>& Items() const { return items_; }
  // False when there is nothing to choose (no owners): the list is then disabled.
  bool Enabled() const { return items_.size() > 1; }
  // "Kõik" selects every owner; any other item just its own number.
  OwnerRange Range(int index) const;

  // Fills a combo box (each item carrying its number), selects the first item
  // and disables the list and its label when there is nothing to choose.
  void FillCombo(QComboBox* combo, QLabel* label) const;

 private:
  std::vector<Item> items_;
};

// First and last day of a month.
QDate MonthStart(int year, int month);
QDate MonthEnd(int year, int month);
// The end of a day as a query bound, so entries with a time of day count too.
QDateTime EndOfDay(const QDate& d);

// The report query over the split lines of a period: "SELECT mmonth,expense,
// sum(amount) as total from v_movements ...". Opens, reads and closes q.
std::vector<MonthAmount> ReadMovements(db::Query& q, const QDate& date1, const QDate& date2, const OwnerRange& owners);
// The text of that query.
extern const char* const kMovementsRepSql;

// The budget of one month (CMonBudget).
std::vector<IdAmount> ReadMonthBudget(TDModule& dm, int year, int month);
// The budget summed over the months before monthBelow (CYearBudget).
std::vector<IdAmount> ReadYearBudget(TDModule& dm, int year, int monthBelow);
// Every budget row of a year (CBudget).
std::vector<MonthAmount> ReadBudget(TDModule& dm, int year);

// The year list of the reports: this year down to 20 years back, newest first.
QStringList ReportYears(int currentYear);
// The year text as a number; 2000 for text that is not a number.
int YearFromText(const QString& text);
// "Jaanuar" to "Detsember".
QString MonthName(int month);

}  // namespace sentor
