#pragma once
// The monthly report and the annual summary as rows of text, read without
// any window: the category rows as the report grids lay them out, each with
// its figures in the windows' column order. sentor-cli prints these.

#include "db/FbDatabase.h"
#include "reports/ReportModel.h"
#include "reports/ReportQuery.h"

#include <QStringList>
#include <vector>

namespace sentor {

// One row of a report grid below its heading.
struct SheetRow {
  int level = 0;  // 0 a root or the total, 1 a group, 2 a category
  QString name;
  ReportRow row;
};

// The rows of the report grids from the category tree: "Sissetulekud", its
// groups each followed by its categories, "Väljaminekud" and its groups,
// then "Kokku"; row 0 stands empty for the heading.
std::vector<SheetRow> ReadSheetRows(db::Connection& conn, db::Transaction& tra);
ReportLayout SheetLayout(const std::vector<SheetRow>& rows);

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
