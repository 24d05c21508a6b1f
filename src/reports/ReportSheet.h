#pragma once
// The monthly report and the annual summary as rows of text, read without
// any window: the category rows as the report grids lay them out, each with
// its figures in the windows' column order. sentor-cli prints these.

#include "db/FbDatabase.h"
#include "reports/ReportFigures.h"
#include "reports/ReportQuery.h"

#include <QStringList>
#include <vector>

namespace sentor {

struct Sheet {
  QStringList columns;  // the figure columns' headings
  // Per row: the name (two blanks in front per level), then the figures as
  // "1234.56", empty where the window leaves the cell empty.
  std::vector<QStringList> rows;
};

// "Kuu kokkuvõte": budget and actual amount of one month.
Sheet MonthlySheet(db::Connection& conn, db::Transaction& tra, int year, int month, const OwnerRange& owners);
// "Aasta kokkuvõte": the twelve months, the budget total and the actual total.
Sheet AnnualSheet(db::Connection& conn, db::Transaction& tra, int year, const OwnerRange& owners);

}  // namespace sentor
