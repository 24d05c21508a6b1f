/*
 * Tests the budget sheet against the fixture's category tree: how amounts are parsed and shown in
 * ten-thousandths, how the grid rows follow the tree and add up into groups, roots, year totals
 * and the balance, which cells take input, copying and spreading across months, and saving,
 * importing, deleting and changing years. Most tests call loadBudget, then type through enterText,
 * then check the grid through value and displayText and the table through the fixture's stored and
 * rows helpers. The scripted UI records every message and hands out queued answers, so a test
 * checks both the text shown and the branch taken. Failed saves come from a second open
 * transaction holding the year's rows.
 */
#include "Announcements.h"
#include "BudgetFixture.h"

using namespace sentor;
using namespace sentor::test;

namespace {

// Expected message texts, compared whole against what the scripted UI recorded.
const QString kCopyEmpty = "Sisestage enne ühte lahtrisse kopeeritav summa.";
const QString kSpreadEmpty = "Sisestage enne ühte lahtrisse jaotatav summa.";
const QString kNotAnAmount = "Sisestatud tekst ei ole summa. Kirjutage lahtrisse arv, näiteks 1 234,50.";

}  // namespace

TEST(BudgetAmounts, TypedTextIsReadToFourDecimals) {
  struct Case {
    QString text;
    AmountParse result;
    qint64 value;
  };
  // Amounts are held as integer ten-thousandths. For example, "8,33335" is 83333.5 units and
  // rounds to 83334. "999999999,99995" rounds up past kBudgetMax, so it is TooLarge. A dot and a
  // comma are both accepted as the decimal mark, but a dot used as a thousands separator, as in
  // "1.234,56", is not.
  const Case cases[] = {
      {"100", AmountParse::Ok, 1000000},
      {"1 234,56", AmountParse::Ok, 12345600},
      {QString::fromUtf8("1\u00a0234,56"), AmountParse::Ok, 12345600},
      {" 12.5 ", AmountParse::Ok, 125000},
      {"-50,00", AmountParse::Ok, -500000},
      {",5", AmountParse::Ok, 5000},
      {"0,004", AmountParse::Ok, 40},
      {"8,33335", AmountParse::Ok, 83334},  // a fifth decimal rounds half away from zero
      {"-8,33335", AmountParse::Ok, -83334},
      {"8,33334999", AmountParse::Ok, 83333},
      {"999 999 999,9999", AmountParse::Ok, kBudgetMax.units()},
      {QString::fromUtf8("\u22121 000"), AmountParse::Ok, -10000000},  // a minus sign
      {"1000 000", AmountParse::Ok, 10000000000},                      // blanks anywhere between digits
      {"-1 000 000 000", AmountParse::TooLarge, 0},
      {"12345678901234567890", AmountParse::TooLarge, 0},
      {"1 000 000 000", AmountParse::TooLarge, 0},
      {"999999999,99995", AmountParse::TooLarge, 0},
      {"", AmountParse::Empty, 0},
      {"   ", AmountParse::Empty, 0},
      {"abc", AmountParse::NotANumber, 0},
      {"12a", AmountParse::NotANumber, 0},
      {"1,2,3", AmountParse::NotANumber, 0},
      {"1.234,56", AmountParse::NotANumber, 0},
      {"1e5", AmountParse::NotANumber, 0},
      {"-", AmountParse::NotANumber, 0},
      {",", AmountParse::NotANumber, 0},
      {"--1", AmountParse::NotANumber, 0},
  };
  // The value is checked only for Ok, because the other results leave nothing defined to compare.
  for (const Case& c : cases) {
    BudgetMoney v;
    EXPECT_EQ(ParseBudgetAmount(c.text, v), c.result) << c.text.toStdString();
    if (c.result == AmountParse::Ok) {
      EXPECT_EQ(v.units(), c.value) << c.text.toStdString();
    }
  }
}

TEST(BudgetAmounts, ShownWithTwoDecimalsEditedInFull) {
  struct Case {
    qint64 v;
    QString shown;
    QString edited;
  };
  // Shown text rounds to two decimals, half away from zero: 50 units is 0.005, shown as "0,01",
  // and -5 is shown as "0,00" with no sign. Edit text keeps every non-zero decimal and no group
  // blanks, so reading it back gives the exact units.
  for (const Case& c :
       {Case{83333, "8,33", "8,3333"}, Case{1000000, "100,00", "100,00"}, Case{-500000, "-50,00", "-50,00"},
        Case{12345600, "1 234,56", "1234,56"}, Case{50, "0,01", "0,005"}, Case{-5, "0,00", "-0,0005"}}) {
    EXPECT_EQ(BudgetMoney::fromUnits(c.v).toText(), c.shown) << c.v;
    EXPECT_EQ(BudgetMoney::fromUnits(c.v).toEditText(), c.edited) << c.v;
    BudgetMoney back;
    ASSERT_EQ(ParseBudgetAmount(c.edited, back), AmountParse::Ok);
    EXPECT_EQ(back.units(), c.v);
  }
}

class BudgetSheetTest : public BudgetFixture {
 protected:
  void SetUp() override {
    BudgetFixture::SetUp();
    sheet = std::make_unique<BudgetSheet>(dm);
  }
  // Returns -999 units for a cell with no figure, so an empty cell can be told apart from an
  // explicit zero.
  qint64 at(int col, int row) const { return sheet->value(col, row).value_or(BudgetMoney::fromUnits(-999)).units(); }
  // Asserts that the sheet took the text, so a test stops at the first refused entry.
  void type(int col, int row, const char* text) { ASSERT_TRUE(sheet->enterText(col, row, QString::fromUtf8(text))); }

  std::unique_ptr<BudgetSheet> sheet;
};

TEST_F(BudgetSheetTest, RowsFollowTheCategoryTree) {
  ASSERT_TRUE(sheet->loadBudget(2030));
  ASSERT_EQ(sheet->numRows(), rBalance + 1);
  EXPECT_EQ(sheet->expenseRootRow(), rExpense);
  EXPECT_EQ(sheet->balanceRow(), rBalance);
  struct Row {
    int row;
    const char* name;
    int level;
    int id;
    bool summary;
  };
  // Elekter is left out of the list. Auto is a group with no categories, so it is an entry row at
  // level 1, while Kodu, which has categories, is a summary row. Summary rows and the balance row
  // report id -1.
  for (const Row& r : {Row{rIncome, "Sissetulekud", 0, -1, true}, Row{rPalk, "Palk", 1, idPalk, true},
                       Row{rPohipalk, "Põhipalk", 2, idPohipalk, false}, Row{rPreemia, "Preemia", 2, idPreemia, false},
                       Row{rExpense, "Väljaminekud", 0, -1, true}, Row{rAuto, "Auto", 1, idAuto, false},
                       Row{rKodu, "Kodu", 1, idKodu, true}, Row{rKyte, "Küte", 2, idKyte, false},
                       Row{rBalance, "Jääk", 0, -1, true}}) {
    EXPECT_EQ(sheet->row(r.row).name, QString::fromUtf8(r.name)) << r.row;
    EXPECT_EQ(sheet->row(r.row).level, r.level) << r.row;
    EXPECT_EQ(sheet->row(r.row).id, r.id) << r.row;
    EXPECT_EQ(sheet->isSummary(r.row), r.summary) << r.row;
    EXPECT_EQ(sheet->isEntryRow(r.row), !r.summary) << r.row;
  }
  // The first entry row is Põhipalk, because rows 1 and 2 are summaries.
  EXPECT_EQ(sheet->firstEntryRow(), rPohipalk);
  for (int r = 1; r < sheet->numRows(); ++r) EXPECT_NE(sheet->row(r).id, 0) << r;  // the reserved row is no row
}

TEST_F(BudgetSheetTest, EmptyYearShowsEmptyEntriesAndZeroSums) {
  // A figure for the year before must not leak into the year that is loaded.
  budget(2029, idPohipalk, 1, "100");
  ASSERT_TRUE(sheet->loadBudget(2030));
  EXPECT_FALSE(sheet->changed());
  EXPECT_EQ(sheet->loadedYear(), 2030);
  for (int row = 1; row <= rBalance; ++row) {
    for (int col = kJan; col <= kTotal; ++col) {
      // Summary rows and the total column always show a sum, even when it is zero. Entry month
      // cells with no figure show nothing.
      if (sheet->isSummary(row) || col == kTotal) {
        EXPECT_EQ(sheet->displayText(col, row), "0,00") << col << "," << row;
      } else {
        EXPECT_FALSE(sheet->value(col, row)) << col << "," << row;
        EXPECT_EQ(sheet->displayText(col, row), "");
      }
    }
  }
}

TEST_F(BudgetSheetTest, LoadedFiguresRollUpTheTree) {
  budget(2030, idPohipalk, 1, "1500");
  budget(2030, idPreemia, 1, "200.5");
  budget(2030, idElekter, 1, "45.1234");  // four decimals are kept
  budget(2030, idKyte, 2, "80");
  budget(2030, idAuto, 1, "30");
  // The stored Kodu figure of 777 is ignored. Kodu January becomes Elekter alone, 45.1234. Expense
  // January is then 30 + 45.1234 = 75.1234, and the balance is 1700.5 - 75.1234 = 1625.3766, shown
  // as "1 625,38".
  budget(2030, idKodu, 1, "777");  // a stale group sum: recomputed from the categories
  budget(2030, 99, 1, "500");      // a category that is gone
  budget(2029, idPohipalk, 1, "999");
  ASSERT_TRUE(sheet->loadBudget(2030));

  EXPECT_EQ(at(kJan, rPohipalk), A(1500));
  EXPECT_EQ(at(kJan, rElekter), 451234);
  EXPECT_EQ(sheet->displayText(kJan, rElekter), "45,12");
  EXPECT_EQ(at(kJan, rPalk), A(1700.5));
  EXPECT_EQ(at(kJan, rIncome), A(1700.5));
  EXPECT_EQ(at(kJan, rKodu), 451234);
  EXPECT_EQ(at(kFeb, rKodu), A(80));
  EXPECT_EQ(at(kJan, rExpense), A(30) + 451234);
  EXPECT_EQ(at(kJan, rBalance), A(1700.5) - A(30) - 451234);
  EXPECT_EQ(sheet->displayText(kJan, rBalance), "1 625,38");
  EXPECT_EQ(at(kTotal, rKodu), 451234 + A(80));
  EXPECT_EQ(at(kTotal, rExpense), A(110) + 451234);
  EXPECT_EQ(at(kTotal, rBalance), A(1700.5) - A(110) - 451234);
  // In February there is only Küte, 80, on the expense side and no income, so the balance is
  // negative.
  EXPECT_EQ(sheet->displayText(kFeb, rBalance), "-80,00");
}

TEST_F(BudgetSheetTest, OnlyMonthCellsOfEntryRowsTakeInput) {
  ASSERT_TRUE(sheet->loadBudget(2030));
  struct Case {
    int col;
    int row;
    bool editable;
  };
  // Month cells of entry rows take input. The total column, summary rows, the balance row, row 0,
  // column 2 and the id column do not.
  for (const Case& c : {Case{kJan, rPohipalk, true}, Case{kDec, rAuto, true}, Case{kJan, rPreemia, true},
                        Case{kTotal, rPohipalk, false}, Case{kJan, rPalk, false}, Case{kJan, rIncome, false},
                        Case{kJan, rBalance, false}, Case{2, rPohipalk, false}, Case{BudgetSheet::kIdCol, rAuto, false},
                        Case{kJan, 0, false}}) {
    EXPECT_EQ(sheet->canEdit(c.col, c.row), c.editable) << c.col << "," << c.row;
    EXPECT_EQ(sheet->enterText(c.col, c.row, "5"), c.editable) << c.col << "," << c.row;
  }
  // A refusal on a read-only cell shows no message. This differs from bad text, which shows an
  // error.
  EXPECT_EQ(ui->count(), 0);  // read-only cells refuse quietly
}

TEST_F(BudgetSheetTest, TypedTextIsCheckedWhenTheEditEnds) {
  budget(2030, idElekter, 1, "40");
  ASSERT_TRUE(sheet->loadBudget(2030));
  // Text that parses to the figure already in the cell leaves the sheet unchanged.
  EXPECT_TRUE(sheet->enterText(kJan, rElekter, "40,00"));  // the same figure is no change
  EXPECT_FALSE(sheet->changed());

  // Text that is refused keeps the old figure and the changed flag, and shows an error.
  EXPECT_FALSE(sheet->enterText(kJan, rElekter, "nelikümmend"));
  EXPECT_EQ(ui->lastText(), kNotAnAmount);
  EXPECT_EQ(ui->lastMessage()->msgKind, MsgKind::Error);
  EXPECT_EQ(at(kJan, rElekter), A(40));
  EXPECT_FALSE(sheet->changed());

  EXPECT_FALSE(sheet->enterText(kJan, rElekter, "1 000 000 000"));
  EXPECT_TRUE(ui->lastText().startsWith("Summa on liiga suur."));

  type(kJan, rElekter, "12,5");
  EXPECT_TRUE(sheet->changed());
  EXPECT_EQ(at(kJan, rKodu), A(12.5));
  EXPECT_EQ(at(kTotal, rElekter), A(12.5));
  EXPECT_EQ(at(kJan, rBalance), -A(12.5));

  // Emptying a cell removes its figure. The group sum above it counts the cell as zero.
  type(kJan, rElekter, "");  // emptied: no figure, counts as 0
  EXPECT_FALSE(sheet->value(kJan, rElekter));
  EXPECT_EQ(at(kJan, rKodu), 0);
}

TEST_F(BudgetSheetTest, CopyAndSpreadFillTheRow) {
  enum Op { Copy, Spread };
  struct Case {
    Op op;
    const char* typed;
    int from;
    qint64 month;
    qint64 total;
    QString message;
  };
  // Spreading divides by 12 and rounds each month: 100/12 = 8.333…, so each month gets 8.33 and
  // the total is 99.96. 0.06/12 = 0.005, which rounds up to 0.01. Copying writes the figure as it
  // is shown, so 8.3333 becomes 8.33. A figure that shows as "0,00", such as 0.004, counts as
  // empty: the sheet shows a message and leaves the cell at 40 units.
  const Case cases[] = {
      {Spread, "100", kJan, A(8.33), A(99.96), ""},
      {Spread, "120", kMar, A(10), A(120), ""},
      {Spread, "-100", kJan, -A(8.33), -A(99.96), ""},
      {Spread, "0,06", kJan, A(0.01), A(0.12), ""},  // a half cent goes up
      {Copy, "-50", kFeb, -A(50), -A(600), ""},
      {Copy, "8,3333", kJan, A(8.33), A(99.96), ""},  // written as shown
      {Copy, "0,004", kJan, 40, 40, kCopyEmpty},
      {Copy, "", kJan, -999, 0, kCopyEmpty},
      {Spread, "0,004", kJan, 40, 40, kSpreadEmpty},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + (c.op == Copy ? " copy" : " spread"));
    // Each case reloads the year so that cells from the case before are gone. Clearing the calls
    // means the only message checked is the one from this case.
    ASSERT_TRUE(sheet->loadBudget(2030));
    ui->calls.clear();
    type(c.from, rElekter, c.typed);
    const bool changedBefore = sheet->changed();
    const bool done = c.op == Copy ? sheet->copyToMonths(c.from, rElekter) : sheet->spreadOverMonths(c.from, rElekter);
    EXPECT_EQ(done, c.message.isEmpty());
    EXPECT_EQ(ui->count() ? ui->lastText() : QString(), c.message);
    EXPECT_EQ(at(c.from, rElekter), c.month);
    // A refused copy or spread must leave the changed flag as typing left it.
    if (done) {
      for (int col = kJan; col <= BudgetSheet::kLastMonthCol; ++col) EXPECT_EQ(at(col, rElekter), c.month) << col;
      EXPECT_TRUE(sheet->changed());
    } else {
      EXPECT_EQ(sheet->changed(), changedBefore);
    }
    // The group total checks that the filled months also reach Kodu.
    EXPECT_EQ(at(kTotal, rElekter), c.total);
    EXPECT_EQ(at(kTotal, rKodu), c.total);
  }
}

TEST_F(BudgetSheetTest, SpreadFromTheYearTotalAndSave) {
  ASSERT_TRUE(sheet->loadBudget(2030));
  type(kMar, rAuto, "100");
  // Spreading from the total column takes the row's year total, 100, and gives 8.33 to each month,
  // so the new total is 99.96.
  ASSERT_TRUE(sheet->spreadOverMonths(kTotal, rAuto));
  EXPECT_EQ(at(kTotal, rAuto), A(99.96));
  test::Announcements announced(dm.connection);
  ASSERT_TRUE(sheet->saveBudget());
  // A save announces a single Budget change on the connection.
  EXPECT_EQ(announced.seen, std::vector<db::BookChanges>{test::Announcements::of({db::BookPart::Budget})});
  EXPECT_FALSE(sheet->changed());
  EXPECT_EQ(rows("byear=2030 and expense=6 and amount=8.33"), 12);
}

TEST_F(BudgetSheetTest, GroupWithoutCategoriesCountsInItsRoot) {
  ASSERT_TRUE(sheet->loadBudget(2030));
  // Auto has no categories, so it adds straight into the expense root alongside the Kodu group
  // sum.
  type(kJan, rAuto, "30");
  type(kJan, rKyte, "20");
  EXPECT_EQ(at(kJan, rAuto), A(30));
  EXPECT_EQ(at(kJan, rKodu), A(20));
  EXPECT_EQ(at(kJan, rExpense), A(50));
  EXPECT_EQ(at(kTotal, rExpense), A(50));
  // The group with categories always holds their sum and takes nothing typed.
  EXPECT_FALSE(sheet->enterText(kJan, rKodu, "500"));
  EXPECT_EQ(at(kJan, rKodu), A(20));
  ASSERT_TRUE(sheet->saveBudget());
  ASSERT_TRUE(sheet->loadBudget(2030));
  EXPECT_EQ(at(kJan, rAuto), A(30));
  // A save stores the Kodu group sum under Kodu's own id.
  EXPECT_EQ(stored(2030, idKodu, 1), A(20));
}

TEST_F(BudgetSheetTest, SavingWritesTheYearAsAWhole) {
  budget(2030, 99, 1, "500");  // a category that is gone
  // Rows for id 0 and the missing id 99 are not shown. Saving removes them, because it rewrites
  // the whole year.
  budget(2030, 0, 1, "100");   // the reserved row: no row, so neither shown nor counted
  budget(2030, idElekter, 5, "12");
  budget(2029, idElekter, 1, "7");
  ASSERT_TRUE(sheet->loadBudget(2030));
  // An explicit zero is a figure and is stored. A cell left empty stores no row.
  type(kMar, rPreemia, "0");        // an explicit zero is stored
  type(kJan, rElekter, "45,1234");  // four decimals go in unchanged
  EXPECT_EQ(at(kJan, rIncome), 0);
  ASSERT_TRUE(sheet->saveBudget());

  // Twelve rows for each group with categories, zeros included, plus the
  // two figures typed and the one loaded.
  EXPECT_EQ(rows("byear=2030"), 12 + 12 + 3);
  // Each group with categories, Palk (id 1) and Kodu (id 4), gets a row for every month, with zero
  // when nothing was entered. That gives 24 rows. Adding Preemia in March, Elekter in January and
  // Elekter in May makes 27.
  EXPECT_EQ(rows("byear=2030 and expense=1 and amount=0"), 12);
  EXPECT_EQ(rows("byear=2030 and expense=4"), 12);
  EXPECT_EQ(stored(2030, idKodu, 1), 451234);
  EXPECT_EQ(stored(2030, idKodu, 5), A(12));
  EXPECT_EQ(stored(2030, idPreemia, 3), 0);
  EXPECT_EQ(stored(2030, idElekter, 1), 451234);
  EXPECT_EQ(stored(2030, idPreemia, 1), -1);  // an empty cell stores nothing
  EXPECT_EQ(rows("byear=2030 and expense in (0, -1, 99)"), 0);
  EXPECT_EQ(stored(2029, idElekter, 1), A(7));  // other years are left alone

  ASSERT_TRUE(sheet->loadBudget(2030));
  EXPECT_EQ(at(kJan, rIncome), 0);
}

TEST_F(BudgetSheetTest, NothingTypedStillStoresTheGroupZeros) {
  ASSERT_TRUE(sheet->loadBudget(2031));
  ASSERT_TRUE(sheet->saveBudget());
  // Saving an empty year still writes the 24 zero rows for the two groups.
  EXPECT_EQ(rows("byear=2031"), 24);
  EXPECT_EQ(rows("byear=2031 and amount=0 and expense in (1, 4)"), 24);
}

TEST_F(BudgetSheetTest, FailedSaveKeepsTheRowsAndTheEdits) {
  budget(2030, idElekter, 1, "40");
  ASSERT_TRUE(sheet->loadBudget(2030));
  type(kJan, rElekter, "55");
  {
    // Another transaction holds the row the save has to delete.
    db::Transaction other(dm.connection);
    // An uncommitted update by another transaction holds the 2030 rows, so the save cannot replace
    // them and must fail.
    db::ExecSql(dm.connection, other, "update budget set amount=41 where byear=2030");
    EXPECT_FALSE(sheet->saveBudget());
    EXPECT_EQ(ui->lastMessage()->msgKind, MsgKind::Error);
    EXPECT_FALSE(ui->lastText().isEmpty());
    // After the failure the edit stays in the grid and the sheet still counts as changed, so it
    // can be saved again.
    EXPECT_TRUE(sheet->changed());
    EXPECT_EQ(at(kJan, rElekter), A(55));
    other.rollback();
  }
  // Once the other transaction rolls back, the table still holds only the first figure.
  EXPECT_EQ(stored(2030, idElekter, 1), A(40));
  EXPECT_EQ(rows("byear=2030"), 1);
  ASSERT_TRUE(sheet->saveBudget());  // and once the lock is gone it saves
  EXPECT_EQ(stored(2030, idElekter, 1), A(55));
}

// A year that could not be read takes no figures, so nothing typed can be
// lost by an OK that has no year to save it under.
TEST_F(BudgetSheetTest, FailedLoadLeavesNothingToType) {
  budget(2030, idElekter, 1, "40");
  // Swapping the query for one on a missing table forces loadBudget to fail. The real query is put
  // back later.
  const QString readBudget = sheet->CBudget.sql();
  sheet->CBudget.setSql("select mon,expense,amount,byear from no_such_table where byear=:year");
  EXPECT_FALSE(sheet->loadBudget(2030));
  EXPECT_EQ(ui->lastMessage()->msgKind, MsgKind::Error);
  ui->calls.clear();
  for (int row = 1; row < sheet->numRows(); ++row) {
    for (int col = kJan; col <= kTotal; ++col) EXPECT_FALSE(sheet->canEdit(col, row)) << row << " " << col;
  }
  EXPECT_FALSE(sheet->enterText(kJan, rElekter, "55"));
  EXPECT_FALSE(sheet->copyToMonths(kJan, rElekter));
  EXPECT_FALSE(sheet->spreadOverMonths(kJan, rElekter));
  EXPECT_FALSE(sheet->value(kJan, rElekter));
  EXPECT_FALSE(sheet->changed());
  EXPECT_EQ(sheet->firstEntryRow(), -1);  // no cell to put the cursor on
  // Confirming asks nothing, because no year was loaded whose edits could be lost.
  EXPECT_TRUE(sheet->confirmOk());
  EXPECT_EQ(ui->count(), 0);
  EXPECT_EQ(stored(2030, idElekter, 1), A(40));
  // Read again once the database answers: the year takes figures again.
  sheet->CBudget.setSql(readBudget);
  ASSERT_TRUE(sheet->loadBudget(2030));
  EXPECT_TRUE(sheet->canEdit(kJan, rElekter));
  EXPECT_EQ(at(kJan, rElekter), A(40));
}

TEST_F(BudgetSheetTest, PreviousYearImportKeepsCents) {
  struct Case {
    Answer answer;
    bool copied;
  };
  // Answering No keeps the year and its unsaved edits. Answering Yes replaces the whole year with
  // the previous year's figures and stores them straight away.
  for (const Case& c : {Case{Answer::No, false}, Case{Answer::Yes, true}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    test::ExecCommitted(dm.connection, "delete from budget");
    budget(2029, idPohipalk, 1, "1234.56");
    // 0.005 has more than two decimals. The test checks that the import keeps it as 50 units
    // instead of rounding it to cents.
    budget(2029, idElekter, 3, "0.005");
    budget(2029, idAuto, 12, "99.99");
    budget(2030, idKyte, 2, "80");
    ASSERT_TRUE(sheet->loadBudget(2030));
    type(kJan, rAuto, "10");  // unsaved edits go when the year is replaced
    ui->answers.push_back(c.answer);
    EXPECT_EQ(sheet->importPreviousYear(), c.copied);
    EXPECT_EQ(ui->lastText(), "Kas soovite kõik praegused eelarve numbrid eelmise aasta omadega asendada?");
    // The default button is No, so a careless confirmation keeps the current figures.
    EXPECT_EQ(ui->lastMessage()->buttons.defaultButton, Answer::No);
    if (!c.copied) {
      EXPECT_EQ(at(kJan, rAuto), A(10));
      EXPECT_EQ(stored(2030, idKyte, 2), A(80));
      continue;
    }
    EXPECT_FALSE(sheet->changed());
    EXPECT_EQ(at(kJan, rPohipalk), A(1234.56));
    EXPECT_EQ(at(kMar, rElekter), 50);
    EXPECT_EQ(at(kDec, rAuto), A(99.99));
    // The edit for Auto and the 2030 Küte figure are both gone, because the previous year had
    // neither.
    EXPECT_FALSE(sheet->value(kJan, rAuto));
    EXPECT_FALSE(sheet->value(kFeb, rKyte));
    EXPECT_EQ(stored(2030, idPohipalk, 1), A(1234.56));
    EXPECT_EQ(stored(2030, idElekter, 3), 50);
    // The year holds only the three copied rows. The previous year is left as it was.
    EXPECT_EQ(rows("byear=2030"), 3);
    EXPECT_EQ(rows("byear=2029"), 3);
  }
}

TEST_F(BudgetSheetTest, ImportFromAnEmptyYearEmptiesTheYear) {
  budget(2030, idKyte, 2, "80");
  ASSERT_TRUE(sheet->loadBudget(2030));
  ui->answers.push_back(Answer::Yes);
  // Importing from a year with no rows clears the current year in the table and in the grid.
  ASSERT_TRUE(sheet->importPreviousYear());
  EXPECT_EQ(rows("byear=2030"), 0);
  EXPECT_EQ(at(kFeb, rKodu), 0);
}

TEST_F(BudgetSheetTest, DeleteRemovesOnlyTheLoadedYear) {
  budget(2030, idKyte, 2, "80");
  budget(2031, idKyte, 2, "90");
  ASSERT_TRUE(sheet->loadBudget(2030));
  // Answers are used in order: the first delete gets No and changes nothing, the second gets Yes.
  ui->answers = {Answer::No, Answer::Yes};
  EXPECT_FALSE(sheet->deleteYear());
  EXPECT_EQ(rows("byear=2030"), 1);
  EXPECT_TRUE(sheet->deleteYear());
  EXPECT_EQ(ui->lastText(), "Kas soovite selle aasta eelarve kustutada?");
  EXPECT_EQ(ui->lastMessage()->buttons.defaultButton, Answer::No);
  EXPECT_EQ(rows("byear=2030"), 0);
  EXPECT_EQ(rows("byear=2031"), 1);
  EXPECT_FALSE(sheet->value(kFeb, rKyte));
}

TEST_F(BudgetSheetTest, ChangingTheYearAsksAboutUnsavedEdits) {
  struct Case {
    Answer answer;
    bool storedUnderOldYear;
  };
  for (const Case& c : {Case{Answer::Yes, true}, Case{Answer::No, false}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    test::ExecCommitted(dm.connection, "delete from budget");
    budget(2031, idAuto, 1, "5");
    ASSERT_TRUE(sheet->loadBudget(2030));
    type(kJan, rAuto, "10");
    ui->calls.clear();
    ui->answers.push_back(c.answer);
    // Answering Yes saves the edit under 2030 before 2031 is loaded. Answering No drops the edit.
    // In both cases the new year loads and its own figure shows.
    ASSERT_TRUE(sheet->changeYear(2031));
    EXPECT_EQ(ui->texts(), QStringList{"Kas soovite jooksva aasta muudatused salvestada?"});
    EXPECT_EQ(sheet->loadedYear(), 2031);
    EXPECT_FALSE(sheet->changed());
    EXPECT_EQ(at(kJan, rAuto), A(5));  // the new year's own figures
    EXPECT_EQ(stored(2030, idAuto, 1), c.storedUnderOldYear ? A(10) : -1);
    EXPECT_EQ(stored(2031, idAuto, 1), A(5));
  }
  // Without edits nothing is asked.
  ui->calls.clear();
  ASSERT_TRUE(sheet->changeYear(2030));
  EXPECT_EQ(ui->count(), 0);
}

TEST_F(BudgetSheetTest, YearChangeStaysWhenTheEditsCannotBeSaved) {
  budget(2030, idAuto, 1, "5");
  ASSERT_TRUE(sheet->loadBudget(2030));
  type(kJan, rAuto, "10");
  // The lock is held, so the save chosen with Yes fails. The year change is then refused and the
  // edit is kept in the grid.
  db::Transaction other(dm.connection);
  db::ExecSql(dm.connection, other, "update budget set amount=6 where byear=2030");
  ui->answers.push_back(Answer::Yes);
  EXPECT_FALSE(sheet->changeYear(2031));
  EXPECT_EQ(sheet->loadedYear(), 2030);
  EXPECT_TRUE(sheet->changed());
  EXPECT_EQ(at(kJan, rAuto), A(10));
}

TEST_F(BudgetSheetTest, CursorSkipsSummaryRowsInItsDirection) {
  ASSERT_TRUE(sheet->loadBudget(2030));
  struct Case {
    int requested;
    int previous;
    int expected;
    const char* what;
  };
  // The direction is set by comparing the requested row with the previous one, and -1 as previous
  // counts as moving down. A summary row moves the cursor on to the next entry row that way: Kodu
  // (7) reached from Auto (6) gives Elekter (8). Moving up from Elekter gives Auto. The balance
  // row always moves up, to Küte. Rows above the first entry row are refused when moving up.
  const Case cases[] = {
      {rPohipalk, rPreemia, rPohipalk, "an entry row is taken as it is"},
      {rKodu, rAuto, rElekter, "down onto a group lands on its first category"},
      {rExpense, rPreemia, rAuto, "down onto the expense root lands on its first group"},
      {rKodu, rElekter, rAuto, "up onto a group goes above it"},
      {rExpense, rAuto, rPreemia, "up onto the expense root goes to the last income row"},
      {rPalk, rPohipalk, -1, "up from the first income category is refused"},
      {rIncome, rPohipalk, -1, "so is the income root"},
      {rIncome, -1, rPohipalk, "the first request travels down"},
      {rBalance, rPohipalk, rKyte, "the balance row sends the cursor up"},
      {0, rPohipalk, -1, "the header row is refused"},
  };
  for (const Case& c : cases) EXPECT_EQ(sheet->nextSelectableRow(c.requested, c.previous), c.expected) << c.what;
}

TEST_F(BudgetSheetTest, CursorRefusedWhenNoEntryRowLiesAhead) {
  // Only an income group with categories: nothing to go to below the last one.
  test::ExecCommitted(dm.connection, "delete from expensetypes where inout=-1");
  ASSERT_TRUE(sheet->loadBudget(2030));
  // 1 Sissetulekud, 2 Palk, 3 Põhipalk, 4 Preemia, 5 Väljaminekud, 6 balance
  ASSERT_EQ(sheet->balanceRow(), 6);
  // Row 5 is the expense root, now with nothing under it. Moving down from row 4 finds no entry
  // row, so the move is refused. The balance row still sends the cursor up to row 4.
  EXPECT_EQ(sheet->nextSelectableRow(5, 4), -1);
  EXPECT_EQ(sheet->nextSelectableRow(6, 4), 4);
}
