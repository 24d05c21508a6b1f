/*
 * Decides whether the index selectivities are out of date and recomputes them.
 * RefreshStatisticsIfStale reads the stamp time from an ini file and measures table growth in a
 * short committed transaction. Only when StatisticsStale says so does it call RecomputeStatistics,
 * which uses a transaction of its own, and then write the new stamp. Growth is measured against
 * the row count implied by each table's primary-key selectivity.
 */
#include "db/IndexStatistics.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <cmath>

namespace sentor::db {

namespace {
const char* const kTables[] = {"MOVEMENTS", "MOVEMENT_DETAILS"};
const char* const kStampKey = "Statistics/Computed";
}  // namespace

std::vector<TableGrowth> ReadTableGrowth(Connection& conn, Transaction& tra) {
  std::vector<TableGrowth> out;
  for (const char* table : kTables) {
    TableGrowth g;
    g.table = QString::fromLatin1(table);
    g.rows = QueryValue(conn, tra, QString("select count(*) from %1").arg(g.table)).asInt();
    const double selectivity = QueryValue(conn, tra,
                                          "select i.rdb$statistics from rdb$relation_constraints c "
                                          "join rdb$indices i on i.rdb$index_name = c.rdb$index_name "
                                          "where c.rdb$relation_name = :T and c.rdb$constraint_type = 'PRIMARY KEY'",
                                          {{"T", g.table}})
                                   .asDouble();
    // A unique key's selectivity is 1 / rows at its last computation, so 0.001 gives 1000 rows. A
    // selectivity of 0 gives 0 rows, and then any row at all counts as growth.
    g.rowsComputed = selectivity > 0 ? std::llround(1.0 / selectivity) : 0;
    out.push_back(g);
  }
  return out;
}

bool StatisticsStale(const std::vector<TableGrowth>& tables, const QDateTime& computed, const QDateTime& now) {
  if (!computed.isValid() || computed.daysTo(now) >= 7) return true;
  // This is the integer form of rows > 1.25 × rowsComputed. With 1000 rows computed, 1250 rows
  // gives 5000 > 5000, which is false (not stale); 1251 rows gives 5004, which is stale.
  for (const TableGrowth& t : tables)
    if (t.rows * 4 > t.rowsComputed * 5) return true;  // grown by more than a quarter
  return false;
}

int RecomputeStatistics(Connection& conn) {
  Transaction tra(conn);
  TransactionGuard guard(tra);
  QStringList names;
  Query q(conn, tra,
          "select trim(rdb$index_name) from rdb$indices "
          "where coalesce(rdb$system_flag, 0) = 0 and coalesce(rdb$index_inactive, 0) = 0");
  for (const auto& row : q.fetchAll()) names << row.at(0).asString();
  // Names from the system tables, yet checked: they go into the statement
  // text, and dialect 1 has no quoted names.
  static const QRegularExpression ident("^[A-Za-z][A-Za-z0-9_$]*$");
  int done = 0;
  for (const QString& name : names) {
    if (!ident.match(name).hasMatch()) continue;
    ExecSql(conn, tra, "SET STATISTICS INDEX " + name);
    ++done;
  }
  guard.commit();
  return done;
}

bool RefreshStatisticsIfStale(Connection& conn, const QString& stampFile, const QDateTime& now) {
  QSettings stamp(stampFile, QSettings::IniFormat);
  const QDateTime computed = QDateTime::fromString(stamp.value(kStampKey).toString(), Qt::ISODate);
  {
    Transaction tra(conn);
    TransactionGuard guard(tra);
    const std::vector<TableGrowth> growth = ReadTableGrowth(conn, tra);
    guard.commit();
    if (!StatisticsStale(growth, computed, now)) return false;
  }
  // This runs only after the reading transaction has ended with the scope above. If recomputation
  // throws, the stamp below stays as it was, so the next call tries again.
  RecomputeStatistics(conn);
  QDir().mkpath(QFileInfo(stampFile).absolutePath());
  stamp.setValue(kStampKey, now.toString(Qt::ISODate));
  stamp.sync();
  return true;
}

}  // namespace sentor::db
