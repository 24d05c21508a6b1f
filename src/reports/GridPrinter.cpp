/*
 * Lays a ReportGrid out as printed pages and paints them on a printer, a PDF or an image.
 * PageBuilder copies each cell's text, font and colours, then sizes columns and rows in device
 * units and scales them to the paper width. Next it reserves header and footer lines and splits
 * body rows into page-long chunks and columns into page-wide bands, giving one PrintPage per chunk
 * and band. Titles, date, time and page numbers come last, once the count is known. print,
 * renderPage and pageCount each build a fresh layout for their own device, so the pages depend on
 * its dpi and paper.
 */
#include "reports/GridPrinter.h"

#include "reports/PageOutput.h"
#include "widgets/ReportGrid.h"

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

// A grid five times wider than the paper prints at 0.2 and may still need several column bands.
constexpr double kMinScale = 0.2;
constexpr double kMaxScale = 4.0;

// Point-sized fonts scale exactly. Pixel-sized fonts are rounded and keep at least 1 px, so 10 px
// at scale 0.2 becomes 2 px.
QFont Scaled(QFont f, double scale) {
  if (f.pointSizeF() > 0) f.setPointSizeF(f.pointSizeF() * scale);
  else if (f.pixelSize() > 0) f.setPixelSize(std::max(1, static_cast<int>(std::lround(f.pixelSize() * scale))));
  return f;
}

bool IsTop(PrintPos p) { return p == PrintPos::TopLeft || p == PrintPos::TopCenter || p == PrintPos::TopRight; }
bool IsBottom(PrintPos p) {
  return p == PrintPos::BottomLeft || p == PrintPos::BottomCenter || p == PrintPos::BottomRight;
}

// PrintPos::None also lands on 2, but count() and put() both ignore None, so it takes no line.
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
  int span = 1;    // columns the block covers (on its anchor)
  QString text;
  QFont font;
  QColor color;
  QColor background;
  int flags = 0;
};

// Lays out the pages of one grid on one device; the steps in the order run.
class PageBuilder {
 public:
  // kx_ and ky_ turn the settings' millimetres into device units; at 600 dpi one millimetre is
  // about 23.6 units.
  PageBuilder(const ReportGrid* grid, const PrintSettings& s, int repeatCols, QPaintDevice* device, QSizeF paper)
      : grid_(grid),
        s_(s),
        repeatCols_(repeatCols),
        device_(device),
        paper_(paper),
        kx_(device->logicalDpiX() / 25.4),
        ky_(device->logicalDpiY() / 25.4) {}

  // The order matters. Measuring needs the cells read, and splitting needs scaled widths and the
  // grid's top and bottom. Page numbers need the final count, so addTexts runs last. Pages run
  // band by band within each row chunk: two chunks and three bands give chunk 1 bands 1 to 3, then
  // chunk 2 bands 1 to 3.
  std::vector<PrintPage> build(const QDateTime& now) {
    readCells();
    measureColumns();
    measureRows();
    fitToWidth();
    placeHeaderAndFooter();
    const std::vector<std::vector<int>> chunks = splitRows();
    const std::vector<std::vector<int>> bands = splitColumns();
    std::vector<PrintPage> pages;
    for (size_t i = 0; i < chunks.size(); ++i)
      for (const std::vector<int>& band : bands) pages.push_back(gridPage(chunks[i], band, i == 0));
    addTexts(pages, now);
    return pages;
  }

 private:
  CellInfo& cell(int r, int c) { return cells_[static_cast<size_t>(r)][static_cast<size_t>(c)]; }
  double& height(int r) { return height_[static_cast<size_t>(r)]; }
  double textWidth(const CellInfo& info) const {
    // Padding is added on both sides, and only when there is text, so an empty cell needs no
    // width.
    return info.text.isEmpty() ? 0.0 : QFontMetricsF(info.font, device_).horizontalAdvance(info.text) + 2 * pad();
  }
  double pad() const { return s_.columnSpacing * kx_; }
  double left() const { return s_.leftSize * kx_; }
  double availableWidth() const { return std::max(10.0, paper_.width() - left() - s_.rightSize * kx_); }

  // Every cell's text, font and colours, in screen order; hidden columns and
  // hidden rows (but never the heading rows) are left out.
  void readCells() {
    // logicalIndex maps each screen position to its logical column, so moved columns print in
    // screen order. cells_ covers every row and column, hidden ones included. Each covered cell
    // points at its block's anchor and is skipped by the anchor check. Style can only add bold,
    // italic or underline to the base font.
    const int rowCount = grid_->numRows();
    const int colCount = grid_->numCols();
    fixedRows_ = std::min(grid_->fixedRows(), rowCount);
    for (int v = 0; v < colCount; ++v) {
      const int c = grid_->horizontalHeader()->logicalIndex(v);
      if (c >= 0 && !grid_->isColumnHidden(c)) cols_.push_back(c);
    }
    for (int r = fixedRows_; r < rowCount; ++r)
      if (!grid_->isRowHidden(r)) bodyRows_.push_back(r);
    bodyFont_ = s_.useDisplFont ? grid_->font() : s_.font.font();
    const QFont headingFont = s_.headerFont.font();
    cells_.assign(static_cast<size_t>(rowCount), std::vector<CellInfo>(static_cast<size_t>(colCount)));
    for (int r = 0; r < rowCount; ++r) {
      for (int c = 0; c < colCount; ++c) cell(r, c).anchor = c;
      for (int c = 0; c < colCount; ++c) {
        if (cell(r, c).anchor != c) continue;
        CellInfo& info = cell(r, c);
        info.span = std::max(1, grid_->mergedWidth(c, r));
        for (int j = c + 1; j < c + info.span && j < colCount; ++j) cell(r, j).anchor = c;
        const CellStyle st = grid_->styleOf(c, r);
        const bool heading = r < fixedRows_;
        info.text = grid_->cell(c, r);
        info.font = heading ? headingFont : bodyFont_;
        if (st.font.bold()) info.font.setBold(true);
        if (st.font.italic()) info.font.setItalic(true);
        if (st.font.underline()) info.font.setUnderline(true);
        info.color = st.foreground.isValid() ? st.foreground : heading ? s_.headerFont.color : s_.font.color;
        info.background = st.background;
        info.flags = static_cast<int>(st.alignment) | Qt::TextSingleLine;
      }
    }
  }

  // Columns to their widest text; a merged block widens the last visible
  // column it covers, so deeper levels stand indented as on the screen.
  void measureColumns() {
    // Example: a 96 dpi screen and a 600 dpi printer give 6.25. The max keeps a zero screen dpi
    // from dividing by zero.
    const double screenToDevice = device_->logicalDpiX() / std::max(1.0, static_cast<double>(grid_->logicalDpiX()));
    for (int c : cols_) width_[c] = 0;
    // A fixed width wins over noAutoSize, which wins over measuring.
    if (s_.useFixedWidth) {
      for (int c : cols_) width_[c] = s_.fixedWidth * kx_;
      return;
    }
    if (s_.noAutoSize) {
      for (int c : cols_) width_[c] = grid_->columnWidth(c) * screenToDevice;
      return;
    }
    // Only unmerged cells count in this first pass, so a merged name does not widen its anchor
    // column alone.
    for (int r = 0; r < grid_->numRows(); ++r)
      for (int c : cols_) {
        const CellInfo& info = cell(r, c);
        if (info.anchor == c && info.span == 1) width_[c] = std::max(width_[c], textWidth(info));
      }
    // A column with nothing of its own (an indent under merged names) keeps its screen width.
    for (int c : cols_)
      if (width_[c] == 0) width_[c] = std::min(grid_->columnWidth(c) * screenToDevice, 20 * kx_);
    // Example: a block over visible columns of 10, 10 and 30 that needs 80 widens the last one to
    // 60. A block anchored in a hidden column still widens the visible columns it covers.
    for (int r = 0; r < grid_->numRows(); ++r)
      for (int c = 0; c < grid_->numCols(); ++c) {
        const CellInfo& info = cell(r, c);
        if (info.anchor != c || info.span <= 1) continue;
        double have = 0;
        int last = -1;
        for (int col : cols_)
          if (col >= c && col < c + info.span) {
            have += width_[col];
            last = col;
          }
        const double need = textWidth(info);
        if (last >= 0 && need > have) width_[last] += need - have;
      }
  }

  // Rows to their tallest font, or all of one height.
  void measureRows() {
    // With no printed columns, the body font sets the height. Row spacing is added in millimetres.
    height_.assign(static_cast<size_t>(grid_->numRows()), 0.0);
    for (int r = 0; r < grid_->numRows(); ++r) {
      if (s_.useFixedHeight) {
        height(r) = s_.fixedHeight * ky_;
        continue;
      }
      double h = cols_.empty() ? QFontMetricsF(bodyFont_, device_).height() : 0.0;
      for (int c : cols_) h = std::max(h, QFontMetricsF(cell(r, c).font, device_).height());
      height(r) = h + s_.rowSpacing * ky_;
    }
  }

  // Scales everything of the grid as FitToPage asks.
  void fitToWidth() {
    // Example: columns totalling 300 on 200 of paper give fit 0.667. Shrink and Always take 0.667,
    // Grow takes 1 and Never stays at 1. Widths, heights and fonts all scale, and the cell padding
    // is scaled later in gridPage.
    double total = 0;
    for (int c : cols_) total += width_[c];
    if (total <= 0) return;
    const double fit = availableWidth() / total;
    switch (s_.fitToPage) {
      case FitToPage::Shrink: scale_ = std::min(1.0, fit); break;
      case FitToPage::Grow: scale_ = std::max(1.0, fit); break;
      case FitToPage::Always: scale_ = fit; break;
      case FitToPage::Never: break;
    }
    scale_ = std::clamp(scale_, kMinScale, kMaxScale);
    for (auto& [c, w] : width_) w *= scale_;
    for (double& h : height_) h *= scale_;
    for (auto& row : cells_)
      for (CellInfo& info : row) info.font = Scaled(info.font, scale_);
  }

  // Lines of header and footer texts per position; the grid goes between.
  void placeHeaderAndFooter() {
    // Lines are counted separately for left, centre and right, and the fullest one sets the
    // reserved height. Two title lines and the date top left with the page number top right give
    // {3, 0, 1}, so three lines are reserved. Title spacing is added only when something is there.
    topFont_ = s_.headerFont.font();
    bottomFont_ = s_.footerFont.font();
    topLine_ = QFontMetricsF(topFont_, device_).height();
    bottomLine_ = QFontMetricsF(bottomFont_, device_).height();
    auto count = [&](PrintPos p, int n) {
      if (IsTop(p)) topLines_[Column(p)] += n;
      if (IsBottom(p)) bottomLines_[Column(p)] += n;
    };
    count(s_.title, static_cast<int>(s_.printedTitle().size()));
    count(s_.date, 1);
    count(s_.time, 1);
    count(s_.pageNr, 1);
    const double topH = *std::max_element(topLines_, topLines_ + 3) * topLine_;
    const double bottomH = *std::max_element(bottomLines_, bottomLines_ + 3) * bottomLine_;
    gridTop_ = s_.headerSize * ky_ + topH + (topH > 0 ? s_.titleSpacing * ky_ : 0);
    gridBottom_ = paper_.height() - s_.footerSize * ky_ - bottomH - (bottomH > 0 ? s_.titleSpacing * ky_ : 0);
  }

  // The body rows in page-long chunks under the heading rows.
  std::vector<std::vector<int>> splitRows() {
    // Each chunk takes at least one row even if that row is taller than the space, so the loop
    // always advances. The do-while yields one chunk even with no body rows, so headings alone
    // still print a page. Only the first chunk must leave room for the headings unless
    // repeatFixedRows is set.
    double headingH = 0;
    for (int r = 0; r < fixedRows_; ++r) headingH += height(r);
    std::vector<std::vector<int>> chunks;
    size_t i = 0;
    do {
      const bool withHeading = chunks.empty() || s_.repeatFixedRows;
      const double avail = gridBottom_ - gridTop_ - (withHeading ? headingH : 0);
      std::vector<int> chunk;
      double h = 0;
      while (i < bodyRows_.size() && (chunk.empty() || h + height(bodyRows_[i]) <= avail + 0.5)) {
        h += height(bodyRows_[i]);
        chunk.push_back(bodyRows_[i++]);
      }
      chunks.push_back(chunk);
    } while (i < bodyRows_.size());
    return chunks;
  }

  // Columns in page-wide bands; a grid still too wide continues on further
  // pages with the name columns repeated.
  std::vector<std::vector<int>> splitColumns() {
    // The first repeatCols_ printed columns repeat only on bands after the first, and only while
    // they fill under 60% of the width. Otherwise later bands carry none of them. Each band takes
    // at least one column, even an overwide one. A grid with no printed columns still gets one
    // empty band.
    std::vector<int> repeat;
    if (s_.repeatFixedCols)
      for (size_t i = 0; i < std::min(static_cast<size_t>(std::max(0, repeatCols_)), cols_.size()); ++i)
        repeat.push_back(cols_[i]);
    double repeatW = 0;
    for (int c : repeat) repeatW += width_[c];
    const double avail = availableWidth();
    auto isRepeat = [&](int c) { return std::find(repeat.begin(), repeat.end(), c) != repeat.end(); };
    std::vector<std::vector<int>> bands;
    size_t i = 0;
    while (i < cols_.size()) {
      const bool withRepeat = !bands.empty() && !repeat.empty() && repeatW < avail * 0.6;
      std::vector<int> band = withRepeat ? repeat : std::vector<int>();
      double w = withRepeat ? repeatW : 0;
      bool added = false;
      for (; i < cols_.size(); ++i) {
        const int c = cols_[i];
        if (withRepeat && isRepeat(c)) continue;
        if (added && w + width_[c] > avail + 0.5) break;
        band.push_back(c);
        w += width_[c];
        added = true;
      }
      if (added) bands.push_back(band);
    }
    if (bands.empty()) bands.emplace_back();
    return bands;
  }

  // One page of the grid: the heading rows (on the first page or on every
  // one), the chunk's rows, the band's columns; merged blocks drawn over the
  // band columns they cover.
  PrintPage gridPage(const std::vector<int>& chunk, const std::vector<int>& band, bool first) {
    // When centred, the band starts half the spare width in from the left margin. A merged block
    // spans the band columns that share its anchor and takes its text from the anchor cell. It is
    // drawn even when the anchor lies in another band; done keeps each block to one drawing per
    // row.
    PrintPage page;
    page.paper = paper_;
    double bandW = 0;
    for (int c : band) bandW += width_[c];
    double x = left() + (s_.centered ? std::max(0.0, (availableWidth() - bandW) / 2) : 0);
    std::map<int, double> colX;
    for (int c : band) {
      colX[c] = x;
      x += width_[c];
    }
    std::vector<int> rows;
    if (first || s_.repeatFixedRows)
      for (int r = 0; r < fixedRows_; ++r) rows.push_back(r);
    rows.insert(rows.end(), chunk.begin(), chunk.end());
    std::vector<QRectF> cellRects;
    double y = gridTop_;
    for (int r : rows) {
      const double h = height(r);
      std::set<int> done;
      for (int c : band) {
        const int a = cell(r, c).anchor;
        if (!done.insert(a).second) continue;
        double x1 = 1e300, x2 = -1e300;
        for (int col : band)
          if (cell(r, col).anchor == a) {
            x1 = std::min(x1, colX[col]);
            x2 = std::max(x2, colX[col] + width_[col]);
          }
        const QRectF rect(x1, y, x2 - x1, h);
        cellRects.push_back(rect);
        const CellInfo& info = cell(r, a);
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
        t.role = r < fixedRows_ ? PrintItem::Heading : PrintItem::Cell;
        t.rect = rect.adjusted(pad() * scale_, 0, -pad() * scale_, 0);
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
    addBorders(page, cellRects);
    return page;
  }

  // Lines around cells as the setting asks; none by default.
  void addBorders(PrintPage& page, const std::vector<QRectF>& cellRects) const {
    auto line = [&](QPointF p1, QPointF p2) {
      PrintItem l;
      l.kind = PrintItem::Line;
      l.role = PrintItem::Border;
      l.rect = QRectF(p1, p2);
      l.color = Qt::black;
      l.pen = s_.borderStyle;
      page.items.push_back(l);
    };
    const PrintBorders b = s_.borders;
    const bool horiz =
        b == PrintBorders::Single || b == PrintBorders::Horizontal || b == PrintBorders::AroundHorizontal;
    const bool vert = b == PrintBorders::Single || b == PrintBorders::Vertical || b == PrintBorders::AroundVertical;
    const bool around = b == PrintBorders::Around || b == PrintBorders::AroundHorizontal ||
                        b == PrintBorders::AroundVertical || b == PrintBorders::Single;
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
  }

  // Title lines, date, time and page numbers, once the page count is known.
  void addTexts(std::vector<PrintPage>& pages, const QDateTime& now) const {
    // Top lines stack down from headerSize. Bottom lines stack so that each column's last line
    // ends at the footer margin: with two lines of height L, they start at bottom minus 2L and
    // bottom minus L.
    const int pageCount = static_cast<int>(pages.size());
    const double x1 = left();
    const double x2 = paper_.width() - s_.rightSize * kx_;
    const double bottom = paper_.height() - s_.footerSize * ky_;
    for (int p = 0; p < pageCount; ++p) {
      PrintPage& page = pages[static_cast<size_t>(p)];
      int topAt[3] = {0, 0, 0};
      int bottomAt[3] = {0, 0, 0};
      // Every line takes its place, an empty one too.
      auto put = [&](PrintPos pos, PrintItem::Role role, const QString& text) {
        if (pos == PrintPos::None) return;
        const int column = Column(pos);
        PrintItem t;
        t.role = role;
        t.text = text;
        t.flags = AlignOf(column);
        if (IsTop(pos)) {
          t.font = topFont_;
          t.color = s_.headerFont.color;
          t.rect = QRectF(x1, s_.headerSize * ky_ + topAt[column]++ * topLine_, x2 - x1, topLine_);
        } else {
          t.font = bottomFont_;
          t.color = s_.footerFont.color;
          t.rect = QRectF(x1, bottom - (bottomLines_[column] - bottomAt[column]++) * bottomLine_, x2 - x1, bottomLine_);
        }
        if (!text.isEmpty()) page.items.push_back(t);
      };
      for (const QString& line : s_.printedTitle()) put(s_.title, PrintItem::Title, line);
      put(s_.date, PrintItem::Date, s_.formatDate(now.date()));
      put(s_.time, PrintItem::Time, now.time().toString("HH:mm"));
      put(s_.pageNr, PrintItem::PageNumber, s_.pageText(p + 1, pageCount));
    }
  }

  const ReportGrid* grid_;
  const PrintSettings& s_;
  int repeatCols_;
  QPaintDevice* device_;
  QSizeF paper_;
  double kx_, ky_;  // device units per millimetre
  int fixedRows_ = 0;
  std::vector<int> cols_;      // printed columns in screen order
  std::vector<int> bodyRows_;  // printed rows below the headings
  QFont bodyFont_;
  std::vector<std::vector<CellInfo>> cells_;
  // Keyed by logical column; only printed columns get an entry.
  std::map<int, double> width_;
  std::vector<double> height_;
  double scale_ = 1;
  QFont topFont_, bottomFont_;
  double topLine_ = 0, bottomLine_ = 0;
  int topLines_[3] = {0, 0, 0};
  int bottomLines_[3] = {0, 0, 0};
  double gridTop_ = 0, gridBottom_ = 0;
};

}  // namespace

// The pointers point into items and hold only while the page is neither changed nor destroyed.
std::vector<const PrintItem*> PrintPage::itemsWithRole(PrintItem::Role role) const {
  std::vector<const PrintItem*> out;
  for (const PrintItem& it : items)
    if (it.role == role) out.push_back(&it);
  return out;
}

// Texts come in the order the page holds them, which is the band's column order; empty cells add
// nothing.
QStringList PrintPage::rowTexts(int row) const {
  QStringList out;
  for (const PrintItem& it : items)
    if (it.kind == PrintItem::Text && (it.role == PrintItem::Cell || it.role == PrintItem::Heading) && it.row == row)
      out << it.text;
  return out;
}

// Rows come in order of first appearance. A row with no non-empty text in the band is absent, even
// if it has a background fill.
std::vector<int> PrintPage::rows() const {
  std::vector<int> out;
  for (const PrintItem& it : items)
    if ((it.role == PrintItem::Cell || it.role == PrintItem::Heading) && it.row >= 0 &&
        std::find(out.begin(), out.end(), it.row) == out.end())
      out.push_back(it.row);
  return out;
}

GridPrinter::GridPrinter(const ReportGrid* grid, const PrintSettings& settings) : grid_(grid), settings_(settings) {}

// While now_ is set, every layout prints the same date and time.
std::vector<PrintPage> GridPrinter::reportLayout(QPaintDevice* device, const QSizeF& paper) const {
  PageBuilder builder(grid_, settings_, repeatCols_, device, paper);
  return builder.build(now_.isValid() ? now_ : QDateTime::currentDateTime());
}

// Items are drawn in list order, so a cell's fill comes before its text and the borders after all
// cells. Lines are 0.15 mm wide and at least one unit, about 3.5 units at 600 dpi. Text is clipped
// one unit outside its rectangle so that overlong text does not run into its neighbours.
void GridPrinter::paint(QPainter& painter, const PrintPage& page) {
  for (const PrintItem& it : page.items) {
    switch (it.kind) {
      case PrintItem::Fill: painter.fillRect(it.rect, it.color); break;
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

// With full-page mode, coordinates start at the paper's corner, so the millimetre margins in the
// settings are measured from the paper's edge.
void GridPrinter::prepare(QPrinter* printer) const {
  if (!settings_.useDefOrientation) printer->setPageOrientation(settings_.orientation);
  printer->setDocName(settings_.jobName);
  printer->setFullPage(true);
}

// Pages are numbered from one. A range of zero or below means from the first page or to the last
// page, and an end past the count is cut to it. newPage is called only between pages.
bool GridPrinter::print(QPrinter* printer) const {
  QPainter painter;
  if (!painter.begin(printer)) return false;
  const QSizeF paper = printer->paperRect(QPrinter::DevicePixel).size();
  const std::vector<PrintPage> pages = reportLayout(printer, paper);
  int from = printer->fromPage();
  int to = printer->toPage();
  if (from <= 0) from = 1;
  if (to <= 0 || to > static_cast<int>(pages.size())) to = static_cast<int>(pages.size());
  bool first = true;
  for (int p = from; p <= to; ++p) {
    if (!first) printer->newPage();
    first = false;
    paint(painter, pages[static_cast<size_t>(p - 1)]);
  }
  return painter.end();
}

bool GridPrinter::printToPdf(const QString& fileName) const { return PrintToPdf(*this, fileName); }

// A4, turned sideways only when the settings choose landscape rather than the printer's own
// orientation.
QSizeF GridPrinter::paperMm() const {
  const QSizeF a4(210, 297);
  return !settings_.useDefOrientation && settings_.orientation == QPageLayout::Landscape ? a4.transposed() : a4;
}

// The layout is built on the image itself so that font metrics match the paint. An index outside
// the page count gives a null image.
QImage GridPrinter::renderPage(int index, double dpi) const {
  const QSizeF mm = paperMm();
  QImage image = PageImage(mm, dpi);
  const std::vector<PrintPage> pages = reportLayout(&image, image.size());
  if (index < 0 || index >= static_cast<int>(pages.size())) return QImage();
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  paint(painter, pages[static_cast<size_t>(index)]);
  return image;
}

// A 1×1 image carries the dpi so that the metrics match a rendered page. A4 at 100 dpi is about
// 826.8 by 1169.3 device units.
int GridPrinter::pageCount(double dpi) const {
  const QSizeF mm = paperMm();
  QImage probe(1, 1, QImage::Format_RGB32);
  const int dpm = static_cast<int>(std::lround(dpi / 0.0254));
  probe.setDotsPerMeterX(dpm);
  probe.setDotsPerMeterY(dpm);
  return static_cast<int>(reportLayout(&probe, mm / 25.4 * dpi).size());
}

}  // namespace sentor
