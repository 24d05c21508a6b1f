// The payee and payer lists against real embedded databases: what counts in
// which list, the order, the printed title and the window's failures.
#include "ReportFixture.h"
#include "widgets/ReportGrid.h"
#include "register/DateEdit.h"
#include "reports/PayeeListWindow.h"
#include "reports/GridPrinter.h"
#include "reports/PrintPreview.h"
#include "reports/PrintSettingsDialog.h"

#include <QComboBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

using namespace sentor;
using namespace sentor::test;

namespace {

template <typename W>
std::unique_ptr<W> OpenList(TDModule& dm, const QDate& d1, const QDate& d2) {
  // Both dates are set after the window loads its contents, the first date before the last, and
  // each setting refills the list.
  auto w = std::make_unique<W>(dm);
  w->loadContents();
  Control<DateEdit>(*w, "Date1")->setDate(d1);
  Control<DateEdit>(*w, "Date2")->setDate(d2);
  return w;
}

// "name=sum" per grid row below the heading.
QStringList Rows(PayeeListWindow& w) {
  const ReportGrid* g = GridOf(w);
  QStringList out;
  // Row 0 is the heading. cell takes the column first, then the row.
  for (int r = 1; r < g->numRows(); ++r) out << g->cell(0, r) + "=" + g->cell(1, r);
  return out;
}

class PayeeLists : public ReportDb {
 protected:
  // Two legs of a transfer between own accounts: no split lines.
  void transfer(int from, int to, const QDate& date, double amount) {
    const QString d = date.toString("yyyy-MM-dd");
    // The legs carry opposite signs, ttype 0 and a shared pair 77, and no movement_details rows.
    // Neither leg shows in any list in WhatCountsInWhichList.
    db.exec(QString("insert into movements (id, accid, mdate, benname, income, ttype, pair) "
                    "values (%1, %2, '%3', 'Mari kaart', %4, 0, 77)")
                .arg(++transferId_)
                .arg(from)
                .arg(d)
                .arg(-amount));
    db.exec(QString("insert into movements (id, accid, mdate, benname, income, ttype, pair) "
                    "values (%1, %2, '%3', 'Pangakonto', %4, 0, 77)")
                .arg(++transferId_)
                .arg(to)
                .arg(d)
                .arg(amount));
  }

 private:
  // Ids start at 501 and rise by one per leg.
  int transferId_ = 500;
};

}  // namespace

TEST_F(PayeeLists, WhatCountsInWhichList) {
  addOwners();
  expense(kFamilyAcc, QDate(2009, 3, 3), 21, 10, "Rimi");
  expense(kMariAcc, QDate(2009, 3, 20), 22, 5, "Rimi");
  income(kFamilyAcc, QDate(2009, 3, 10), 11, 7, "Rimi");  // a refund: counts among the payers only
  income(kFamilyAcc, QDate(2009, 3, 12), 11, 1500, "Tööandja");
  entry(kFamilyAcc, QDate(2009, 3, 5), "Kaubamaja", "", -1, {{21, 30}, {22, 70}});  // split: its full amount
  transfer(kFamilyAcc, kMariAcc, QDate(2009, 3, 6), 500);
  expense(kJaanAcc, QDate(2009, 3, 31), 30, 20, "Selver");   // on the last day
  expense(kFamilyAcc, QDate(2009, 4, 1), 30, 40, "Prisma");  // the day after
  // No benname is written, so the name is NULL, and the 3.00 shows as a row with an empty name.
  db.exec("insert into movements (id, accid, mdate, income, ttype, pair) values (900, 1, '2009-03-15', -3, -1, 0)");
  db.exec("insert into movement_details (expense, id, master_id, amount) values (21, 901, 900, 3)");
  // Account 4 gets an entry of 99, and then its id is negated. 'Vana pood' appears in no case.
  db.exec("insert into accounts (id, name, atype, balance, groupid) values (4, 'Suletud konto', 1, 0, 0)");
  expense(4, QDate(2009, 3, 7), 21, 99, "Vana pood");
  db.exec("update accounts set id=-id where id=4");
  start();

  auto payees = OpenList<PayeeListWindow>(dm, QDate(2009, 3, 1), QDate(2009, 3, 31));
  auto payers = OpenList<PayerListWindow>(dm, QDate(2009, 3, 1), QDate(2009, 3, 31));
  EXPECT_EQ(payees->windowTitle(), "Saajate nimekiri");
  EXPECT_EQ(payers->windowTitle(), "Raha maksjate nimekiri");
  EXPECT_EQ(GridOf(*payees)->numCols(), 2);

  struct Case {
    const char* what;
    QDate d1, d2;
    int owner;  // index in the owner list
    QStringList payees, payers;
  };
  // In March, Kaubamaja's 30 + 70 is one row of 100, Selver on the 31st is in, and Rimi is 10 + 5
  // spent, while its 7 of income counts among the payers only. The transfer and April's Prisma are
  // out, and rows run largest first. 'into April' shows that both ends of the period count. 'the
  // whole family' (index 1) drops Jaan's Selver and Mari's 5 from Rimi but keeps the unnamed 3,
  // which is on account 1. Index 3 shows only Mari's card.
  const Case cases[] = {
      {"March",
       QDate(2009, 3, 1),
       QDate(2009, 3, 31),
       0,
       {"Kaubamaja=100,00", "Selver=20,00", "Rimi=15,00", "=3,00"},
       {"Tööandja=1 500,00", "Rimi=7,00"}},
      {"without the last day",
       QDate(2009, 3, 1),
       QDate(2009, 3, 30),
       0,
       {"Kaubamaja=100,00", "Rimi=15,00", "=3,00"},
       {"Tööandja=1 500,00", "Rimi=7,00"}},
      {"into April", QDate(2009, 3, 31), QDate(2009, 4, 1), 0, {"Prisma=40,00", "Selver=20,00"}, {}},
      {"Mari's card", QDate(2009, 3, 1), QDate(2009, 3, 31), 3, {"Rimi=5,00"}, {}},
      {"the whole family",
       QDate(2009, 3, 1),
       QDate(2009, 3, 31),
       1,
       {"Kaubamaja=100,00", "Rimi=10,00", "=3,00"},
       {"Tööandja=1 500,00", "Rimi=7,00"}},
      {"empty period", QDate(2008, 1, 1), QDate(2008, 12, 31), 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both windows get the same owner and dates before either is read: the owner first, then the
    // dates, each of which refills the list.
    for (PayeeListWindow* w : std::initializer_list<PayeeListWindow*>{payees.get(), payers.get()}) {
      Control<QComboBox>(*w, "AccountCombo")->setCurrentIndex(c.owner);
      Control<DateEdit>(*w, "Date1")->setDate(c.d1);
      Control<DateEdit>(*w, "Date2")->setDate(c.d2);
    }
    EXPECT_EQ(Rows(*payees), c.payees);
    EXPECT_EQ(Rows(*payers), c.payers);
    // The grid has one row more than the list, for the heading.
    EXPECT_EQ(GridOf(*payees)->numRows(), c.payees.size() + 1);
  }
}

// Older books hold a missing name as NULL, the program writes '': one row.
TEST_F(PayeeLists, EntriesWithoutANameMakeOneRow) {
  expense(kFamilyAcc, QDate(2026, 3, 2), 21, 7, "");
  expense(kFamilyAcc, QDate(2026, 3, 3), 21, 5, "");
  income(kFamilyAcc, QDate(2026, 3, 4), 11, 3, "");
  income(kFamilyAcc, QDate(2026, 3, 5), 11, 2, "");
  // The 3rd and 5th entries get a NULL name, so each list holds one '' name and one NULL name.
  // These merge into one row: 7 + 5 = 12 spent and 3 + 2 = 5 received.
  db.exec("update movements set benname=null where mdate in ('2026-03-03', '2026-03-05')");
  expense(kFamilyAcc, QDate(2026, 3, 6), 21, 1, "Rimi");
  start();
  auto payees = OpenList<PayeeListWindow>(dm, QDate(2026, 3, 1), QDate(2026, 3, 31));
  auto payers = OpenList<PayerListWindow>(dm, QDate(2026, 3, 1), QDate(2026, 3, 31));
  EXPECT_EQ(Rows(*payees), (QStringList{"=12,00", "Rimi=1,00"}));
  EXPECT_EQ(Rows(*payers), QStringList{"=5,00"});
}

// A date is typed or pasted whole over the one shown and counts once the
// user moves on; what is no date is refused and the period stays.
TEST_F(PayeeLists, TypedDateIsTakenWhole) {
  income(kFamilyAcc, QDate(2026, 2, 20), 11, 30, "Müük");
  income(kFamilyAcc, QDate(2026, 3, 20), 11, 50, "Vanaema");
  income(kFamilyAcc, QDate(2026, 12, 10), 11, 1500, "Tööandja");
  start();
  auto w = OpenList<PayerListWindow>(dm, QDate(2026, 1, 1), QDate(2026, 12, 5));
  w->show();
  // Key clicks go to the focused field, which needs the window to be active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  const QStringList all{"Tööandja=1 500,00", "Vanaema=50,00", "Müük=30,00"};
  struct Case {
    const char* field;
    QDate before;
    const char* typed;
    bool pasted;
    const char* shown;
    QStringList payers;
    const char* message;  // nullptr: none
  };
  // The first case moves the end from 5 to 10 December, which brings in the employer's 1500.
  // '1.3.26' is widened to 01.03.2026. 31.02 is no date, and an empty field is refused as well, so
  // both keep 13.12.2026.
  const Case cases[] = {
      {"Date2", QDate(2026, 12, 5), "10.12.2026", false, "10.12.2026", all, nullptr},
      {"Date2", QDate(2026, 12, 13), "28.02.2026", false, "28.02.2026", {"Müük=30,00"}, nullptr},
      {"Date2", QDate(2026, 12, 13), "31.03.2026", false, "31.03.2026", {"Vanaema=50,00", "Müük=30,00"}, nullptr},
      {"Date2", QDate(2026, 12, 13), "1.3.26", false, "01.03.2026", {"Müük=30,00"}, nullptr},
      {"Date2", QDate(2026, 2, 1), "31.12.2026", true, "31.12.2026", all, nullptr},
      {"Date1", QDate(2026, 1, 1), "15.03.2026", false, "15.03.2026", {"Tööandja=1 500,00", "Vanaema=50,00"}, nullptr},
      {"Date2", QDate(2026, 12, 13), "31.02.2026", false, "13.12.2026", all,
       "Palun sisestage kuupäev õigel kujul (PP.KK.AA)."},
      {"Date2", QDate(2026, 12, 13), "", false, "13.12.2026", all, "Palun sisestage kuupäev õigel kujul (PP.KK.AA)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Each case starts from the whole year, then puts the field at its before date. For the
    // refused cases, that before date (13.12.2026) still takes in the income of 10 December, so
    // all three payers remain.
    Control<DateEdit>(*w, "Date1")->setDate(QDate(2026, 1, 1));
    Control<DateEdit>(*w, "Date2")->setDate(QDate(2026, 12, 31));
    auto* field = Control<DateEdit>(*w, c.field);
    field->setDate(c.before);
    field->setFocus();
    // Counting the messages before the keys lets each case check for exactly one new message or
    // none.
    const int before = ui->count();
    // Ctrl+A selects the whole text, so the new date replaces it instead of mixing with it.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    if (c.pasted) {
      QGuiApplication::clipboard()->setText(c.typed);
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    } else if (*c.typed) {
      QTest::keyClicks(field, c.typed);
    } else {
      QTest::keyClick(field, Qt::Key_Delete);
    }
    // Tab leaves the field, which is when the date is taken or refused. Focus moves on even after
    // a refusal.
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(field->text(), c.shown);
    EXPECT_EQ(Rows(*w), c.payers);
    EXPECT_EQ(ui->count(), before + (c.message ? 1 : 0));
    if (c.message) {
      EXPECT_EQ(ui->lastText(), QString::fromUtf8(c.message));
    }
  }
}

TEST_F(PayeeLists, LargestFirstOrByAClickedColumn) {
  // Two names spend 5 to test ties. 'apteek' starts in lower case, and it sorts before 'Bensiin',
  // so the name order ignores case.
  const std::pair<const char*, double> spent[] = {{"Zoo", 1}, {"apteek", 5}, {"Õun", 20}, {"Bensiin", 5}, {"Tamm", 2}};
  for (const auto& [name, amount] : spent) expense(kFamilyAcc, QDate(2009, 3, 2), 21, amount, name);
  start();
  auto w = OpenList<PayeeListWindow>(dm, QDate(2009, 3, 1), QDate(2009, 3, 31));
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  const ReportGrid* g = GridOf(*w);
  QHeaderView* header = g->horizontalHeader();
  auto names = [&] {
    QStringList out;
    for (int r = 1; r < g->numRows(); ++r) out << g->cell(0, r);
    return out;
  };
  // Equal amounts keep their names in order; names in Estonian order (z before t).
  struct Step {
    int click;  // column clicked, -1 for the first filling
    QStringList names;
    Qt::SortOrder indicator;
  };
  // The first filling sorts by sum, largest first, with the indicator on column 1. The first click
  // on names sorts them ascending, and a second click turns the order. After that, the first click
  // on the sum column gives largest first again, and a second click gives smallest first. The two
  // rows of 5.00 stay apteek before Bensiin whichever way the sums run.
  const Step steps[] = {
      {-1, {"Õun", "apteek", "Bensiin", "Tamm", "Zoo"}, Qt::DescendingOrder},
      {0, {"apteek", "Bensiin", "Zoo", "Tamm", "Õun"}, Qt::AscendingOrder},
      {0, {"Õun", "Tamm", "Zoo", "Bensiin", "apteek"}, Qt::DescendingOrder},
      {1, {"Õun", "apteek", "Bensiin", "Tamm", "Zoo"}, Qt::DescendingOrder},
      {1, {"Zoo", "Tamm", "apteek", "Bensiin", "Õun"}, Qt::AscendingOrder},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.click);
    if (s.click >= 0) {
      // Clicks the middle of that column's header section, in viewport coordinates.
      const QPoint at(header->sectionViewportPosition(s.click) + header->sectionSize(s.click) / 2,
                      header->height() / 2);
      QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }
    EXPECT_EQ(names(), s.names);
    EXPECT_EQ(header->sortIndicatorSection(), s.click < 0 ? 1 : s.click);
    EXPECT_EQ(header->sortIndicatorOrder(), s.indicator);
  }
  // A new filling is largest first again.
  Control<DateEdit>(*w, "Date1")->setDate(QDate(2009, 3, 2));
  // All five entries are dated 2 March, so moving the start to that day keeps them all and only
  // the order can change.
  EXPECT_EQ(names(), steps[0].names);
}

// A refresh writes only the cells that change: the list shows, row by row
// and at the same widths, what a list opened on the new period shows.
TEST_F(PayeeLists, ARefreshShowsWhatAFreshListShows) {
  expense(kFamilyAcc, QDate(2009, 3, 2), 21, 5, "Pood");
  expense(kFamilyAcc, QDate(2009, 3, 3), 21, 7, "Apteek");
  // A long name and 1 234 567,50 widen both columns. The periods without this entry then check
  // that the widths match a fresh list's again.
  expense(kFamilyAcc, QDate(2009, 3, 4), 21, 1234567.5, "Aiandus- ja ehituskaupade suurladu Tartu maanteel");
  expense(kFamilyAcc, QDate(2009, 4, 2), 21, 7, "Pood");
  expense(kFamilyAcc, QDate(2009, 4, 3), 21, 5, "Apteek");
  start();
  auto picture = [](PayeeListWindow& w) {
    const ReportGrid* g = GridOf(w);
    QStringList out = Rows(w);
    out << QString("widths %1 %2").arg(g->columnWidth(0)).arg(g->columnWidth(1));
    return out;
  };
  // This list is opened on March to April and then moved through the periods below, while a new
  // list is opened on each.
  auto turning = OpenList<PayeeListWindow>(dm, QDate(2009, 3, 1), QDate(2009, 4, 30));
  const std::pair<QDate, QDate> periods[] = {{QDate(2009, 3, 1), QDate(2009, 3, 31)},
                                             {QDate(2009, 4, 1), QDate(2009, 4, 30)},
                                             {QDate(2009, 5, 1), QDate(2009, 5, 31)},
                                             {QDate(2009, 3, 1), QDate(2009, 4, 30)},
                                             {QDate(2009, 3, 3), QDate(2009, 3, 31)}};
  for (const auto& [d1, d2] : periods) {
    SCOPED_TRACE(d1.toString().toStdString());
    // Date1 is set before Date2, so the list passes through an in-between period first. On the way
    // to April it briefly covers 01.04 to 31.03, an empty period, and the check must still match.
    Control<DateEdit>(*turning, "Date1")->setDate(d1);
    Control<DateEdit>(*turning, "Date2")->setDate(d2);
    auto fresh = OpenList<PayeeListWindow>(dm, d1, d2);
    // The rows and both column widths must equal those of the fresh list.
    EXPECT_EQ(picture(*turning), picture(*fresh));
  }
}

TEST_F(PayeeLists, PrintedTitleEndsWithThePeriod) {
  expense(kFamilyAcc, QDate(2009, 3, 15), 21, 1234.5, "Kaubamaja");
  start();
  auto payees = OpenList<PayeeListWindow>(dm, QDate(2009, 3, 1), QDate(2009, 3, 31));
  auto payers = OpenList<PayerListWindow>(dm, QDate(2009, 3, 1), QDate(2009, 3, 31));
  // The printed title adds the period and an empty line after the list's own title.
  EXPECT_EQ(payees->makePrinter().settings().titleLines,
            (QStringList{"Saajate nimekiri", "01.03.2009 - 31.03.2009", ""}));
  // The payer window is titled 'Raha maksjate nimekiri', yet it prints 'Maksjate nimekiri'.
  EXPECT_EQ(payers->makePrinter().settings().titleLines,
            (QStringList{"Maksjate nimekiri", "01.03.2009 - 31.03.2009", ""}));
  // The period is never stored: a new period prints at once.
  Control<DateEdit>(*payees, "Date2")->setDate(QDate(2009, 3, 15));
  EXPECT_EQ(payees->makePrinter().settings().titleLines.value(1), "01.03.2009 - 15.03.2009");
  EXPECT_EQ(payees->printSetup().titleLines, (QStringList{"Saajate nimekiri", ""}));
  // The end goes back to the whole month before printing, and the row shows the 1234.50 entry of
  // the 15th.
  Control<DateEdit>(*payees, "Date2")->setDate(QDate(2009, 3, 31));
  EXPECT_EQ(Rows(*payees), QStringList{"Kaubamaja=1 234,50"});

  // The checks above run even without pdftotext; only the PDF part is skipped.
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  const QString pdf = dir.path() + "/saajad.pdf";
  // When the preview opens, the handler queues the PDF path as the answer to the file question,
  // then saves and closes the preview.
  WhenOpen<PrintPreview>([&](PrintPreview* p) {
    ui->fileNames.push_back(pdf);
    Control<QPushButton>(*p, "BPdf")->click();
    Control<QPushButton>(*p, "BClose")->click();
  });
  payees->printReport();
  const QString text = PdfText(pdf);
  // The title line must be followed, on the next line, by the period.
  EXPECT_TRUE(text.contains(QRegularExpression("Saajate nimekiri[^\\n]*\\n\\s*01\\.03\\.2009 - 31\\.03\\.2009")))
      << text.toStdString();
  EXPECT_TRUE(text.contains("1 234,50"));
  EXPECT_TRUE(text.contains("Firma"));
}

// Names in any letters are listed and printed as they are, and sorting by
// name keeps the Estonian order of letters (s š z ž t ... õ ä ö ü); letters
// Estonian has not go beside their base letters, other scripts after Latin.
TEST_F(PayeeLists, NamesInAnyLettersAreListedSortedAndPrinted) {
  const char* spent[] = {"Zoo", "ООО Ромашка", "Tamm", "Šiaulių turgus", "Õun", "Żabka Polska", "SIA Rīgas ūdens"};
  double amount = 1;
  for (const char* name : spent) expense(kFamilyAcc, QDate(2009, 3, 2), 21, amount++, QString::fromUtf8(name));
  start();
  auto w = OpenList<PayeeListWindow>(dm, QDate(2009, 3, 1), QDate(2009, 3, 31));
  w->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
  const ReportGrid* g = GridOf(*w);
  QHeaderView* header = g->horizontalHeader();
  // One click on the name column sorts by name ascending, as the clicks in the previous test show.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(0) + header->sectionSize(0) / 2, header->height() / 2));
  QStringList names;
  for (int r = 1; r < g->numRows(); ++r) names << g->cell(0, r);
  // Rīgas files beside i among the S names, and Š follows all of S. Żabka goes beside z and before
  // Zoo, z comes before t, õ after t, and Cyrillic after all Latin.
  EXPECT_EQ(names,
            (QStringList{"SIA Rīgas ūdens", "Šiaulių turgus", "Żabka Polska", "Zoo", "Tamm", "Õun", "ООО Ромашка"}));

  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  const QString pdf = dir.path() + "/saajad.pdf";
  WhenOpen<PrintPreview>([&](PrintPreview* p) {
    ui->fileNames.push_back(pdf);
    Control<QPushButton>(*p, "BPdf")->click();
    Control<QPushButton>(*p, "BClose")->click();
  });
  w->printReport();
  const QString text = PdfText(pdf);
  // Each name must come out of the PDF unchanged, marks and Cyrillic included.
  for (const char* name : spent)
    EXPECT_TRUE(text.contains(QString::fromUtf8(name))) << name << "\n" << text.toStdString();
}

TEST_F(PayeeLists, EachListKeepsItsOwnPrintSettings) {
  start();
  {
    auto payees = OpenList<PayeeListWindow>(dm, QDate(2009, 3, 1), QDate(2009, 3, 31));
    WhenOpen<PrintSettingsDialog>([](PrintSettingsDialog* d) {
      // The dialog shows the title lines joined by line breaks: the title, then an empty line.
      EXPECT_EQ(Control<QPlainTextEdit>(*d, "TitleEdit")->toPlainText(), "Saajate nimekiri\n");
      Control<QPlainTextEdit>(*d, "TitleEdit")->setPlainText("Kellele maksime");
      Control<QPushButton>(*d, "BOK")->click();
    });
    payees->editPrintSettings();
  }
  QSettings ini(dir.path() + "/print.ini", QSettings::IniFormat);
  // Only the payee list's group is written; the payer list's own group is still absent.
  EXPECT_TRUE(ini.childGroups().contains("COMPANYPRINTSETTINGS"));
  EXPECT_FALSE(ini.childGroups().contains("COMPANYINCOMEPRINTSETTINGS"));
  // The payer list does not print the payee list's title.
  auto payers = OpenList<PayerListWindow>(dm, QDate(2009, 3, 1), QDate(2009, 3, 31));
  EXPECT_EQ(payers->printSetup().titleLines, (QStringList{"Maksjate nimekiri", ""}));
  auto again = OpenList<PayeeListWindow>(dm, QDate(2009, 3, 1), QDate(2009, 3, 31));
  // A new payee window reads back the stored title, a single line with no empty line after it.
  EXPECT_EQ(again->printSetup().titleLines, QStringList{"Kellele maksime"});
}

TEST_F(PayeeLists, DatabaseErrorIsShownAndClosesTheWindow) {
  start();
  // The window is released to a QPointer. Once the window deletes itself, the pointer goes null,
  // and no second delete runs.
  QPointer<PayeeListWindow> w = OpenList<PayeeListWindow>(dm, QDate(2009, 3, 1), QDate(2009, 3, 31)).release();
  w->show();
  // Closing the connection makes the next refill fail.
  dm.connection.close();
  Control<DateEdit>(*w, "Date1")->setDate(QDate(2009, 2, 1));
  EXPECT_EQ(ui->lastText(), "Andmebaasiga ei ole ühendust");
  QTest::qWait(0);
  // Runs the pending deferred deletions, so the window's self-deletion takes effect before the
  // check.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Unlike the chart windows, a list window closes after a database error.
  EXPECT_TRUE(w.isNull());
}
