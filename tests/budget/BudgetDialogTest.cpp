#include "BudgetFixture.h"
#include "Controls.h"

#include "budget/BudgetDialog.h"
#include "widgets/FormPlacement.h"
#include "widgets/ReportGrid.h"
#include "widgets/WindowRegistry.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace sentor;
using namespace sentor::test;

class BudgetWindow : public BudgetFixture {
 protected:
  // Taken once per test object; every year a test seeds or picks is counted from it.
  int thisYear = QDate::currentDate().year();

  static ReportGrid* grid(BudgetDialog& w) { return Control<ReportGrid>(w, "Grid"); }
  static QComboBox* years(BudgetDialog& w) { return Control<QComboBox>(w, "YearCombo"); }
  static QPushButton* button(BudgetDialog& w, const char* name) { return Control<QPushButton>(w, name); }
  static QAction* action(BudgetDialog& w, const char* name) { return Control<QAction>(w, name); }

  // Opens the cell's editor, types the text and presses Enter.
  static void typeInto(BudgetDialog& w, int col, int row, const QString& text) {
    // Qt's setCurrentCell takes (row, column), the reverse of ReportGrid's own (column, row)
    // methods.
    grid(w)->setCurrentCell(row, col);
    grid(w)->edit(grid(w)->currentIndex());
    QLineEdit* editor = openEditor(w);
    ASSERT_NE(editor, nullptr);
    // Clearing first makes the typed text replace the old value, and typing "" empties the cell.
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();  // the editor commits on the next turn of the event loop
  }
  static QModelIndex cursor(BudgetDialog& w) { return grid(w)->currentIndex(); }
  // The open cell editor (closed ones linger, hidden, until deleted).
  static QLineEdit* openEditor(BudgetDialog& w) {
    // Returns the first visible line edit under the viewport, or nullptr when no editor is open.
    for (QLineEdit* e : grid(w)->viewport()->findChildren<QLineEdit*>()) {
      if (e->isVisible()) return e;
    }
    return nullptr;
  }
};

TEST_F(BudgetWindow, OpensOnTheCurrentYear) {
  budget(thisYear, idElekter, 2, "45.5");
  BudgetDialog w(dm);
  EXPECT_EQ(WindowKey(*w.metaObject()), "TFBudget");
  EXPECT_EQ(w.windowTitle(), "Eelarve koostamine");
  // 26 years, newest first: thisYear+5 down to thisYear-20 (5 ahead, the current one, 20 back).
  ASSERT_EQ(years(w)->count(), 26);
  EXPECT_EQ(years(w)->itemText(0), QString::number(thisYear + 5));
  EXPECT_EQ(years(w)->itemText(25), QString::number(thisYear - 20));
  EXPECT_EQ(years(w)->currentText(), QString::number(thisYear));
  EXPECT_EQ(w.sheet().loadedYear(), thisYear);

  ReportGrid& g = *grid(w);
  // 17 columns: name columns, a hidden column 3, twelve months and "Kokku"; the header texts sit
  // in row 0.
  ASSERT_EQ(g.numCols(), 17);
  ASSERT_EQ(g.numRows(), rBalance + 1);
  const QStringList header{"Jaanuar", "Veebruar",  "Märts",    "Aprill",   "Mai",       "Juuni", "Juuli",
                           "August",  "September", "Oktoober", "November", "Detsember", "Kokku"};
  for (int c = kJan; c <= kTotal; ++c) EXPECT_EQ(g.cell(c, 0), header[c - kJan]);
  EXPECT_TRUE(g.isColumnHidden(3));
  EXPECT_EQ(g.cell(0, rBalance), "Jääk");
  // The "Jääk" label spans columns 0 to 2.
  EXPECT_EQ(g.mergedWidth(0, rBalance), 3);
  EXPECT_EQ(g.cell(2, rElekter), "Elekter");
  for (int r = 1; r < rBalance; ++r) EXPECT_NE(g.cell(3, r), "0") << r;  // no row for the reserved row
  // The amount "45.5" seeded for month 2 shows as "45,50" in February. With no income budgeted,
  // the balance is its negative.
  EXPECT_EQ(g.cell(kFeb, rElekter), "45,50");
  EXPECT_EQ(g.cell(kFeb, rBalance), "-45,50");
  // A month with no amount is blank, while "Kokku" shows "0,00".
  EXPECT_EQ(g.cell(kJan, rElekter), "");
  EXPECT_EQ(g.cell(kTotal, rAuto), "0,00");
  // The cursor starts on January of the first entry row.
  EXPECT_EQ(cursor(w), g.model()->index(rPohipalk, kJan));

  // Only month cells of entry rows are editable; "Kokku" is computed.
  EXPECT_TRUE(g.item(rElekter, kJan)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(g.item(rElekter, kTotal)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(g.item(rKodu, kJan)->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(g.item(rBalance, kJan)->flags() & Qt::ItemIsEditable);

  // Colours: summary rows in the tooltip colours, roots blue and red, the
  // balance green or red by its sign.
  EXPECT_EQ(g.styleOf(kJan, rKodu).background, w.palette().color(QPalette::ToolTipBase));
  EXPECT_FALSE(g.styleOf(kJan, rElekter).background.isValid());
  EXPECT_EQ(g.styleOf(kJan, rIncome).foreground, QColor(Qt::blue));
  EXPECT_EQ(g.styleOf(kJan, rExpense).foreground, QColor(Qt::red));
  EXPECT_TRUE(g.styleOf(kJan, rExpense).font.bold());
  // January's balance of 0 is dark green and February's -45,50 is red.
  EXPECT_EQ(g.styleOf(kJan, rBalance).foreground, QColor(Qt::darkGreen));
  EXPECT_EQ(g.styleOf(kFeb, rBalance).foreground, QColor(Qt::red));
}

// Typing at once goes into the first month of the first entry row, and
// Enter ends the typing instead of closing the window.
TEST_F(BudgetWindow, TypingAtOnceFillsTheFirstCell) {
  BudgetDialog w(dm);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  // The grid has the focus on opening, so typing at once goes into its current cell.
  EXPECT_EQ(QApplication::focusWidget(), grid(w));
  // Sent where the keyboard is, as a person types.
  QTest::keyClicks(static_cast<QWidget*>(nullptr), "150");
  QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
  QApplication::processEvents();
  // Still visible: Return ended the edit and did not reach the dialog's default button.
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(grid(w)->cell(kJan, rPohipalk), "150,00");
  // The 150 is rolled up into the income root row.
  EXPECT_EQ(grid(w)->cell(kJan, rIncome), "150,00");
  EXPECT_TRUE(w.sheet().changed());
}

// After a year that could not be read the grid takes nothing, so OK has no
// typed figures to lose.
TEST_F(BudgetWindow, FailedLoadMakesTheGridReadOnly) {
  budget(thisYear + 1, idElekter, 1, "40");
  BudgetDialog w(dm);
  // The constructor has already loaded the current year, so only the next load, of thisYear+1,
  // meets the missing table.
  w.sheet().CBudget.setSql("select mon,expense,amount,byear from no_such_table where byear=:year");
  w.show();
  years(w)->setCurrentText(QString::number(thisYear + 1));  // the year that cannot be read
  // The failed load shows exactly one error.
  ASSERT_EQ(ui->count(), 1);
  EXPECT_EQ(ui->lastMessage()->msgKind, MsgKind::Error);
  for (int row = 1; row < grid(w)->numRows(); ++row) {
    for (int col = kJan; col <= kTotal; ++col) {
      EXPECT_FALSE(grid(w)->item(row, col)->flags() & Qt::ItemIsEditable) << row << " " << col;
    }
  }
  grid(w)->setCurrentCell(rElekter, kJan);
  grid(w)->edit(grid(w)->currentIndex());
  // With every cell read-only, edit() opens no editor.
  EXPECT_EQ(openEditor(w), nullptr);
  QTest::mouseClick(button(w, "BOK"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  // OK then adds no message, and next year's stored 40 stays as it was.
  EXPECT_EQ(ui->count(), 1);
  EXPECT_EQ(stored(thisYear + 1, idElekter, 1), A(40));
}

TEST_F(BudgetWindow, TypedCellsAreCheckedAndRolledUp) {
  budget(thisYear, idElekter, 1, "40");
  BudgetDialog w(dm);
  w.show();
  struct Case {
    QString typed;
    QString cell;
    QString group;
    bool refused;
  };
  // The cases run in turn on the same cell. "neli" is refused with one message and the cell keeps
  // the seeded 40,00. "1 234,5" is read with its space separator. "12.345" shows rounded to 12,35.
  // An empty entry blanks the cell while the group and the expense total show 0,00.
  for (const Case& c : {Case{"neli", "40,00", "40,00", true}, Case{"1 234,5", "1 234,50", "1 234,50", false},
                        Case{"12.345", "12,35", "12,35", false}, Case{"", "", "0,00", false}}) {
    SCOPED_TRACE(c.typed.toStdString());
    ui->calls.clear();
    typeInto(w, kJan, rElekter, c.typed);
    EXPECT_EQ(ui->count(), c.refused ? 1 : 0);
    EXPECT_EQ(grid(w)->cell(kJan, rElekter), c.cell);
    EXPECT_EQ(grid(w)->cell(kJan, rKodu), c.group);
    EXPECT_EQ(grid(w)->cell(kTotal, rExpense), c.group);
  }
  // The editor offers the full value.
  typeInto(w, kFeb, rElekter, "8,3333");
  EXPECT_EQ(grid(w)->cell(kFeb, rElekter), "8,33");
  grid(w)->edit(grid(w)->currentIndex());
  QLineEdit* editor = openEditor(w);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->text(), "8,3333");
  QTest::keyClick(editor, Qt::Key_Escape);
  // Escape cancels this editor, and the sheet stays changed from the edits before.
  EXPECT_TRUE(w.sheet().changed());
}

TEST_F(BudgetWindow, KeyboardAndMouseSkipSummaryRows) {
  BudgetDialog w(dm);
  w.show();
  ReportGrid& g = *grid(w);
  struct Step {
    int key;
    int from;
    int expected;
  };
  // Up and Down pass over summary rows. Down from rAuto goes to rElekter and Up from rAuto to
  // rPreemia. At the first entry row (rPohipalk) Up stays, and at the last (rKyte) Down stays.
  for (const Step& s :
       {Step{Qt::Key_Down, rAuto, rElekter}, Step{Qt::Key_Up, rElekter, rAuto}, Step{Qt::Key_Down, rPreemia, rAuto},
        Step{Qt::Key_Up, rAuto, rPreemia}, Step{Qt::Key_Up, rPohipalk, rPohipalk}, Step{Qt::Key_Down, rKyte, rKyte}}) {
    g.setCurrentCell(s.from, kMar);
    QTest::keyClick(&g, static_cast<Qt::Key>(s.key));
    EXPECT_EQ(cursor(w), g.model()->index(s.expected, kMar)) << s.from << " " << s.key;
  }
  // Left from January stays among the months.
  g.setCurrentCell(rElekter, kJan);
  QTest::keyClick(&g, Qt::Key_Left);
  EXPECT_EQ(cursor(w), g.model()->index(rElekter, kJan));
  // A click on a group with categories lands on its first category below,
  // a click on a name on January of that row.
  g.setCurrentCell(rAuto, kMar);
  // A click on the group row rKodu lands on rElekter in the same month. A click on the name in
  // column 2 lands on January of that row.
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(rKodu, kMar)).center());
  EXPECT_EQ(cursor(w), g.model()->index(rElekter, kMar));
  QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(rKyte, 2)).center());
  EXPECT_EQ(cursor(w), g.model()->index(rKyte, kJan));
}

TEST_F(BudgetWindow, CopyAndSpreadFromTheKeyboard) {
  BudgetDialog w(dm);
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  grid(w)->setFocus();
  struct Case {
    Qt::Key key;
    const char* typed;
    QString month;
    QString total;
    QString balance;
  };
  // Ctrl+J spreads the amount typed in April: 100 / 12 shows as 8,33 a month, and the total is 12
  // × 8,33 = 99,96. Ctrl+K copies -50 to every month, for a total of -600,00 and a balance of
  // 600,00.
  for (const Case& c :
       {Case{Qt::Key_J, "100", "8,33", "99,96", "-99,96"}, Case{Qt::Key_K, "-50", "-50,00", "-600,00", "600,00"}}) {
    typeInto(w, kJan + 3, rElekter, c.typed);
    QTest::keyClick(grid(w), c.key, Qt::ControlModifier);
    for (int col = kJan; col <= BudgetSheet::kLastMonthCol; ++col) EXPECT_EQ(grid(w)->cell(col, rElekter), c.month);
    EXPECT_EQ(grid(w)->cell(kTotal, rElekter), c.total);
    EXPECT_EQ(grid(w)->cell(kTotal, rBalance), c.balance);
  }
  // Ctrl+C copies the cell and leaves the months alone.
  QGuiApplication::clipboard()->clear();
  typeInto(w, kJan + 3, rElekter, "70");
  QTest::keyClick(grid(w), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "70,00");
  // January still holds the -50,00 from the Ctrl+K case.
  EXPECT_EQ(grid(w)->cell(kJan, rElekter), "-50,00");
  // The same commands from the grid's popup menu.
  EXPECT_EQ(Control<QMenu>(w, "PopupMenu")->actions(),
            (QList<QAction*>{action(w, "Kopeerikikidelekuudele1"), action(w, "Jaotasummakikidekuudevahel1")}));
  EXPECT_EQ(action(w, "Kopeerikikidelekuudele1")->text(), "&Kopeeri kõikidele kuudele");
  EXPECT_EQ(action(w, "Jaotasummakikidekuudevahel1")->text(), "&Jaota summa kõikide kuude vahel");
  // January of rAuto holds no amount, so spreading is refused with a message.
  grid(w)->setCurrentCell(rAuto, kJan);
  action(w, "Jaotasummakikidekuudevahel1")->trigger();
  EXPECT_EQ(ui->lastText(), "Sisestage enne ühte lahtrisse jaotatav summa.");
}

TEST_F(BudgetWindow, ClosingKeepsOrDropsTheEdits) {
  enum How { Ok, Cancel, Esc, CloseButton };
  struct Case {
    How how;
    bool edit;
    std::deque<Answer> answers;
    QString question;
    bool closed;
    bool stored;
  };
  const QString dropAll = "Kas soovite kõik tehtud muudatused tühistada?";
  const QString dropLast = "Kas soovite viimati tehtud muudatused tühistada?";
  // Each case gives how the dialog is closed, whether it was edited, the queued answers, the
  // question expected, and whether the dialog closes and the edit is saved. Cancel or Esc with
  // edits asks about the last changes, and Yes drops them. The close button asks about all
  // changes, and No there saves them. Without edits, nothing is asked.
  const Case cases[] = {
      {Ok, true, {}, "", true, true},
      {Ok, false, {}, "", true, false},
      {Cancel, false, {}, "", true, false},
      {Cancel, true, {Answer::No}, dropLast, false, false},
      {Cancel, true, {Answer::Yes}, dropLast, true, false},
      {Esc, true, {Answer::Yes}, dropLast, true, false},
      {CloseButton, false, {}, "", true, false},
      {CloseButton, true, {Answer::Yes}, dropAll, true, false},
      {CloseButton, true, {Answer::No}, dropAll, true, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n++);
    // Each case starts from an empty budget table, so a stored amount can only come from that
    // case's own save.
    test::ExecCommitted(dm.connection, "delete from budget");
    BudgetDialog w(dm);
    w.show();
    if (c.edit) typeInto(w, kJan, rAuto, "25");
    ui->calls.clear();
    ui->answers = c.answers;
    switch (c.how) {
      case Ok: QTest::mouseClick(button(w, "BOK"), Qt::LeftButton); break;
      case Cancel: QTest::mouseClick(button(w, "BCancel"), Qt::LeftButton); break;
      case Esc: QTest::keyClick(&w, Qt::Key_Escape); break;
      case CloseButton: w.close(); break;
    }
    EXPECT_EQ(ui->count() ? ui->lastText() : QString(), c.question);
    if (ui->count()) {
      // Every question asked on closing defaults to No.
      EXPECT_EQ(ui->lastMessage()->buttons.defaultButton, Answer::No);
    }
    EXPECT_EQ(!w.isVisible(), c.closed);
    EXPECT_EQ(stored(thisYear, idAuto, 1), c.stored ? A(25) : -1);
    // The dialog is accepted only when its edits were saved and it closed.
    if (c.edit && c.closed && c.stored) {
      EXPECT_EQ(w.result(), QDialog::Accepted);
    }
  }
}

TEST_F(BudgetWindow, OkThatCannotSaveLetsTheUserStay) {
  budget(thisYear, idAuto, 1, "5");
  BudgetDialog w(dm);
  w.show();
  typeInto(w, kJan, rAuto, "25");
  // An uncommitted update of the budget rows in another transaction makes the save on OK fail.
  db::Transaction other(dm.connection);
  db::ExecSql(dm.connection, other, "update budget set amount=6");
  ui->answers.push_back(Answer::No);
  QTest::mouseClick(button(w, "BOK"), Qt::LeftButton);
  // Two messages: the save error, then the question about all changes; answering No keeps the
  // window open with the typed 25.
  ASSERT_EQ(ui->count(), 2);
  EXPECT_EQ(ui->calls[0].msgKind, MsgKind::Error);
  EXPECT_EQ(ui->lastText(), "Kas soovite kõik tehtud muudatused tühistada?");
  EXPECT_EQ(ui->lastMessage()->buttons.defaultButton, Answer::No);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(grid(w)->cell(kJan, rAuto), "25,00");
  // Once the other transaction is rolled back, the same OK saves and closes.
  other.rollback();
  QTest::mouseClick(button(w, "BOK"), Qt::LeftButton);
  EXPECT_FALSE(w.isVisible());
  EXPECT_EQ(stored(thisYear, idAuto, 1), A(25));
}

TEST_F(BudgetWindow, YearListLoadsTheChosenYear) {
  budget(thisYear - 1, idAuto, 1, "5");
  BudgetDialog w(dm);
  w.show();
  typeInto(w, kJan, rAuto, "25");
  ui->answers.push_back(Answer::Yes);
  years(w)->setCurrentText(QString::number(thisYear - 1));
  // Changing the year with unsaved edits asks to save them; the Yes queued above saves 25 for the
  // current year before the other year loads.
  EXPECT_EQ(ui->lastText(), "Kas soovite jooksva aasta muudatused salvestada?");
  EXPECT_EQ(w.sheet().loadedYear(), thisYear - 1);
  EXPECT_EQ(grid(w)->cell(kJan, rAuto), "5,00");
  EXPECT_EQ(stored(thisYear, idAuto, 1), A(25));
  // A newly loaded year puts the cursor back on the first cell.
  EXPECT_EQ(cursor(w), grid(w)->model()->index(rPohipalk, kJan));

  // When the edits cannot be saved the list goes back to the year shown.
  typeInto(w, kJan, rAuto, "7");
  db::Transaction other(dm.connection);
  db::ExecSql(dm.connection, other, "update budget set amount=6");
  ui->answers.push_back(Answer::Yes);
  years(w)->setCurrentText(QString::number(thisYear));
  // A failed save puts the list back on the year still shown, and the typed 7 stays in the grid.
  EXPECT_EQ(years(w)->currentText(), QString::number(thisYear - 1));
  EXPECT_EQ(w.sheet().loadedYear(), thisYear - 1);
  EXPECT_EQ(grid(w)->cell(kJan, rAuto), "7,00");
}

TEST_F(BudgetWindow, ImportAndDeleteButtons) {
  budget(thisYear - 1, idElekter, 3, "12.34");
  budget(thisYear, idAuto, 1, "5");
  BudgetDialog w(dm);
  EXPECT_EQ(button(w, "BImport")->text(), "Eelmise aasta import");
  EXPECT_EQ(button(w, "BImport")->toolTip(), "Eelmise aasta eelarve import");
  EXPECT_EQ(button(w, "BDelete")->text(), "Eelarve kustutamine");
  EXPECT_EQ(button(w, "BDelete")->toolTip(), "Jooksva eelarve kustutamine");
  // The Yes confirms the import. It replaces the grid with last year's figures: March's 12,34
  // appears and this year's Auto 5 is gone.
  ui->answers.push_back(Answer::Yes);
  button(w, "BImport")->click();
  EXPECT_EQ(grid(w)->cell(kMar, rElekter), "12,34");
  EXPECT_EQ(grid(w)->cell(kJan, rAuto), "");
  ui->answers.push_back(Answer::Yes);
  button(w, "BDelete")->click();
  EXPECT_EQ(grid(w)->cell(kMar, rElekter), "");
  // Deleting removes only the loaded year's rows, so last year's one row remains.
  EXPECT_EQ(rows(QString("byear=%1").arg(thisYear)), 0);
  EXPECT_EQ(rows(QString("byear=%1").arg(thisYear - 1)), 1);
}

TEST_F(BudgetWindow, HelpAndPlacement) {
  {
    BudgetDialog w(dm);
    w.show();
    EXPECT_EQ(button(w, "BHelp")->text(), "&Spikker");
    // The Help button and F1 each ask for the same page, so two requests are recorded.
    button(w, "BHelp")->click();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_F1);
    ASSERT_EQ(ui->helpFiles().size(), 2);
    for (const QString& page : ui->helpFiles()) EXPECT_TRUE(page.endsWith("/50.html")) << page.toStdString();
    // The geometry set here is written on OK under the dialog's key section and restored by the
    // next dialog.
    w.setGeometry(40, 50, 900, 500);
    button(w, "BOK")->click();
  }
  // Under the section the window always had.
  QFile ini(FormsIniFile());
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QString::fromUtf8(ini.readAll()).split('\n').contains("[TFBudget]"));
  BudgetDialog again(dm);
  EXPECT_EQ(again.geometry(), QRect(40, 50, 900, 500));
}

TEST_F(BudgetWindow, RegisteredForTheMainMenu) {
  // RegisterBudgetWindows registers a runner under "TFBudget", which the menu table has as a
  // Dialog item; checkedKey would throw otherwise.
  RegisterBudgetWindows();
  ASSERT_TRUE(FindDialogRunner("TFBudget"));
}
