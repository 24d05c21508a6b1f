#pragma once

#include <QPageSize>
#include <QPrinter>
#include <QString>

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

}  // namespace sentor
