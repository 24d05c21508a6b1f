#include "register/RegisterExport.h"

#include "common/Log.h"
#include "common/Money.h"
#include "common/SafeFile.h"
#include "register/EntryList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>
#include <xlsxwriter.h>
#include <zlib.h>

namespace sentor {

const char* const kWorkbookFilter = "Exceli failid|*.xlsx|Kõik failid|*";

QString WorkbookSheetName(const QString& accountName) {
  // A spreadsheet refuses these characters and names longer than 31.
  QString name;
  for (const QChar c : accountName.simplified())
    name += QStringLiteral("[]:*?/\\").contains(c) ? QChar('_') : c;
  name = name.left(31);
  // Nor may a name start or end with an apostrophe.
  while (name.startsWith('\'')) name.remove(0, 1);
  while (name.endsWith('\'')) name.chop(1);
  return name.trimmed().isEmpty() ? QString::fromUtf8("Konto") : name.trimmed();
}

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
    case LXW_ERROR_ZIP_CLOSE: fail(QString::fromUtf8("Faili kirjutamine katkes (kettal ei ole ehk piisavalt ruumi)."));
    default: fail(QString::fromUtf8("Tööraamatut ei saanud koostada (viga %1).").arg(static_cast<int>(e)));
  }
}

}  // namespace

namespace {

void writeWorkbook(const QString& fileName, const std::vector<EntryRow>& rows, const QString& sheetName) {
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

  lxw_worksheet* sheet = workbook_add_worksheet(book, WorkbookSheetName(sheetName).toUtf8().constData());
  if (!sheet) fail(QString::fromUtf8("Mälu ei jätkunud."));
  lxw_format* caption = workbook_add_format(book);
  format_set_bold(caption);
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "dd.mm.yyyy");
  lxw_format* amount = workbook_add_format(book);
  format_set_num_format(amount, "#,##0.00");

  check(worksheet_set_footer(sheet, "&CLehekülg &P / &N"));
  const double widths[RegisterColumns::colCount] = {12, 32, 50, 14};
  for (int c = 0; c < RegisterColumns::colCount; ++c)
    check(worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c], nullptr));
  for (int c = 0; c < RegisterColumns::colCount; ++c)
    check(worksheet_write_string(sheet, 0, static_cast<lxw_col_t>(c), RegisterColumns::caption(c).toUtf8().constData(),
                                 caption));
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

quint32 le(const QByteArray& b, qsizetype at, int bytes) {
  quint32 v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<quint8>(b.at(at + i));
  return v;
}

// The part's text, or an empty one when it cannot be read whole.
QByteArray inflatePart(const QByteArray& zip, qsizetype local, quint32 method, quint32 packed, quint32 size) {
  if (local + 30 > zip.size() || le(zip, local, 4) != 0x04034b50) return QByteArray();
  const qsizetype data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
  if (data + packed > zip.size()) return QByteArray();
  if (method == 0) return packed == size ? zip.mid(data, packed) : QByteArray();
  if (method != 8) return QByteArray();
  QByteArray out(size, Qt::Uninitialized);
  z_stream z{};
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return QByteArray();
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.constData() + data));
  z.avail_in = packed;
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = size;
  const int rc = inflate(&z, Z_FINISH);
  const bool whole = rc == Z_STREAM_END && z.total_out == size;
  inflateEnd(&z);
  return whole ? out : QByteArray();
}

// Whether the XML text ends with its root element's end tag.
bool xmlWhole(const QByteArray& xml) {
  qsizetype at = 0;
  while ((at = xml.indexOf('<', at)) >= 0 && at + 1 < xml.size() && xml.at(at + 1) == '?') ++at;
  if (at < 0) return false;
  qsizetype end = at + 1;
  while (end < xml.size() && !QChar::isSpace(static_cast<uchar>(xml.at(end))) && xml.at(end) != '>' &&
         xml.at(end) != '/')
    ++end;
  return xml.trimmed().endsWith("</" + xml.mid(at + 1, end - at - 1) + ">");
}

// The library writes the parts into temporary files and does not tell when
// such a write falls short: the workbook is read back, and each of its XML
// parts must be whole.
void checkWhole(const QString& fileName, const QString& shownName) {
  QFile f(fileName);
  const QByteArray zip = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  bool whole = zip.size() >= 22 && le(zip, zip.size() - 22, 4) == 0x06054b50;
  if (whole) {
    const qsizetype count = le(zip, zip.size() - 12, 2);
    qsizetype at = le(zip, zip.size() - 6, 4);
    for (qsizetype i = 0; whole && i < count; ++i) {
      if (at + 46 > zip.size() || le(zip, at, 4) != 0x02014b50) {
        whole = false;
        break;
      }
      const quint32 nameLength = le(zip, at + 28, 2);
      const QByteArray name = zip.mid(at + 46, nameLength);
      const QByteArray text =
          inflatePart(zip, le(zip, at + 42, 4), le(zip, at + 10, 2), le(zip, at + 20, 4), le(zip, at + 24, 4));
      whole = (name.endsWith(".xml") || name.endsWith(".rels")) && xmlWhole(text);
      at += 46 + nameLength + le(zip, at + 30, 2) + le(zip, at + 32, 2);
    }
    whole = whole && count > 0;
  }
  if (!whole)
    throw FileError(QString::fromUtf8("Faili \"%1\" ei saanud kirjutada: fail jäi poolikuks.").arg(shownName));
}

}  // namespace

void WriteRegisterWorkbook(const QString& fileName, const std::vector<EntryRow>& rows, const QStringList& keepOff,
                           const QString& sheetName) {
  SafeOutput out(fileName, keepOff);
  out.start();
  try {
    writeWorkbook(out.tempName(), rows, sheetName);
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
  for (const char* column : {"name", "number"}) {
    // Cast, so that a text longer than the column is compared rather than refused.
    db::Query q(conn, tra,
                QString("select id, name from accounts where id>-1 and %1=CAST(:KEY AS VARCHAR(1000)) order by id")
                    .arg(column));
    q.setParam("KEY", nameOrNumber);
    for (q.open(); !q.eof(); q.next()) out.push_back({static_cast<int>(q.field(0).asInt()), q.field(1).asString()});
    q.close();
    if (!out.empty()) break;
  }
  return out;
}

}  // namespace sentor
