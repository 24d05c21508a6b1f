#pragma once
// Marks beside a pie: each slice's text at the height of its slice, left or
// right of the pie, pushed apart so that no text covers another, with a
// line from the slice to its text. Qt's own slice labels pile up on small
// neighbouring slices.

#include <QRectF>
#include <vector>

class QChart;
class QGraphicsItem;
class QPieSeries;

namespace sentor {

// Heights for texts wanted at the given heights (in ascending order), each
// at least gap below the one before and all within top..bottom when they
// fit; moved as little as that allows.
std::vector<double> SpreadApart(const std::vector<double>& wanted, double gap, double top, double bottom);

// Sizes the pie inside the chart's plot area so the texts fit beside it,
// and puts the marks there; items holds the marks of the previous call,
// which are removed.
void PlacePieMarks(QChart* chart, QPieSeries* series, const QRectF& plotArea, std::vector<QGraphicsItem*>& items);

}  // namespace sentor
