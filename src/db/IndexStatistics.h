#pragma once
// Firebird's optimizer chooses indexes by their selectivity, which the engine
// computes only when an index is built or when asked. Indexes made on empty
// tables, as those of a new database are, keep a selectivity of 0 however
// many rows follow, and the report queries then walk every split line
// instead of one period's entries.

#include "db/FbDatabase.h"

#include <QDateTime>
#include <QString>
#include <vector>

namespace sentor::db {

// The rule of the program's start: age and growth by a quarter.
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

// Recomputes the selectivity of every active index of the database's own
// tables (the reports join accounts, categories and budgets too) in a
// transaction of its own, and commits; returns how many were recomputed.
int RecomputeStatistics(Connection& conn);

// The rule at start and after an import: recomputes when stale and records
// the time in stampFile (an ini file). Returns whether it recomputed.
bool RefreshStatisticsIfStale(Connection& conn, const QString& stampFile, const QDateTime& now);

}  // namespace sentor::db
