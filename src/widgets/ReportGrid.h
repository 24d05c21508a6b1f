#pragma once
// The grid shared by the budget and the reports: a table addressed as
// (column, row), with merged cells, an integer "object slot" per cell and
// per-cell colour and font callbacks.

#include <QColor>
#include <QFont>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <functional>

namespace sentor {

struct CellStyle {
  QColor background;  // invalid: the grid's own
  QColor foreground;
  QFont font;
  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
};

class ReportGrid : public QTableWidget {
  Q_OBJECT
 public:
  explicit ReportGrid(QWidget* parent = nullptr);

  int RowCount() const { return rowCount(); }
  int ColCount() const { return columnCount(); }
  void SetRowCount(int n);
  void SetColCount(int n);
  // Rows at the top that are headings (kept out of the data, repeated when printed).
  void SetFixedRows(int n) { fixedRows_ = n; }
  int FixedRows() const { return fixedRows_; }

  QString Cell(int col, int row) const;
  void SetCell(int col, int row, const QString& text);
  int Object(int col, int row) const;
  void SetObject(int col, int row, int value);
  // Merges w columns and h rows starting at (col, row).
  void MergeCells(int col, int row, int w, int h = 1);
  // Width in columns of the merged block starting at (col, row); 1 when not merged.
  int MergedWidth(int col, int row) const { return columnSpan(row, col); }
  void ClearAll();

  // Called for every cell as it is drawn; the callback may change the style.
  std::function<void(int col, int row, CellStyle& style)> onCellStyle;
  CellStyle StyleOf(int col, int row) const;
  // Puts the style of the cell at index into a delegate's option; with
  // keepColourSelected a selected cell keeps its own text colour.
  void ApplyStyle(QStyleOptionViewItem* opt, const QModelIndex& index, bool keepColourSelected = false) const;

 private:
  QTableWidgetItem* itemAt(int col, int row);
  int fixedRows_ = 1;
};

}  // namespace sentor
