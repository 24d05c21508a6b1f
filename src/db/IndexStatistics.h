#pragma once
// Fresh index statistics for the entry tables. Firebird computes an index's
// selectivity when the index is built and otherwise only on request; a book
// that grew from empty keeps the figures of its empty tables, and the reports
// then get plans that read far more rows than they need.

#include "db/FbDatabase.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace sentor::db {

struct TableGrowth {
  QString table;
  qint64 rows = 0;          // rows now
  qint64 rowsComputed = 0;  // rows when its statistics were last computed
};

// MOVEMENTS and MOVEMENT_DETAILS. The row count at the last computation is
// read back from the selectivity of the unique primary key (1 / rows).
std::vector<TableGrowth> ReadTableGrowth(Connection& conn, Transaction& tra);

// Stale when never computed (no time known), older than a week, or a table
// has grown by more than a quarter since.
bool StatisticsStale(const std::vector<TableGrowth>& tables, const QDateTime& computed, const QDateTime& now);

// Recomputes the selectivity of every index of the two tables, and commits.
void RecomputeStatistics(Connection& conn);

// The rule at start and after an import: recomputes when stale and records
// the time in stampFile (an ini file). Returns whether it recomputed.
bool RefreshStatisticsIfStale(Connection& conn, const QString& stampFile, const QDateTime& now);

}  // namespace sentor::db
