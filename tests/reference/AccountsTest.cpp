/*
 * Tests the accounts dialog against a seeded database. AccountsDialog shows an AccountsTable, an
 * EditableTable, in the grid named "Grid", with tool buttons that insert, post, cancel and delete
 * rows and OK/Cancel buttons that end the session. Edits go through setText and setLookupId and
 * are validated on post, with refusals shown through the scripted UI. saveChanges posts and
 * commits, after which committed() reads what was stored. Deleting an account is checked as a move
 * of the row to its negated id, and commits are checked for the change announcements they send.
 */
#include "ModelTester.h"
#include "ReferenceFixture.h"
#include "reference/AccountsDialog.h"
#include "Announcements.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace sentor;

namespace {

// Reads NAME in display order, so the result shows both the sort order and which rows the table
// leaves out.
QStringList names(const EditableTable& t) {
  QStringList out;
  for (int r = 0; r < t.rows(); ++r) out << t.value(r, "NAME").asString();
  return out;
}

// -1 when no row has the name.
int rowOf(const EditableTable& t, const QString& name) { return names(t).indexOf(name); }

QTableView* grid(const AccountsDialog& dlg) { return test::Control<QTableView>(dlg, "Grid"); }

}  // namespace

class AccountsEditor : public ReferenceTest {
 protected:
  void SetUp() override {
    ReferenceTest::SetUp();
    seedAccounts();
    // A row with a negative id that the list test expects not to see, the same form a deleted
    // account takes.
    db.exec("insert into accounts (id, name, atype, balance, groupid) values (-7, 'Suletud konto', 1, 0, 0)");
    start();
  }
};

TEST_F(AccountsEditor, ListsAccountsByNameWithTypeAndOwnerNames) {
  AccountsDialog dlg(dm);
  dlg.show();
  AccountsTable& t = dlg.accounts();
  const auto tester = test::TestModel(&t);
  EXPECT_EQ(dlg.windowTitle(), "Kontode haldus");
  // Sorted by name, with the negative-id row left out.
  EXPECT_EQ(names(t), (QStringList{"Krediitkaart", "Rahakott", "Swedbank arvelduskonto"}));  // no deleted account
  const int card = rowOf(t, "Krediitkaart");
  EXPECT_EQ(t.text(card, AccountsTable::colType), "Krediitkaart");
  EXPECT_EQ(t.text(card, AccountsTable::colOwner), "Mari");
  // Balances are shown with a space between thousands and a comma before the two decimals.
  EXPECT_EQ(t.text(rowOf(t, "Swedbank arvelduskonto"), AccountsTable::colBalance), "1 520,40");
  // Owner group 0 is shown as the whole family.
  EXPECT_EQ(t.text(rowOf(t, "Swedbank arvelduskonto"), AccountsTable::colOwner), "Kogu pere");

  QStringList headings;
  for (int c = 0; c < t.columnCount(); ++c) headings << t.headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headings, (QStringList{"Konto nimi", "Konto liik", "Konto/kaardi number", "Algsaldo", "Konto alluvus"}));

  // A click on a heading sorts; a second click on the same turns the order.
  grid(dlg)->horizontalHeader()->sectionClicked(AccountsTable::colName);
  // The list opens sorted by name, so this first click on the name heading already reverses it.
  EXPECT_EQ(names(t), (QStringList{"Swedbank arvelduskonto", "Rahakott", "Krediitkaart"}));
  // Type sorts by the type's shown label, not its id, hence the order in the note.
  grid(dlg)->horizontalHeader()->sectionClicked(AccountsTable::colType);  // Krediitkaart, Pangakonto, Sularaha
  EXPECT_EQ(names(t), (QStringList{"Krediitkaart", "Swedbank arvelduskonto", "Rahakott"}));
}

TEST_F(AccountsEditor, NewAccountBelongsToTheWholeFamily) {
  AccountsDialog dlg(dm);
  dlg.show();
  AccountsTable& t = dlg.accounts();
  const auto tester = test::TestModel(&t);
  // BInsert appends a row and puts the table in Insert state; the ID comes filled in before
  // anything is typed.
  test::Control<QToolButton>(dlg, "BInsert")->click();
  ASSERT_EQ(t.state(), RowState::Insert);
  const int row = t.currentRow();
  EXPECT_EQ(row, t.rows() - 1);  // appended at the end
  EXPECT_EQ(t.value(row, "ID").asInt(), 51);
  EXPECT_EQ(t.text(row, AccountsTable::colOwner), "Kogu pere");
  // A new row starts with owner group 0 and a zero balance.
  EXPECT_EQ(t.text(row, AccountsTable::colBalance), "0,00");
  EXPECT_EQ(t.data(t.index(row, 0), Qt::BackgroundRole).value<QColor>(), EditableTable::stateColor(RowState::Insert));

  ASSERT_TRUE(t.setText(row, AccountsTable::colName, "Pere hoius"));
  ASSERT_TRUE(t.setLookupId(row, AccountsTable::colType, 5));
  // Typed in the shown format, a space between thousands and a comma before decimals, this is
  // stored as -1200.50.
  ASSERT_TRUE(t.setText(row, AccountsTable::colBalance, "-1 200,5"));
  dlg.saveChanges();
  // A clean save closes the dialog and shows no message.
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(ui->count(), 0);
  EXPECT_EQ(committed("select groupid from accounts where id=51").asInt(), 0);
  EXPECT_EQ(committed("select atype from accounts where id=51").asInt(), 5);
  EXPECT_DOUBLE_EQ(committed("select balance from accounts where id=51").asDouble(), -1200.50);
}

TEST_F(AccountsEditor, EditingInTheGrid) {
  AccountsDialog dlg(dm);
  dlg.show();
  AccountsTable& t = dlg.accounts();
  const auto tester = test::TestModel(&t);
  const int row = rowOf(t, "Swedbank arvelduskonto");

  // Enter ends a cell edit and leaves the dialog open.
  const QModelIndex name = t.index(row, AccountsTable::colName);
  grid(dlg)->setCurrentIndex(name);
  grid(dlg)->edit(name);
  auto* line = grid(dlg)->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  // The cell editor limits names to 60 characters.
  EXPECT_EQ(line->maxLength(), 60);
  line->setText("Swedbank");
  // Enter ends only the cell edit; the row stays in Edit until it is posted.
  QTest::keyClick(line, Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(t.value(row, "NAME").asString(), "Swedbank");
  EXPECT_EQ(t.state(), RowState::Edit);

  // The type and the owner come from drop-down lists.
  const QModelIndex owner = t.index(row, AccountsTable::colOwner);
  grid(dlg)->setCurrentIndex(owner);
  grid(dlg)->edit(owner);
  auto* combo = grid(dlg)->findChild<QComboBox*>();
  ASSERT_NE(combo, nullptr);
  QStringList items;
  for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
  EXPECT_TRUE(items.contains("Kogu pere") && items.contains("Mari") && items.contains("Jaan"))
      << items.join(",").toStdString();
  EXPECT_EQ(combo->currentText(), "Kogu pere");
  combo->setCurrentIndex(combo->findText("Jaan"));
  // setCurrentIndex alone does not emit activated, which Qt sends only on a user's choice, so the
  // signal is raised by hand to make the delegate write the owner back.
  emit combo->activated(combo->currentIndex());
  EXPECT_EQ(t.state(), RowState::Edit);
  // The owner column stores the group id; choosing "Jaan" writes 11.
  EXPECT_EQ(t.value(row, "GROUPID").asInt(), 11);
  EXPECT_EQ(t.text(row, AccountsTable::colOwner), "Jaan");
  dlg.saveChanges();
  EXPECT_EQ(committed("select groupid from accounts where id=1").asInt(), 11);
  EXPECT_EQ(committed("select name from accounts where id=1").asString(), "Swedbank");
}

TEST_F(AccountsEditor, BadInputIsRefusedAndNothingTypedIsLost) {
  struct Case {
    QString name, number, balance;
    bool typed;
    QString shown, message;
  };
  // Each case breaks one rule. A name that is blank or only spaces is refused, as is a missing
  // type (typed false) or a balance that is not an amount with at most two decimals. An IBAN with
  // wrong check digits is refused, and so is one of the wrong length. A refused balance stays
  // shown as typed, while a valid one is shown reformatted as "100,00".
  const Case cases[] = {
      {"", "", "100", true, "100,00", "Palun sisestage konto nimi"},
      {"   ", "", "100", true, "100,00", "Palun sisestage konto nimi"},
      {"Hoius", "", "100", false, "100,00", "Palun valige konto liik"},
      {"Hoius", "", "sada", true, "sada", "Algsaldo peab olema summa (näiteks 1 234,56), mitte \"sada\"."},
      {"Hoius", "", "12,345", true, "12,345", "Algsaldo peab olema summa (näiteks 1 234,56), mitte \"12,345\"."},
      {"Hoius", "EE717700771001234567", "100", true, "100,00",
       "IBANi EE717700771001234567 kontrollnumbrid ei klapi: need peaksid olema 28, mitte 71. "
       "Kui kontrollnumbrid on õiged, on viga kontonumbris."},
      {"Hoius", "EE28770077100123456", "100", true, "100,00",
       "Eesti IBAN on 20 märki pikk (EE ja 18 numbrit), sisestatud on 19 märki."},
  };
  // Each case opens its own dialog, so its refusals and ui count start from what earlier cases
  // left.
  for (const Case& c : cases) {
    SCOPED_TRACE((c.message + " / " + c.balance).toStdString());
    AccountsDialog dlg(dm);
    dlg.show();
    AccountsTable& t = dlg.accounts();
    const auto tester = test::TestModel(&t);
    ASSERT_TRUE(t.insert());
    const int row = t.currentRow();
    t.setText(row, AccountsTable::colName, c.name);
    t.setText(row, AccountsTable::colNumber, c.number);
    if (c.typed) t.setLookupId(row, AccountsTable::colType, 1);
    t.setText(row, AccountsTable::colBalance, c.balance);
    // Counted after the typing, because a bad IBAN is already reported the moment it is typed.
    const int before = ui->count();

    // Post is the first of five refusals that each show the message again; leaving the row, moving
    // the grid, saving and closing all try to post.
    EXPECT_FALSE(t.post());
    EXPECT_EQ(ui->lastText(), c.message);
    // setCurrentRow refuses because moving away would post the invalid row.
    EXPECT_FALSE(t.setCurrentRow(0));           // leaving the row would post it
    grid(dlg)->setCurrentIndex(t.index(0, 0));  // the grid comes back to it
    QCoreApplication::processEvents();
    // The grid's move is undone once the event loop runs, putting the cursor back on the unposted
    // row.
    EXPECT_EQ(grid(dlg)->currentIndex().row(), row);
    dlg.saveChanges();  // so would OK: the dialog stays
    EXPECT_TRUE(dlg.isVisible());
    dlg.close();  // and so would the close box
    EXPECT_TRUE(dlg.isVisible());
    // One message each for post, setCurrentRow, the grid move, saveChanges and close.
    EXPECT_EQ(ui->count(), before + 5);
    EXPECT_EQ(t.state(), RowState::Insert);
    EXPECT_EQ(t.currentRow(), row);
    EXPECT_EQ(t.value(row, "NAME").asString(), c.name);
    EXPECT_EQ(t.value(row, "NUMBER").asString(), c.number);
    EXPECT_EQ(t.text(row, AccountsTable::colBalance), c.shown);

    // Once mended, the row goes in.
    t.setText(row, AccountsTable::colName, "Hoius");
    // With the name "Hoius", no number, type 1 and a balance of 100, every rule passes.
    t.setText(row, AccountsTable::colNumber, "");
    t.setLookupId(row, AccountsTable::colType, 1);
    t.setText(row, AccountsTable::colBalance, "100");
    EXPECT_TRUE(t.post());
    EXPECT_EQ(t.text(row, AccountsTable::colBalance), "100,00");
    // The Yes answers cancelChanges' question about discarding, so nothing from any case reaches
    // the database, as the final count checks.
    ui->answers.push_back(Answer::Yes);
    dlg.cancelChanges();
  }
  EXPECT_EQ(committedCount("select count(*) from accounts where name='Hoius'"), 0);
}

// A number typed as an IBAN is checked at once; a domestic number is not.
TEST_F(AccountsEditor, IbanIsCheckedAsTyped) {
  // The number is checked as it is set, before any post, but only when it looks like an IBAN.
  AccountsDialog dlg(dm);
  dlg.show();
  AccountsTable& t = dlg.accounts();
  const auto tester = test::TestModel(&t);
  ASSERT_TRUE(t.insert());
  const int row = t.currentRow();
  t.setText(row, AccountsTable::colName, "Hoius");
  t.setLookupId(row, AccountsTable::colType, 1);
  const struct {
    const char* number;
    bool said;
  } typed[] = {{"EE717700771001234567", true}, {"221020145685", false}, {"EE28 7700 7710 0123 4567", false}};
  // The first number has wrong check digits, so it is reported at once. The second is a domestic
  // number and is not checked. The third is a valid IBAN typed in groups of four, so nothing is
  // said.
  for (const auto& c : typed) {
    SCOPED_TRACE(c.number);
    const int before = ui->count();
    t.setText(row, AccountsTable::colNumber, c.number);
    EXPECT_EQ(ui->count(), before + (c.said ? 1 : 0));
    if (c.said) {
      EXPECT_TRUE(ui->lastText().startsWith("IBANi EE717700771001234567 kontrollnumbrid ei klapi"));
    }
  }
  EXPECT_TRUE(t.post());
  dlg.saveChanges();
  // The number is stored as typed, spaces included.
  EXPECT_EQ(committed("select number from accounts where name='Hoius'").asString(), "EE28 7700 7710 0123 4567");
}

// Enter ends the cell edit; a second Enter presses OK, which must not store
// an account that has no type.
TEST_F(AccountsEditor, EnterOnAHalfTypedRowKeepsItForEditing) {
  AccountsDialog dlg(dm);
  dlg.show();
  // The dialog is made the active window before the key presses that follow.
  QApplication::setActiveWindow(&dlg);
  AccountsTable& t = dlg.accounts();
  const auto tester = test::TestModel(&t);
  // Clicking BInsert leaves a line editor open in the new row's first cell, which findChild picks
  // up.
  test::Control<QToolButton>(dlg, "BInsert")->click();
  auto* line = grid(dlg)->findChild<QLineEdit*>();
  ASSERT_NE(line, nullptr);
  QTest::keyClicks(line, "Hoius");
  QTest::keyClick(line, Qt::Key_Return);
  QCoreApplication::processEvents();
  const int before = ui->count();
  // With the cell edit already ended, this second Enter goes to the dialog as OK, which tries to
  // post the row.
  QTest::keyClick(grid(dlg), Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_EQ(ui->count(), before + 1);
  EXPECT_EQ(ui->lastText(), "Palun valige konto liik");
  EXPECT_TRUE(dlg.isVisible());
  const int row = t.currentRow();
  EXPECT_EQ(t.state(), RowState::Insert);
  EXPECT_EQ(t.value(row, "NAME").asString(), "Hoius");
  // The refused row stays unposted, in Insert, with its typed name.
  EXPECT_EQ(committedCount("select count(*) from accounts where name='Hoius'"), 0);

  // With a type the same Enter keeps it.
  ASSERT_TRUE(t.setLookupId(row, AccountsTable::colType, 4));
  // Once a type is set, the same Enter posts, commits and closes.
  QTest::keyClick(grid(dlg), Qt::Key_Return);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(committedCount("select count(*) from accounts where name='Hoius' and atype=4"), 1);
}

TEST_F(AccountsEditor, CancelAndCloseOutcomes) {
  struct Case {
    Way way;
    Answer answer;  // to the cancel question; Answer::None when none is expected
    bool staysOpen, kept;
  };
  // Cancel and Escape ask before throwing changes away: Yes closes and discards, No keeps the
  // dialog open with the row still unsaved. The close box and OK keep the changes without asking.
  const Case cases[] = {
      {CancelButton, Answer::Yes, false, false}, {CancelButton, Answer::No, true, false},
      {EscapeKey, Answer::Yes, false, false},    {EscapeKey, Answer::No, true, false},
      {CloseBox, Answer::None, false, true},     {OkButton, Answer::None, false, true},
  };
  int n = 0;
  // Records the change announcements sent on the dialog's connection.
  test::Announcements announced(dm.connection);
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    announced.seen.clear();
    // A new name for each case, so the committed count sees only that case's row.
    const QString name = QString("Uus konto %1").arg(++n);
    AccountsDialog dlg(dm);
    dlg.show();
    ASSERT_TRUE(dlg.accounts().insert());
    dlg.accounts().setText(dlg.accounts().currentRow(), AccountsTable::colName, name);
    dlg.accounts().setLookupId(dlg.accounts().currentRow(), AccountsTable::colType, 1);
    CloseAndExpectQuestion(dlg, c.way, c.answer, *ui);
    EXPECT_EQ(dlg.isVisible(), c.staysOpen);
    if (c.staysOpen) {  // the new row is still there, unsaved
      EXPECT_EQ(dlg.accounts().state(), RowState::Insert);
      EXPECT_EQ(dlg.accounts().value(dlg.accounts().currentRow(), "NAME").asString(), name);
    }
    EXPECT_EQ(committedCount("select count(*) from accounts where name='" + name + "'"), c.kept ? 1 : 0);
    // A kept case announces exactly one change, to the accounts part. A discarded one announces
    // nothing.
    EXPECT_EQ(announced.seen, c.kept ? std::vector<db::BookChanges>{test::Announcements::of({db::BookPart::Accounts})}
                                     : std::vector<db::BookChanges>{});
  }
  // Nothing changed: Katkesta closes without asking.
  announced.seen.clear();
  // With no edits, Cancel neither asks nor announces.
  AccountsDialog dlg(dm);
  dlg.show();
  const int before = ui->count();
  test::Control<QPushButton>(dlg, "BCancel")->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(ui->count(), before);
  EXPECT_TRUE(announced.seen.empty());
}

TEST_F(AccountsEditor, DeletedAccountKeepsItsRowUnderANegatedId) {
  AccountsDialog dlg(dm);
  dlg.show();
  AccountsTable& t = dlg.accounts();
  const auto tester = test::TestModel(&t);
  ASSERT_TRUE(t.setCurrentRow(rowOf(t, "Krediitkaart")));

  // This queued No is the answer to the delete question.
  ui->answers.push_back(Answer::No);  // a No leaves the row alone
  test::Control<QToolButton>(dlg, "BDeleteRow")->click();
  EXPECT_EQ(ui->lastText(),
            "Kas soovite kindlasti seda kontot kustutada? Kõik selle kontoga seotud tehingud lähevad kaduma.");
  // No is the default button, so an Enter on the question keeps the account.
  EXPECT_EQ(ui->lastMessage()->buttons.defaultButton, Answer::No);
  EXPECT_EQ(t.state(), RowState::Browse);

  ui->answers.push_back(Answer::Yes);
  test::Control<QToolButton>(dlg, "BDeleteRow")->click();
  EXPECT_EQ(t.state(), RowState::Delete);
  // In Delete state the post button's tooltip becomes the delete label and the row-cancel button
  // backs out of the deletion.
  EXPECT_EQ(test::Control<QToolButton>(dlg, "BPost")->toolTip(), "Kustuta");
  EXPECT_EQ(test::Control<QToolButton>(dlg, "BCancelRow")->toolTip(), "Katkesta");
  EXPECT_EQ(t.data(t.index(t.currentRow(), 0), Qt::BackgroundRole).value<QColor>(),
            EditableTable::stateColor(RowState::Delete));
  // Posting the deletion takes the row out of the list, and the post button's tooltip goes back to
  // the save label.
  test::Control<QToolButton>(dlg, "BPost")->click();
  EXPECT_EQ(names(t), (QStringList{"Rahakott", "Swedbank arvelduskonto"}));
  EXPECT_EQ(test::Control<QToolButton>(dlg, "BPost")->toolTip(), "Salvesta");
  test::Control<QPushButton>(dlg, "BOK")->click();

  // The account is stored under id -3, the negation of its id 3, and keeps its name.
  EXPECT_EQ(committedCount("select count(*) from accounts where id=-3 and name='Krediitkaart'"), 1);
  EXPECT_EQ(committedCount("select count(*) from accounts where id=3"), 0);
  // The account's entry follows it to accid -3, but the v_movements view no longer shows it.
  EXPECT_EQ(committedCount("select count(*) from movements where accid=-3"), 1);  // the entry stays...
  EXPECT_EQ(committedCount("select count(*) from v_movements"), 0);               // ...out of every report
  // A query limited to ids above -1 returns only the two remaining accounts, as the account lists
  // see them.
  EXPECT_EQ(db::Query(dm.connection, dm.reader, "SELECT * FROM ACCOUNTS where id>-1").fetchAll().size(),
            2u);  // and out of the account lists
}

TEST_F(AccountsEditor, AccountInUseCannotBeDeleted) {
  // The installed database carries the negated id into the entries; one that
  // refuses instead reports error 335544347 (here: the id would become null).
  {
    db::Transaction t(dm.connection);
    // The trigger nulls the new id when an account that has entries is given a negative id, so the
    // update is refused. Every other update passes untouched.
    db::ExecSql(dm.connection, t,
                "CREATE TRIGGER ACCOUNT_IN_USE FOR ACCOUNTS ACTIVE BEFORE UPDATE POSITION 0 AS BEGIN "
                "IF (NEW.ID < 0 AND EXISTS(SELECT 1 FROM MOVEMENTS WHERE ACCID = OLD.ID)) THEN NEW.ID = NULL; END");
    t.commit();
  }
  AccountsDialog dlg(dm);
  dlg.show();
  AccountsTable& t = dlg.accounts();
  const auto tester = test::TestModel(&t);
  ASSERT_TRUE(t.setCurrentRow(rowOf(t, "Krediitkaart")));
  ui->answers.push_back(Answer::Yes);
  // The queued Yes answers the delete question.
  dlg.deleteRow();
  const int before = ui->count();
  // The refused post shows one message of its own and gives the deletion up, leaving the row in
  // Browse and still current.
  EXPECT_FALSE(t.post());
  EXPECT_EQ(ui->count(), before + 1);
  EXPECT_EQ(ui->lastText(), "Kasutusel olevat kontot ei saa kustutada");
  EXPECT_EQ(t.state(), RowState::Browse);  // the deletion is given up
  EXPECT_EQ(rowOf(t, "Krediitkaart"), t.currentRow());

  // An account without entries still goes.
  ASSERT_TRUE(t.setCurrentRow(rowOf(t, "Rahakott")));
  // Rahakott has no entries, so the trigger lets its id become -2.
  ui->answers.push_back(Answer::Yes);
  dlg.deleteRow();
  EXPECT_TRUE(t.post());
  dlg.saveChanges();
  EXPECT_EQ(committedCount("select count(*) from accounts where id=-2"), 1);
  // The refused account stays under its own id 3.
  EXPECT_EQ(committedCount("select count(*) from accounts where id=3"), 1);
}

TEST(AccountsPostError, OnlyARefusedDeletionGetsItsOwnMessage) {
  ScopedScriptedUi ui;
  struct Case {
    long code;
    RowState state;
    bool handled;
  };
  // Only a validation error raised while deleting counts as an account in use. The same error
  // while editing, or a foreign-key error while deleting, is left for the caller (false) with no
  // message.
  for (const Case c :
       {Case{db::kErrValidation, RowState::Delete, true}, Case{db::kErrValidation, RowState::Edit, false},
        Case{db::kErrForeignKey, RowState::Delete, false}}) {
    const db::DbError e("validation error", {335544569, c.code});
    EXPECT_EQ(AccountsTable::handlePostError(e, c.state), c.handled) << c.code;
  }
  // Across the three calls exactly one message was shown, from the handled case.
  EXPECT_EQ(ui->texts(), QStringList{"Kasutusel olevat kontot ei saa kustutada"});
}
