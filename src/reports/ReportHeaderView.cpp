/*
 * Draws the grid's row 0 as a frozen column header. syncFromGrid copies the texts and merge widths
 * of row 0 into labels_, first_ and span_; label, lines, sizeHint and paintSection read only those
 * copies, so it must be called again whenever row 0 changes. A merged label is painted across
 * every visible section it covers, wrapped at spaces when wider than that room, and the header
 * grows one line per extra line of its tallest label.
 */
#include "reports/ReportHeaderView.h"

#include "widgets/ReportGrid.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace sentor {

ReportHeaderView::ReportHeaderView(ReportGrid* grid) : QHeaderView(Qt::Horizontal, grid), grid_(grid) {
  setSectionsMovable(true);
  setSectionsClickable(false);
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignCenter);
}

void ReportHeaderView::syncFromGrid() {
  const int n = grid_->numCols();
  labels_.clear();
  // Every column starts as its own first column with a span of one.
  first_.assign(static_cast<size_t>(n), 0);
  span_.assign(static_cast<size_t>(n), 1);
  for (int c = 0; c < n; ++c) {
    labels_ << (grid_->numRows() > 0 ? grid_->cell(c, 0) : QString());
    first_[static_cast<size_t>(c)] = c;
  }
  for (int c = 0; c < n; ++c) {
    // Columns already claimed by an earlier merge are skipped. For a merge of three at column 0,
    // first_ becomes 0, 0, 0 and span_[0] becomes 3.
    if (first_[static_cast<size_t>(c)] != c || grid_->numRows() == 0) continue;
    // At least 1, so a width of 0 still covers its own column.
    const int w = std::max(1, grid_->mergedWidth(c, 0));
    span_[static_cast<size_t>(c)] = w;
    for (int j = c + 1; j < c + w && j < n; ++j) first_[static_cast<size_t>(j)] = c;
  }
  // Labels can change without any section size changing, so a repaint is requested here.
  viewport()->update();
}

QString ReportHeaderView::label(int logicalIndex) const {
  if (logicalIndex < 0 || logicalIndex >= static_cast<int>(first_.size())) return QString();
  // A column covered by a merge returns the text of its first column.
  return labels_.value(first_[static_cast<size_t>(logicalIndex)]);
}

QFont ReportHeaderView::labelFont() const {
  QFont f = font();
  f.setBold(true);
  return f;
}

int ReportHeaderView::labelWidth(int first) const {
  int w = 0;
  const int span = first < static_cast<int>(span_.size()) ? span_[static_cast<size_t>(first)] : 1;
  // Only visible sections count, so hiding a covered column narrows the room.
  for (int c = first; c < first + span && c < count(); ++c)
    if (!isSectionHidden(c)) w += sectionSize(c);
  // The style's margins on both sides of a header label.
  return w - 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, this);
}

QStringList ReportHeaderView::lines(int logicalIndex) const {
  const QString label = this->label(logicalIndex);
  if (label.isEmpty()) return {};
  const QFontMetrics fm(labelFont());
  const int room = labelWidth(first_[static_cast<size_t>(logicalIndex)]);
  // A label that fits stays on one line. Otherwise words are packed greedily: each joins the last
  // line while it still fits, else starts a new one, so "Eelarve kokku" too wide becomes "Eelarve"
  // and "kokku"; a single word wider than the room is not split.
  if (fm.horizontalAdvance(label) <= room) return {label};
  QStringList lines;
  for (const QString& word : label.split(' ', Qt::SkipEmptyParts)) {
    if (!lines.isEmpty() && fm.horizontalAdvance(lines.last() + ' ' + word) <= room) lines.last() += ' ' + word;
    else lines << word;
  }
  return lines;
}

QSize ReportHeaderView::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  // Starting at 1 means the hint never drops below the base header height.
  qsizetype most = 1;
  for (int c = 0; c < static_cast<int>(first_.size()); ++c)
    if (first_[static_cast<size_t>(c)] == c && !isSectionHidden(c)) most = std::max(most, lines(c).size());
  // One line spacing per extra line: a three-line label adds two.
  if (most > 1) size.rheight() += static_cast<int>(most - 1) * QFontMetrics(labelFont()).lineSpacing();
  return size;
}

void ReportHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  if (!rect.isValid()) return;
  QRect area = rect;
  int first = logicalIndex;
  // Before the first sync first_ is empty and a section paints only its own rect.
  if (logicalIndex < static_cast<int>(first_.size())) {
    // Every part of a merged label paints the whole of it, so a partial
    // repaint still shows the label in one piece.
    first = first_[static_cast<size_t>(logicalIndex)];
    const int w = span_[static_cast<size_t>(first)];
    for (int c = first; c < first + w; ++c) {
      if (isSectionHidden(c)) continue;
      // Viewport positions, so the joined area follows scrolling and moved sections.
      const int x = sectionViewportPosition(c);
      area = area.united(QRect(x, rect.top(), sectionSize(c), rect.height()));
    }
  }
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.rect = area;
  // Section and text come from the first column, so every covered section paints the identical
  // label.
  opt.section = first;
  opt.text = lines(first).join('\n');
  opt.textAlignment = Qt::AlignCenter;
  opt.position = QStyleOptionHeader::Middle;
  if (isSortIndicatorShown() && sortIndicatorSection() == first)  // Qt's own arrows, as QHeaderView draws them
    opt.sortIndicator =
        sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp;
  // Save and restore keep the bold label font from reaching whatever the painter draws next.
  painter->save();
  painter->setFont(labelFont());
  style()->drawControl(QStyle::CE_Header, &opt, painter, this);
  painter->restore();
}

}  // namespace sentor
