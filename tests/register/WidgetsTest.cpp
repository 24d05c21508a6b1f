// The small input widgets the register, the standing orders and the import share.
#include "RegisterFixture.h"
#include "register/CategoryCombo.h"
#include "register/CorrespEdit.h"
#include "register/DateEdit.h"
#include "register/EntryWriter.h"
#include "register/MoneyEdit.h"
#include "register/OptionalDateEdit.h"
#include "register/StandardIcon.h"

#include <functional>

#include <QAction>
#include <QClipboard>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QValidator>

using namespace sentor;
using namespace sentor::test;

TEST(MoneyEdit, TakesASignAndTwoDecimals) {
  struct Case {
    const char* typed;
    const char* shown;
    qint64 cents;
  };
  for (const Case& c : {Case{"-12,50", "-12,50", -1250}, Case{"+3.5", "+3.5", 350}, Case{"12.345", "12.34", 1234},
                        Case{"1a2b", "12", 1200}, Case{"1 234,5", "1 234,5", 123450},
                        // a blank only between groups of three, as the save reads it
                        Case{"1000 000", "1000 ", 100000}, Case{"1 0000", "1 000", 100000}}) {
    MoneyEdit m;
    QTest::keyClicks(m.lineEdit(), c.typed);
    EXPECT_EQ(m.text(), c.shown) << c.typed;
    EXPECT_EQ(m.money(), Cents(c.cents)) << c.typed;
  }
  MoneyEdit m;
  EXPECT_EQ(m.lineEdit()->placeholderText(), "0,00");
  EXPECT_EQ(m.lineEdit()->maxLength(), 15);
  EXPECT_EQ(m.calcButton()->text(), "+-");
  EXPECT_EQ(m.calcButton()->toolTip(), "Arvuta");
  m.setMoney(Cents(123450));
  EXPECT_EQ(m.text(), "1234,50");
  m.setMoney(Cents(-10));
  EXPECT_EQ(m.text(), "-0,10");
  m.setMoney(Money());
  EXPECT_TRUE(m.isEmpty());
  m.setText("-");
  EXPECT_FALSE(m.money());  // unreadable counts as nothing
  // Leaving the field shows the amount in full, with a decimal comma.
  QWidget box;
  auto* field = new MoneyEdit(&box);
  auto* next = new QLineEdit(&box);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  field->setFocus();
  QTest::keyClicks(field->lineEdit(), "50.5");
  next->setFocus();
  EXPECT_EQ(field->text(), "50,50");
  EXPECT_EQ(field->money(), Cents(5050));
}

// The field's check takes exactly what the save reads, and beginnings of it.
TEST(MoneyEdit, CheckAcceptsWhatTheParserReads) {
  struct Case {
    const char* text;
    QValidator::State state;
  };
  for (const Case& c :
       {Case{"", QValidator::Acceptable}, Case{"1 234,56", QValidator::Acceptable},
        Case{"-0,5", QValidator::Acceptable}, Case{"12.", QValidator::Acceptable},
        Case{"1\u00a0234", QValidator::Acceptable}, Case{" 7 ", QValidator::Acceptable},
        Case{"-", QValidator::Intermediate}, Case{",", QValidator::Intermediate}, Case{"1 2", QValidator::Intermediate},
        Case{"12 345 6", QValidator::Intermediate}, Case{"1000 000", QValidator::Invalid},
        Case{"1 2,5", QValidator::Invalid}, Case{"1,234", QValidator::Invalid}, Case{"1.234,56", QValidator::Invalid},
        Case{"12a", QValidator::Invalid}, Case{"--1", QValidator::Invalid}}) {
    const QString text = QString::fromUtf8(c.text);  // \u00a0: a no-break space
    EXPECT_EQ(MoneyTextState(text), c.state) << c.text;
    // Whatever the check accepts, the save reads.
    if (c.state == QValidator::Acceptable && !text.trimmed().isEmpty()) {
      EXPECT_TRUE(ReadAmount(text)) << c.text;
    }
  }
}

TEST(MoneyEdit, CalculatorWorksOutExpressions) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  for (const Case& c : {Case{"12,5+7*2", true, 26.5}, Case{"(10-4)/4", true, 1.5}, Case{"-3 + -2", true, -5},
                        Case{"1/0", false, 0}, Case{"2+", false, 0}, Case{"abc", false, 0}, Case{"", false, 0}}) {
    double v = 0;
    EXPECT_EQ(EvaluateExpression(c.text, v), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
  CalcDialog calc(Cents(1000));
  auto* expression = Control<QLineEdit>(calc, "Expression");
  EXPECT_EQ(expression->text(), "10,00");
  expression->setText("10/3");
  calc.accept();
  EXPECT_EQ(calc.result(), Cents(333));
}

// The icons of the register's buttons, tabs and date field draw as the
// style's own in every size, mode and state, the small size read first or
// after a larger one.
TEST(StandardIcon, DrawsAsTheStylesIcon) {
  QStyle* style = QApplication::style();
  const QStyle::StandardPixmap used[] = {QStyle::SP_FileDialogContentsView, QStyle::SP_DialogSaveButton,
                                         QStyle::SP_DialogHelpButton,       QStyle::SP_ArrowRight,
                                         QStyle::SP_ArrowLeft,              QStyle::SP_BrowserReload,
                                         QStyle::SP_ArrowDown};
  for (const QStyle::StandardPixmap which : used) {
    SCOPED_TRACE(int(which));
    const QIcon own = style->standardIcon(which);
    const QIcon lazy = StandardIcon(style, which);
    const QIcon largeFirst = StandardIcon(style, which);
    EXPECT_FALSE(lazy.isNull());
    EXPECT_EQ(largeFirst.pixmap(QSize(32, 32)).toImage(), own.pixmap(QSize(32, 32)).toImage());
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
      for (const QIcon::State state : {QIcon::Off, QIcon::On})
        for (const int side : {16, 24, 32}) {
          SCOPED_TRACE(testing::Message() << "mode " << mode << ", state " << state << ", size " << side);
          const QSize size(side, side);
          const QImage expected = own.pixmap(size, mode, state).toImage();
          EXPECT_EQ(lazy.pixmap(size, mode, state).toImage(), expected);
          EXPECT_EQ(largeFirst.pixmap(size, mode, state).toImage(), expected);
          EXPECT_EQ(lazy.actualSize(size, mode, state), own.actualSize(size, mode, state));
          EXPECT_EQ(lazy.pixmap(size, 2.0, mode, state).toImage(), own.pixmap(size, 2.0, mode, state).toImage());
        }
    EXPECT_EQ(lazy.availableSizes(), own.availableSizes());
  }
}

TEST(DateEdit, EstonianCalendarWithToday) {
  DateEdit d;
  d.setDate(QDate(2001, 5, 6));
  EXPECT_EQ(d.text(), "06.05.2001");
  EXPECT_EQ(d.calendar()->dayInitials(), (QStringList{"E", "T", "K", "N", "R", "L", "P"}));
  EXPECT_EQ(d.calendar()->locale().standaloneMonthName(1), "jaanuar");
  EXPECT_EQ(d.calendar()->todayButton()->text(), "Täna");
  d.show();
  d.calendarAction()->trigger();
  ASSERT_TRUE(d.calendar()->isVisible());
  EXPECT_EQ(d.calendar()->selectedDate(), QDate(2001, 5, 6));  // opens on the date shown
  d.calendar()->todayButton()->click();
  EXPECT_EQ(d.date(), QDate::currentDate());
  EXPECT_FALSE(d.calendar()->isVisible());  // closes after a pick
}

// The drop-down calendar of the register's and the filter's date fields
// shows the whole month, the day initials and six weeks, above its today
// button, and a click on any day's cell picks that day. March 2026 fills all
// six weeks (1 March is a Sunday, 31 March a Tuesday).
TEST(DateEdit, CalendarPicksTheDayUnderThePointer) {
  const QDate shown(2026, 3, 15);
  const QDate lastWeek(2026, 3, 31);
  const QDate firstCell(2026, 2, 23);  // the Monday the grid starts on
  struct Field {
    const char* name;
    std::function<void(const QDate&)> open;
    std::function<QDate()> date;
    EstonianCalendar* calendar;
  };
  QWidget box;
  auto* reg = new DateEdit(&box);
  auto* filter = new OptionalDateEdit(&box);
  filter->move(0, 40);
  box.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
  const Field fields[] = {
      {"register",
       [&](const QDate& d) {
         reg->setDate(d);
         reg->showCalendar();
       },
       [&] { return reg->date(); }, reg->calendar()},
      {"filter",
       [&](const QDate& d) {
         filter->setDate(d);
         filter->showCalendar();
       },
       [&] { return filter->date().value_or(QDate()); }, filter->calendar()},
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(f.name);
    auto* view = f.calendar->findChild<QTableView*>();
    ASSERT_NE(view, nullptr);
    QAbstractItemModel* m = view->model();
    ASSERT_EQ(m->rowCount(), 7);  // the day initials and six weeks
    ASSERT_EQ(m->columnCount(), 7);
    for (int row = 0; row < 7; ++row) {
      for (int col = 0; col < 7; ++col) {
        SCOPED_TRACE(testing::Message() << "row " << row << ", column " << col);
        // The day initials stay in view when the calendar opens on the last week.
        f.open(row == 0 ? lastWeek : shown);
        ASSERT_TRUE(f.calendar->isVisible());
        const QRect cell = view->visualRect(m->index(row, col));
        EXPECT_TRUE(view->viewport()->rect().contains(cell));  // whole, not cut off
        const QRect today = f.calendar->todayButton()->geometry();
        EXPECT_LE(view->mapTo(f.calendar, cell.bottomLeft()).y(), today.top());  // not behind "Täna"
        if (row == 0) {
          f.calendar->hide();
          continue;
        }
        const QDate day = firstCell.addDays((row - 1) * 7 + col);
        EXPECT_EQ(m->data(m->index(row, col)).toInt(), day.day());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        EXPECT_EQ(f.date(), day);
        EXPECT_FALSE(f.calendar->isVisible());
      }
    }
  }
}

// A whole date is typed or pasted over the one shown; what is not a date
// stays as typed, so that the save can refuse it.
TEST(DateEdit, WholeDateTypedOrPasted) {
  struct Case {
    const char* typed;
    QDate date;
    const char* shownAfterLeaving;
  };
  for (const Case& c :
       {Case{"15.03.2026", QDate(2026, 3, 15), "15.03.2026"}, Case{"1.3.26", QDate(2026, 3, 1), "01.03.2026"},
        Case{"31.02.2026", QDate(), "31.02.2026"}, Case{"29.02.2023", QDate(), "29.02.2023"},
        Case{"15a.0x3.2026", QDate(2026, 3, 15), "15.03.2026"},  // only digits and dots are taken
        Case{"", QDate(), ""}}) {
    QWidget box;
    auto* d = new DateEdit(&box);
    auto* next = new QLineEdit(&box);
    d->setDate(QDate(2008, 3, 5));
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    d->setFocus();
    d->selectAll();
    QTest::keyClick(d, Qt::Key_Delete);
    QTest::keyClicks(d, c.typed);
    EXPECT_EQ(d->date(), c.date) << c.typed;
    next->setFocus();
    EXPECT_EQ(d->text(), c.shownAfterLeaving) << c.typed;
  }
  DateEdit d;
  d.setDate(QDate(2008, 3, 5));
  QGuiApplication::clipboard()->setText("24.12.2025");
  d.selectAll();
  d.paste();
  EXPECT_EQ(d.date(), QDate(2025, 12, 24));
}

TEST(CorrespEdit, SuggestsAfterFiveCharactersAtMostSix) {
  CorrespEdit e;
  std::vector<Suggestion> list;
  for (int i = 1; i <= 8; ++i) list.push_back({QString("Selver %1").arg(i), 21, Cents(1000 * i), "Toit"});
  list.push_back({"selveri ladu", 21, Cents(100), ""});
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
  EXPECT_EQ(accepted[0][0].value<Suggestion>().amount, Cents(3000));
  EXPECT_EQ(e.text(), "Selver 3");
}

class CategoryComboTest : public RegisterDbTest {};

TEST_F(CategoryComboTest, ShowsOneBranchAndChoosesByIdOrClick) {
  AddCategories(db);
  start();
  CategoryCombo c;
  c.reload(dm->sortedCategories(), -1);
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
  expense.reload(dm->sortedCategories(), -1);
  income.reload(dm->sortedCategories(), 1);
  both.reload(dm->sortedCategories(), 0);  // both branches under their roots, as the register filter shows them
  EXPECT_EQ(expense.tree()->model(), income.tree()->model());
  EXPECT_EQ(expense.tree()->model(), both.tree()->model());
  ASSERT_TRUE(expense.selectId(21));
  ASSERT_TRUE(income.selectId(2));
  emit both.tree()->clicked(both.tree()->model()->index(1, 0, both.tree()->rootIndex()));
  EXPECT_EQ(both.text(), "Väljaminekud");
  EXPECT_EQ(both.chosenLevel(), 0);
  EXPECT_EQ(expense.chosenLevel(), 2);

  // The structure changes: a category added, the chosen one renamed, the other removed.
  db::Transaction t(dm->connection);
  db::ExecSql(dm->connection, t, "insert into expensetypes (id, master, name, inout) values (22, 20, 'Kohvik', -1)");
  db::ExecSql(dm->connection, t, "update expensetypes set name='Turg' where id=21");
  db::ExecSql(dm->connection, t, "delete from expensetypes where id=2");
  QSignalSpy changed(&expense, &CategoryCombo::changed);
  EXPECT_NE(expense.text(), "Turg");  // nothing is read before the commit announces it
  t.changed(db::BookPart::Categories);
  t.commit();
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
