#pragma once
// A column header for a report grid that shows the grid's heading row 0,
// merged labels included, so the headings stay in view while the rows scroll.

#include <QHeaderView>
#include <QStringList>
#include <vector>

namespace sentor {

class ReportGrid;

class ReportHeaderView : public QHeaderView {
  Q_OBJECT
 public:
  explicit ReportHeaderView(ReportGrid* grid);
  // Takes the texts and merges of the grid's row 0.
  void syncFromGrid();
  QString label(int logicalIndex) const;
  // The label as shown: broken at its spaces into lines when it is wider
  // than its column (or merged columns).
  QStringList lines(int logicalIndex) const;
  // Tall enough for the label with the most lines.
  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

 private:
  QFont labelFont() const;
  int labelWidth(int first) const;  // room for the label that starts at first

  ReportGrid* grid_;
  QStringList labels_;
  std::vector<int> first_;  // per column, the first column of its merged label
  std::vector<int> span_;   // per first column, how many columns it covers
};

}  // namespace sentor
