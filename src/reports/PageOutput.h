#pragma once

#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QSizeF>
#include <QString>

#include <cmath>

namespace sentor {

// What a printer paints (a report grid, a chart), written as an A4 PDF file
// in the printer's own resolution; false when the file cannot be written.
template <class PagePrinter>
bool PrintToPdf(const PagePrinter& pages, const QString& fileName) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(fileName);
  printer.setPageSize(QPageSize(QPageSize::A4));
  pages.prepare(&printer);
  return pages.print(&printer);
}

// An image of a page of the given size in millimetres at the given
// resolution, its pixels not yet painted: for previews and tests.
inline QImage PageImage(const QSizeF& mm, double dpi) {
  QImage image(QSize(static_cast<int>(std::lround(mm.width() / 25.4 * dpi)),
                     static_cast<int>(std::lround(mm.height() / 25.4 * dpi))),
               QImage::Format_RGB32);
  const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  return image;
}

}  // namespace sentor
