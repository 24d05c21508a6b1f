/*
 * Puts each pie slice's label beside the pie instead of on it. PlacePieMarks first makes the pie
 * as large as it can be while the widest label still fits between the rim and the plot area's
 * side. It then sorts the slices into a right and a left column by the side their middles point
 * to, and asks SpreadApart for heights in each column that keep the texts apart. For each slice it
 * draws a two-part line from the rim, over a bend, to a column shared by its side, and puts the
 * text there. All these items become children of the chart and go into items, so the next call can
 * delete them.
 */
#include "reports/PieMarks.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPen>
#include <QPieSeries>
#include <QPieSlice>

#include <algorithm>
#include <cmath>

namespace sentor {

namespace {

constexpr double kArm = 16;         // from the pie's rim to the bend of the line
constexpr double kTextGap = 6;      // between the line's end and the text
constexpr double kMinShare = 0.25;  // the pie never smaller than this part of the plot area
constexpr double kMaxShare = 0.75;
constexpr double kPi = 3.14159265358979323846;

// One label while it is being placed: wanted is the height it would take straight out from the
// slice; y is the height it gets after spreading.
struct Mark {
  QPieSlice* slice;
  double angle;  // the middle of the slice, in radians clockwise from twelve o'clock
  bool right;
  double wanted = 0;
  double y = 0;
};

}  // namespace

// Works in two sweeps. Going down, each height is pushed below top and at least gap below the one
// before. If the last one then passes bottom, it is pinned there and a sweep back up pulls the
// others up. Example: wanted {10, 12, 15}, gap 5, top 0, bottom 18 gives {10, 15, 20} going down,
// then {8, 13, 18} going back up.
std::vector<double> SpreadApart(const std::vector<double>& wanted, double gap, double top, double bottom) {
  std::vector<double> y(wanted);
  const size_t n = y.size();
  if (n == 0) return y;
  // There is too little room for gap between every pair, so the texts are laid out evenly and end
  // up closer than gap; a single text goes to top.
  if (gap * static_cast<double>(n - 1) > bottom - top) {  // no room: evenly from top to bottom
    for (size_t i = 0; i < n; ++i)
      y[i] = n == 1 ? top : top + (bottom - top) * static_cast<double>(i) / static_cast<double>(n - 1);
    return y;
  }
  y[0] = std::max(y[0], top);
  for (size_t i = 1; i < n; ++i) y[i] = std::max(y[i], y[i - 1] + gap);
  if (y[n - 1] > bottom) {
    y[n - 1] = bottom;
    // Counts i down from n-2 to 0 without the unsigned index wrapping.
    for (size_t i = n - 1; i-- > 0;) y[i] = std::min(y[i], y[i + 1] - gap);
  }
  return y;
}

void PlacePieMarks(QChart* chart, QPieSeries* series, const QRectF& plotArea, std::vector<QGraphicsItem*>& items) {
  // The old marks are deleted before anything is checked, so an empty series or plot area ends
  // with no marks at all.
  for (QGraphicsItem* item : items) delete item;
  items.clear();
  const QList<QPieSlice*> slices = series->slices();
  if (slices.isEmpty() || plotArea.isEmpty()) return;

  const QFont font = QGuiApplication::font();
  const QFontMetricsF fm(font);
  double widest = 0;
  for (QPieSlice* s : slices) widest = std::max(widest, fm.horizontalAdvance(s->label()));
  const double side = std::min(plotArea.width(), plotArea.height());
  // Largest radius is 3/8 of the shorter side, reduced when the widest label, the arm, the text
  // gap and 4 px would not fit beside it. Example: a 400×300 area with labels 80 wide gives
  // min(112.5, 94) = 94.
  double radius = std::min(side * kMaxShare / 2, plotArea.width() / 2 - widest - kArm - kTextGap - 4);
  // Never below 1/8 of the shorter side, even when the labels then run past the plot area.
  radius = std::max(radius, side * kMinShare / 2);
  series->setPieSize(2 * radius / side);
  const QPointF centre = plotArea.center();

  std::vector<Mark> left, right;
  for (QPieSlice* s : slices) {
    // Slice angles are degrees clockwise from twelve o'clock, so sin gives the horizontal offset
    // and cos the upward one.
    const double angle = (s->startAngle() + s->angleSpan() / 2) * kPi / 180;
    // The small tolerance sends slices whose middle is straight up or down to the right even when
    // rounding makes the sine slightly negative.
    Mark m{s, angle, std::sin(angle) >= -1e-9};
    // Screen y grows downward, which is why cos is subtracted.
    m.wanted = centre.y() - (radius + kArm) * std::cos(angle);
    (m.right ? right : left).push_back(m);
  }
  const double gap = fm.height() + 2;
  for (std::vector<Mark>* marks : {&left, &right}) {
    // SpreadApart needs ascending heights.
    std::sort(marks->begin(), marks->end(), [](const Mark& a, const Mark& b) { return a.wanted < b.wanted; });
    std::vector<double> wanted;
    for (const Mark& m : *marks) wanted.push_back(m.wanted);
    const std::vector<double> y =
        SpreadApart(wanted, gap, plotArea.top() + fm.height() / 2, plotArea.bottom() - fm.height() / 2);
    for (size_t i = 0; i < marks->size(); ++i) (*marks)[i].y = y[i];
  }

  const QPen pen(Qt::darkGray, 1);
  for (const std::vector<Mark>* marks : {&left, &right}) {
    for (const Mark& m : *marks) {
      const double dir = m.right ? 1 : -1;
      const QPointF rim(centre.x() + radius * std::sin(m.angle), centre.y() - radius * std::cos(m.angle));
      // The bend sits at the arm circle's horizontal distance for this angle, but at the spread
      // height, so the first part of the line slants when a text has been moved.
      const QPointF bend(centre.x() + dir * (radius + kArm) * std::fabs(std::sin(m.angle)), m.y);
      // Every line on a side ends at the same x, so the texts of a side line up in one column.
      const QPointF end(centre.x() + dir * (radius + kArm), m.y);
      QPainterPath path(rim);
      path.lineTo(bend);
      path.lineTo(end);
      auto* line = new QGraphicsPathItem(path, chart);
      line->setPen(pen);
      // Raised above the pie slices so the lines and texts are drawn over them.
      line->setZValue(100);
      auto* text = new QGraphicsSimpleTextItem(m.slice->label(), chart);
      text->setFont(font);
      text->setBrush(Qt::black);
      const double width = fm.horizontalAdvance(m.slice->label());
      // Left-side texts end kTextGap before the line's end, using their measured width.
      text->setPos(m.right ? end.x() + kTextGap : end.x() - kTextGap - width, m.y - fm.height() / 2);
      text->setZValue(100);
      items.push_back(line);
      items.push_back(text);
    }
  }
}

}  // namespace sentor
