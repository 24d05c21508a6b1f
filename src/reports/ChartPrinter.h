#pragma once
// Printing of a chart: a chart of its own is built for the page (so the
// window's chart stays as it is), given the page's proportions at a
// screen-like size, so its texts keep their size against the drawing, and
// painted inside margins of 5 per cent of the page on every side.

#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <functional>

class QChart;
class QPainter;
class QPrinter;

namespace sentor {

class ChartPrinter {
 public:
  // fill: puts the series, axes and titles into an empty chart.
  ChartPrinter(std::function<void(QChart*)> fill, QPageLayout::Orientation orientation);

  // Orientation, job name, full page.
  void prepare(QPrinter* printer) const;
  // One page, the chart inside 5 % margins.
  bool print(QPrinter* printer) const;  // false when printing cannot start
  // Writes an A4 PDF file; false when it cannot be written.
  bool printToPdf(const QString& fileName) const;
  // The page on an image of A4 paper at the given resolution.
  QImage renderPage(double dpi) const;

  // Where the chart stands on a page of the given size.
  static QRectF chartArea(const QSizeF& paper);

 private:
  void paint(QPainter& painter, const QSizeF& paper) const;
  std::function<void(QChart*)> fill_;
  QPageLayout::Orientation orientation_;
};

}  // namespace sentor
