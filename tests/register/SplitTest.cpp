// The split editor: its rows, the leftover line, the recalculation and the
// questions of OK and Katkesta.
#include "RegisterFixture.h"
#include "register/CategoryCombo.h"
#include "register/FilterDialog.h"
#include "register/MoneyEdit.h"
#include "register/SplitDialog.h"
#include "register/SplitSheet.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace sentor;
using namespace sentor::test;

namespace {

// The rows as data, without the dialog.
TEST(SplitSheet, TheRestOfTheAmountGetsARow) {
  SplitSheet sheet;
  sheet.setTotal(Cents(10000));
  sheet.addRow(21, Cents(6000));
  EXPECT_EQ(sheet.leftover(), Cents(4000));
  // With 4000 still undivided, amountLeft on the lowest row appends a row that holds it with
  // category 0, so the leftover drops to zero, as the next lines check.
  EXPECT_TRUE(sheet.amountLeft(0));
  ASSERT_EQ(sheet.numRows(), 2);
  EXPECT_EQ(sheet.rowAt(1).amount, Cents(4000));
  EXPECT_EQ(sheet.rowAt(1).category, 0);
  EXPECT_TRUE(sheet.leftover().isZero());
  // Only the lowest row offers a new one, and only for money still undivided.
  sheet.setAmount(1, Cents(3000));
  // Row 0 is no longer the lowest, so it adds nothing; row 1 then gets the remaining 10000 - 6000
  // - 3000 = 1000 as a third row.
  EXPECT_FALSE(sheet.amountLeft(0));
  EXPECT_TRUE(sheet.amountLeft(1));
  sheet.setAmount(2, Cents(2000));
  // Raising row 2 to 2000 makes the rows 6000 + 3000 + 2000 = 11000, a leftover of -1000, and a
  // negative leftover offers no new row.
  EXPECT_EQ(sheet.leftover(), Cents(-1000));
  EXPECT_FALSE(sheet.amountLeft(2));
  EXPECT_EQ(sheet.numRows(), 3);
  // Deleting gives the row's amount back to the leftover; the last row stays.
  EXPECT_TRUE(sheet.deleteRow(1));
  // Deleting the 3000 row leaves 6000 + 2000, so 2000 is undivided; deleting the 2000 row next
  // brings back 4000 and leaves one row, which cannot be deleted.
  EXPECT_EQ(sheet.leftover(), Cents(2000));
  EXPECT_TRUE(sheet.deleteRow(1));
  EXPECT_FALSE(sheet.deleteRow(0));
  EXPECT_EQ(sheet.numRows(), 1);
  // A leftover typed over sets the total.
  sheet.takeLeftover(Cents(1000));
  // Only 6000 is left in the rows, so a leftover of 1000 typed over gives 6000 + 1000 = 7000.
  EXPECT_EQ(sheet.total(), Cents(7000));
}

TEST(SplitSheet, ClosingChecksInOrder) {
  using C = SplitSheet::Closing;
  // Each case fills a fresh sheet with a total of 10000; row is the index checkClosing reports, -1
  // where no row is to blame.
  struct Case {
    const char* what;
    std::vector<SplitSheet::Row> rows;
    C closing;
    int row;
  };
  const std::vector<Case> cases = {
      {"rows make the total", {{21, Cents(6000)}, {11, Cents(4000)}}, C::Ok, -1},
      {"a row without an amount needs no category", {{21, Cents(10000)}, {0, Cents(0)}}, C::Ok, -1},
      {"rows over the total", {{21, Cents(12000)}}, C::TotalDiffers, -1},
      {"a cent short", {{21, Cents(9999)}}, C::TotalDiffers, -1},
      {"an amount without a category", {{21, Cents(6000)}, {0, Cents(4000)}}, C::NoCategory, 1},
  };
  for (const Case& c : cases) {
    SplitSheet sheet;
    sheet.setTotal(Cents(10000));
    for (const auto& r : c.rows) sheet.addRow(r.category, r.amount);
    int row = -1;
    // checkClosing writes the offending row into its argument and leaves -1 there when the closing
    // is Ok or the sums differ.
    EXPECT_EQ(sheet.checkClosing(row), c.closing) << c.what;
    EXPECT_EQ(row, c.row) << c.what;
  }
  // Yes to the question: the total follows the rows.
  SplitSheet sheet;
  sheet.setTotal(Cents(10000));
  sheet.addRow(21, Cents(12000));
  sheet.addRow(0, Cents(0));
  // totalFollowsRows sets the total to the rows' sum, 12000 + 0, so the sums agree; chosenRows
  // then drops the empty row that has no category.
  sheet.totalFollowsRows();
  int row = -1;
  EXPECT_EQ(sheet.checkClosing(row), C::Ok);
  EXPECT_EQ(sheet.total(), Cents(12000));
  EXPECT_EQ(sheet.chosenRows(), (std::vector<SplitLine>{{21, Cents(12000)}}));
}

TEST(SplitSheet, ModifiedByEveryChangeOfARow) {
  SplitSheet sheet;
  sheet.addRow(21, Cents(0));
  EXPECT_FALSE(sheet.modified());  // an empty row is no change
  sheet.addRow(0, Cents(500));
  EXPECT_TRUE(sheet.modified());
  // Each change runs after clearModified, so every one must set the flag on its own; setAmount on
  // row 0 changes it from 0 to 1 cent.
  for (const std::function<void()>& change :
       std::vector<std::function<void()>>{[&] { sheet.setCategory(1, 11); }, [&] { sheet.setAmount(0, Cents(1)); },
                                          [&] { sheet.deleteRow(1); }}) {
    sheet.clearModified();
    change();
    EXPECT_TRUE(sheet.modified());
  }
}

class SplitTest : public RegisterDbTest {
 protected:
  // Categories go into the database before start, and open reads them through dm, so open can only
  // be used after SetUp.
  void SetUp() override {
    RegisterDbTest::SetUp();
    AddCategories(db);
    start();
  }
  // A shown split editor over the expense branch.
  std::unique_ptr<SplitDialog> open(Money total, const std::vector<SplitLine>& rows = {}) {
    auto s = std::make_unique<SplitDialog>(dm->sortedCategories());
    s->setTotalAmount(total);
    s->setInOut(-1);
    // The rows are added after the total is set, so the leftover starts as the total less their
    // sum, for example 100 - 60 - 0 = 40.
    for (const SplitLine& r : rows) s->addRow(r.expense, r.amount);
    s->show();
    return s;
  }
  static void type(SplitDialog& s, int row, const QString& amount) {
    // The text is set directly, then amountLeft is called with the same field as leaving it would,
    // so each typed amount goes through the row and leftover handling.
    SplitRow<MoneyEdit>(s, "Amounts", row)->setText(amount);
    s.amountLeft(SplitRow<MoneyEdit>(s, "Amounts", row));
  }
};

TEST_F(SplitTest, OpensWithOneRowHoldingTheTotal) {
  auto s = open(Cents(10000));
  ASSERT_EQ(s->numRows(), 1);
  EXPECT_EQ(s->rowAmount(0), Cents(10000));
  // A fresh dialog puts the whole 10000 in one row, leaving nothing undivided and nothing marked
  // as modified.
  EXPECT_EQ(Control<LeftoverLine>(*s, "Leftover")->number(), "0");
  EXPECT_FALSE(Control<LeftoverLine>(*s, "Leftover")->negative());
  EXPECT_EQ(Control<LeftoverLine>(*s, "Leftover")->text(), "Jagamata on veel 0 eurot");
  EXPECT_FALSE(s->modified());
  EXPECT_EQ(s->windowTitle(), "Summa jagamine");
  // Rows given by the caller come as they are; an amount of 0 leaves the field empty.
  auto given = open(Cents(10000), {{21, Cents(6000)}, {0, Cents(0)}});
  ASSERT_EQ(given->numRows(), 2);
  EXPECT_EQ(SplitRow<CategoryCombo>(*given, "Trees", 0)->text(), "Pood");
  EXPECT_TRUE(SplitRow<MoneyEdit>(*given, "Amounts", 1)->isEmpty());
  // 100 euros less 60 and the empty row's 0 leaves 40.
  EXPECT_EQ(Control<LeftoverLine>(*given, "Leftover")->number(), "40");
}

TEST_F(SplitTest, PartOfTheAmountInTheLastRowOffersARowForTheRest) {
  auto s = open(Cents(10000));
  type(*s, 0, "60");
  ASSERT_EQ(s->numRows(), 2);
  // Typing 60 in the only row sends the other 40 to a new row, so the leftover stays 0 and the
  // dialog counts as modified.
  EXPECT_EQ(s->rowAmount(1), Cents(4000));
  EXPECT_EQ(Control<LeftoverLine>(*s, "Leftover")->number(), "0");
  EXPECT_TRUE(s->modified());
  s->amountLeft(SplitRow<MoneyEdit>(*s, "Amounts", 1));  // leaving the new row adds nothing more
  EXPECT_EQ(s->numRows(), 2);
  // Only the lowest row's amount field offers a new row; a chooser never does.
  type(*s, 1, "30");
  // 60 + 30 in the upper rows leaves 10 for the new third row.
  EXPECT_EQ(s->numRows(), 3);
  type(*s, 0, "50");
  s->amountLeft(SplitRow<CategoryCombo>(*s, "Trees", 2));
  // Lowering row 0 to 50 adds nothing because row 0 is not the lowest, and the lowest row's
  // chooser adds nothing either; 50 + 30 + 10 = 90 leaves 10, which is positive.
  EXPECT_EQ(s->numRows(), 3);
  EXPECT_EQ(Control<LeftoverLine>(*s, "Leftover")->number(), "10");
  EXPECT_FALSE(Control<LeftoverLine>(*s, "Leftover")->negative());
}

TEST_F(SplitTest, RowsOverTheTotalShowRedAndOkAsksToAdoptTheirSum) {
  auto s = open(Cents(10000));
  SplitRow<CategoryCombo>(*s, "Trees", 0)->selectId(21);
  type(*s, 0, "120");
  // 120 against a total of 100 gives -20, shown in red through the colour in the link's text.
  EXPECT_EQ(Control<LeftoverLine>(*s, "Leftover")->number(), "-20");
  EXPECT_TRUE(Control<LeftoverLine>(*s, "Leftover")->negative());
  EXPECT_TRUE(Control<LeftoverLine>(*s, "Leftover")->link()->text().contains("#d00000"));

  // ui answers the question from this queue; No keeps the dialog open with the total at 10000, and
  // Yes adopts the rows' 12000 and accepts.
  ui->answers = {Answer::No};
  s->acceptSplit();
  EXPECT_EQ(ui->lastText(), "Ridade summa ei võrdu kogusummaga. Kas soovite kogusummat muuta?");
  EXPECT_TRUE(s->isVisible());
  EXPECT_EQ(s->totalAmount(), Cents(10000));

  ui->answers = {Answer::Yes};
  s->acceptSplit();
  EXPECT_EQ(s->result(), QDialog::Accepted);
  EXPECT_EQ(s->totalAmount(), Cents(12000));
  EXPECT_EQ(s->chosenRows(), (std::vector<SplitLine>{{21, Cents(12000)}}));
}

TEST_F(SplitTest, DeletingRows) {
  auto s = open(Cents(10000), {{21, Cents(5000)}, {11, Cents(3000)}, {12, Cents(2000)}});
  const int secondTop = SplitRow<MoneyEdit>(*s, "Amounts", 1)->y();
  // Each row's tool button deletes that row; here the 3000 row goes.
  SplitRow<QToolButton>(*s, "Buttons", 1)->click();
  ASSERT_EQ(s->numRows(), 2);
  EXPECT_EQ(SplitRow<MoneyEdit>(*s, "Amounts", 1)->y(), secondTop);  // the row below moved up
  EXPECT_EQ(SplitRow<CategoryCombo>(*s, "Trees", 1)->y(), secondTop);
  EXPECT_EQ(SplitRow<CategoryCombo>(*s, "Trees", 1)->text(), "Üür");
  // The moved row is also renamed to its new index, so lookups by name keep matching the
  // positions.
  EXPECT_EQ(SplitRow<MoneyEdit>(*s, "Amounts", 1)->objectName(), "Amounts1");
  // 100 - 50 - 20 leaves 30.
  EXPECT_EQ(Control<LeftoverLine>(*s, "Leftover")->number(), "30");
  EXPECT_EQ(s->chosenRows(), (std::vector<SplitLine>{{21, Cents(5000)}, {12, Cents(2000)}}));
  const MoneyEdit* second = SplitRow<MoneyEdit>(*s, "Amounts", 1);
  // The leftover line sits 4 pixels below the lowest row.
  EXPECT_EQ(Control<LeftoverLine>(*s, "Leftover")->y(), second->y() + second->height() + 4);
  s->deleteRow(1);
  // Removing the 2000 row leaves only the 5000 row, so 50 is undivided.
  EXPECT_EQ(Control<LeftoverLine>(*s, "Leftover")->number(), "50");
  s->deleteRow(0);  // the last row stays
  EXPECT_EQ(ui->lastText(), "Viimast rida ei saa kustutada");
  EXPECT_EQ(s->numRows(), 1);
  EXPECT_EQ(s->rowAmount(0), Cents(5000));
}

TEST_F(SplitTest, LeftoverTypedOverChangesTheTotal) {
  auto s = open(Cents(10000), {{21, Cents(6000)}, {11, Cents(4000)}});
  // A click on the underlined number opens it for typing.
  Control<LeftoverLine>(*s, "Leftover")->startEdit();
  ASSERT_TRUE(Control<LeftoverLine>(*s, "Leftover")->editor()->isVisible());
  Control<LeftoverLine>(*s, "Leftover")->editor()->setText("10");
  QTest::keyClick(Control<LeftoverLine>(*s, "Leftover")->editor(), Qt::Key_Return);
  // The rows still hold 60 + 40 = 100, so a leftover of 10 makes the total 110 without touching
  // the rows.
  EXPECT_EQ(s->totalAmount(), Cents(11000));
  EXPECT_EQ(Control<LeftoverLine>(*s, "Leftover")->number(), "10");
  EXPECT_EQ(s->numRows(), 2);  // the rows stay as they are

  s->takeLeftover("kümme");
  // Text that cannot be read as an amount is refused with a message and leaves the total as it
  // was.
  EXPECT_EQ(ui->lastText(), "Summa on sisestatud vigaselt");
  EXPECT_EQ(s->totalAmount(), Cents(11000));
  s->takeLeftover("12,5");
  // 100 in the rows plus 12,50 gives 112,50; the number is shown short, without the trailing zero.
  EXPECT_EQ(s->totalAmount(), Cents(11250));
  EXPECT_EQ(Control<LeftoverLine>(*s, "Leftover")->number(), "12,5");
}

TEST_F(SplitTest, OkWantsACategoryOnEveryRowWithAnAmount) {
  auto s = open(Cents(10000), {{21, Cents(6000)}, {0, Cents(4000)}});
  s->acceptSplit();
  // Row 1 holds 40 without a category, so OK refuses and the dialog stays open.
  EXPECT_EQ(ui->lastText(), "Kõikidel ridadel ei ole liigitus määratud");
  EXPECT_TRUE(s->isVisible());
  // A row without an amount needs no category, and callers never see it.
  SplitRow<MoneyEdit>(*s, "Amounts", 1)->clear();
  // With row 1 emptied, the rows sum to 60, so the total is set to match and OK gets past the sum
  // check.
  s->setTotalAmount(Cents(6000));
  s->acceptSplit();
  EXPECT_EQ(s->result(), QDialog::Accepted);
  EXPECT_EQ(s->chosenRows(), (std::vector<SplitLine>{{21, Cents(6000)}}));
}

TEST_F(SplitTest, KatkestaAsksOnlyAfterChanges) {
  auto untouched = open(Cents(10000), {{21, Cents(10000)}});
  untouched->cancelSplit();
  // Nothing changed, so no question is asked and the dialog closes as rejected at once.
  EXPECT_EQ(ui->count(), 0);
  EXPECT_EQ(untouched->result(), QDialog::Rejected);
  EXPECT_FALSE(untouched->isVisible());

  auto s = open(Cents(10000), {{21, Cents(10000)}});
  SplitRow<CategoryCombo>(*s, "Trees", 0)->selectId(11);
  ui->answers = {Answer::No};
  // Escape takes the same way as Katkesta after a change: the question defaults to No, and
  // answering No keeps the dialog open.
  QTest::keyClick(s.get(), Qt::Key_Escape);
  EXPECT_EQ(ui->lastText(), "Kas soovite oma muudatused tühistada?");
  EXPECT_EQ(ui->lastMessage()->buttons.defaultButton, Answer::No);
  EXPECT_TRUE(s->isVisible());
  ui->answers = {Answer::Yes};
  s->cancelSplit();
  EXPECT_FALSE(s->isVisible());
  EXPECT_EQ(s->result(), QDialog::Rejected);
}

TEST_F(SplitTest, RowGeometry) {
  auto s = open(Cents(10000), {{21, Cents(5000)}, {11, Cents(3000)}, {12, Cents(2000)}});
  // Rows are spaced by the amount field's height plus a 4-pixel gap, starting at y 10.
  const int pitch = SplitRow<MoneyEdit>(*s, "Amounts", 0)->height() + 4;
  for (int i = 0; i < 3; ++i) {
    const int height = SplitRow<CategoryCombo>(*s, "Trees", 0)->height();
    EXPECT_EQ(SplitRow<CategoryCombo>(*s, "Trees", i)->geometry(), QRect(5, 10 + i * pitch, 245, height)) << i;
    EXPECT_EQ(SplitRow<MoneyEdit>(*s, "Amounts", i)->x(), 265) << i;
    EXPECT_EQ(SplitRow<MoneyEdit>(*s, "Amounts", i)->width(), 120) << i;
    EXPECT_EQ(SplitRow<MoneyEdit>(*s, "Amounts", i)->y(), 10 + i * pitch) << i;
    EXPECT_EQ(SplitRow<QToolButton>(*s, "Buttons", i)->x(), 390) << i;
    EXPECT_EQ(SplitRow<QToolButton>(*s, "Buttons", i)->size(), QSize(20, 20)) << i;
    EXPECT_EQ(SplitRow<QToolButton>(*s, "Buttons", i)->focusPolicy(), Qt::NoFocus) << i;
    EXPECT_EQ(SplitRow<QToolButton>(*s, "Buttons", i)->toolTip(), "Kustuta rida") << i;
    EXPECT_EQ(SplitRow<MoneyEdit>(*s, "Amounts", i)->objectName(), QString("Amounts%1").arg(i));
  }
  // right() is the last pixel column, so the leftover line ends at x 385, the right edge of the
  // amount fields (265 + 120).
  EXPECT_EQ(Control<LeftoverLine>(*s, "Leftover")->geometry().right() + 1, 385);
  const int lowest = SplitRow<MoneyEdit>(*s, "Amounts", 2)->geometry().bottom();
  // bottom() + 1 is the lowest row's lower edge, and the leftover line keeps the same 4-pixel gap
  // below it.
  EXPECT_EQ(Control<LeftoverLine>(*s, "Leftover")->y(), lowest + 1 + 4);
  EXPECT_EQ(Control<LeftoverLine>(*s, "Leftover")->toolTip(),
            "Kui soovite summat muuta, siis klikake allajoonitud numbril");
  // ShortAmount drops zero decimals and a trailing zero: 4000 cents shows as 40 and 1250 as 12,5,
  // while -2005 keeps both decimals.
  EXPECT_EQ(ShortAmount(Cents(4000)), "40");
  EXPECT_EQ(ShortAmount(Cents(1250)), "12,5");
  EXPECT_EQ(ShortAmount(Cents(-2005)), "-20,05");
}

// The foot rows of the split editor and of the register's filter: captions,
// names, Enter always on OK, tool tips; "Spikker" and F1 open the dialog's page.
TEST_F(SplitTest, FootRowsOfTheSplitEditorAndTheFilter) {
  struct Button {
    const char* name;
    const char* caption;
    bool isDefault, autoDefault;
    const char* tip;
  };
  SplitDialog split(dm->sortedCategories());
  FilterDialog filter(dm->sortedCategories());
  struct Case {
    QDialog* dialog;
    std::vector<Button> row;
    const char* page;
  };
  // autoDefault is false on every button, so Enter goes only to the default OK; only the split
  // editor's buttons carry tool tips.
  const std::vector<Case> cases = {
      {&split,
       {{"BOK", "OK", true, false, "Salvesta muudatused"},
        {"BCancel", "Katkesta", false, false, "Tühista muudatused"},
        {"Button3", "Spikker", false, false, "Abiteave"}},
       "/90.html"},
      {&filter,
       {{"BOK", "OK", true, false, ""},
        {"BCancel", "Katkesta", false, false, ""},
        {"BHelp", "Spikker", false, false, ""}},
       "/40.html"},
  };
  for (const Case& c : cases) {
    const QString dialog = c.dialog->windowTitle();
    for (const Button& b : c.row) {
      auto* button = Control<QPushButton>(*c.dialog, b.name);
      ASSERT_TRUE(button) << dialog.toStdString();
      EXPECT_EQ(button->text(), b.caption) << b.name;
      EXPECT_EQ(button->isDefault(), b.isDefault) << b.name;
      EXPECT_EQ(button->autoDefault(), b.autoDefault) << b.name;
      EXPECT_EQ(button->toolTip(), b.tip) << b.name;
    }
    // The recorded calls are cleared so that the help files counted belong to this dialog alone:
    // one from the Spikker button, which is last in each row, and one from F1.
    ui->calls.clear();
    c.dialog->show();
    Control<QPushButton>(*c.dialog, c.row.back().name)->click();
    QTest::keyClick(c.dialog, Qt::Key_F1);
    ASSERT_EQ(ui->helpFiles().size(), 2) << dialog.toStdString();
    EXPECT_TRUE(ui->helpFiles()[0].endsWith(c.page)) << dialog.toStdString();
    EXPECT_TRUE(ui->helpFiles()[1].endsWith(c.page)) << dialog.toStdString();
    // Hiding the dialog before the next case keeps only one of the two shown at a time.
    c.dialog->hide();
  }
}

}  // namespace
