#pragma once
// What the monthly report and the annual summary share: the year list, the
// grid of the category tree with its frozen headings, the actual amounts
// read per category and month, and the drill-down list.

#include "reports/DrillDownList.h"
#include "reports/GridReportWindow.h"
#include "reports/ReportData.h"
#include "reports/ReportFigures.h"

#include <QFontMetrics>
#include <QPointer>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class QComboBox;
class QLabel;

namespace sentor {

struct CellStyle;

class ReportWindow : public GridReportWindow {
  Q_OBJECT
 public:
  // printSection: the window's section of print.ini. Columns 0 to 2 hold
  // the names, 3 the hidden id, the figures follow.
  ReportWindow(TDModule& dm, const QString& caption, int helpContext, const QString& printSection, int columns,
               QWidget* parent = nullptr);
  ~ReportWindow() override;

  // Runs once, when the window is first shown: makes the drill-down list,
  // fills the lists, loads the print settings and refreshes.
  void loadContents();
  // Rebuilds the grid from the database.
  virtual void refresh() = 0;

  int year() const;
  const CategoryRows& reportLayout() const { return layout_; }
  int expenseRootRow() const { return expenseRootRow_; }
  int totalRow() const { return totalRow_; }

  // The drill-down list (after loadContents).
  DrillDownList* list() const { return list_; }
  // A click on a cell: opens the list when the cell has entry lines behind it.
  void gridClickCell(int col, int row);
  virtual bool gridCanClickCell(int col, int row) const = 0;

  // The line printed under the title: report, period and owners.
  QString periodLine() const override;

 protected:
  int repeatColumns() const override { return 3; }
  // The cells' look for the subclass's figures; called after the common look.
  virtual void cellStyleOf(int col, int row, CellStyle& style) const = 0;
  // Drill-down of a clickable cell: period and category.
  virtual void drillDown(int col, int row, QDate& date1, QDate& date2) const = 0;
  // The period shown, for the printed title ("Märts 2009").
  virtual QString periodText() const = 0;
  // The year as the list shows it.
  QString yearText() const;
  // The actual amounts per category and month of the period (both days
  // included) for the owners chosen.
  std::vector<MonthAmount> readActuals(const QDate& date1, const QDate& date2);
  // Every budget row of the year, read once until the book announces a
  // change of the budget or the categories.
  const std::vector<MonthAmount>& yearBudget(int year);
  // Rows from the category tree, laid out again only when the tree has
  // changed since; keeps their layout for the figures.
  void layOutRows();
  // How finishGrid sizes the figure columns.
  enum class ColumnFit {
    SameWidth,  // every figure column as wide as the widest, headings on one line
    Own,        // each to its own figures, a wider heading broken at its spaces
  };
  void setColumnFit(ColumnFit fit) { fit_ = fit; }
  // A heading, or a figure in cents (empty for none). A cell is written only
  // when what it shows changes: the view then redraws no more than that.
  void setHeading(int col, const QString& text);
  void setFigure(int col, int row, const std::optional<Figure>& v);
  // Columns to their contents; headings taken into the frozen header.
  void finishGrid();
  // The width a text needs; one that may break at its spaces needs its widest word.
  static int textWidth(const QFontMetrics& fm, const QString& text, bool breakable);

  void showEvent(QShowEvent* e) override;

  CategoryRows layout_;
  int expenseRootRow_ = 0;
  int totalRow_ = 0;

 private:
  void commonStyle(int col, int row, CellStyle& style) const;
  QLabel* yearLabel_;
  QComboBox* yearCombo_;
  std::unique_ptr<db::Query> QMovementsRep;
  QPointer<DrillDownList> list_;
  bool shown_ = false;

  // What finishGrid needs of a cell: the width of its text with the padding.
  int cellNeed(int row, const QString& text) const;
  // Measures every cell again (new rows, another font).
  void measureAll();
  // The index of a cell in cells_ and need_.
  size_t at(int col, int row) const;

  struct Shown {
    bool known = false;           // setFigure wrote it since the rows were laid out
    std::optional<Money> figure;  // what it shows
  };
  std::vector<Shown> cells_;                       // per cell, row by row
  std::vector<int> need_;                          // per cell: cellNeed, 0 for an empty or merged cell
  std::vector<std::tuple<int, int, int>> merged_;  // first column, columns, width needed
  // The fonts of the rows: measuring a text anew costs more than the rest of a refresh.
  std::vector<QFontMetrics> rowMetrics_;
  QFont measuredWith_;
  ColumnFit fit_ = ColumnFit::SameWidth;
  bool rowsStale_ = true;
  BudgetYears budget_;
};

}  // namespace sentor
