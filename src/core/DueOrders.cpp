/*
 * Keeps the single WHERE text for due standing orders, and a check that asks for at most one
 * matching row, so the start-up check and the payment window pick the same orders.
 */
#include "core/DueOrders.h"

namespace sentor {

QString DueOrdersCondition() {
  return QStringLiteral(
      "repeat.mdate<=:DATE and repeat.accid>-1 and (coalesce(repeat.ttype,0)<>0 or coalesce(repeat.income,0)<=0)");
}

bool StandingOrdersDue(db::Connection& conn, db::Transaction& tra, const QDate& today) {
  // first 1 stops at the first match. Eof right after open means no order is due on that day.
  db::Query q(conn, tra, "select first 1 repeat.id from repeat where " + DueOrdersCondition());
  q.setParam("DATE", today);
  q.open();
  return !q.eof();
}

}  // namespace sentor
