#pragma once
// Reading the register list: the keys of one account's rows in list order
// (by date, then id), the rows themselves a page at a time, and the sum of
// the shown rows, each narrowed by a filter whose values are bound.

#include "register/EntryWriter.h"
#include "register/RegisterFilter.h"

#include "common/Money.h"

#include <QString>
#include <optional>
#include <vector>

namespace sentor {

// The list's visible columns, in the order shown and exported.
struct RegisterColumns {
  enum Column { colDate, colName, colDetails, colAmount, colCount };
  static QString caption(int column);
};

class EntryList {
 public:
  EntryList(db::Connection& conn, db::Transaction& tra, EntryTables tables);

  const EntryTables& tables() const { return tables_; }

  // How many rows the account's list has.
  int count(int accountId, const RegisterFilter& filter = {});
  // Keys in list order; with a count, only that many from position from
  // (counting from 0). Given the list's size, a page in the newer half is
  // read from the newest row backwards.
  std::vector<qint64> keys(int accountId, const RegisterFilter& filter = {}, int from = 0, int count = -1,
                           int listSize = -1);
  // The rows with these ids, in no particular order.
  std::vector<EntryRow> rowsById(const std::vector<qint64>& ids);
  // The rows at positions from .. from + count - 1 of a list of listSize
  // rows, in list order, read from the newest row backwards: for a page in
  // the newer half of a list whose tables have the newest order (see
  // readsNewest), else nothing.
  std::vector<EntryRow> newestPage(int accountId, const RegisterFilter& filter, int from, int count, int listSize);
  bool readsNewest() const { return !tables_.listOrderNewest.isEmpty(); }
  // Keys and rows together, in list order.
  std::vector<EntryRow> rows(int accountId, const RegisterFilter& filter = {});
  // The sum of the signed amounts of the rows that pass the filter's
  // conditions on entry columns (conditions on split lines cannot apply to a
  // sum of entries). No rows: zero.
  Money total(int accountId, const RegisterFilter& filter = {});

  // The statements, for a look at their shape.
  QString keysSql(const RegisterFilter& filter) const;
  QString countSql(const RegisterFilter& filter) const;
  QString totalSql(const RegisterFilter& filter) const;
  QString newestKeysSql(const RegisterFilter& filter) const;
  QString oldestKeysSql(const RegisterFilter& filter) const;

  // An account's kept figures are folded into one row once they are spread
  // over more rows than this.
  static constexpr int kFoldAfter = 64;

 private:
  struct Kept {
    int entries = 0;
    Money sum;
  };
  // The kept count and sum of the account's whole list, when the tables keep them.
  std::optional<Kept> kept(int accountId);
  void fold(int accountId);
  db::Connection& conn_;
  db::Transaction& tra_;
  EntryTables tables_;
};

}  // namespace sentor
