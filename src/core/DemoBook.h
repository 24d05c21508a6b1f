#pragma once
// A made-up family's book to try the program on and to measure it with: two
// owners, accounts with IBANs, an Estonian category tree, years of incomes,
// expenses (some split over categories) and transfers, budgets, standing
// orders, remembered correspondents and learned payees. The same options
// always give the same book.

#include "db/FbDatabase.h"

#include <QDate>
#include <QString>

namespace sentor {

struct DemoOptions {
  int years = 3;  // whole years of entries, ending with lastDay's year
  QDate lastDay;  // no entry after it; empty: today
  quint32 seed = 2008;
  int purchasesPerMonth = 30;  // card and cash purchases besides the fixed monthly entries
};

struct DemoSummary {
  int entries = 0;  // MOVEMENTS rows (a transfer counts twice)
  int lines = 0;    // MOVEMENT_DETAILS rows
  int transfers = 0;
  int budgetRows = 0;
  int standingOrders = 0;
  int learnedPayees = 0;
};

// Fills a book at the current schema version that has no accounts, entries
// or categories yet, and commits. Throws DbError.
DemoSummary FillDemoBook(db::Connection& conn, const DemoOptions& options);

// Makes DIR/DATA/sentor.fdb (which must not exist yet) on the embedded engine,
// brings it to the current version and fills it. Throws DbError.
DemoSummary CreateDemoBook(const QString& programDir, const DemoOptions& options);

// A valid Estonian IBAN (check digits by ISO 13616) for a bank code and an
// account number.
QString EstonianIban(int bankCode, qint64 account);

}  // namespace sentor
