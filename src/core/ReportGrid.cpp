/*
 * Wraps QTableWidget with a column-first, row-second cell API, where each cell holds text plus one
 * integer kept under a private role. Cells get their look at paint time: the delegate calls
 * ApplyStyle, and ApplyStyle takes a CellStyle from StyleOf. StyleOf starts from the grid font,
 * makes fixed rows bold and then lets onCellStyle adjust the style.
 */
#include "core/ReportGrid.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace sentor {

namespace {

// The integer SetObject stores on a cell, kept apart from its display text.
constexpr int kObjectRole = Qt::UserRole + 10;

class StyleDelegate : public QStyledItemDelegate {
 public:
  explicit StyleDelegate(TReportGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

 protected:
  // The grid's style is applied after the base options, so it overrides anything the item itself
  // set.
  void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(opt, index);
    grid_->ApplyStyle(opt, index);
  }

 private:
  TReportGrid* grid_;
};

}  // namespace

// An invalid colour leaves the palette as it is, while the font and alignment are always replaced.
// keepColourSelected also sets HighlightedText, so a selected cell keeps its own text colour.
void TReportGrid::ApplyStyle(QStyleOptionViewItem* opt, const QModelIndex& index, bool keepColourSelected) const {
  const CellStyle st = StyleOf(index.column(), index.row());
  if (st.background.isValid()) opt->backgroundBrush = st.background;
  if (st.foreground.isValid()) {
    opt->palette.setColor(QPalette::Text, st.foreground);
    if (keepColourSelected) opt->palette.setColor(QPalette::HighlightedText, st.foreground);
  }
  opt->font = st.font;
  opt->displayAlignment = st.alignment;
}

TReportGrid::TReportGrid(QWidget* parent) : QTableWidget(parent) {
  setItemDelegate(new StyleDelegate(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void TReportGrid::SetRowCount(int n) { setRowCount(n); }
void TReportGrid::SetColCount(int n) { setColumnCount(n); }

// Creates the item on first write. Qt's item() takes its arguments as row, col, the reverse of
// this API.
QTableWidgetItem* TReportGrid::itemAt(int col, int row) {
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    setItem(row, col, it);
  }
  return it;
}

// A cell never written gives an empty string, and reading it creates no item.
QString TReportGrid::Cell(int col, int row) const {
  const QTableWidgetItem* it = item(row, col);
  return it ? it->text() : QString();
}

void TReportGrid::SetCell(int col, int row, const QString& text) { itemAt(col, row)->setText(text); }

int TReportGrid::Object(int col, int row) const {
  const QTableWidgetItem* it = item(row, col);
  return it ? it->data(kObjectRole).toInt() : 0;
}

void TReportGrid::SetObject(int col, int row, int value) { itemAt(col, row)->setData(kObjectRole, value); }

void TReportGrid::MergeCells(int col, int row, int w, int h) {
  // A 1x1 merge is skipped. MergeCells(2,0,3,1) spans row 0 over columns 2 to 4.
  if (w > 1 || h > 1) setSpan(row, col, h, w);
}

// Spans are dropped and item contents cleared, while the row and column counts stay as they were.
void TReportGrid::ClearAll() {
  clearSpans();
  clearContents();
}

CellStyle TReportGrid::StyleOf(int col, int row) const {
  CellStyle st;
  st.font = font();
  if (row < fixedRows_) st.font.setBold(true);
  if (onCellStyle) onCellStyle(col, row, st);
  return st;
}

}  // namespace sentor
