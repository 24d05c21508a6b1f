/*
 * Implements the grid as a QTableWidget addressed column-first, where a cell's item is made on
 * first write and read back as empty text or 0 while it is absent. Drawing runs through a private
 * delegate whose initStyleOption calls applyStyle. applyStyle takes the cell's style from styleOf:
 * the grid font, bold in heading rows, then whatever onCellStyle changes. The integer object slot
 * is kept on each item under its own data role, beside the cell's text.
 */
#include "widgets/ReportGrid.h"

#include "widgets/ThemeColours.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

namespace sentor {

namespace {

// A role past Qt::UserRole, so the object slot sits on the same item as the text without replacing
// it.
constexpr int kObjectRole = Qt::UserRole + 10;

class StyleDelegate : public QStyledItemDelegate {
 public:
  explicit StyleDelegate(ReportGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

 protected:
  // Runs each time a cell is drawn: the base fills the option from the item first, so the grid's
  // style then overrides it.
  void initStyleOption(QStyleOptionViewItem* opt, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(opt, index);
    grid_->applyStyle(opt, index);
  }

 private:
  ReportGrid* grid_;
};

}  // namespace

// The delegate calls this with keepColourSelected false, so a selected cell then keeps the
// palette's highlighted text colour.
void ReportGrid::applyStyle(QStyleOptionViewItem* opt, const QModelIndex& index, bool keepColourSelected) const {
  const CellStyle st = styleOf(index.column(), index.row());
  if (st.background.isValid()) opt->backgroundBrush = st.background;
  if (st.foreground.isValid()) {
    // A marking colour chosen for a light page is made to read on the
    // background the theme gives the cell, selected or not.
    const QColor background = st.background.isValid() ? st.background : opt->palette.color(QPalette::Base);
    // ReadableOn returns the foreground unchanged when it already reads on that background.
    opt->palette.setColor(QPalette::Text, ReadableOn(st.foreground, background));
    if (keepColourSelected)
      opt->palette.setColor(QPalette::HighlightedText,
                            ReadableOn(st.foreground, opt->palette.color(QPalette::Highlight)));
  }
  // Font and alignment are always set, so a cell the callback leaves alone gets the grid font and
  // left, vertically centred text.
  opt->font = st.font;
  opt->displayAlignment = st.alignment;
}

ReportGrid::ReportGrid(QWidget* parent) : QTableWidget(parent) {
  setItemDelegate(new StyleDelegate(this));
  horizontalHeader()->hide();
  verticalHeader()->hide();
  // Row height follows the font, with 6 pixels to spare.
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void ReportGrid::setNumRows(int n) { setRowCount(n); }
void ReportGrid::setNumCols(int n) { setColumnCount(n); }

// Swaps to Qt's (row, column) order and makes the item on first use, because item() is null for a
// cell never written; the reading methods do not make items.
QTableWidgetItem* ReportGrid::itemAt(int col, int row) {
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    setItem(row, col, it);
  }
  return it;
}

QString ReportGrid::cell(int col, int row) const {
  const QTableWidgetItem* it = item(row, col);
  return it ? it->text() : QString();
}

void ReportGrid::setCell(int col, int row, const QString& text) { itemAt(col, row)->setText(text); }

int ReportGrid::object(int col, int row) const {
  const QTableWidgetItem* it = item(row, col);
  return it ? it->data(kObjectRole).toInt() : 0;
}

void ReportGrid::setObject(int col, int row, int value) { itemAt(col, row)->setData(kObjectRole, value); }

// A 1×1 block is left alone, so no span is set for an unmerged cell.
void ReportGrid::mergeCells(int col, int row, int w, int h) {
  if (w > 1 || h > 1) setSpan(row, col, h, w);
}

void ReportGrid::clearAll() {
  clearSpans();
  // clearContents drops the items but keeps the row and column counts.
  clearContents();
}

CellStyle ReportGrid::styleOf(int col, int row) const {
  CellStyle st;
  st.font = font();
  // With the default of one fixed row, only row 0 is bold.
  if (row < fixedRows_) st.font.setBold(true);
  if (onCellStyle) onCellStyle(col, row, st);
  return st;
}

}  // namespace sentor
