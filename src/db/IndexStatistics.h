#pragma once
// Firebird's optimizer chooses indexes by their selectivity, which the engine
// computes only when an index is built or when asked. Indexes made on empty
// tables, as those of a new database are, keep a selectivity of 0 however
// many rows follow, and the report queries then walk every split line
// instead of one period's entries.

#include "db/FbDatabase.h"

namespace sentor::db {

// Recomputes the selectivity of every active index of the database's own
// tables and commits; returns how many were recomputed.
int RefreshIndexStatistics(Connection& conn, Transaction& tra);

// The same, but only when the entries have at least doubled since the last
// time (or were never counted), so that a start-up pays for it seldom.
// Returns whether it ran.
bool RefreshIndexStatisticsIfGrown(Connection& conn, Transaction& tra);

}  // namespace sentor::db
