/*
 * Reads a workbook back by pulling its XML parts out with the unzip tool and parsing them with
 * QXmlStreamReader. ReadXlsx takes the first sheet name from the workbook, then the shared strings
 * and the styles, and finally the first worksheet's cells. Each cell's style index leads to a
 * number format and a font, which gives the format and boldness. XlsxSheet::at lets tests probe
 * any position without bounds checks of their own.
 */
#include "XlsxRead.h"

#include <QDate>
#include <QProcess>
#include <QXmlStreamReader>

namespace sentor::test {

namespace {

// Gives an empty array when unzip fails, exits nonzero or runs past 30 seconds, so a missing part
// looks the same as an empty one.
QByteArray part(const QString& file, const QString& name) {
  QProcess p;
  p.start("unzip", {"-p", file, name});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return QByteArray();
  return p.readAllStandardOutput();
}

// Zero-based column from the letters of a cell reference, read as base 26 with A as 1: "AB12"
// gives 1*26+2 = 28, so 27.
int columnOf(const QString& ref) {
  int col = 0;
  for (QChar c : ref) {
    if (!c.isLetter()) break;
    col = col * 26 + (c.toUpper().unicode() - 'A' + 1);
  }
  return col - 1;
}

// Zero-based row from the digits after the letters: "AB12" gives 11.
int rowOf(const QString& ref) {
  int i = 0;
  while (i < ref.size() && ref[i].isLetter()) ++i;
  return ref.mid(i).toInt() - 1;
}

// Only a few built-in format ids have a code here; any other id comes back as its number in text.
QString builtinFormat(int id) {
  static const std::map<int, QString> formats = {{0, "General"}, {1, "0"},        {2, "0.00"},
                                                 {3, "#,##0"},   {4, "#,##0.00"}, {14, "mm-dd-yy"}};
  const auto it = formats.find(id);
  return it == formats.end() ? QString::number(id) : it->second;
}

}  // namespace

// Positions outside the stored grid yield a shared default cell instead of failing.
const XlsxCell& XlsxSheet::at(size_t row, size_t col) const {
  static const XlsxCell empty;
  if (row >= rows.size() || col >= rows[row].size()) return empty;
  return rows[row][col];
}

// Days from 1899-12-30, so 1900-01-01 gives 2.
int XlsxDateSerial(int year, int month, int day) {
  return static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(year, month, day)));
}

XlsxSheet ReadXlsx(const QString& file) {
  XlsxSheet sheet;
  const QByteArray workbook = part(file, "xl/workbook.xml");
  const QByteArray cells = part(file, "xl/worksheets/sheet1.xml");
  // Without the workbook or the sheet, the result keeps ok false.
  if (workbook.isEmpty() || cells.isEmpty()) return sheet;

  for (QXmlStreamReader x(workbook); !x.atEnd();)
    if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet")) {
      sheet.name = x.attributes().value("name").toString();
      break;
    }

  std::vector<QString> strings;
  const QByteArray shared = part(file, "xl/sharedStrings.xml");
  for (QXmlStreamReader x(shared); !x.atEnd();) {
    if (x.readNext() != QXmlStreamReader::StartElement) continue;
    // Each si starts a string, and every t run inside it is appended, so rich text with several
    // runs reads as one string.
    if (x.name() == QLatin1String("si")) strings.emplace_back();
    else if (x.name() == QLatin1String("t") && !strings.empty()) strings.back() += x.readElementText();
  }

  // Styles: each cell style names a font (bold or not) and a number format.
  std::map<int, QString> customFormats;
  std::vector<bool> boldFonts;
  std::vector<std::pair<int, int>> styles;  // number format id, font id
  QString section;
  const QByteArray styleXml = part(file, "xl/styles.xml");
  for (QXmlStreamReader x(styleXml); !x.atEnd();) {
    const auto t = x.readNext();
    if (t != QXmlStreamReader::StartElement) continue;
    const auto n = x.name();
    // The section is tracked so that font entries count only under fonts and xf entries only under
    // cellXfs; otherwise cellStyleXfs entries would shift the style indices.
    if (n == QLatin1String("fonts") || n == QLatin1String("cellXfs") || n == QLatin1String("cellStyleXfs")) {
      section = n.toString();
    } else if (n == QLatin1String("numFmt")) {
      customFormats[x.attributes().value("numFmtId").toInt()] = x.attributes().value("formatCode").toString();
    } else if (n == QLatin1String("font") && section == QLatin1String("fonts")) {
      boldFonts.push_back(false);
    } else if (n == QLatin1String("b") && section == QLatin1String("fonts") && !boldFonts.empty()) {
      boldFonts.back() = true;
    } else if (n == QLatin1String("xf") && section == QLatin1String("cellXfs")) {
      styles.emplace_back(x.attributes().value("numFmtId").toInt(), x.attributes().value("fontId").toInt());
    }
  }

  for (QXmlStreamReader x(cells); !x.atEnd();) {
    if (x.readNext() != QXmlStreamReader::StartElement) continue;
    if (x.name() == QLatin1String("oddFooter")) {
      sheet.footer = x.readElementText();
      continue;
    }
    if (x.name() != QLatin1String("c")) continue;
    const QString ref = x.attributes().value("r").toString();
    const QString type = x.attributes().value("t").toString();
    const int style = x.attributes().value("s").toInt();
    XlsxCell cell;
    // Reads to the cell's end tag, keeping the text of the last v or t, so inline strings are read
    // too.
    while (!(x.readNext() == QXmlStreamReader::EndElement && x.name() == QLatin1String("c")) && !x.atEnd()) {
      if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("t")))
        cell.value = x.readElementText();
    }
    // For shared strings the value is an index; one out of range gives empty text. Types other
    // than s, n or none stay text.
    if (type == QLatin1String("s")) {
      const size_t i = static_cast<size_t>(cell.value.toInt());
      cell.value = i < strings.size() ? strings[i] : QString();
    } else if (type.isEmpty() || type == QLatin1String("n")) {
      cell.number = true;
    }
    // A cell without s reads as style 0; "General" applies only when the style list is shorter
    // than the index.
    if (style >= 0 && static_cast<size_t>(style) < styles.size()) {
      const auto [fmt, font] = styles[static_cast<size_t>(style)];
      cell.format = customFormats.count(fmt) ? customFormats[fmt] : builtinFormat(fmt);
      cell.bold = font >= 0 && static_cast<size_t>(font) < boldFonts.size() && boldFonts[static_cast<size_t>(font)];
    } else {
      cell.format = "General";
    }
    const size_t r = static_cast<size_t>(rowOf(ref)), c = static_cast<size_t>(columnOf(ref));
    // Rows and columns grow as needed, and the gaps hold default cells.
    if (sheet.rows.size() <= r) sheet.rows.resize(r + 1);
    if (sheet.rows[r].size() <= c) sheet.rows[r].resize(c + 1);
    sheet.rows[r][c] = cell;
  }
  sheet.ok = true;
  return sheet;
}

}  // namespace sentor::test
