#pragma once
// Reading a bank statement file: the checks on the file, the text's
// encoding, and the table of delimited text that the banks' rules read, or the
// records of a camt.053 file.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

#include "import/Camt053.h"
#include "import/ImportLine.h"

namespace sentor {

// The file as a table of text cells: one row per line, one cell per field,
// each cell exactly as read (no trimming).
struct StatementTable {
  QList<QStringList> rows;
  // More rows and fields than kStatementMaxCells: nothing is kept.
  bool overflow = false;

  int rowCount() const { return static_cast<int>(rows.size()); }
  // Most fields in one row.
  int widest() const;
  // The cell, or an empty text outside the table (short lines have no more fields).
  const QString& field(int row, int col) const;
};

// Fields a statement line needs: a file whose widest line has fewer is refused.
constexpr int kStatementMinFields = 8;
// Rows and fields together that a statement's table may have: far above any
// real statement, and it keeps the table's memory in bounds whatever the
// file (a field costs memory even when empty).
constexpr qsizetype kStatementMaxCells = 2'000'000;

enum class StatementFormat { Delimited, Camt053 };

struct StatementFile {
  bool ok = false;                                      // false: refused, messages say why
  StatementFormat format = StatementFormat::Delimited;  // XML is read as camt.053
  QChar separator;                                      // ';', ',' or tab
  StatementTable table;                                 // as read, also when refused (the window shows it then)
  CamtStatement camt;                                   // the entries of a camt.053 file
  std::vector<ImportMessage> messages;
};

// "Importfaili töötlemine ei õnnestu. Kontrollige formaati."
QString StatementFormatRefused();

// The file dialog's choice of statement files.
extern const char* const kStatementFileFilter;

// Far above any real statement ("Import"/"MaxFileSize" in MiB changes it).
constexpr qint64 kStatementMaxBytes = qint64{64} * 1024 * 1024;

struct StatementFileRules {
  QStringList keepOff;                   // never read as a statement (the book)
  qint64 maxBytes = kStatementMaxBytes;  // larger files are refused unread
};

// Reads the file once, read-only, and splits it into fields, or reads it as
// camt.053 when it is XML; nothing is written. A file that is not a regular
// file, is one of keepOff, is larger than allowed or cannot be read is
// refused with the reason.
StatementFile ReadStatementFile(const QString& fileName, const StatementFileRules& rules = {});

// Text of the file's bytes: UTF-8 when they are valid UTF-8, otherwise the
// Baltic Windows code page 1257. A UTF-8 byte-order mark is dropped either way.
QString DecodeStatementText(const QByteArray& bytes);
bool IsValidUtf8(const QByteArray& bytes);
// Code page 1257 by Qt's converter (ICU); bytes the code page leaves
// undefined become U+FFFD.
QString DecodeCp1257(const QByteArray& bytes);

// Delimited text into rows and cells. A field that begins with a double quote
// may hold the separator, line ends and doubled quotes; text after its closing
// quote up to the separator is kept as it is, and a quote that is never closed
// is an ordinary character. Lines end with CR LF, LF or CR; blank lines at the
// end of the text are dropped. More than kStatementMaxCells rows and fields
// give an empty table marked overflow.
StatementTable ParseDelimited(const QString& text, QChar separator);

// The table of a statement's text: ";" first; when the widest line then has
// fewer than kStatementMinFields fields, "," and tab, the one that splits the
// first line into more fields first ("," when even). False when none gives
// enough.
bool ParseStatementText(const QString& text, StatementTable& table, QChar& separator);

}  // namespace sentor
