/*
 * Loads the learned payee-to-category pairs into two in-memory tables and answers proposals from
 * them, then writes confirmed pairs back through SQL. best_ holds one proposal per stored name,
 * the most used row of that name. keys_ holds, per key, the summed uses of each category across
 * all names of that key. find reads best_ first and falls back to keys_. load clears and refills
 * both tables. storedName cuts names the same way for storing and for lookup.
 */
#include "import/PayeeLearning.h"

#include "common/PayeeNames.h"

namespace sentor {

const char* const PayeeLearning::kRecordSql = "EXECUTE PROCEDURE ADD_IMPCORRESP ?NAME, ?EXPENSE, ?PAYKEY";
const char* const PayeeLearning::kMoreUsesSql =
    "update importcompanies set used=used+:USES, paykey=coalesce(:PAYKEY, paykey) where name=:NAME and expense=:EXPENSE";

void PayeeLearning::load(db::Connection& conn, db::Transaction& tra) {
  best_.clear();
  keys_.clear();
  // The order by name, then used descending, puts each name's most used category first, and addRow
  // keeps only that first row.
  db::Query q(conn, tra,
              "select importcompanies.name,expense,expensetypes.name as ename from importcompanies join "
              "expensetypes on expense=expensetypes.id order by importcompanies.name,used desc");
  for (q.open(); !q.eof(); q.next())
    addRow(q.field("NAME").asString(), static_cast<int>(q.field("EXPENSE").asInt()), q.field("ENAME").asString());
  q.close();
  // Reading in id order fixes the order of each key's categories, so a tie in find goes to the row
  // read first.
  db::Query k(conn, tra,
              "select importcompanies.name,paykey,expense,expensetypes.name as ename,used from importcompanies join "
              "expensetypes on expense=expensetypes.id order by importcompanies.id");
  for (k.open(); !k.eof(); k.next())
    addKeyUse(k.field("NAME").asString(), k.field("PAYKEY").asString(), static_cast<int>(k.field("EXPENSE").asInt()),
              k.field("ENAME").asString(), k.field("USED").asInt());
  k.close();
}

void PayeeLearning::addRow(const QString& name, int categoryId, const QString& categoryName) {
  if (!best_.contains(name)) best_.insert(name, Proposal{categoryId, categoryName});
}

void PayeeLearning::addKeyUse(const QString& name, const QString& key, int categoryId, const QString& categoryName,
                              qint64 used) {
  // A pair learned before keys were stored, or by another writer, has none.
  std::vector<KeyUse>& uses = keys_[key.isEmpty() ? PayeeKey(name) : key];
  // Names of one key booked to the same category share one entry: uses 3 and 4 for category 5
  // become a single entry with 7.
  for (KeyUse& u : uses) {
    if (u.categoryId != categoryId) continue;
    u.used += used;
    return;
  }
  uses.push_back({categoryId, categoryName, used});
}

std::optional<PayeeLearning::Proposal> PayeeLearning::find(const QString& payee, const QString& key) const {
  const auto it = best_.constFind(storedName(payee));
  // The exact name wins over its key, even when it proposes nothing.
  if (it != best_.constEnd()) return it->categoryId == 0 ? std::nullopt : std::optional<Proposal>(*it);
  if (key.isEmpty()) return std::nullopt;
  const auto k = keys_.constFind(key);
  if (k == keys_.constEnd()) return std::nullopt;
  const KeyUse* most = nullptr;
  for (const KeyUse& u : *k)
    if (!most || u.used > most->used) most = &u;
  if (!most || most->categoryId == 0) return std::nullopt;
  return Proposal{most->categoryId, most->categoryName};
}

void PayeeLearning::setRecordParams(db::Query& q, const QString& payee, int categoryId) {
  q.setParam("NAME", storedName(payee));
  q.setParam("EXPENSE", categoryId);
  // The key is made from the full payee, while NAME is the cut storedName.
  q.setParam("PAYKEY", PayeeKey(payee));
}

void PayeeLearning::setMoreUsesParams(db::Query& q, const QString& payee, int categoryId, int uses) {
  // The three record parameters come first, then USES; coalesce in kMoreUsesSql keeps the stored
  // paykey when PAYKEY is null.
  setRecordParams(q, payee, categoryId);
  q.setParam("USES", uses);
}

bool PayeeLearning::record(db::Connection& conn, db::Transaction& tra, const QString& payee, int categoryId) {
  if (payee.isEmpty() || categoryId < 1) return false;
  db::Query q(conn, tra, kRecordSql);
  setRecordParams(q, payee, categoryId);
  q.execute();
  return true;
}

QString PayeeLearning::storedName(const QString& payee) {
  if (payee.size() <= kNameLength) return payee;
  // Never keep half of a surrogate pair.
  const int cut = payee.at(kNameLength - 1).isHighSurrogate() ? kNameLength - 1 : kNameLength;
  return payee.left(cut);
}

}  // namespace sentor
