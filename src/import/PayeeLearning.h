#pragma once
// Payee-to-category learning of the bank import: which category each payee
// name was booked to, and the proposal for the next statement.

#include <QHash>
#include <QString>

#include <optional>

#include "db/FbDatabase.h"

namespace sentor {

class PayeeLearning {
 public:
  // Longest name IMPORTCOMPANIES.NAME holds; longer payees are cut to it.
  static constexpr int kNameLength = 100;

  struct Proposal {
    int categoryId = 0;
    QString categoryName;
  };

  // Reads every learned pair, most used first per name, and keeps the first
  // row of each name. Replaces what was loaded before.
  void load(db::Connection& conn, db::Transaction& tra);
  // One row of that reading, in its order: only a name's first row counts.
  void addRow(const QString& name, int categoryId, const QString& categoryName);
  int size() const { return static_cast<int>(best_.size()); }

  // The proposal for a payee, matched exactly (letter case and spaces count).
  // None when the name was never learned or its best row is the reserved
  // category 0.
  std::optional<Proposal> find(const QString& payee) const;

  // Records one confirmed line through ADD_IMPCORRESP. Nothing is recorded
  // (false) for an empty payee or a category id below 1.
  static bool record(db::Connection& conn, db::Transaction& tra, const QString& payee, int categoryId);

  // The payee as it is stored and looked up: cut to kNameLength characters.
  static QString storedName(const QString& payee);

 private:
  QHash<QString, Proposal> best_;
};

}  // namespace sentor
