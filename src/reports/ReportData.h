#pragma once
// What the report windows read: the account-owner filter, the actual
// amounts per category and month, and the budget beside them.

#include "db/FbDatabase.h"
#include "reports/ReportFigures.h"
#include "reports/ReportQuery.h"

#include <QDate>
#include <QString>
#include <vector>

class QComboBox;
class QLabel;

namespace sentor {

class TDModule;

// The choice of account owners shared by the reports: "Kõik" (every
// account), "Kogu pere" (owner 0) and one item per owner.
class OwnerFilter {
 public:
  struct Item {
    QString text;
    int value = 0;
  };

  // Reads the owners in the data module's shared reader.
  static OwnerFilter load(TDModule& dm);
  // Only "Kõik" when there are no owners.
  static OwnerFilter fromOwners(const std::vector<Item>& owners);

  const std::vector<Item>& itemsWithRole() const { return items_; }
  // False when there is nothing to choose (no owners): the list is then disabled.
  bool enabled() const { return items_.size() > 1; }
  // "Kõik" selects every owner; any other item just its own number.
  OwnerRange range(int index) const;

  // Fills a combo box (each item carrying its number), selects the first item
  // and disables the list and its label when there is nothing to choose.
  void fillCombo(QComboBox* combo, QLabel* label) const;

 private:
  std::vector<Item> items_;
};

// The budget of one month (kMonthBudgetSql).
std::vector<IdAmount> ReadMonthBudget(TDModule& dm, int year, int month);
// The budget summed over the months before monthBelow (kYearBudgetSql).
std::vector<IdAmount> ReadYearBudget(TDModule& dm, int year, int monthBelow);

}  // namespace sentor
