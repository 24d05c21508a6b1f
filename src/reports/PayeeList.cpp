#include "reports/PayeeList.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <optional>

namespace sentor {

namespace {

// Older books hold entries without a name as NULL, the program writes an
// empty name: both are the one row of entries without a name.
QString ListSql(int ttype) {
  return QString(
             "select coalesce(benname,'') as benname,sum(amount) as total from movements join movement_details on "
             "movement_details.MASTER_ID=movements.id join accounts on accid=accounts.id where mdate between :DATE1 "
             "and :DATE2 and groupid between :GR1 and :GR2 and accid>-1 and ttype=%1 group by coalesce(benname,'')")
      .arg(ttype);
}

}  // namespace

const PayeeListDef& PayeeList(PayeeListKind kind) {
  static const PayeeListDef payees{PayeeListKind::Payees, "Saajate nimekiri", "Saajate nimekiri",
                                   "COMPANYPRINTSETTINGS", ListSql(-1)};
  static const PayeeListDef payers{PayeeListKind::Payers, "Raha maksjate nimekiri", "Maksjate nimekiri",
                                   "COMPANYINCOMEPRINTSETTINGS", ListSql(1)};
  return kind == PayeeListKind::Payees ? payees : payers;
}

void PayeeTotals::read(db::Query& q, const QDate& date1, const QDate& date2, const OwnerRange& owners) {
  std::vector<PayeeRow> rows;
  q.close();
  BindPeriod(q, date1, date2, owners);
  try {
    for (q.open(); !q.eof(); q.next()) rows.push_back({q.field(0).asString(), q.field(1).asMoney()});
  } catch (...) {
    q.close();
    throw;
  }
  q.close();
  rows_ = std::move(rows);
  sort(kPayeeTotal, Qt::DescendingOrder);
}

void PayeeTotals::sort(int column, Qt::SortOrder order) {
  sortColumn_ = column == kPayeeName ? kPayeeName : kPayeeTotal;
  sortOrder_ = order;
  // Made only when names are compared: a list by amounts seldom needs it,
  // and making one costs more than sorting the list.
  std::optional<QCollator> collator;
  const bool down = order == Qt::DescendingOrder;
  auto byName = [&](const PayeeRow& a, const PayeeRow& b) {
    if (!collator) {
      collator.emplace(QLocale(QLocale::Estonian, QLocale::Estonia));
      collator->setCaseSensitivity(Qt::CaseInsensitive);
    }
    const int c = collator->compare(a.name, b.name);
    return c != 0 ? c < 0 : a.name < b.name;
  };
  if (sortColumn_ == kPayeeName) {
    std::sort(rows_.begin(), rows_.end(),
              [&](const PayeeRow& a, const PayeeRow& b) { return down ? byName(b, a) : byName(a, b); });
  } else {
    std::sort(rows_.begin(), rows_.end(), [&](const PayeeRow& a, const PayeeRow& b) {
      if (a.total != b.total) return down ? a.total > b.total : a.total < b.total;
      return byName(a, b);
    });
  }
}

}  // namespace sentor
