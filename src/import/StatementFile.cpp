#include "import/StatementFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>

#include "common/SafeFile.h"

namespace sentor {

namespace {

const QString kFormatRefused = QStringLiteral("Importfaili töötlemine ei õnnestu. Kontrollige formaati.");

// Code page 1257, bytes 0x80 to 0xFF. Bytes the code page leaves undefined
// become U+FFFD.
const char16_t kCp1257High[128] = {
    0x20AC, 0xFFFD, 0x201A, 0xFFFD, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0xFFFD, 0x2030, 0xFFFD, 0x2039, 0xFFFD, 0x00A8, 0x02C7, 0x00B8,  // 88
    0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0xFFFD, 0x203A, 0xFFFD, 0x00AF, 0x02DB, 0xFFFD,  // 98
    0x00A0, 0xFFFD, 0x00A2, 0x00A3, 0x00A4, 0xFFFD, 0x00A6, 0x00A7,  // A0
    0x00D8, 0x00A9, 0x0156, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00C6,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00F8, 0x00B9, 0x0157, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00E6,  // B8
    0x0104, 0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112,  // C0
    0x010C, 0x00C9, 0x0179, 0x0116, 0x0122, 0x0136, 0x012A, 0x013B,  // C8
    0x0160, 0x0143, 0x0145, 0x00D3, 0x014C, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x0172, 0x0141, 0x015A, 0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF,  // D8
    0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5, 0x0119, 0x0113,  // E0
    0x010D, 0x00E9, 0x017A, 0x0117, 0x0123, 0x0137, 0x012B, 0x013C,  // E8
    0x0161, 0x0144, 0x0146, 0x00F3, 0x014D, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x02D9,  // F8
};

}  // namespace

QString StatementFormatRefused() { return kFormatRefused; }

const char* const kStatementFileFilter = "CSV ja XML failid|*.csv;*.xml|Kõik failid|*.*";

int StatementTable::widest() const {
  qsizetype most = 0;
  for (const QStringList& row : rows) most = std::max(most, row.size());
  return static_cast<int>(most);
}

const QString& StatementTable::field(int row, int col) const {
  static const QString empty;
  if (row < 0 || row >= rows.size() || col < 0) return empty;
  const QStringList& r = rows.at(row);
  return col < r.size() ? r.at(col) : empty;
}

bool IsValidUtf8(const QByteArray& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
  const qsizetype n = bytes.size();
  qsizetype i = 0;
  while (i < n) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    int more;
    unsigned lo = 0x80, hi = 0xBF;  // range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
      more = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      more = 2;
      if (c == 0xE0) lo = 0xA0;       // no overlong forms
      else if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      more = 3;
      if (c == 0xF0) lo = 0x90;
      else if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
      return false;
    }
    if (i + more >= n) return false;
    if (p[i + 1] < lo || p[i + 1] > hi) return false;
    for (int k = 2; k <= more; ++k)
      if ((p[i + k] & 0xC0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

QString DecodeCp1257(const QByteArray& bytes) {
  QStringDecoder system("windows-1257");
  return system.isValid() ? QString(system.decode(bytes)) : DecodeCp1257Table(bytes);
}

QString DecodeCp1257Table(const QByteArray& bytes) {
  QString out(bytes.size(), Qt::Uninitialized);
  QChar* o = out.data();
  for (const char ch : bytes) {
    const auto b = static_cast<unsigned char>(ch);
    *o++ = QChar(b < 0x80 ? char16_t(b) : kCp1257High[b - 0x80]);
  }
  return out;
}

QString DecodeStatementText(const QByteArray& bytes) {
  // The mark goes also from a file that is not UTF-8 after it: as code page
  // 1257 it would be three letters at the start of the account field.
  const QByteArray text = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
  return IsValidUtf8(text) ? QString::fromUtf8(text) : DecodeCp1257(text);
}

namespace {

// Rows and fields of at most `rows` lines (-1: all).
StatementTable parseRows(const QString& text, QChar separator, qsizetype rows) {
  StatementTable table;
  const QChar* p = text.constData();
  const qsizetype n = text.size();
  const QChar quote = QLatin1Char('"');
  // A blank line costs nothing of its own: all share one row. Blank lines
  // are kept only once a line with text follows them.
  static const QStringList blank{QString()};
  qsizetype blanks = 0;
  qsizetype cells = 0;
  if (rows < 0) {
    qsizetype lines = 1;
    for (qsizetype i = 0; i < n; ++i)
      if (p[i] == QLatin1Char('\n') || (p[i] == QLatin1Char('\r') && (i + 1 == n || p[i + 1] != QLatin1Char('\n'))))
        ++lines;
    table.rows.reserve(std::min(lines, kStatementMaxCells));
  }
  // Every quote run after this opening quote was found even (escapes only):
  // a later opening quote can then only close within its own run.
  qsizetype unclosedAfter = -1;

  auto runLength = [&](qsizetype j) {
    qsizetype k = 0;
    while (j + k < n && p[j + k] == quote) ++k;
    return k;
  };
  // Index of the quote that closes the field opened at `open`, or -1.
  auto findClose = [&](qsizetype open) -> qsizetype {
    if (unclosedAfter >= 0 && open > unclosedAfter) {
      const qsizetype k = runLength(open + 1);
      return (k % 2 == 1) ? open + k : -1;
    }
    qsizetype j = open + 1;
    while (j < n) {
      if (p[j] == quote) {
        const qsizetype k = runLength(j);
        if (k % 2 == 1) return j + k - 1;
        j += k;
      } else {
        ++j;
      }
    }
    unclosedAfter = open;
    return -1;
  };

  qsizetype i = 0;
  while (i < n && rows != 0) {
    QStringList row;
    // Room for the fields of this physical line, so that a long line does not
    // leave spare room behind as it grows.
    qsizetype fields = 1;
    for (qsizetype j = i; j < n && p[j] != QLatin1Char('\r') && p[j] != QLatin1Char('\n'); ++j)
      if (p[j] == separator) ++fields;
    if (fields > 1) row.reserve(std::min(fields, kStatementMaxCells));
    for (;;) {
      QString field;
      if (i < n && p[i] == quote) {
        const qsizetype close = findClose(i);
        if (close >= 0) {
          field.reserve(close - i - 1);
          for (qsizetype j = i + 1; j < close; ++j) {
            field += p[j];
            if (p[j] == quote) ++j;  // the second quote of a doubled pair
          }
          i = close + 1;
        }
      }
      const qsizetype start = i;
      while (i < n && p[i] != separator && p[i] != QLatin1Char('\r') && p[i] != QLatin1Char('\n')) ++i;
      field += QStringView(p + start, i - start);
      row.append(field);
      if (++cells > kStatementMaxCells) {
        table = StatementTable();
        table.overflow = true;
        return table;
      }
      if (i < n && p[i] == separator) {
        ++i;
        continue;
      }
      if (i < n) {
        if (p[i] == QLatin1Char('\r') && i + 1 < n && p[i + 1] == QLatin1Char('\n')) ++i;
        ++i;
      }
      break;
    }
    if (rows > 0) --rows;
    if (row.size() == 1 && row.first().isEmpty()) {
      --cells;  // costs nothing until text follows
      ++blanks;
      continue;
    }
    cells += blanks + 1;  // the rows themselves
    if (cells > kStatementMaxCells) {
      table = StatementTable();
      table.overflow = true;
      return table;
    }
    for (; blanks > 0; --blanks) table.rows.append(blank);
    table.rows.append(row);
  }
  if (rows >= 0)  // only the first lines: their blank ones count
    for (; blanks > 0; --blanks) table.rows.append(blank);
  return table;
}

}  // namespace

StatementTable ParseDelimited(const QString& text, QChar separator) { return parseRows(text, separator, -1); }

bool ParseStatementText(const QString& text, StatementTable& table, QChar& separator) {
  separator = QLatin1Char(';');
  table = ParseDelimited(text, separator);
  if (table.widest() >= kStatementMinFields || table.overflow) return !table.overflow;
  table = StatementTable();  // one table at a time: a large file's tables are large
  // A tab-separated file may well have commas in every line (decimal commas),
  // and a comma-separated one seldom a tab: the header line tells them apart.
  auto firstWidth = [&](QChar sep) {
    const StatementTable first = parseRows(text, sep, 1);
    return first.rows.isEmpty() ? 0 : first.rows.first().size();
  };
  const bool tabFirst = firstWidth(QLatin1Char('\t')) > firstWidth(QLatin1Char(','));
  for (const QChar sep : tabFirst ? std::array<QChar, 2>{QLatin1Char('\t'), QLatin1Char(',')}
                                  : std::array<QChar, 2>{QLatin1Char(','), QLatin1Char('\t')}) {
    table = ParseDelimited(text, sep);
    if (table.overflow) return false;
    if (table.widest() >= kStatementMinFields) {
      separator = sep;
      return true;
    }
  }
  // Refused: the table as the comma reads it is shown.
  separator = QLatin1Char(',');
  if (!tabFirst) table = ParseDelimited(text, separator);
  return false;
}

StatementFile ReadStatementFile(const QString& fileName, const StatementFileRules& rules) {
  StatementFile result;
  // Read once, as it is: nothing is written beside it.
  QByteArray bytes;
  try {
    bytes = ReadInputFile(fileName, rules.keepOff, rules.maxBytes > 0 ? rules.maxBytes : kStatementMaxBytes);
  } catch (const FileError& e) {
    result.messages.push_back({MsgKind::Error, e.text()});
    result.messages.push_back({MsgKind::Error, kFormatRefused});
    return result;
  }
  if (LooksLikeXml(bytes)) {
    result.format = StatementFormat::Camt053;
    QString error;
    result.ok = ReadCamt053(bytes, result.camt, error);
    if (!result.ok) result.messages.push_back({MsgKind::Error, error});
    return result;
  }
  QString text = DecodeStatementText(bytes);
  bytes = QByteArray();  // the text alone is read from here on
  result.ok = ParseStatementText(text, result.table, result.separator);
  if (result.table.overflow)
    result.messages.push_back({MsgKind::Error, QString::fromUtf8("Failis \"%1\" on rohkem ridu ja välju (%2), kui "
                                                                 "pangaväljavõttes olla saab.")
                                                   .arg(fileName)
                                                   .arg(kStatementMaxCells)});
  if (!result.ok) result.messages.push_back({MsgKind::Error, kFormatRefused});
  return result;
}

}  // namespace sentor
