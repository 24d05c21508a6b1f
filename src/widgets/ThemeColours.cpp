#include "widgets/ThemeColours.h"

#include <algorithm>
#include <cmath>

namespace sentor {
namespace {

constexpr double kTextContrast = 4.5;
// Share of the highlight in a shaded row: enough to tell the rows apart,
// little enough that the palette's text colour keeps its contrast.
constexpr double kShadeShare = 0.14;

double channel(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luminance(const QColor& c) {
  return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor mix(const QColor& a, const QColor& b, double share) {
  auto part = [share](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * share)); };
  return QColor(part(a.red(), b.red()), part(a.green(), b.green()), part(a.blue(), b.blue()));
}

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ReadableOn(const QColor& wanted, const QColor& background) {
  if (!wanted.isValid() || !background.isValid()) return wanted;
  if (ContrastRatio(wanted, background) >= kTextContrast) return wanted;
  // Towards white on a dark background, towards black on a light one; the
  // first step that reads keeps the most of the colour.
  const QColor end = luminance(background) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
  for (int step = 1; step <= 20; ++step) {
    const QColor c = mix(wanted, end, step / 20.0);
    if (ContrastRatio(c, background) >= kTextContrast) return c;
  }
  return end;
}

QColor ShadedRowColour(const QPalette& palette) {
  return mix(palette.color(QPalette::Base), palette.color(QPalette::Highlight), kShadeShare);
}

QColor NegativeAmountColour(const QColor& background) { return ReadableOn(QColor(190, 30, 30), background); }

}  // namespace sentor
