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
  QStringDecoder decoder("windows-1257");
  if (!decoder.isValid()) {
    // A Qt without ICU: the letters cannot be told, only that they were there.
    QString out = QString::fromLatin1(bytes);
    for (QChar& c : out)
      if (c.unicode() >= 0x80) c = QChar::ReplacementCharacter;
    return out;
  }
  QString out = decoder.decode(bytes);
  // The code page leaves some bytes of 0x80-0x9F undefined, and ICU gives them
  // as the C1 controls, which no bank writes: they are unknown characters.
  for (QChar& c : out)
    if (c.unicode() >= 0x80 && c.unicode() <= 0x9F) c = QChar::ReplacementCharacter;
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
