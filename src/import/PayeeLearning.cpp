#include "import/PayeeLearning.h"

namespace sentor {

void PayeeLearning::load(db::Connection& conn, db::Transaction& tra) {
  best_.clear();
  db::Query q(conn, tra,
              "select importcompanies.name,expense,expensetypes.name as ename from importcompanies join "
              "expensetypes on expense=expensetypes.id order by importcompanies.name,used desc");
  for (q.open(); !q.eof(); q.next())
    addRow(q.field("NAME").asString(), static_cast<int>(q.field("EXPENSE").asInt()), q.field("ENAME").asString());
  q.close();
}

void PayeeLearning::addRow(const QString& name, int categoryId, const QString& categoryName) {
  if (!best_.contains(name)) best_.insert(name, Proposal{categoryId, categoryName});
}

std::optional<PayeeLearning::Proposal> PayeeLearning::find(const QString& payee) const {
  const auto it = best_.constFind(storedName(payee));
  if (it == best_.constEnd() || it->categoryId == 0) return std::nullopt;
  return *it;
}

bool PayeeLearning::record(db::Connection& conn, db::Transaction& tra, const QString& payee, int categoryId) {
  if (payee.isEmpty() || categoryId < 1) return false;
  db::Query q(conn, tra, "EXECUTE PROCEDURE ADD_IMPCORRESP ?NAME, ?EXPENSE");
  q.setParam("NAME", storedName(payee));
  q.setParam("EXPENSE", categoryId);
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
