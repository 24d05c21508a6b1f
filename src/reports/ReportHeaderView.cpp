#include "reports/ReportHeaderView.h"

#include "core/ReportGrid.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace sentor {

ReportHeaderView::ReportHeaderView(TReportGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
  setSectionsMovable(true);
  setSectionsClickable(false);
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignCenter);
}

void ReportHeaderView::SyncFromGrid() {
  const int n = grid_->ColCount();
  labels_.clear();
  first_.assign(static_cast<size_t>(n), 0);
  span_.assign(static_cast<size_t>(n), 1);
  for (int c = 0; c < n; ++c) {
    labels_ << (grid_->RowCount() > 0 ? grid_->Cell(c, 0) : QString());
    first_[static_cast<size_t>(c)] = c;
  }
  for (int c = 0; c < n; ++c) {
    if (first_[static_cast<size_t>(c)] != c || grid_->RowCount() == 0) continue;
    const int w = std::max(1, grid_->MergedWidth(c, 0));
    span_[static_cast<size_t>(c)] = w;
    for (int j = c + 1; j < c + w && j < n; ++j) first_[static_cast<size_t>(j)] = c;
  }
  viewport()->update();
}

QString ReportHeaderView::Label(int logicalIndex) const {
  if (logicalIndex < 0 || logicalIndex >= static_cast<int>(first_.size())) return QString();
  return labels_.value(first_[static_cast<size_t>(logicalIndex)]);
}

void ReportHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  QRect area = rect;
  int first = logicalIndex;
  if (logicalIndex < static_cast<int>(first_.size())) {
    // Every part of a merged label paints the whole of it, so a partial
    // repaint still shows the label in one piece.
    first = first_[static_cast<size_t>(logicalIndex)];
    const int w = span_[static_cast<size_t>(first)];
    for (int c = first; c < first + w; ++c) {
      if (isSectionHidden(c)) continue;
      const int x = sectionViewportPosition(c);
      area = area.united(QRect(x, rect.top(), sectionSize(c), rect.height()));
    }
  }
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.rect = area;
  opt.section = first;
  opt.text = labels_.value(first);
  opt.textAlignment = Qt::AlignCenter;
  opt.position = QStyleOptionHeader::Middle;
  if (isSortIndicatorShown() && sortIndicatorSection() == first)  // Qt's own arrows, as QHeaderView draws them
    opt.sortIndicator = sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                   : QStyleOptionHeader::SortUp;
  QFont f = font();
  f.setBold(true);
  painter->save();
  painter->setFont(f);
  style()->drawControl(QStyle::CE_Header, &opt, painter, this);
  painter->restore();
}

}  // namespace sentor
