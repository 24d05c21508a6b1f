#pragma once
// The household's accounts as an editable table: what the accounts editor
// reads and writes, in the transaction it is given. A deleted account keeps
// its row with the id negated, so that it and its entries drop out of every list.

#include "reference/EditableTable.h"

namespace sentor {

// The accounts as an editable table in the given transaction.
class AccountsTable : public EditableTable {
  Q_OBJECT
 public:
  AccountsTable(db::Connection& conn, db::Transaction& tra, QObject* parent = nullptr);

  db::Query QAccounts;
  db::Query AccTypes;   // the type list
  db::Query AccGroups;  // the owner list, the whole family included

  // Reads the two lists into the drop-down columns.
  void openLists();
  void closeLists();
  // A database error while posting: the refusal to delete an account in use
  // gets its own message and the deletion is given up. Returns whether handled.
  static bool handlePostError(const db::DbError& error, RowState state);

  enum Column { colName, colType, colNumber, colBalance, colOwner };
};

}  // namespace sentor
