#pragma once
// The register list written to a workbook (.xlsx) that a spreadsheet can
// count with: one column per list column under its caption, dates as dates
// and amounts as numbers with two decimals.

#include "register/EntryWriter.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace sentor {

// The file dialog's choice of files.
extern const char* const kWorkbookFilter;  // "Exceli failid|*.xlsx|Kõik failid|*"

// The sheet's name for an account: the account's name as far as a
// spreadsheet takes it (31 characters, none of []:*?/\), else "Konto".
QString WorkbookSheetName(const QString& accountName);

// The name with ".xlsx" added when it has no extension of its own.
QString WithWorkbookSuffix(const QString& fileName);

// Writes the rows in the order given, replacing a file of that name; the file
// appears only when whole. None of keepOff (the book) and nothing but a
// regular file or a new name is written. Throws std::runtime_error with the
// reason (FileError, for the user, when the file is refused or cannot be
// written). The sheet is named after sheetName (the account).
void WriteRegisterWorkbook(const QString& fileName, const std::vector<EntryRow>& rows, const QStringList& keepOff = {},
                           const QString& sheetName = QString());

struct AccountMatch {
  int id = 0;
  QString name;
};

// The accounts (deleted ones left out) named so, or else those whose account
// number it is.
std::vector<AccountMatch> FindAccounts(db::Connection& conn, db::Transaction& tra, const QString& nameOrNumber);

}  // namespace sentor
