#pragma once
// How a report grid is printed: title lines, date, time and page numbers and
// where they stand, fonts, margins and spacing in millimetres, borders,
// orientation and fitting to the page. Each report window keeps its own in a
// section of print.ini.

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <QStringList>

namespace sentor {

// Where a text stands on the page.
enum class PrintPos { None, TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight };

enum class PrintBorders { None, Single, Horizontal, Vertical, Around, AroundHorizontal, AroundVertical };

enum class FitToPage {
  Never,   // a grid wider than the page continues on further pages
  Grow,    // a narrow grid is enlarged to the page width
  Shrink,  // a wide grid is made smaller to fit the page width
  Always,  // always exactly the page width
};

struct PrintFont {
  QString name;
  double size = 9;  // points
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  QColor color = Qt::black;

  QFont font() const;
  static PrintFont from(const QFont& f, const QColor& color);
  bool operator==(const PrintFont& o) const;
  bool operator!=(const PrintFont& o) const { return !(*this == o); }
};

struct PrintSettings {
  // Spacing, mm.
  double columnSpacing = 2;  // space left and right of a cell's text
  double rowSpacing = 1;     // extra height of a row
  double titleSpacing = 4;   // between the title block and the grid
  // Sizes, mm.
  double fixedHeight = 6;
  double fixedWidth = 25;
  bool useFixedHeight = false;     // every row fixedHeight high
  bool useFixedWidth = false;      // every column fixedWidth wide
  bool centered = false;           // the grid in the middle of the page
  bool noAutoSize = false;         // columns as wide as on the screen
  bool repeatFixedRows = true;     // header rows on every page
  bool repeatFixedCols = true;     // name columns on every page when columns continue
  bool useDisplFont = false;       // the grid's screen font instead of `font`
  bool useDefOrientation = false;  // leave the orientation to the printer
  PrintBorders borders = PrintBorders::None;
  Qt::PenStyle borderStyle = Qt::SolidLine;
  PrintPos date = PrintPos::TopRight;
  PrintPos pageNr = PrintPos::BottomCenter;
  PrintPos title = PrintPos::TopCenter;
  PrintPos time = PrintPos::None;
  QString dateFormat = "dd.mm.yyyy";  // d, dd, m, mm, yy, yyyy
  QString titleText;                  // used when there are no title lines
  QStringList titleLines = {"Nimekiri", ""};
  // Margins, mm: from the paper's edge to the header and footer texts and
  // to the grid's sides.
  double headerSize = 10;
  double footerSize = 10;
  double leftSize = 15;
  double rightSize = 10;
  FitToPage fitToPage = FitToPage::Shrink;
  PrintFont font;
  PrintFont headerFont;
  PrintFont footerFont;
  QString pageNumSep;  // with a separator: "- 2/5 -"
  QString pagePrefix = "- ";
  QString pageSuffix = " -";
  QPageLayout::Orientation orientation = QPageLayout::Landscape;
  QString jobName = "Aruanne";

  // The report grids' built-in settings, fonts taken from the given one
  // (header font blue).
  static PrintSettings defaults(const QFont& base);

  // Writes every key into the section of the ini file.
  void save(const QString& iniFile, const QString& section) const;
  // Reads the section over the current values; keys that are missing keep
  // theirs. False (and nothing read) when the file does not exist.
  bool load(const QString& iniFile, const QString& section);

  // The title as printed: the lines, else the title text.
  QStringList printedTitle() const;
  // Date in dateFormat (a classic pattern, "mm" being the month).
  QString formatDate(const QDate& d) const;
  // Page number with prefix, suffix and, with a separator, the page count.
  QString pageText(int page, int pages) const;

  bool operator==(const PrintSettings& o) const;
  bool operator!=(const PrintSettings& o) const { return !(*this == o); }
};

// print.ini of the settings folder.
QString PrintIniFile();

// Names of the enums as stored and shown.
QString PosKey(PrintPos p);
PrintPos PosFromKey(const QString& key, PrintPos fallback);

}  // namespace sentor
