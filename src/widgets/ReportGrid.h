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

  int numRows() const { return rowCount(); }
  int numCols() const { return columnCount(); }
  void setNumRows(int n);
  void setNumCols(int n);
  // Rows at the top that are headings (kept out of the data, repeated when printed).
  void setFixedRows(int n) { fixedRows_ = n; }
  int fixedRows() const { return fixedRows_; }

  QString cell(int col, int row) const;
  void setCell(int col, int row, const QString& text);
  int object(int col, int row) const;
  void setObject(int col, int row, int value);
  // Merges w columns and h rows starting at (col, row).
  void mergeCells(int col, int row, int w, int h = 1);
  // Width in columns of the merged block starting at (col, row); 1 when not merged.
  int mergedWidth(int col, int row) const { return columnSpan(row, col); }
  void clearAll();

  // Called for every cell as it is drawn; the callback may change the style.
  std::function<void(int col, int row, CellStyle& style)> onCellStyle;
  CellStyle styleOf(int col, int row) const;
  // Puts the style of the cell at index into a delegate's option; with
  // keepColourSelected a selected cell keeps its own text colour.
  void applyStyle(QStyleOptionViewItem* opt, const QModelIndex& index, bool keepColourSelected = false) const;

 private:
  QTableWidgetItem* itemAt(int col, int row);
  int fixedRows_ = 1;
};

}  // namespace sentor
