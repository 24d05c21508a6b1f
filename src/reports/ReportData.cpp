#include "reports/ReportData.h"

#include "core/DModule.h"

#include <QComboBox>
#include <QLabel>

namespace sentor {

OwnerFilter OwnerFilter::Load(TDModule& dm) {
  std::vector<Item> owners;
  dm.QAccGroups.close();
  dm.QAccGroups.open();
  for (; !dm.QAccGroups.eof(); dm.QAccGroups.next())
    owners.push_back({dm.QAccGroups.field("NAME").asString(), static_cast<int>(dm.QAccGroups.field("ID").asInt())});
  dm.QAccGroups.close();
  return FromOwners(owners);
}

OwnerFilter OwnerFilter::FromOwners(const std::vector<Item>& owners) {
  OwnerFilter f;
  f.items_.push_back({"Kõik", 0});
  if (!owners.empty()) {
    f.items_.push_back({"Kogu pere", 0});
    f.items_.insert(f.items_.end(), owners.begin(), owners.end());
  }
  return f;
}

OwnerRange OwnerFilter::Range(int index) const {
  if (index <= 0 || index >= static_cast<int>(items_.size())) return OwnerRange{};
  const int v = items_[static_cast<size_t>(index)].value;
  return OwnerRange{v, v};
}

void OwnerFilter::FillCombo(QComboBox* combo, QLabel* label) const {
  const QSignalBlocker block(combo);
  combo->clear();
  for (const Item& it : items_) combo->addItem(it.text, it.value);
  combo->setCurrentIndex(0);
  combo->setEnabled(Enabled());
  if (label) label->setEnabled(Enabled());
}

std::vector<IdAmount> ReadMonthBudget(TDModule& dm, int year, int month) {
  dm.CMonBudget.close();
  dm.CMonBudget.setParam("MON", month);
  dm.CMonBudget.setParam("YEAR", year);
  return ReadIdAmounts(dm.CMonBudget);
}

std::vector<IdAmount> ReadYearBudget(TDModule& dm, int year, int monthBelow) {
  dm.CYearBudget.close();
  dm.CYearBudget.setParam("MON", monthBelow);
  dm.CYearBudget.setParam("YEAR", year);
  return ReadIdAmounts(dm.CYearBudget);
}

std::vector<MonthAmount> ReadBudget(TDModule& dm, int year) {
  dm.CBudget.close();
  dm.CBudget.setParam("YEAR", year);
  return ReadMonthAmounts(dm.CBudget);
}

}  // namespace sentor
