#include "register/RegisterExport.h"

#include "common/Charset.h"
#include "common/Money.h"
#include "db/ErrorCauses.h"
#include "register/EntryList.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <fcntl.h>
#include <unistd.h>
#include <xlsxwriter.h>

namespace sentor {

const char* const kWorkbookFilter = "All files (*.*)|*.*|Excel files (*.xlsx)|*.xlsx";

QString WithWorkbookSuffix(const QString& fileName) {
  if (fileName.isEmpty() || !QFileInfo(fileName).suffix().isEmpty()) return fileName;
  return fileName + QStringLiteral(".xlsx");
}

namespace {

[[noreturn]] void fail(const QString& cause) { throw std::runtime_error(cause.toStdString()); }

// The library's errors by their cause; its own English goes nowhere.
void check(lxw_error e) {
  switch (e) {
    case LXW_NO_ERROR: return;
    case LXW_ERROR_MEMORY_MALLOC_FAILED: fail(QString::fromUtf8("Mälu ei jätkunud."));
    case LXW_ERROR_CREATING_XLSX_FILE: fail(QString::fromUtf8("Faili ei saa luua."));
    case LXW_ERROR_CREATING_TMPFILE:
      fail(QString::fromUtf8("Ajutist faili ei saa luua (kettal ei ole ruumi või puudub õigus)."));
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
      fail(QString::fromUtf8("Faili kirjutamine katkes (kettal ei ole ehk piisavalt ruumi)."));
    default: fail(QString::fromUtf8("Tööraamatut ei saanud koostada (viga %1).").arg(static_cast<int>(e)));
  }
}

// The library reports a file it cannot make on stderr in its own words and
// only when it closes: the file is tried first, without changing it.
void checkWritable(const QString& fileName) {
  const QByteArray name = QFile::encodeName(fileName);
  const bool existed = QFileInfo::exists(fileName);
  // Non-blocking: a pipe nobody reads must not hang the program here.
  const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int error = errno;
    QString cause = db::OsErrorCause(error);
    if (cause.isEmpty() && error == ENOENT)
      cause = QString::fromUtf8("kausta \"%1\" ei ole või sinna ei saa faile teha").arg(QFileInfo(fileName).absolutePath());
    if (cause.isEmpty()) cause = QString::fromUtf8("operatsioonisüsteemi viga %1").arg(error);
    fail(QString::fromUtf8("Faili \"%1\" ei saa kirjutada: %2.").arg(fileName, cause));
  }
  ::close(fd);
  if (!existed) std::remove(name.constData());
}

}  // namespace

void WriteRegisterWorkbook(const QString& fileName, const std::vector<EntryRow>& rows) {
  checkWritable(fileName);
  lxw_workbook* book = workbook_new(QFile::encodeName(fileName).constData());
  if (!book) fail(QString::fromUtf8("Mälu ei jätkunud."));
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
  if (!sheet) fail(QString::fromUtf8("Mälu ei jätkunud."));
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
