#include "reports/GridPrinter.h"

#include "core/ReportGrid.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace sentor {

namespace {

constexpr double kMinScale = 0.2;
constexpr double kMaxScale = 4.0;

QFont Scaled(QFont f, double scale) {
  if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * scale);
  else if (f.pixelSize() > 0) f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * scale))));
  return f;
}

bool IsTop(PrintPos p) { return p == PrintPos::TopLeft || p == PrintPos::TopCenter || p == PrintPos::TopRight; }
bool IsBottom(PrintPos p) {
  return p == PrintPos::BottomLeft || p == PrintPos::BottomCenter || p == PrintPos::BottomRight;
}

int Column(PrintPos p) {  // 0 left, 1 centre, 2 right
  switch (p) {
    case PrintPos::TopLeft:
    case PrintPos::BottomLeft: return 0;
    case PrintPos::TopCenter:
    case PrintPos::BottomCenter: return 1;
    default: return 2;
  }
}

int AlignOf(int column) {
  const int h = column == 0 ? Qt::AlignLeft : column == 1 ? Qt::AlignHCenter : Qt::AlignRight;
  return h | Qt::AlignVCenter | Qt::TextSingleLine;
}

// A grid cell as printed: where its merged block begins and how it looks.
struct CellInfo {
  int anchor = 0;  // logical column where the block begins
  QString text;
  QFont font;
  QColor color;
  QColor background;
  int flags = 0;
};

}  // namespace

std::vector<const PrintItem*> PrintPage::Items(PrintItem::Role role) const {
  std::vector<const PrintItem*> out;
  for (const PrintItem& it : items)
    if (it.role == role) out.push_back(&it);
  return out;
}

QStringList PrintPage::RowTexts(int row) const {
  QStringList out;
  for (const PrintItem& it : items)
    if (it.kind == PrintItem::Text && (it.role == PrintItem::Cell || it.role == PrintItem::Heading) && it.row == row)
      out << it.text;
  return out;
}

std::vector<int> PrintPage::Rows() const {
  std::vector<int> out;
  for (const PrintItem& it : items)
    if ((it.role == PrintItem::Cell || it.role == PrintItem::Heading) && it.row >= 0 &&
        std::find(out.begin(), out.end(), it.row) == out.end())
      out.push_back(it.row);
  return out;
}

GridPrinter::GridPrinter(const TReportGrid* grid, const PrintSettings& settings) : grid_(grid), settings_(settings) {}

std::vector<PrintPage> GridPrinter::Layout(QPaintDevice* device, const QSizeF& paper) const {
  const PrintSettings& s = settings_;
  const double kx = device->logicalDpiX() / 25.4;  // device units per millimetre
  const double ky = device->logicalDpiY() / 25.4;
  const QDateTime now = now_.isValid() ? now_ : QDateTime::currentDateTime();
  const int rowCount = grid_->RowCount();
  const int colCount = grid_->ColCount();
  const int fixedRows = std::min(grid_->FixedRows(), rowCount);

  // Columns as the user sees them: in screen order, hidden ones left out.
  std::vector<int> cols;
  for (int v = 0; v < colCount; ++v) {
    const int c = grid_->horizontalHeader()->logicalIndex(v);
    if (c >= 0 && !grid_->isColumnHidden(c)) cols.push_back(c);
  }
  std::vector<int> bodyRows;
  for (int r = fixedRows; r < rowCount; ++r)
    if (!grid_->isRowHidden(r)) bodyRows.push_back(r);

  // Every cell's text, font and colours; merged blocks keyed by their first column.
  const QFont bodyFont = s.useDisplFont ? grid_->font() : s.font.Font();
  const QFont headingFont = s.headerFont.Font();
  std::vector<std::vector<CellInfo>> cells(static_cast<size_t>(rowCount), std::vector<CellInfo>(static_cast<size_t>(colCount)));
  for (int r = 0; r < rowCount; ++r) {
    auto& row = cells[static_cast<size_t>(r)];
    for (int c = 0; c < colCount; ++c) row[static_cast<size_t>(c)].anchor = c;
    for (int c = 0; c < colCount; ++c) {
      if (row[static_cast<size_t>(c)].anchor != c) continue;
      const int w = std::max(1, grid_->MergedWidth(c, r));
      for (int j = c + 1; j < c + w && j < colCount; ++j) row[static_cast<size_t>(j)].anchor = c;
      CellInfo& info = row[static_cast<size_t>(c)];
      const CellStyle st = grid_->StyleOf(c, r);
      const bool heading = r < fixedRows;
      info.text = grid_->Cell(c, r);
      info.font = heading ? headingFont : bodyFont;
      if (st.font.bold()) info.font.setBold(true);
      if (st.font.italic()) info.font.setItalic(true);
      if (st.font.underline()) info.font.setUnderline(true);
      info.color = st.foreground.isValid() ? st.foreground : heading ? s.headerFont.color : s.font.color;
      info.background = st.background;
      info.flags = static_cast<int>(st.alignment) | Qt::TextSingleLine;
    }
  }

  // Natural sizes (scale 1): columns to their widest text, rows to their tallest font.
  const double pad = s.columnSpacing * kx;
  const double screenToDevice = device->logicalDpiX() / std::max(1.0, static_cast<double>(grid_->logicalDpiX()));
  std::map<int, double> width;
  for (int c : cols) width[c] = 0;
  auto textWidth = [&](const CellInfo& info) {
    return info.text.isEmpty() ? 0.0 : QFontMetricsF(info.font, device).horizontalAdvance(info.text) + 2 * pad;
  };
  if (s.useFixedWidth) {
    for (int c : cols) width[c] = s.fixedWidth * kx;
  } else if (s.noAutoSize) {
    for (int c : cols) width[c] = grid_->columnWidth(c) * screenToDevice;
  } else {
    for (int r = 0; r < rowCount; ++r)
      for (int c : cols) {
        const CellInfo& info = cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
        if (info.anchor == c && std::max(1, grid_->MergedWidth(c, r)) == 1) width[c] = std::max(width[c], textWidth(info));
      }
    // A column with nothing of its own (an indent under merged names) keeps its screen width.
    for (int c : cols)
      if (width[c] == 0) width[c] = std::min(grid_->columnWidth(c) * screenToDevice, 20 * kx);
    // Merged blocks: the last visible column of the block takes what is missing.
    for (int r = 0; r < rowCount; ++r)
      for (int c = 0; c < colCount; ++c) {
        const CellInfo& info = cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
        const int w = grid_->MergedWidth(c, r);
        if (info.anchor != c || w <= 1) continue;
        double have = 0;
        int last = -1;
        for (int col : cols)
          if (col >= c && col < c + w) {
            have += width[col];
            last = col;
          }
        const double need = textWidth(info);
        if (last >= 0 && need > have) width[last] += need - have;
      }
  }
  std::vector<double> height(static_cast<size_t>(rowCount), 0.0);
  for (int r = 0; r < rowCount; ++r) {
    double h = 0;
    if (s.useFixedHeight) {
      h = s.fixedHeight * ky;
    } else {
      for (int c : cols)
        h = std::max(h, QFontMetricsF(cells[static_cast<size_t>(r)][static_cast<size_t>(c)].font, device).height());
      if (cols.empty()) h = QFontMetricsF(bodyFont, device).height();
      h += s.rowSpacing * ky;
    }
    height[static_cast<size_t>(r)] = h;
  }

  // Fitting to the page width.
  const double left = s.leftSize * kx;
  const double availW = std::max(10.0, paper.width() - left - s.rightSize * kx);
  double totalW = 0;
  for (int c : cols) totalW += width[c];
  double scale = 1;
  if (totalW > 0) {
    const double fit = availW / totalW;
    switch (s.fitToPage) {
      case FitToPage::Shrink: scale = std::min(1.0, fit); break;
      case FitToPage::Grow: scale = std::max(1.0, fit); break;
      case FitToPage::Always: scale = fit; break;
      case FitToPage::Never: break;
    }
  }
  scale = std::clamp(scale, kMinScale, kMaxScale);
  for (auto& [c, w] : width) w *= scale;
  for (double& h : height) h *= scale;
  for (auto& row : cells)
    for (CellInfo& info : row) info.font = Scaled(info.font, scale);

  // Column bands: a grid still too wide continues on further pages, the name
  // columns repeated.
  std::vector<std::vector<int>> bands;
  {
    std::vector<int> repeat;
    if (s.repeatFixedCols)
      for (int i = 0; i < std::min<int>(repeatCols_, static_cast<int>(cols.size())); ++i) repeat.push_back(cols[static_cast<size_t>(i)]);
    double repeatW = 0;
    for (int c : repeat) repeatW += width[c];
    auto isRepeat = [&](int c) { return std::find(repeat.begin(), repeat.end(), c) != repeat.end(); };
    size_t i = 0;
    while (i < cols.size()) {
      std::vector<int> band;
      double w = 0;
      const bool withRepeat = !bands.empty() && !repeat.empty() && repeatW < availW * 0.6;
      if (withRepeat) {
        band = repeat;
        w = repeatW;
      }
      bool added = false;
      while (i < cols.size()) {
        const int c = cols[i];
        if (withRepeat && isRepeat(c)) {
          ++i;
          continue;
        }
        if (added && w + width[c] > availW + 0.5) break;
        band.push_back(c);
        w += width[c];
        added = true;
        ++i;
      }
      if (added) bands.push_back(band);
    }
    if (bands.empty()) bands.push_back({});
  }

  // Header and footer texts: lines per position.
  const QFont topFont = s.headerFont.Font();
  const QFont bottomFont = s.footerFont.Font();
  const double topLine = QFontMetricsF(topFont, device).height();
  const double bottomLine = QFontMetricsF(bottomFont, device).height();
  int topLines[3] = {0, 0, 0};
  int bottomLines[3] = {0, 0, 0};
  auto count = [&](PrintPos p, int n) {
    if (IsTop(p)) topLines[Column(p)] += n;
    if (IsBottom(p)) bottomLines[Column(p)] += n;
  };
  const QStringList title = s.Title();
  count(s.title, static_cast<int>(title.size()));
  count(s.date, 1);
  count(s.time, 1);
  count(s.pageNr, 1);
  const double topH = *std::max_element(topLines, topLines + 3) * topLine;
  const double bottomH = *std::max_element(bottomLines, bottomLines + 3) * bottomLine;
  const double gridTop = s.headerSize * ky + topH + (topH > 0 ? s.titleSpacing * ky : 0);
  const double gridBottom = paper.height() - s.footerSize * ky - bottomH - (bottomH > 0 ? s.titleSpacing * ky : 0);

  // Row chunks: as many rows as fit under the heading rows.
  double headingH = 0;
  for (int r = 0; r < fixedRows; ++r) headingH += height[static_cast<size_t>(r)];
  std::vector<std::vector<int>> chunks;
  {
    size_t i = 0;
    do {
      const bool withHeading = chunks.empty() || s.repeatFixedRows;
      const double avail = gridBottom - gridTop - (withHeading ? headingH : 0);
      std::vector<int> chunk;
      double h = 0;
      while (i < bodyRows.size() && (chunk.empty() || h + height[static_cast<size_t>(bodyRows[i])] <= avail + 0.5)) {
        h += height[static_cast<size_t>(bodyRows[i])];
        chunk.push_back(bodyRows[i++]);
      }
      chunks.push_back(chunk);
    } while (i < bodyRows.size());
  }

  std::vector<PrintPage> pages;
  for (size_t ci = 0; ci < chunks.size(); ++ci) {
    for (const std::vector<int>& band : bands) {
      PrintPage page;
      page.paper = paper;
      double bandW = 0;
      for (int c : band) bandW += width[c];
      double x0 = left + (s.centered ? std::max(0.0, (availW - bandW) / 2) : 0);
      std::map<int, double> colX;
      for (int c : band) {
        colX[c] = x0;
        x0 += width[c];
      }
      std::vector<int> rows;
      if (ci == 0 || s.repeatFixedRows)
        for (int r = 0; r < fixedRows; ++r) rows.push_back(r);
      rows.insert(rows.end(), chunks[ci].begin(), chunks[ci].end());
      std::vector<QRectF> cellRects;
      double y = gridTop;
      for (int r : rows) {
        const double h = height[static_cast<size_t>(r)];
        std::set<int> done;
        for (int c : band) {
          const int a = cells[static_cast<size_t>(r)][static_cast<size_t>(c)].anchor;
          if (!done.insert(a).second) continue;
          double x1 = 1e300, x2 = -1e300;
          for (int col : band)
            if (cells[static_cast<size_t>(r)][static_cast<size_t>(col)].anchor == a) {
              x1 = std::min(x1, colX[col]);
              x2 = std::max(x2, colX[col] + width[col]);
            }
          const QRectF rect(x1, y, x2 - x1, h);
          cellRects.push_back(rect);
          const CellInfo& info = cells[static_cast<size_t>(r)][static_cast<size_t>(a)];
          if (info.background.isValid()) {
            PrintItem bg;
            bg.kind = PrintItem::Fill;
            bg.role = PrintItem::Background;
            bg.rect = rect;
            bg.color = info.background;
            bg.col = a;
            bg.row = r;
            page.items.push_back(bg);
          }
          if (info.text.isEmpty()) continue;
          PrintItem t;
          t.role = r < fixedRows ? PrintItem::Heading : PrintItem::Cell;
          t.rect = rect.adjusted(pad * scale, 0, -pad * scale, 0);
          t.text = info.text;
          t.font = info.font;
          t.color = info.color;
          t.flags = info.flags;
          t.col = a;
          t.row = r;
          page.items.push_back(t);
        }
        y += h;
      }

      // Borders: lines around cells as the setting asks; none by default.
      auto line = [&](QPointF p1, QPointF p2) {
        PrintItem l;
        l.kind = PrintItem::Line;
        l.role = PrintItem::Border;
        l.rect = QRectF(p1, p2);
        l.color = Qt::black;
        l.pen = s.borderStyle;
        page.items.push_back(l);
      };
      const bool horiz = s.borders == PrintBorders::Single || s.borders == PrintBorders::Horizontal ||
                         s.borders == PrintBorders::AroundHorizontal;
      const bool vert = s.borders == PrintBorders::Single || s.borders == PrintBorders::Vertical ||
                        s.borders == PrintBorders::AroundVertical;
      const bool around = s.borders == PrintBorders::Around || s.borders == PrintBorders::AroundHorizontal ||
                          s.borders == PrintBorders::AroundVertical || s.borders == PrintBorders::Single;
      for (const QRectF& rc : cellRects) {
        if (horiz) {
          line(rc.topLeft(), rc.topRight());
          line(rc.bottomLeft(), rc.bottomRight());
        }
        if (vert) {
          line(rc.topLeft(), rc.bottomLeft());
          line(rc.topRight(), rc.bottomRight());
        }
      }
      if (around && !cellRects.empty()) {
        QRectF all = cellRects.front();
        for (const QRectF& rc : cellRects) all = all.united(rc);
        line(all.topLeft(), all.topRight());
        line(all.bottomLeft(), all.bottomRight());
        line(all.topLeft(), all.bottomLeft());
        line(all.topRight(), all.bottomRight());
      }
      pages.push_back(std::move(page));
    }
  }

  // Header and footer texts, now that the page count is known.
  const int pageCount = static_cast<int>(pages.size());
  for (int p = 0; p < pageCount; ++p) {
    PrintPage& page = pages[static_cast<size_t>(p)];
    int topAt[3] = {0, 0, 0};
    int bottomAt[3] = {0, 0, 0};
    auto put = [&](PrintPos pos, PrintItem::Role role, const QString& text) {
      if (pos == PrintPos::None) return;
      const int column = Column(pos);
      PrintItem t;
      t.role = role;
      t.text = text;
      t.flags = AlignOf(column);
      const double x1 = left;
      const double x2 = paper.width() - s.rightSize * kx;
      if (IsTop(pos)) {
        t.font = topFont;
        t.color = s.headerFont.color;
        t.rect = QRectF(x1, s.headerSize * ky + topAt[column]++ * topLine, x2 - x1, topLine);
      } else {
        t.font = bottomFont;
        t.color = s.footerFont.color;
        const double bottom = paper.height() - s.footerSize * ky;
        const int n = bottomLines[column];
        t.rect = QRectF(x1, bottom - (n - bottomAt[column]++) * bottomLine, x2 - x1, bottomLine);
      }
      if (!text.isEmpty()) page.items.push_back(t);
    };
    for (const QString& line : title) {
      if (line.isEmpty()) {  // an empty line still takes its place
        if (IsTop(s.title)) ++topAt[Column(s.title)];
        if (IsBottom(s.title)) ++bottomAt[Column(s.title)];
        continue;
      }
      put(s.title, PrintItem::Title, line);
    }
    put(s.date, PrintItem::Date, s.FormatDate(now.date()));
    put(s.time, PrintItem::Time, now.time().toString("HH:mm"));
    put(s.pageNr, PrintItem::PageNumber, s.PageText(p + 1, pageCount));
  }
  return pages;
}

void GridPrinter::Paint(QPainter& painter, const PrintPage& page) {
  for (const PrintItem& it : page.items) {
    switch (it.kind) {
      case PrintItem::Fill:
        painter.fillRect(it.rect, it.color);
        break;
      case PrintItem::Line: {
        const double w = std::max(1.0, painter.device()->logicalDpiX() / 25.4 * 0.15);
        painter.setPen(QPen(it.color, w, it.pen));
        painter.drawLine(it.rect.topLeft(), it.rect.bottomRight());
        break;
      }
      case PrintItem::Text:
        painter.save();
        painter.setClipRect(it.rect.adjusted(-1, -1, 1, 1));
        painter.setFont(it.font);
        painter.setPen(it.color);
        painter.drawText(it.rect, it.flags, it.text);
        painter.restore();
        break;
    }
  }
}

void GridPrinter::Prepare(QPrinter* printer) const {
  if (!settings_.useDefOrientation) printer->setPageOrientation(settings_.orientation);
  printer->setDocName(settings_.jobName);
  printer->setFullPage(true);
}

void GridPrinter::Print(QPrinter* printer) const {
  QPainter painter;
  if (!painter.begin(printer)) return;
  const QSizeF paper = printer->paperRect(QPrinter::DevicePixel).size();
  const std::vector<PrintPage> pages = Layout(printer, paper);
  int from = printer->fromPage();
  int to = printer->toPage();
  if (from <= 0) from = 1;
  if (to <= 0 || to > static_cast<int>(pages.size())) to = static_cast<int>(pages.size());
  bool first = true;
  for (int p = from; p <= to; ++p) {
    if (!first) printer->newPage();
    first = false;
    Paint(painter, pages[static_cast<size_t>(p - 1)]);
  }
  painter.end();
}

bool GridPrinter::PrintToPdf(const QString& fileName) const {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(fileName);
  printer.setPageSize(QPageSize(QPageSize::A4));
  Prepare(&printer);
  QPainter probe;
  if (!probe.begin(&printer)) return false;
  probe.end();
  Print(&printer);
  return true;
}

QSizeF GridPrinter::PaperMm() const {
  const QSizeF a4(210, 297);
  return !settings_.useDefOrientation && settings_.orientation == QPageLayout::Landscape ? a4.transposed() : a4;
}

QImage GridPrinter::RenderPage(int index, double dpi) const {
  const QSizeF mm = PaperMm();
  QImage image(QSize(static_cast<int>(std::lround(mm.width() / 25.4 * dpi)), static_cast<int>(std::lround(mm.height() / 25.4 * dpi))),
               QImage::Format_RGB32);
  const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  const std::vector<PrintPage> pages = Layout(&image, image.size());
  if (index < 0 || index >= static_cast<int>(pages.size())) return QImage();
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  Paint(painter, pages[static_cast<size_t>(index)]);
  return image;
}

int GridPrinter::PageCount(double dpi) const {
  const QSizeF mm = PaperMm();
  QImage probe(1, 1, QImage::Format_RGB32);
  const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
  probe.setDotsPerMeterX(dpm);
  probe.setDotsPerMeterY(dpm);
  return static_cast<int>(Layout(&probe, mm / 25.4 * dpi).size());
}

}  // namespace sentor
