/*
 * Checks the reference dialogs from the outside: each is registered for the menu under its window
 * key, F1 and the help button both open its help page, and closing it records a section under that
 * key in forms.ini. It also checks that the accounts grid's bar buttons carry their tooltips and
 * that OK is the default button. It checks that Escape followed at once by Enter keeps pending
 * edits, so OK then commits them exactly once. The fixture starts the data module before any test
 * body runs, so every test can use dm and ui.
 */
#include "ReferenceFixture.h"
#include "widgets/FormPlacement.h"
#include "widgets/WindowRegistry.h"
#include "reference/AccountsDialog.h"
#include "reference/BudgetStructureDialog.h"
#include "reference/OwnersDialog.h"
#include "reference/Reference.h"

#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace sentor;

class ReferenceWindows : public ReferenceTest {
 protected:
  void SetUp() override {
    // The base fixture's setup must run before start(), because start() works on what that setup
    // prepared.
    ReferenceTest::SetUp();
    start();
  }
};

// One case for each reference window, checked in one pass: registry entry, meta-object key, help
// from both routes, and the saved place.
TEST_F(ReferenceWindows, RegisteredForTheMenuWithTheirHelpAndPlace) {
  RegisterReferenceWindows();
  struct Case {
    const char* key;
    // Returns a raw dialog that the unique_ptr at the top of the loop takes over, so each case's
    // dialog is deleted before the next case starts.
    std::function<QDialog*(TDModule&)> make;
    QString help;  // page of the help context
  };
  const Case cases[] = {
      {"TFAndmeloend", [](TDModule& m) { return new AccountsDialog(m); }, "30.html"},
      {"TFAccountGroups", [](TDModule& m) { return new OwnersDialog(m); }, "150.html"},
      {"TFExpenseTypes", [](TDModule& m) { return new BudgetStructureDialog(m); }, "10.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // A runner found under the key means the menu can open this window by name.
    EXPECT_TRUE(static_cast<bool>(FindDialogRunner(c.key)));
    std::unique_ptr<QDialog> dlg(c.make(dm));
    // The dialog class must map to the same key the registry and forms.ini use, for example
    // AccountsDialog to "TFAndmeloend".
    EXPECT_EQ(WindowKey(*dlg->metaObject()), c.key);
    dlg->show();
    dlg->activateWindow();
    // keyClick goes to the active window, so F1 would be lost if the dialog were not yet active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    // Clearing the recorded calls leaves only this case's help requests for the count below.
    ui->calls.clear();
    QTest::keyClick(dlg.get(), Qt::Key_F1);
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
      if (b->text() == "&Spikker") b->click();
    // Exactly two requests are expected: one from F1 and one from the button whose text is
    // "&Spikker".
    ASSERT_EQ(ui->helpFiles().size(), 2);
    // Each request must name this window's page, for example a path ending in "/30.html" for the
    // accounts dialog.
    for (const QString& page : ui->helpFiles()) EXPECT_TRUE(page.endsWith("/" + c.help)) << page.toStdString();
    // Closing the dialog is what writes its placement, so the ini file is read only after this
    // step.
    dlg->close();
    // forms.ini keeps the place under the section the window always had.
    QFile ini(FormsIniFile());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The file is split into lines and must contain the exact section header, such as
    // "[TFExpenseTypes]".
    EXPECT_TRUE(QString::fromUtf8(ini.readAll()).split('\n').contains(QString("[%1]").arg(c.key)));
  }
}

// The tooltips are gathered in bar order, so a swapped pair of buttons fails the list comparison
// as well as a wrong text.
TEST_F(ReferenceWindows, GridBarsCarryTheirTooltips) {
  AccountsDialog dlg(dm);
  QStringList tips;
  for (const char* name :
       {"BFirst", "BPrior", "BNext", "BLast", "BInsert", "BDeleteRow", "BEdit", "BPost", "BCancelRow", "BRefresh"})
    tips << test::Control<QToolButton>(dlg, name)->toolTip();
  EXPECT_EQ(tips, (QStringList{"Esimene rida", "Eelmine rida", "Järgmine rida", "Viimane rida", "Lisa uus rida",
                               "Kustuta rida", "Muuda", "Salvesta", "Katkesta", "Värskenda andmeid"}));
  EXPECT_EQ(test::Control<QPushButton>(dlg, "BOK")->text(), "OK");
  // As the default button, OK is the one Enter triggers when no other button has focus.
  EXPECT_TRUE(test::Control<QPushButton>(dlg, "BOK")->isDefault());
  EXPECT_EQ(test::Control<QPushButton>(dlg, "BCancel")->text(), "Katkesta");
}

// Escape asks whether to throw the changes away; an Enter pressed at once must
// keep them (the safe answer is the default on the real box).
TEST_F(ReferenceWindows, EscapeThenEnterKeepsTheChanges) {
  struct Case {
    const char* editor;
    std::function<QDialog*(TDModule&)> make;
    std::function<void(QDialog*)> change;
    // Shows that the change made before Escape is still in the dialog after the question was
    // answered.
    std::function<bool(QDialog*)> stillShown;
    QString committedSql;  // counts the change once kept
  };
  const Case cases[] = {
      {"accounts", [](TDModule& m) { return new AccountsDialog(m); },
       [](QDialog* d) {
         AccountsTable& t = static_cast<AccountsDialog*>(d)->accounts();
         // An ASSERT inside this lambda only leaves the lambda, so a failed insert skips the edits
         // but the loop goes on.
         ASSERT_TRUE(t.insert());
         t.setText(t.currentRow(), AccountsTable::colName, "Hoius");
         t.setLookupId(t.currentRow(), AccountsTable::colType, 1);
       },
       [](QDialog* d) {
         const AccountsTable& t = static_cast<AccountsDialog*>(d)->accounts();
         // RowState::Insert means the new row is still unposted, so the edit survived Escape
         // without being posted or dropped.
         return t.state() == RowState::Insert && t.value(t.currentRow(), "NAME").asString() == "Hoius";
       },
       "select count(*) from accounts where name='Hoius'"},
      {"owners", [](TDModule& m) { return new OwnersDialog(m); },
       [](QDialog* d) {
         OwnersTable& t = static_cast<OwnersDialog*>(d)->owners();
         ASSERT_TRUE(t.insert());
         t.setText(t.currentRow(), 0, "Ants");
         // Unlike the accounts case, the row is posted here, so stillShown searches every row for
         // the name instead of checking the row state.
         ASSERT_TRUE(t.post());
       },
       [](QDialog* d) {
         const OwnersTable& t = static_cast<OwnersDialog*>(d)->owners();
         for (int r = 0; r < t.rows(); ++r)
           if (t.value(r, "NAME").asString() == "Ants") return true;
         return false;
       },
       "select count(*) from accgroups where name='Ants'"},
      {"budget structure", [](TDModule& m) { return new BudgetStructureDialog(m); },
       [](QDialog* d) {
         auto* dlg = static_cast<BudgetStructureDialog*>(d);
         auto* tree = test::Control<ExpenseTreeView>(*dlg, "Tree");
         // Selects the second top-level item, so the tree needs at least two top-level items for
         // addCategory to have a place.
         tree->setCurrentItem(tree->topLevelItem(1));
         // Replacing the name asker gives addCategory a fixed name, so no input box appears during
         // the test.
         dlg->setNameAsker([] { return std::optional<QString>("Prügivedu"); });
         dlg->addCategory();
       },
       [](QDialog* d) {
         return !test::Control<ExpenseTreeView>(*d, "Tree")->findItems("Prügivedu", Qt::MatchRecursive).isEmpty();
       },
       "select count(*) from expensetypes where name='Prügivedu'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.editor);
    std::unique_ptr<QDialog> dlg(c.make(dm));
    dlg->show();
    c.change(dlg.get());
    // Presses Escape and answers the question box that appears with Enter, returning the text of
    // that question.
    const QString asked = EnterOnTheRealQuestion([&] { QTest::keyClick(dlg.get(), Qt::Key_Escape); });
    EXPECT_EQ(asked, "Kas soovite kõik tehtud muudatused tühistada?");
    // Enter took the box's default answer, which keeps the changes, so the dialog must still be
    // open.
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_TRUE(c.stillShown(dlg.get()));
    // Clicking OK commits the kept change and closes the dialog.
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
      if (b->text() == "OK") b->click();
    EXPECT_FALSE(dlg->isVisible());
    // Exactly one matching row shows the change was committed once, neither lost nor duplicated.
    EXPECT_EQ(committedCount(c.committedSql), 1);
  }
}
