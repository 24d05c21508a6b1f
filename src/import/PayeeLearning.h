#pragma once
// Payee-to-category learning of the bank import: which category each payee
// name was booked to, and the proposal for the next statement. A payee never
// seen by its exact name gets the proposal of its key (PayeeKey): the
// category the names of that key, every shop of a chain, were booked to most.

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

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
  // One learned pair's uses for its key (made from the name when none is
  // stored); a key's categories in the order first added.
  void addKeyUse(const QString& name, const QString& key, int categoryId, const QString& categoryName, qint64 used);
  int size() const { return static_cast<int>(best_.size()); }

  // The proposal for a payee, matched exactly (letter case and spaces count).
  // None when the name was never learned or its best row is the reserved
  // category 0. A name never learned, given its key, gets the key's proposal:
  // the category with the most uses over all names of the key (the first
  // read of a tie); none when that is category 0.
  std::optional<Proposal> find(const QString& payee, const QString& key = QString()) const;

  // Records one confirmed line through ADD_IMPCORRESP, with the payee's key.
  // Nothing is recorded (false) for an empty payee or a category id below 1.
  static bool record(db::Connection& conn, db::Transaction& tra, const QString& payee, int categoryId);
  // The statement that records: parameters NAME, EXPENSE and PAYKEY.
  static const char* const kRecordSql;
  static void setRecordParams(db::Query& q, const QString& payee, int categoryId);
  // The same pair recorded `uses` times more once it was recorded: as many
  // further calls of ADD_IMPCORRESP would leave it. Parameters NAME,
  // EXPENSE, PAYKEY and USES.
  static const char* const kMoreUsesSql;
  static void setMoreUsesParams(db::Query& q, const QString& payee, int categoryId, int uses);

  // The payee as it is stored and looked up: cut to kNameLength characters.
  static QString storedName(const QString& payee);

 private:
  struct KeyUse {
    int categoryId = 0;
    QString categoryName;
    qint64 used = 0;
  };
  QHash<QString, Proposal> best_;
  QHash<QString, std::vector<KeyUse>> keys_;  // per key, categories in the order first read
};

}  // namespace sentor
