/*
 * Reads report inputs through the data module's connection: the owner list behind OwnerFilter, and
 * one month's or the earlier months' budget as id and amount pairs. OwnerFilter keeps its items in
 * combo order, so an index from a combo filled by fillCombo maps straight to range().
 */
#include "reports/ReportData.h"

#include "core/DModule.h"

#include <QComboBox>
#include <QLabel>

namespace sentor {

OwnerFilter OwnerFilter::load(TDModule& dm) {
  std::vector<Item> owners;
  // Only owners with an id above 0, sorted by name.
  db::Query q(dm.connection, dm.reader, "SELECT ID, NAME FROM ACCGROUPS where id>0 order by name");
  for (q.open(); !q.eof(); q.next())
    owners.push_back({q.field("NAME").asString(), static_cast<int>(q.field("ID").asInt())});
  return fromOwners(owners);
}

OwnerFilter OwnerFilter::fromOwners(const std::vector<Item>& owners) {
  OwnerFilter f;
  f.items_.push_back({"Kõik", 0});
  if (!owners.empty()) {
    // Both leading items carry 0, so range() tells them apart by index: index 0 gives the default
    // OwnerRange, index 1 gives {0, 0}.
    f.items_.push_back({"Kogu pere", 0});
    f.items_.insert(f.items_.end(), owners.begin(), owners.end());
  }
  return f;
}

OwnerRange OwnerFilter::range(int index) const {
  // Index 0 and any index outside the list give OwnerRange{}.
  if (index <= 0 || index >= static_cast<int>(items_.size())) return OwnerRange{};
  const int v = items_[static_cast<size_t>(index)].value;
  return OwnerRange{v, v};
}

void OwnerFilter::fillCombo(QComboBox* combo, QLabel* label) const {
  // Clearing, refilling and reselecting fire no index change while the blocker lives; it is
  // released when the function returns.
  const QSignalBlocker block(combo);
  combo->clear();
  for (const Item& it : items_) combo->addItem(it.text, it.value);
  combo->setCurrentIndex(0);
  combo->setEnabled(enabled());
  if (label) label->setEnabled(enabled());
}

std::vector<IdAmount> ReadMonthBudget(TDModule& dm, int year, int month) {
  db::Query q(dm.connection, dm.reader, kMonthBudgetSql);
  q.setParam("MON", month);
  q.setParam("YEAR", year);
  return ReadIdAmounts(q);
}

std::vector<IdAmount> ReadYearBudget(TDModule& dm, int year, int monthBelow) {
  db::Query q(dm.connection, dm.reader, kYearBudgetSql);
  // Here MON is the month bound rather than a single month.
  q.setParam("MON", monthBelow);
  q.setParam("YEAR", year);
  return ReadIdAmounts(q);
}

}  // namespace sentor
