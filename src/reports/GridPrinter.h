#pragma once
// Printing of a report grid: lays out the pages (title lines, date, time and
// page numbers, the heading rows on every page, merged cells as on the
// screen) as a list of what is drawn where, and paints that list on a
// printer, a PDF file or an image.
//
//   GridPrinter printer(grid, settings);
//   printer.print(&qprinter);            // every page, honouring the page range
//   QImage page = printer.renderPage(0, 100);  // first page at 100 dpi

#include "reports/PrintSettings.h"

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <vector>

class QPainter;
class QPaintDevice;
class QPrinter;

namespace sentor {

class ReportGrid;

struct PrintItem {
  enum Kind { Text, Fill, Line };
  enum Role { Title, Date, Time, PageNumber, Heading, Cell, Background, Border };
  Kind kind = Text;
  Role role = Cell;
  QRectF rect;  // Text: its box; Fill: the area; Line: from top-left to bottom-right
  QString text;
  QFont font;
  QColor color;
  int flags = 0;  // alignment of a text
  Qt::PenStyle pen = Qt::SolidLine;
  int col = -1;  // the grid cell of a heading, cell or background
  int row = -1;
};

struct PrintPage {
  QSizeF paper;  // device units
  std::vector<PrintItem> items;

  // The items of one role, in the order drawn.
  std::vector<const PrintItem*> itemsWithRole(PrintItem::Role role) const;
  // The texts of cells and headings of one grid row on this page.
  QStringList rowTexts(int row) const;
  // Grid rows on this page, in order (each once).
  std::vector<int> rows() const;
};

class GridPrinter {
 public:
  GridPrinter(const ReportGrid* grid, const PrintSettings& settings);

  // How many leading columns (the names) repeat when the grid is wider than
  // the page and continues on further pages.
  void setRepeatColumns(int n) { repeatCols_ = n; }
  // The moment printed as date and time (now by default).
  void setNow(const QDateTime& now) { now_ = now; }
  const PrintSettings& settings() const { return settings_; }

  // Lays out every page for a paper of the given size in the device's units.
  std::vector<PrintPage> reportLayout(QPaintDevice* device, const QSizeF& paper) const;
  static void paint(QPainter& painter, const PrintPage& page);

  // Orientation (unless the printer's own is wanted), job name, full page.
  void prepare(QPrinter* printer) const;
  // Prints every page (or the printer's chosen range); false when printing
  // cannot start (the printer or file cannot be opened).
  bool print(QPrinter* printer) const;
  // Writes a PDF file; false when it cannot be written.
  bool printToPdf(const QString& fileName) const;

  // The paper in millimetres, as oriented by the settings (A4).
  QSizeF paperMm() const;
  // One page on an image of the paper at the given resolution; a null image
  // when there is no such page.
  QImage renderPage(int index, double dpi) const;
  int pageCount(double dpi = 72) const;

 private:
  const ReportGrid* grid_;
  PrintSettings settings_;
  int repeatCols_ = 0;
  QDateTime now_;
};

}  // namespace sentor
