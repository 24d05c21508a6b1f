// The small input widgets the register, the standing orders and the import share.
#include "RegisterFixture.h"
#include "register/CategoryCombo.h"
#include "register/CorrespEdit.h"
#include "register/DateEdit.h"
#include "register/MoneyEdit.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

using namespace sentor;
using namespace sentor::test;

TEST(MoneyEdit, TakesASignAndTwoDecimals) {
  struct Case { const char* typed; const char* shown; double value; };
  for (const Case& c : {Case{"-12,50", "-12,50", -12.5}, Case{"+3.5", "+3.5", 3.5}, Case{"12.345", "12.34", 12.34},
                        Case{"1a2b", "12", 12}, Case{"1 234,5", "1 234,5", 1234.5}}) {
    MoneyEdit m;
    QTest::keyClicks(m.lineEdit(), c.typed);
    EXPECT_EQ(m.text(), c.shown) << c.typed;
    EXPECT_EQ(m.value(), c.value) << c.typed;
  }
  MoneyEdit m;
  EXPECT_EQ(m.lineEdit()->placeholderText(), "0.00");
  EXPECT_EQ(m.lineEdit()->maxLength(), 15);
  EXPECT_EQ(m.calcButton()->text(), "+-");
  EXPECT_EQ(m.calcButton()->toolTip(), "Arvuta");
  m.setValue(1234.5);
  EXPECT_EQ(m.text(), "1234.50");
  m.setValue(0);
  EXPECT_TRUE(m.isEmpty());
  m.setText("-");
  EXPECT_EQ(m.value(), 0);  // unreadable counts as nothing
}

TEST(MoneyEdit, CalculatorWorksOutExpressions) {
  struct Case { const char* text; bool ok; double value; };
  for (const Case& c : {Case{"12,5+7*2", true, 26.5}, Case{"(10-4)/4", true, 1.5}, Case{"-3 + -2", true, -5},
                        Case{"1/0", false, 0}, Case{"2+", false, 0}, Case{"abc", false, 0}, Case{"", false, 0}}) {
    double v = 0;
    EXPECT_EQ(EvaluateExpression(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  CalcDialog calc(10);
  EXPECT_EQ(calc.expression()->text(), "10.00");
  calc.expression()->setText("10/3");
  calc.accept();
  EXPECT_EQ(calc.result(), 3.33);
}

TEST(DateEdit, EstonianCalendarWithToday) {
  DateEdit d;
  EXPECT_TRUE(d.calendarPopup());
  EXPECT_EQ(d.displayFormat(), "dd.MM.yyyy");
  EXPECT_EQ(d.calendar()->dayInitials(), (QStringList{"E", "T", "K", "N", "R", "L", "P"}));
  EXPECT_EQ(d.calendar()->locale().standaloneMonthName(1), "jaanuar");
  EXPECT_EQ(d.calendar()->todayButton()->text(), "Täna");
  d.setDate(QDate(2001, 5, 6));
  d.calendar()->todayButton()->click();
  EXPECT_EQ(d.date(), QDate::currentDate());
}

TEST(CorrespEdit, SuggestsAfterFiveCharactersAtMostSix) {
  CorrespEdit e;
  std::vector<Suggestion> list;
  for (int i = 1; i <= 8; ++i) list.push_back({QString("Selver %1").arg(i), 21, 10.0 * i, "Toit"});
  list.push_back({"selveri ladu", 21, 1, ""});
  e.setSuggestions(list);
  EXPECT_TRUE(e.matches("Selv").isEmpty());
  EXPECT_EQ(e.matches("Selve").size(), 6);
  EXPECT_EQ(e.matches("Selve").first(), "Selver 1");
  EXPECT_EQ(e.matches("selve"), QStringList{"selveri ladu"});  // case matters
  EXPECT_EQ(e.matches("Selver 8"), QStringList{"Selver 8"});

  QSignalSpy accepted(&e, &CorrespEdit::suggestionAccepted);
  EXPECT_FALSE(e.acceptSuggestion("Rimi"));
  EXPECT_TRUE(e.acceptSuggestion("Selver 3"));
  ASSERT_EQ(accepted.size(), 1);
  EXPECT_EQ(accepted[0][0].value<Suggestion>().amount, 30);
  EXPECT_EQ(e.text(), "Selver 3");
}

class CategoryComboTest : public RegisterDbTest {};

TEST_F(CategoryComboTest, ShowsOneBranchAndChoosesByIdOrClick) {
  AddCategories(db);
  start();
  CategoryCombo c;
  c.Reload(-1);
  QAbstractItemModel* m = c.tree()->model();
  const QModelIndex top = c.tree()->rootIndex();
  ASSERT_EQ(m->rowCount(top), 2);  // Kodu and Toit, no income and no roots
  EXPECT_EQ(m->index(0, 0, top).data().toString(), "Kodu");
  EXPECT_TRUE(c.text().isEmpty());
  EXPECT_FALSE(c.isEditable());

  QSignalSpy changed(&c, &CategoryCombo::changed);
  EXPECT_TRUE(c.selectId(12));
  EXPECT_EQ(c.text(), "Üür");
  EXPECT_EQ(c.categoryId(), 12);
  EXPECT_FALSE(c.selectId(2));  // an income category is not in this branch
  EXPECT_TRUE(c.text().isEmpty());
  EXPECT_FALSE(c.hasCategory());
  c.setText("Jaotatud");
  EXPECT_EQ(c.text(), "Jaotatud");
  EXPECT_EQ(c.categoryId(), 0);
  EXPECT_EQ(changed.size(), 3);

  // The drop-down is the tree, expanded; a click chooses.
  c.showPopup();
  ASSERT_TRUE(c.tree()->isVisible());
  const QModelIndex pood = m->index(0, 0, m->index(1, 0, top));
  ASSERT_EQ(pood.data().toString(), "Pood");
  EXPECT_TRUE(c.tree()->isExpanded(pood.parent()));
  QTest::mouseClick(c.tree()->viewport(), Qt::LeftButton, {}, c.tree()->visualRect(pood).center());
  EXPECT_FALSE(c.tree()->isVisible());
  EXPECT_EQ(c.categoryId(), 21);
}

TEST_F(CategoryComboTest, EveryChooserFollowsTheOneSharedTree) {
  AddCategories(db);
  start();
  CategoryCombo expense, income, both;
  expense.Reload(-1);
  income.Reload(1);
  both.Reload(0);  // both branches under their roots, as the register filter shows them
  EXPECT_EQ(expense.tree()->model(), income.tree()->model());
  EXPECT_EQ(expense.tree()->model(), both.tree()->model());
  ASSERT_TRUE(expense.selectId(21));
  ASSERT_TRUE(income.selectId(2));
  emit both.tree()->clicked(both.tree()->model()->index(1, 0, both.tree()->rootIndex()));
  EXPECT_EQ(both.text(), "Väljaminekud");
  EXPECT_EQ(both.chosenLevel(), 0);
  EXPECT_EQ(expense.chosenLevel(), 2);

  // The structure changes: a category added, the chosen one renamed, the other removed.
  db::Transaction t(dm->IBConn);
  db::ExecSql(dm->IBConn, t, "insert into expensetypes (id, master, name, inout) values (22, 20, 'Kohvik', -1)");
  db::ExecSql(dm->IBConn, t, "update expensetypes set name='Turg' where id=21");
  db::ExecSql(dm->IBConn, t, "delete from expensetypes where id=2");
  t.commit();
  QSignalSpy changed(&expense, &CategoryCombo::changed);
  dm->CategoriesChanged();
  EXPECT_EQ(expense.categoryId(), 21);
  EXPECT_EQ(expense.text(), "Turg");
  EXPECT_FALSE(income.hasCategory());
  EXPECT_TRUE(income.text().isEmpty());
  EXPECT_TRUE(changed.isEmpty());  // not a change the user made
  EXPECT_EQ(both.categoryId(), -1);
  EXPECT_EQ(both.chosenLevel(), 0);
  // Still one branch, sorted by name.
  QAbstractItemModel* m = expense.tree()->model();
  const QModelIndex top = expense.tree()->rootIndex();
  ASSERT_EQ(m->rowCount(top), 2);
  const QModelIndex toit = m->index(1, 0, top);
  ASSERT_EQ(m->rowCount(toit), 2);
  EXPECT_EQ(m->index(0, 0, toit).data().toString(), "Kohvik");
  EXPECT_EQ(m->index(1, 0, toit).data().toString(), "Turg");
  EXPECT_TRUE(expense.selectId(22));
}
