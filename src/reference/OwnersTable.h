#pragma once
// The account owners as an editable table: what the owners editor reads and
// writes, in the transaction it is given.

#include "reference/EditableTable.h"

namespace sentor {

// The owners as an editable table, reading and posting in the given transaction.
class OwnersTable : public EditableTable {
  Q_OBJECT
 public:
  OwnersTable(db::Connection& conn, db::Transaction& tra, QObject* parent = nullptr);

 private:
  db::Query QAccGroups;
};

}  // namespace sentor
