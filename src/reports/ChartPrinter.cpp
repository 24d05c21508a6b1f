#include "reports/ChartPrinter.h"

#include "reports/PageOutput.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QPrinter>

namespace sentor {

namespace {

constexpr double kMargin = 0.05;       // of the page, on every side
constexpr double kLogicalWidth = 900;  // the chart's width as laid out, in screen pixels

}  // namespace

ChartPrinter::ChartPrinter(std::function<void(QChart*)> fill, QPageLayout::Orientation orientation)
    : fill_(std::move(fill)), orientation_(orientation) {}

QRectF ChartPrinter::chartArea(const QSizeF& paper) {
  return QRectF(paper.width() * kMargin, paper.height() * kMargin, paper.width() * (1 - 2 * kMargin),
                paper.height() * (1 - 2 * kMargin));
}

void ChartPrinter::prepare(QPrinter* printer) const {
  printer->setPageOrientation(orientation_);
  printer->setDocName("Aruanne");
  printer->setFullPage(true);
}

void ChartPrinter::paint(QPainter& painter, const QSizeF& paper) const {
  const QRectF area = chartArea(paper);
  if (area.isEmpty()) return;
  QGraphicsScene scene;
  auto* chart = new QChart;
  scene.addItem(chart);  // the scene owns it
  const QSizeF logical(kLogicalWidth, kLogicalWidth * area.height() / area.width());
  chart->setGeometry(QRectF(QPointF(0, 0), logical));
  fill_(chart);
  // Lay the filled chart out now, not at the next turn of the event loop;
  // twice, as the first layout may change the axis fonts.
  for (int i = 0; i < 2; ++i) {
    chart->layout()->invalidate();
    chart->layout()->activate();
  }
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  scene.render(&painter, area, QRectF(QPointF(0, 0), logical));
}

bool ChartPrinter::print(QPrinter* printer) const {
  QPainter painter;
  if (!painter.begin(printer)) return false;
  paint(painter, printer->paperRect(QPrinter::DevicePixel).size());
  return painter.end();
}

bool ChartPrinter::printToPdf(const QString& fileName) const { return PrintToPdf(*this, fileName); }

QImage ChartPrinter::renderPage(double dpi) const {
  QSizeF mm(210, 297);
  if (orientation_ == QPageLayout::Landscape) mm.transpose();
  QImage image = PageImage(mm, dpi);
  image.fill(Qt::white);
  QPainter painter(&image);
  paint(painter, image.size());
  return image;
}

}  // namespace sentor
