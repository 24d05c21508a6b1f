// The budget fulfilment chart and the expense distribution chart against
// real embedded databases: what each draws for a month, their titles,
// colours and labels, their own transactions, printing and failures.
#include "ReportFixture.h"
#include "reports/BudgetChartWindow.h"
#include "reports/ExpenseChartWindow.h"
#include "reports/PrintPreview.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsSimpleTextItem>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTextDocumentFragment>

using namespace sentor;
using namespace sentor::test;

namespace {

template <typename W>
std::unique_ptr<W> OpenChart(TDModule& dm, int year, int month) {
  // Contents are loaded before the year and month are picked. The tests read the chart right after
  // this, so a change of either combo redraws it. The combo index is the month minus one.
  auto w = std::make_unique<W>(dm);
  w->loadContents();
  Control<QComboBox>(*w, "YearCombo")->setCurrentText(QString::number(year));
  Control<QComboBox>(*w, "MonthCombo")->setCurrentIndex(month - 1);
  return w;
}

// The chart as the window draws it.
QChart* ChartOf(QWidget& w) { return Control<QChartView>(w, "Chart")->chart(); }

// "label budget/actual" per pair of bars, as drawn; "|" where a label
// breaks into a new line.
QStringList Bars(BudgetChartWindow& w) {
  QStringList out;
  const auto series = ChartOf(w)->series();
  // A month with nothing to draw leaves the chart without a series, which shows here as an empty
  // list.
  if (series.isEmpty()) return out;
  auto* bars = qobject_cast<QBarSeries*>(series.first());
  const auto axes = ChartOf(w)->axes(Qt::Horizontal);
  auto* axis = axes.isEmpty() ? nullptr : qobject_cast<QBarCategoryAxis*>(axes.first());
  // A chart that is not one bar series of two sets on a category axis yields the single text '?',
  // so it fails the comparison instead of being read wrongly.
  if (!bars || !axis || bars->count() != 2) return {"?"};
  // Set 0 is the budget and set 1 the spending, matching the set labels checked in the first bar
  // test.
  QBarSet* budget = bars->barSets()[0];
  QBarSet* actual = bars->barSets()[1];
  // Axis labels are HTML. As plain text they keep their line breaks, which are written here as
  // '|'.
  for (int i = 0; i < budget->count(); ++i)
    out << QString("%1 %2/%3")
               .arg(QTextDocumentFragment::fromHtml(axis->at(i)).toPlainText().replace('\n', '|'))
               .arg(budget->at(i))
               .arg(actual->at(i));
  return out;
}

// "label" and colour per slice.
QStringList Slices(ExpenseChartWindow& w, QList<QColor>* colours = nullptr) {
  QStringList out;
  const auto series = ChartOf(w)->series();
  if (series.isEmpty()) return out;
  auto* pie = qobject_cast<QPieSeries*>(series.first());
  // Each slice label already carries its percentage, as the expected texts show.
  for (QPieSlice* s : pie->slices()) {
    out << s->label();
    if (colours) colours->append(s->color());
  }
  return out;
}

class Charts : public ReportDb {
 protected:
  // Every test of both charts gets category 23, Toit, under group 20, which the bars label Kodu.
  Charts() { db.exec("insert into expensetypes (id, master, name, inout) values (23, 20, 'Toit', -1)"); }
};

}  // namespace

using BudgetChart = Charts;
using PieChart = Charts;

TEST_F(BudgetChart, BudgetBesideSpendingOfTheMonth) {
  expense(kFamilyAcc, QDate(year, 3, 4), 23, 100.00);
  expense(kMariAcc, QDate(year, 3, 31), 23, 49.60);  // 149.60 in all
  // A budget of 200.40 against 149.60 spent gives the first bar 200/150, both rounded to whole
  // units.
  budget(year, 3, 23, 200.40);
  expense(kFamilyAcc, QDate(year, 3, 5), 20, 30);  // booked on the group itself
  budget(year, 3, 20, 500);
  budget(year, 4, 21, 80);                            // another month's budget
  // 10.50 is a half, so it shows as 11.
  expense(kFamilyAcc, QDate(year, 3, 6), 21, 10.50);  // no budget row
  expense(kJaanAcc, QDate(year, 3, 7), 30, 5);
  expense(kFamilyAcc, QDate(year, 4, 1), 30, 1000);  // the next month
  income(kFamilyAcc, QDate(year, 3, 8), 11, 2000);
  db.exec("insert into expensetypes (id, master, name, inout) values (90, 90, 'Riided', -1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (91, 90, 'H&M', -1)");
  expense(kFamilyAcc, QDate(year, 3, 9), 91, 2);
  // Named like its group: a second bar labelled Kodu, not lost.
  db.exec("insert into expensetypes (id, master, name, inout) values (26, 20, 'Kodu', -1)");
  expense(kFamilyAcc, QDate(year, 3, 9), 26, 1);
  start();
  auto w = OpenChart<BudgetChartWindow>(dm, year, 3);
  EXPECT_EQ(w->windowTitle(), "Eelarve järgimine");
  EXPECT_EQ(w->titleLines(), (QStringList{"Eelarve järgimine", QString("Märts, %1").arg(year)}));
  // The chart title is HTML. As plain text, its two title lines are split by a line break.
  EXPECT_EQ(QTextDocumentFragment::fromHtml(ChartOf(*w)->title()).toPlainText(),
            QString("Eelarve järgimine\nMärts, %1").arg(year));
  // Bars run by spending, largest first: 150, 30, 11, 5, 2, 1. April's expense, April's Elekter
  // budget and March's income leave no trace.
  EXPECT_EQ(Bars(*w), (QStringList{"Kodu|Toit 200/150", "Kodu 500/30", "Kodu|Elekter 0/11", "Auto 0/5",
                                   "Riided|H&M 0/2", "Kodu 0/1"}));
  auto* series = qobject_cast<QBarSeries*>(ChartOf(*w)->series().first());
  EXPECT_EQ(series->barSets()[0]->label(), "Eelarve");
  EXPECT_EQ(series->barSets()[1]->label(), "Tegelikkus");
  EXPECT_TRUE(series->isLabelsVisible());

  // A month without spending: the title and nothing else.
  Control<QComboBox>(*w, "MonthCombo")->setCurrentIndex(4);
  // Index 4 is May, which has no entries.
  EXPECT_EQ(Bars(*w), QStringList());
  EXPECT_EQ(w->titleLines(), (QStringList{"Eelarve järgimine", QString("Mai, %1").arg(year)}));
}

TEST_F(BudgetChart, SeventeenLargestInOrderOfSpending) {
  db.exec("insert into expensetypes (id, master, name, inout) values (40, 40, 'Pood', -1)");
  for (int i = 1; i <= 25; ++i) {
    db.exec(
        QString("insert into expensetypes (id, master, name, inout) values (%1, 40, 'K%2', -1)").arg(40 + i).arg(i));
    // Odd categories spend 100 plus their number and even ones 300 plus it, each on day 1 + i, so
    // date order and amount order differ.
    expense(kFamilyAcc, QDate(year, 6, 1 + i), 40 + i, (i % 2 ? 100 : 300) + i);  // not written in order
  }
  start();
  auto w = OpenChart<BudgetChartWindow>(dm, year, 6);
  QStringList expected;
  // All twelve even categories, from 324 down to 302, outrank every odd one. The odd ones follow
  // from K25 (125) downwards until there are seventeen bars, ending at K17.
  for (int i = 24; i >= 2; i -= 2) expected << QString("Pood|K%1 0/%2").arg(i).arg(300 + i);
  for (int i = 25; expected.size() < 17; i -= 2) expected << QString("Pood|K%1 0/%2").arg(i).arg(100 + i);
  EXPECT_EQ(Bars(*w), expected);
}

TEST_F(BudgetChart, OwnersAndEntriesWrittenMeanwhile) {
  addOwners();
  expense(kFamilyAcc, QDate(year, 2, 1), 21, 10);
  expense(kMariAcc, QDate(year, 2, 2), 21, 20);
  start();
  auto bars = OpenChart<BudgetChartWindow>(dm, year, 2);
  auto pie = OpenChart<ExpenseChartWindow>(dm, year, 2);
  // The account combo starts at index 0, which covers both accounts: 10 + 20 = 30.
  EXPECT_EQ(Bars(*bars), QStringList{"Kodu|Elekter 0/30"});
  Control<QComboBox>(*bars, "AccountCombo")->setCurrentIndex(3);  // Mari
  EXPECT_EQ(Bars(*bars), QStringList{"Kodu|Elekter 0/20"});
  Control<QComboBox>(*bars, "AccountCombo")->setCurrentIndex(1);  // the whole family
  EXPECT_EQ(Bars(*bars), QStringList{"Kodu|Elekter 0/10"});

  // Written elsewhere after both charts were drawn: each shows it at its
  // next drawing, whichever drew last.
  db.reconnect();
  // The split line holds category 22 (Vesi) and a positive 7 against the entry's -7. Account 1
  // falls within the whole-family choice, since the bars filtered to it show the 7 below.
  db.exec(QString("insert into movements (id, accid, mdate, benname, income, ttype, pair) "
                  "values (5000, 1, '%1-02-10', 'Vesi OÜ', -7, -1, 0)")
              .arg(year));
  db.exec("insert into movement_details (expense, id, master_id, amount) values (22, 5001, 5000, 7)");
  // February is already chosen, so the month choice alone may not redraw. Each chart is therefore
  // redrawn by hand, the pie before the bars.
  Control<QComboBox>(*pie, "MonthCombo")->setCurrentIndex(1);
  pie->redraw();
  bars->redraw();
  EXPECT_EQ(Bars(*bars), (QStringList{"Kodu|Elekter 0/10", "Kodu|Vesi 0/7"}));
  // The pie still counts all accounts: Elekter 30 and Vesi 7 out of 37 are 81.08 % and 18.92 %,
  // shown to one decimal.
  EXPECT_EQ(Slices(*pie), (QStringList{"Kodu, Elekter 81,1\u00A0%", "Kodu, Vesi 18,9\u00A0%"}));
}

TEST_F(PieChart, SharesInThePaletteOrder) {
  expense(kFamilyAcc, QDate(year, 3, 1), 21, 50);
  expense(kFamilyAcc, QDate(year, 3, 2), 22, 30);
  expense(kFamilyAcc, QDate(year, 3, 3), 30, 20);
  expense(kFamilyAcc, QDate(year, 5, 1), 21, 2);
  expense(kFamilyAcc, QDate(year, 5, 2), 30, 1);
  income(kFamilyAcc, QDate(year, 5, 3), 11, 100);
  start();
  auto w = OpenChart<ExpenseChartWindow>(dm, year, 3);
  EXPECT_EQ(w->windowTitle(), "Kulude jaotus");
  EXPECT_EQ(w->titleLines(), (QStringList{"Kulude jaotus, %%", QString("Märts, %1").arg(year)}));
  EXPECT_FALSE(ChartOf(*w)->legend()->isVisible());
  QList<QColor> colours;
  EXPECT_EQ(Slices(*w, &colours),
            (QStringList{"Kodu, Elekter 50,0\u00A0%", "Kodu, Vesi 30,0\u00A0%", "Auto 20,0\u00A0%"}));
  // Colours go to the slices in order from the start of the palette checked in PieColours.
  EXPECT_EQ(colours, (QList<QColor>{Qt::red, QColor(0, 0x80, 0), Qt::yellow}));

  // "&Üldkulud": one slice per group.
  Control<QCheckBox>(*w, "Check")->click();
  // By group, Elekter 50 and Vesi 30 merge into Kodu 80.
  EXPECT_EQ(Slices(*w), (QStringList{"Kodu 80,0\u00A0%", "Auto 20,0\u00A0%"}));
  Control<QCheckBox>(*w, "Check")->click();

  Control<QComboBox>(*w, "MonthCombo")->setCurrentIndex(4);
  // In May, 2 and 1 out of 3 give 66.7 and 33.3, and the income of 100 is not a slice.
  EXPECT_EQ(Slices(*w), (QStringList{"Kodu, Elekter 66,7\u00A0%", "Auto 33,3\u00A0%"}));
  Control<QComboBox>(*w, "MonthCombo")->setCurrentIndex(5);
  EXPECT_EQ(Slices(*w), QStringList());
  // June has nothing to draw, yet the title still names it.
  EXPECT_EQ(w->titleLines().value(1), QString("Juuni, %1").arg(year));
}

TEST_F(PieChart, RefundsAboveTheSpendingLeaveThePieEmpty) {
  expense(kFamilyAcc, QDate(year, 7, 1), 21, 10);
  // The split refunds 25 on category 22 against 10 spent, a net of -15. So nothing is drawn, and,
  // as the last line checks, no message is shown either.
  entry(kFamilyAcc, QDate(year, 7, 2), "Pood", "tagastus", -1, {{22, -25}});
  start();
  auto w = OpenChart<ExpenseChartWindow>(dm, year, 7);
  EXPECT_EQ(Slices(*w), QStringList());
  EXPECT_TRUE(ui->texts().isEmpty());
}

TEST(PieColours, SixteenThenOneApartFromItsNeighbours) {
  const QList<QColor> expected{Qt::red,
                               QColor(0, 0x80, 0),
                               Qt::yellow,
                               Qt::blue,
                               Qt::white,
                               QColor(0x80, 0x80, 0x80),
                               Qt::magenta,
                               QColor(0, 0x80, 0x80),
                               QColor(0, 0, 0x80),
                               QColor(0x80, 0, 0),
                               Qt::green,
                               QColor(0x80, 0x80, 0),
                               QColor(0x80, 0, 0x80),
                               QColor(0xC0, 0xC0, 0xC0),
                               Qt::cyan,
                               Qt::black};
  for (int k = 0; k < 16; ++k) EXPECT_EQ(ExpenseChartWindow::sliceColor(k), expected[k]) << k;
  const QColor last = ExpenseChartWindow::sliceColor(16);
  // A 17th slice, the most the pie draws, sits between slice 15 and, round the circle, slice 0, so
  // its colour must differ from both.
  EXPECT_NE(last, ExpenseChartWindow::sliceColor(15));
  EXPECT_NE(last, ExpenseChartWindow::sliceColor(0));
}

TEST_F(BudgetChart, DatabaseErrorIsShownAndTheWindowStays) {
  start();
  auto w = OpenChart<BudgetChartWindow>(dm, year, 1);
  auto pie = OpenChart<ExpenseChartWindow>(dm, year, 1);
  // With the connection closed, the month change and the checkbox click each fail a redraw and
  // show one message apiece.
  dm.connection.close();
  Control<QComboBox>(*w, "MonthCombo")->setCurrentIndex(1);
  Control<QCheckBox>(*pie, "Check")->click();
  EXPECT_EQ(ui->texts(), (QStringList{"Andmebaasiga ei ole ühendust", "Andmebaasiga ei ole ühendust"}));
  // The bar window stays open, and its title already names February.
  EXPECT_EQ(w->titleLines().value(1), QString("Veebruar, %1").arg(year));
}

TEST_F(BudgetChart, PrintedOnAPageOfItsOwn) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  expense(kFamilyAcc, QDate(year, 3, 4), 23, 1234);
  budget(year, 3, 23, 10000);
  start();
  auto w = OpenChart<BudgetChartWindow>(dm, year, 3);
  auto pie = OpenChart<ExpenseChartWindow>(dm, year, 3);
  struct Case {
    ChartWindow* w;
    const char* file;
    QStringList texts;
  };
  const Case cases[] = {
      {w.get(),
       "eelarve",
       {"Eelarve järgimine", QString("Märts, %1").arg(year), "Tegelikkus", "1 234", "10 000", "Toit"}},
      {pie.get(), "jaotus", {"Kulude jaotus, %%", QString("Märts, %1").arg(year), "Kodu, Toit 100,0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const QString pdf = dir.path() + "/" + c.file + ".pdf";
    int pages = 0;
    // When the print preview opens, the handler reads its page count, queues the PDF path as the
    // answer to the file question, then saves and closes. The checks after printChart then see
    // both the page count and the file.
    WhenOpen<PrintPreview>([&](PrintPreview* p) {
      pages = p->pageCount();
      ui->fileNames.push_back(pdf);
      Control<QPushButton>(*p, "BPdf")->click();
      Control<QPushButton>(*p, "BClose")->click();
    });
    c.w->printChart();
    EXPECT_EQ(pages, 1);
    const QString text = PdfText(pdf);
    // Thousands are grouped with a blank, as in 1 234. The PDF text may carry that blank as a
    // no-break space, so either form is accepted.
    for (const QString& t : c.texts)
      EXPECT_TRUE(text.contains(t) || text.contains(QString(t).replace(' ', QChar(0xA0)))) << t.toStdString() << "\n"
                                                                                           << text.toStdString();
  }
}

TEST_F(PieChart, MarksOfSmallSlicesNeitherOverlapNorLeaveTheChart) {
  db.exec("insert into expensetypes (id, master, name, inout) values (40, 40, 'Vaba aeg', -1)");
  for (int i = 1; i <= 17; ++i) {
    db.exec(QString("insert into expensetypes (id, master, name, inout) values (%1, 40, 'Kategooria %2', -1)")
                .arg(40 + i)
                .arg(i));
    // Category 1 spends 500 and the other sixteen 3 to 5 each, giving sixteen thin slices whose
    // marks crowd together.
    expense(kFamilyAcc, QDate(year, 8, i), 40 + i, i == 1 ? 500 : 3 + i % 3);
  }
  start();
  auto w = OpenChart<ExpenseChartWindow>(dm, year, 8);
  w->resize(800, 500);
  w->show();
  // Marks get their places only once the window is shown at its size. The short wait lets pending
  // layout run before the positions are read.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  QTest::qWait(50);
  QList<QRectF> marks;
  // Each text item directly under the chart is one slice mark, and its box is taken in chart
  // coordinates.
  for (QGraphicsItem* item : ChartOf(*w)->childItems())
    if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item)) marks << text->mapRectToParent(text->boundingRect());
  ASSERT_EQ(marks.size(), 17);
  const QRectF inside = ChartOf(*w)->rect();
  for (int i = 0; i < marks.size(); ++i) {
    EXPECT_TRUE(inside.contains(marks[i])) << i;
    for (int j = i + 1; j < marks.size(); ++j) EXPECT_FALSE(marks[i].intersects(marks[j])) << i << " " << j;
  }
}
