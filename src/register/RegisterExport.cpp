#include "register/RegisterExport.h"

#include "common/Charset.h"
#include "common/Log.h"
#include "common/Money.h"
#include "common/SafeFile.h"
#include "register/EntryList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <xlsxwriter.h>

namespace sentor {

const char* const kWorkbookFilter = "All files (*.*)|*.*|Excel files (*.xlsx)|*.xlsx";

QString WithWorkbookSuffix(const QString& fileName) {
  if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty()) return fileName;
  return fileName + QStringLiteral(".xlsx");
}

namespace {

void check(lxw_error e) {
  if (e != LXW_NO_ERROR) throw std::runtime_error(lxw_strerror(e));
}

}  // namespace

namespace {

void writeWorkbook(const QString& fileName, const std::vector<EntryRow>& rows) {
  lxw_workbook* book = workbook_new(QFile::encodeName(fileName).constData());
  if (!book) throw std::runtime_error("cannot start the workbook");
  // Closing writes the file and frees the book, also after a failed cell.
  struct Closer {
    lxw_workbook* book;
    bool closed = false;
    lxw_error close() {
      closed = true;
      return workbook_close(book);
    }
    ~Closer() {
      if (!closed) workbook_close(book);
    }
  } closer{book};

  lxw_worksheet* sheet = workbook_add_worksheet(book, "Sheet 1");
  if (!sheet) throw std::runtime_error("cannot add the sheet");
  lxw_format* caption = workbook_add_format(book);
  format_set_bold(caption);
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "dd.mm.yyyy");
  lxw_format* amount = workbook_add_format(book);
  format_set_num_format(amount, "#,##0.00");

  check(worksheet_set_footer(sheet, "&CPage &P of &N"));
  const double widths[RegisterColumns::colCount] = {12, 32, 50, 14};
  for (int c = 0; c < RegisterColumns::colCount; ++c)
    check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr));
  for (int c = 0; c < RegisterColumns::colCount; ++c)
    check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c),
                                 RegisterColumns::caption(c).toUtf8().constData(), caption));
  worksheet_freeze_panes(sheet, 1, 0);

  lxw_row_t at = 1;
  for (const EntryRow& r : rows) {
    if (r.date.isValid()) {
      lxw_datetime d{r.date.year(), r.date.month(), r.date.day(), 0, 0, 0};
      check(worksheet_write_datetime(sheet, at, RegisterColumns::colDate, &d, date));
    }
    if (!r.benName.isEmpty())
      check(worksheet_write_string(sheet, at, RegisterColumns::colName, r.benName.toUtf8().constData(), nullptr));
    if (!r.details.isEmpty())
      check(worksheet_write_string(sheet, at, RegisterColumns::colDetails, r.details.toUtf8().constData(), nullptr));
    check(worksheet_write_number(sheet, at, RegisterColumns::colAmount, r.income.toDouble(), amount));
    ++at;
  }
  check(closer.close());
}

// The library does not tell every short write: a whole workbook ends with the
// zip archive's end record.
void checkWhole(const QString& fileName, const QString& shownName) {
  QFile f(fileName);
  const qint64 endRecord = 22;
  bool whole = f.open(QIODevice::ReadOnly) && f.size() >= endRecord && f.seek(f.size() - endRecord) &&
               f.read(4) == QByteArray("PK\x05\x06", 4);
  if (!whole)
    throw FileError(QString::fromUtf8("Faili \"%1\" ei saanud kirjutada: fail jäi poolikuks.").arg(shownName));
}

}  // namespace

void WriteRegisterWorkbook(const QString& fileName, const std::vector<EntryRow>& rows, const QStringList& keepOff) {
  SafeOutput out(fileName, keepOff);
  out.start();
  try {
    writeWorkbook(out.tempName(), rows);
  } catch (const std::runtime_error& e) {
    LogError(QStringLiteral("export"), e);
    throw FileError(QString::fromUtf8("Faili \"%1\" ei saanud kirjutada: tööraamatut ei saanud koostada.")
                        .arg(QDir::toNativeSeparators(fileName)));
  }
  checkWhole(out.tempName(), QDir::toNativeSeparators(fileName));
  out.commit();
}

std::vector<AccountMatch> FindAccounts(db::Connection& conn, db::Transaction& tra, const QString& nameOrNumber) {
  std::vector<AccountMatch> out;
  if (!IsStorableText(nameOrNumber)) return out;  // no stored name or number holds such a character
  for (const char* column : {"name", "number"}) {
    // Cast, so that a text longer than the column is compared rather than refused.
    db::Query q(conn, tra,
                QString("select id, name from accounts where id>-1 and %1=CAST(:KEY AS VARCHAR(1000)) order by id")
                    .arg(column));
    q.setParam("KEY", nameOrNumber);
    for (q.open(); !q.eof(); q.next())
      out.push_back({static_cast<int>(q.field(0).asInt()), q.field(1).asString()});
    q.close();
    if (!out.empty()) break;
  }
  return out;
}

}  // namespace sentor
