#include "db/IndexStatistics.h"

#include <QRegularExpression>

namespace sentor::db {

int RefreshIndexStatistics(Connection& conn, Transaction& tra) {
  QStringList names;
  Query q(conn, tra,
          "select trim(rdb$index_name) from rdb$indices "
          "where coalesce(rdb$system_flag, 0) = 0 and coalesce(rdb$index_inactive, 0) = 0");
  for (const auto& row : q.fetchAll()) names << row[0].asString();
  // The statement takes no parameter; dialect 1 has no quoted names, so only
  // plain ones are used.
  static const QRegularExpression plain("^[A-Z][A-Z0-9_$]*$");
  int done = 0;
  for (const QString& name : names) {
    if (!plain.match(name).hasMatch()) continue;
    ExecSql(conn, tra, "SET STATISTICS INDEX " + name);
    ++done;
  }
  tra.commit();
  return done;
}

bool RefreshIndexStatisticsIfGrown(Connection& conn, Transaction& tra) {
  const qint64 entries = QueryValue(conn, tra, "select count(*) from movements").asInt();
  // A unique index's selectivity is one over the rows it had when computed.
  const double selectivity =
      QueryValue(conn, tra, "select rdb$statistics from rdb$indices where rdb$index_name='MOVEMENTS_PK'").asDouble();
  tra.commit();
  if (entries == 0 || (selectivity > 0 && static_cast<double>(entries) * selectivity < 2)) return false;
  RefreshIndexStatistics(conn, tra);
  return true;
}

}  // namespace sentor::db
