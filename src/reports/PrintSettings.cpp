/*
 * Stores PrintSettings in one section of an INI file and turns some of its fields into the texts a
 * printed page shows. Enums are written by name from key tables that follow the enum's order, and
 * read back without regard to case. Every key that is missing, unknown or out of range keeps the
 * current value, so load lays the file over whatever defaults() or an earlier load left. The
 * millimetre and yes/no fields are listed once as tables of member pointers, so save and load go
 * through the same keys. formatDate, pageText and printedTitle build the date, page number and
 * title lines.
 */
#include "reports/PrintSettings.h"

#include "core/AppSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSettings>

#include <utility>

namespace sentor {

namespace {

// Entry i is the key of enum value i, so each table must keep its enum's order: kPosKeys for
// PrintPos, kBorderKeys for PrintBorders, kFitKeys for FitToPage.
const char* const kPosKeys[] = {"None",       "TopLeft",      "TopCenter",  "TopRight",
                                "BottomLeft", "BottomCenter", "BottomRight"};
const char* const kBorderKeys[] = {"None",   "Single",           "Horizontal",    "Vertical",
                                   "Around", "AroundHorizontal", "AroundVertical"};
const char* const kFitKeys[] = {"Never", "Grow", "Shrink", "Always"};

template <typename E, size_t N>
E FromKey(const char* const (&keys)[N], const QString& key, E fallback) {
  for (size_t i = 0; i < N; ++i)
    if (key.compare(QLatin1String(keys[i]), Qt::CaseInsensitive) == 0) return static_cast<E>(i);
  return fallback;
}

template <typename E, size_t N>
QString ToKey(const char* const (&keys)[N], E value) {
  const auto i = static_cast<size_t>(value);
  // A value beyond the table is written as the first key.
  return i < N ? QString::fromLatin1(keys[i]) : QString::fromLatin1(keys[0]);
}

QString PenKey(Qt::PenStyle s) {
  // Pen styles other than the three named ones are stored as "Solid". PenFromKey, unlike FromKey,
  // compares with case.
  switch (s) {
    case Qt::DashLine: return "Dash";
    case Qt::DotLine: return "Dot";
    case Qt::DashDotLine: return "DashDot";
    default: return "Solid";
  }
}

Qt::PenStyle PenFromKey(const QString& k, Qt::PenStyle fallback) {
  if (k == "Solid") return Qt::SolidLine;
  if (k == "Dash") return Qt::DashLine;
  if (k == "Dot") return Qt::DotLine;
  if (k == "DashDot") return Qt::DashDotLine;
  return fallback;
}

QString StyleKey(const PrintFont& f) {
  QStringList parts;
  // Bold and underline give "Bold Underline"; a plain font gives an empty string.
  if (f.bold) parts << "Bold";
  if (f.italic) parts << "Italic";
  if (f.underline) parts << "Underline";
  if (f.strikeOut) parts << "StrikeOut";
  return parts.join(' ');
}

void SaveFont(QSettings& ini, const QString& prefix, const PrintFont& f) {
  ini.setValue(prefix + "Name", f.name);
  ini.setValue(prefix + "Size", f.size);
  ini.setValue(prefix + "Style", StyleKey(f));
  ini.setValue(prefix + "Color", f.color.name());
}

void LoadFont(QSettings& ini, const QString& prefix, PrintFont& f) {
  f.name = ini.value(prefix + "Name", f.name).toString();
  bool ok = false;
  const double size = ini.value(prefix + "Size").toDouble(&ok);
  // The size is taken only between 4 and 72 points; anything else, or a missing key, keeps the old
  // size.
  if (ok && size >= 4 && size <= 72) f.size = size;
  // Once the key exists, all four flags are set from it, so a stored empty style clears them.
  if (ini.contains(prefix + "Style")) {
    const QStringList parts = ini.value(prefix + "Style").toString().split(' ', Qt::SkipEmptyParts);
    f.bold = parts.contains("Bold");
    f.italic = parts.contains("Italic");
    f.underline = parts.contains("Underline");
    f.strikeOut = parts.contains("StrikeOut");
  }
  const QColor c(ini.value(prefix + "Color").toString());
  // A missing or unparsable colour name gives an invalid QColor and keeps the old colour.
  if (c.isValid()) f.color = c;
}

// A size in millimetres within reason; anything else keeps the old value.
void LoadMm(QSettings& ini, const char* key, double& v, double max) {
  bool ok = false;
  const double x = ini.value(key).toDouble(&ok);
  // Negative values and those above max are ignored, as are missing or non-numeric ones.
  if (ok && x >= 0 && x <= max) v = x;
}

void LoadBool(QSettings& ini, const char* key, bool& v) {
  // A missing key keeps the value, where value() would read as false.
  if (ini.contains(key)) v = ini.value(key).toBool();
}

// The plain values under their keys, read and written alike.
struct MmKey {
  const char* key;
  double PrintSettings::*value;
  double max;
};
// Upper limits in mm: 50 for spacing, 100 for the title gap and row height, 300 for column width,
// 200 for margins.
const MmKey kMmKeys[] = {
    {"ColumnSpacing", &PrintSettings::columnSpacing, 50}, {"RowSpacing", &PrintSettings::rowSpacing, 50},
    {"TitleSpacing", &PrintSettings::titleSpacing, 100},  {"FixedHeight", &PrintSettings::fixedHeight, 100},
    {"FixedWidth", &PrintSettings::fixedWidth, 300},      {"FooterSize", &PrintSettings::footerSize, 200},
    {"HeaderSize", &PrintSettings::headerSize, 200},      {"LeftSize", &PrintSettings::leftSize, 200},
    {"RightSize", &PrintSettings::rightSize, 200},
};
const std::pair<const char*, bool PrintSettings::*> kBoolKeys[] = {
    {"Centered", &PrintSettings::centered},
    {"NoAutoSize", &PrintSettings::noAutoSize},
    {"UseFixedHeight", &PrintSettings::useFixedHeight},
    {"UseFixedWidth", &PrintSettings::useFixedWidth},
    {"RepeatFixedRows", &PrintSettings::repeatFixedRows},
    {"RepeatFixedCols", &PrintSettings::repeatFixedCols},
    {"UseDisplFont", &PrintSettings::useDisplFont},
    {"UseDefOrientation", &PrintSettings::useDefOrientation},
};

}  // namespace

QFont PrintFont::font() const {
  QFont f(name);
  f.setPointSizeF(size);
  f.setBold(bold);
  f.setItalic(italic);
  f.setUnderline(underline);
  f.setStrikeOut(strikeOut);
  return f;
}

PrintFont PrintFont::from(const QFont& f, const QColor& color) {
  PrintFont p;
  p.name = f.family();
  // A font sized in pixels reports a point size of -1; the print font then falls back to 9 points.
  p.size = f.pointSizeF() > 0 ? f.pointSizeF() : 9;
  p.bold = f.bold();
  p.italic = f.italic();
  p.underline = f.underline();
  p.strikeOut = f.strikeOut();
  p.color = color;
  return p;
}

bool PrintFont::operator==(const PrintFont& o) const {
  return name == o.name && qFuzzyCompare(size, o.size) && bold == o.bold && italic == o.italic &&
         underline == o.underline && strikeOut == o.strikeOut && color == o.color;
}

// All three fonts take the base's family and size; the body and footer are black, the header is
// blue and bold.
PrintSettings PrintSettings::defaults(const QFont& base) {
  PrintSettings s;
  QFont body = base;
  body.setBold(false);
  body.setItalic(false);
  body.setUnderline(false);
  s.font = PrintFont::from(body, Qt::black);
  s.headerFont = PrintFont::from(body, Qt::blue);
  s.headerFont.bold = true;
  s.footerFont = PrintFont::from(body, Qt::black);
  return s;
}

void PrintSettings::save(const QString& iniFile, const QString& section) const {
  // Each report's settings share one file, each under its own group.
  QSettings ini(iniFile, QSettings::IniFormat);
  ini.beginGroup(section);
  for (const MmKey& k : kMmKeys) ini.setValue(k.key, this->*k.value);
  for (const auto& [key, value] : kBoolKeys) ini.setValue(key, this->*value);
  ini.setValue("Borders", ToKey(kBorderKeys, borders));
  ini.setValue("BorderStyle", PenKey(borderStyle));
  ini.setValue("Date", PosKey(date));
  ini.setValue("PageNr", PosKey(pageNr));
  ini.setValue("Title", PosKey(title));
  ini.setValue("Time", PosKey(time));
  ini.setValue("DateFormat", dateFormat);
  ini.setValue("TitleText", titleText);
  ini.setValue("FitToPage", ToKey(kFitKeys, fitToPage));
  SaveFont(ini, "Font", font);
  SaveFont(ini, "HeaderFont", headerFont);
  SaveFont(ini, "FooterFont", footerFont);
  ini.setValue("PageNumSep", pageNumSep);
  ini.setValue("PageSuffix", pageSuffix);
  ini.setValue("PagePrefix", pagePrefix);
  // Only these two names are written; load ignores any other text.
  ini.setValue("Orientation", orientation == QPageLayout::Portrait ? "Portrait" : "Landscape");
  // One value per line keeps empty lines and commas as they are.
  ini.setValue("TitleLines", titleLines.join('\n'));
  ini.setValue("JobName", jobName);
  ini.endGroup();
  // Writes to disk now rather than when ini goes out of scope.
  ini.sync();
}

bool PrintSettings::load(const QString& iniFile, const QString& section) {
  // A missing file returns before any field changes.
  if (!QFileInfo::exists(iniFile)) return false;
  QSettings ini(iniFile, QSettings::IniFormat);
  ini.beginGroup(section);
  for (const MmKey& k : kMmKeys) LoadMm(ini, k.key, this->*k.value, k.max);
  for (const auto& [key, value] : kBoolKeys) LoadBool(ini, key, this->*value);
  borders = FromKey(kBorderKeys, ini.value("Borders").toString(), borders);
  borderStyle = PenFromKey(ini.value("BorderStyle").toString(), borderStyle);
  date = PosFromKey(ini.value("Date").toString(), date);
  pageNr = PosFromKey(ini.value("PageNr").toString(), pageNr);
  title = PosFromKey(ini.value("Title").toString(), title);
  time = PosFromKey(ini.value("Time").toString(), time);
  // The current value stands only when the key is missing; a stored empty string does replace it.
  dateFormat = ini.value("DateFormat", dateFormat).toString();
  titleText = ini.value("TitleText", titleText).toString();
  fitToPage = FromKey(kFitKeys, ini.value("FitToPage").toString(), fitToPage);
  LoadFont(ini, "Font", font);
  LoadFont(ini, "HeaderFont", headerFont);
  LoadFont(ini, "FooterFont", footerFont);
  pageNumSep = ini.value("PageNumSep", pageNumSep).toString();
  pageSuffix = ini.value("PageSuffix", pageSuffix).toString();
  pagePrefix = ini.value("PagePrefix", pagePrefix).toString();
  const QString o = ini.value("Orientation").toString();
  if (o == "Portrait") orientation = QPageLayout::Portrait;
  if (o == "Landscape") orientation = QPageLayout::Landscape;
  // Splitting on newlines restores the list as saved: {"Nimekiri", ""} is stored as "Nimekiri\n"
  // and reads back as the same two lines.
  if (ini.contains("TitleLines")) titleLines = ini.value("TitleLines").toString().split('\n');
  jobName = ini.value("JobName", jobName).toString();
  ini.endGroup();
  return true;
}

QStringList PrintSettings::printedTitle() const {
  // A list that is empty or holds one empty line counts as no title lines, and titleText takes
  // their place as a single line; with no text either, the title is empty.
  if (!titleLines.isEmpty() && !(titleLines.size() == 1 && titleLines.front().isEmpty())) return titleLines;
  return titleText.isEmpty() ? QStringList() : QStringList{titleText};
}

QString PrintSettings::formatDate(const QDate& d) const {
  // The classic pattern writes the month as "m" and minutes as "n".
  QString qt;
  // Example: "dd.mm.yyyy" becomes "dd.MM.yyyy" and prints 01.03.2009; "hh:nn" becomes "hh:mm".
  for (QChar c : dateFormat) {
    if (c == 'm' || c == 'M') qt += 'M';
    else if (c == 'n' || c == 'N') qt += 'm';
    else if (c == 'D') qt += 'd';
    else if (c == 'Y') qt += 'y';
    else qt += c;
  }
  // The Estonian locale gives month names in Estonian where the pattern asks for names.
  return QLocale(QLocale::Estonian, QLocale::Estonia).toString(d, qt);
}

QString PrintSettings::pageText(int page, int pages) const {
  QString n = QString::number(page);
  // With prefix "- ", suffix " -" and separator "/", page 2 of 5 prints "- 2/5 -"; with no
  // separator it prints "- 2 -".
  if (!pageNumSep.isEmpty()) n += pageNumSep + QString::number(pages);
  return pagePrefix + n + pageSuffix;
}

bool PrintSettings::operator==(const PrintSettings& o) const {
  // The +1 on each side is needed because qFuzzyCompare never treats 0 as equal to 0, so a spacing
  // or margin of 0 would otherwise make equal settings differ.
  return qFuzzyCompare(columnSpacing + 1, o.columnSpacing + 1) && qFuzzyCompare(rowSpacing + 1, o.rowSpacing + 1) &&
         qFuzzyCompare(titleSpacing + 1, o.titleSpacing + 1) && qFuzzyCompare(fixedHeight + 1, o.fixedHeight + 1) &&
         qFuzzyCompare(fixedWidth + 1, o.fixedWidth + 1) && useFixedHeight == o.useFixedHeight &&
         useFixedWidth == o.useFixedWidth && centered == o.centered && noAutoSize == o.noAutoSize &&
         repeatFixedRows == o.repeatFixedRows && repeatFixedCols == o.repeatFixedCols &&
         useDisplFont == o.useDisplFont && useDefOrientation == o.useDefOrientation && borders == o.borders &&
         borderStyle == o.borderStyle && date == o.date && pageNr == o.pageNr && title == o.title && time == o.time &&
         dateFormat == o.dateFormat && titleText == o.titleText && titleLines == o.titleLines &&
         qFuzzyCompare(headerSize + 1, o.headerSize + 1) && qFuzzyCompare(footerSize + 1, o.footerSize + 1) &&
         qFuzzyCompare(leftSize + 1, o.leftSize + 1) && qFuzzyCompare(rightSize + 1, o.rightSize + 1) &&
         fitToPage == o.fitToPage && font == o.font && headerFont == o.headerFont && footerFont == o.footerFont &&
         pageNumSep == o.pageNumSep && pagePrefix == o.pagePrefix && pageSuffix == o.pageSuffix &&
         orientation == o.orientation && jobName == o.jobName;
}

QString PrintIniFile() {
  // Without a settings folder the file is print.ini in the current working directory.
  return Settings().configFolder().isEmpty() ? QDir::current().filePath("print.ini") : Settings().printIni();
}

// Both go through kPosKeys, so names written by PosKey are always read back by PosFromKey.
QString PosKey(PrintPos p) { return ToKey(kPosKeys, p); }
PrintPos PosFromKey(const QString& key, PrintPos fallback) { return FromKey(kPosKeys, key, fallback); }

}  // namespace sentor
