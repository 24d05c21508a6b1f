#pragma once
// The payee and payer lists apart from any window: who was paid (or paid
// the household) how much in a period, read with one query per list and
// sorted largest first or by a chosen column.

#include "common/Money.h"
#include "db/FbDatabase.h"
#include "reports/ReportQuery.h"

#include <QString>
#include <vector>

namespace sentor {

enum class PayeeListKind { Payees, Payers };

// What tells the two lists apart.
struct PayeeListDef {
  PayeeListKind kind;
  QString caption;       // the window's caption
  QString printTitle;    // the built-in print title line
  QString printSection;  // its section of print.ini
  QString sql;           // the list's query
};
const PayeeListDef& PayeeList(PayeeListKind kind);

struct PayeeRow {
  QString name;  // empty for entries without a name
  Money total;
};

// Columns of the list.
enum PayeeColumn { kPayeeName = 0, kPayeeTotal = 1 };

class PayeeTotals {
 public:
  // Runs the list's query for the period (both days included) and owners,
  // then sorts largest first. Opens, reads and closes q.
  void read(db::Query& q, const QDate& date1, const QDate& date2, const OwnerRange& owners);
  // Names A to Z (or back) in Estonian order, amounts smallest or largest
  // first; equal amounts keep their names in order.
  void sort(int column, Qt::SortOrder order);

  const std::vector<PayeeRow>& rows() const { return rows_; }
  int sortColumn() const { return sortColumn_; }
  Qt::SortOrder sortOrder() const { return sortOrder_; }

 private:
  std::vector<PayeeRow> rows_;
  int sortColumn_ = kPayeeTotal;
  Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
};

}  // namespace sentor
