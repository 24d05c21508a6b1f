// Colours that follow the palette: in a light and a dark theme the register's
// shaded rows, negative amounts and the grids' marking colours stay readable.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleOptionViewItem>

#include "widgets/ReportGrid.h"
#include "widgets/ThemeColours.h"

namespace sentor {
namespace {

constexpr double kReadable = 4.5;

QPalette lightPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(239, 239, 239));
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  p.setColor(QPalette::Highlight, QColor(48, 140, 198));
  p.setColor(QPalette::HighlightedText, Qt::white);
  return p;
}

// As Adwaita-dark and the like have it.
QPalette darkPalette() {
  QPalette p;
  p.setColor(QPalette::Window, QColor(53, 53, 53));
  p.setColor(QPalette::Base, QColor(36, 36, 36));
  p.setColor(QPalette::Text, QColor(238, 238, 236));
  p.setColor(QPalette::Highlight, QColor(21, 83, 158));
  p.setColor(QPalette::HighlightedText, Qt::white);
  return p;
}

const struct Theme {
  const char* name;
  QPalette palette;
} kThemes[] = {{"light", lightPalette()}, {"dark", darkPalette()}};

TEST(ThemeColours, ContrastAsTheGuidelinesCountIt) {
  EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 0.01);
  EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 0.01);
  EXPECT_NEAR(ContrastRatio(QColor(119, 119, 119), Qt::white), 4.48, 0.01);
  EXPECT_NEAR(ContrastRatio(Qt::red, Qt::red), 1.0, 0.001);
}

TEST(ThemeColours, ReadableOnKeepsWhatReadsAndMendsTheRest) {
  // Already readable: unchanged.
  EXPECT_EQ(ReadableOn(Qt::black, Qt::white), QColor(Qt::black));
  EXPECT_EQ(ReadableOn(QColor(150, 30, 30), Qt::white), QColor(150, 30, 30));
  const struct {
    QColor wanted, background;
  } mended[] = {
      {Qt::blue, QColor(36, 36, 36)},   // the budget's income root on a dark base
      {Qt::darkGreen, QColor(36, 36, 36)},
      {QColor(150, 30, 30), Qt::black},  // the old negative amount
      {QColor(232, 238, 246), Qt::white},
      {Qt::blue, QColor(21, 83, 158)},  // on the highlight
  };
  for (const auto& c : mended) {
    SCOPED_TRACE(c.wanted.name().toStdString() + " on " + c.background.name().toStdString());
    const QColor got = ReadableOn(c.wanted, c.background);
    EXPECT_GE(ContrastRatio(got, c.background), kReadable);
    EXPECT_NE(got, c.wanted);
  }
  // Red stays red: lighter or darker, never grey.
  const QColor red = ReadableOn(Qt::red, QColor(36, 36, 36));
  EXPECT_GT(red.red(), red.green() + 40);
}

TEST(ThemeColours, RegisterRowsReadInEveryTheme) {
  for (const Theme& t : kThemes) {
    SCOPED_TRACE(t.name);
    const QColor base = t.palette.color(QPalette::Base), shade = ShadedRowColour(t.palette);
    const QColor text = t.palette.color(QPalette::Text);
    // The shaded row is told apart from the plain one, and its text reads.
    EXPECT_GT(ContrastRatio(shade, base), 1.05);
    EXPECT_GE(ContrastRatio(text, shade), kReadable);
    for (const QColor& row : {base, shade}) {
      const QColor negative = NegativeAmountColour(row);
      EXPECT_GE(ContrastRatio(negative, row), kReadable);
      EXPECT_GT(negative.red(), negative.green() + 40);
    }
  }
  // The dark theme's shaded row is dark, not the light theme's pale blue.
  EXPECT_LT(ShadedRowColour(darkPalette()).lightness(), 100);
}

// A marking colour chosen for white paper is painted readably on the cell's
// background, selected or not; the cell's style itself keeps the colour
// (printing uses it).
TEST(ThemeColours, GridMarkingsReadInEveryTheme) {
  for (const Theme& t : kThemes) {
    SCOPED_TRACE(t.name);
    ReportGrid grid;
    grid.setPalette(t.palette);
    grid.setNumCols(2);
    grid.setNumRows(2);
    grid.setCell(0, 1, "100,00");
    grid.onCellStyle = [](int col, int, CellStyle& st) {
      st.foreground = col == 0 ? QColor(Qt::blue) : QColor(Qt::darkGreen);
    };
    for (int col = 0; col < 2; ++col) {
      QStyleOptionViewItem opt;
      opt.palette = t.palette;
      grid.applyStyle(&opt, grid.model()->index(1, col), true);
      EXPECT_GE(ContrastRatio(opt.palette.color(QPalette::Text), t.palette.color(QPalette::Base)), kReadable) << col;
      EXPECT_GE(ContrastRatio(opt.palette.color(QPalette::HighlightedText), t.palette.color(QPalette::Highlight)),
                kReadable)
          << col;
    }
    EXPECT_EQ(grid.styleOf(0, 1).foreground, QColor(Qt::blue));
  }
}

}  // namespace
}  // namespace sentor
