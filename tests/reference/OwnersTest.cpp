/*
 * Drives the owners editor against the fixture's seeded household (owners Mari 10 and Jaan 11,
 * three accounts) and checks the committed database after each run. Edits are first posted inside
 * the dialog's transaction and become visible to other windows only after a save or a confirmed
 * close. A delete hands the owner's accounts to row 0, the family. A cancelled dialog leaves
 * committed rows and announcements untouched.
 */
#include "ModelTester.h"
#include "ReferenceFixture.h"
#include "reference/OwnersDialog.h"
#include "reference/AccountsDialog.h"
#include "Announcements.h"

#include <QToolButton>

using namespace sentor;

namespace {
// Collects the NAME column of every row in the table's current order; the tests take indexOf on it
// to choose a row by name.
QStringList names(const EditableTable& t) {
  QStringList out;
  for (int r = 0; r < t.rows(); ++r) out << t.value(r, "NAME").asString();
  return out;
}
}  // namespace

class OwnersEditor : public ReferenceTest {
 protected:
  // Seeding comes first because start disconnects the test database's own connection before the
  // data module opens its own.
  void SetUp() override {
    ReferenceTest::SetUp();
    seedAccounts();
    start();
  }
};

TEST_F(OwnersEditor, AddRenameAndTheWholeFamilyNeverListed) {
  test::Announcements announced(dm.connection);
  OwnersDialog dlg(dm);
  dlg.show();
  OwnersTable& t = dlg.owners();
  const auto tester = test::TestModel(&t);
  EXPECT_EQ(dlg.windowTitle(), "Kontode omanikud");
  EXPECT_EQ(t.headerData(0, Qt::Horizontal).toString(), "Nimi");
  EXPECT_EQ(names(t), (QStringList{"Jaan", "Mari"}));

  ASSERT_TRUE(t.insert());
  EXPECT_FALSE(t.post());  // a nameless owner is refused
  EXPECT_EQ(ui->lastText(), "Palun sisestage omaniku nimi");
  t.setText(t.currentRow(), 0, "Ants");
  ASSERT_TRUE(t.post());
  ASSERT_TRUE(t.insert());
  t.setText(t.currentRow(), 0, "Jānis Bērziņš");  // every letter is kept
  ASSERT_TRUE(t.post());
  ASSERT_TRUE(t.setCurrentRow(names(t).indexOf("Jaan")));
  t.setText(t.currentRow(), 0, "Jaan Tamm");
  test::Control<QToolButton>(dlg, "BRefresh")->click();  // posts, then reads again in the dialog's transaction
  // The expected order is by name, so the new owners sit among the old ones and the renamed Jaan
  // keeps his place.
  EXPECT_EQ(names(t), (QStringList{"Ants", "Jaan Tamm", "Jānis Bērziņš", "Mari"}));
  EXPECT_TRUE(announced.seen.empty());  // posted is not yet kept
  dlg.saveChanges();
  EXPECT_EQ(announced.seen, std::vector<db::BookChanges>{test::Announcements::of({db::BookPart::Owners})});

  // The ID generator was set to 50, so the first inserted owner, Ants, gets id 51.
  EXPECT_EQ(committed("select name from accgroups where id=51").asString(), "Ants");
  EXPECT_EQ(committed("select count(*) from accgroups where name='Jānis Bērziņš'").asInt(), 1);
  EXPECT_EQ(committed("select name from accgroups where id=11").asString(), "Jaan Tamm");
  // Row 0 never appears in the table (only Jaan and Mari were listed), yet it survives the save
  // under its own name.
  EXPECT_EQ(committed("select name from accgroups where id=0").asString(), "Kogu pere");
}

TEST_F(OwnersEditor, DeletingAnOwnerGivesItsAccountsToTheFamily) {
  {
    OwnersDialog dlg(dm);
    dlg.show();
    OwnersTable& t = dlg.owners();
    const auto tester = test::TestModel(&t);
    ASSERT_TRUE(t.setCurrentRow(names(t).indexOf("Mari")));
    ui->answers.push_back(Answer::Yes);
    test::Control<QToolButton>(dlg, "BDeleteRow")->click();
    EXPECT_EQ(ui->lastText(), "Kas soovite kindlasti selle omaniku kustutada? Tema kontod jäävad kogu perele.");
    EXPECT_EQ(ui->lastMessage()->buttons.defaultButton, Answer::No);
    EXPECT_EQ(t.state(), RowState::Delete);  // marked; the post button carries it out
    // While the deletion is only marked, other windows still see owner 10.
    EXPECT_EQ(committedCount("select count(*) from accgroups where id=10"), 1);
    test::Control<QToolButton>(dlg, "BPost")->click();
    EXPECT_EQ(names(t), QStringList{"Jaan"});
    dlg.close();  // the close box keeps it
  }
  // After the dialog is gone, owner 10 is deleted and account 3, which belonged to it, now has
  // groupid 0.
  EXPECT_EQ(committedCount("select count(*) from accgroups where id=10"), 0);
  EXPECT_EQ(committed("select groupid from accounts where id=3").asInt(), 0);

  // The owner list the other windows read afterwards.
  const auto owners =
      db::Query(dm.connection, dm.reader, "SELECT ID, NAME FROM ACCGROUPS where id>0 order by name").fetchAll();
  ASSERT_EQ(owners.size(), 1u);
  EXPECT_EQ(owners[0][1].asString(), "Jaan");
  AccountsDialog accounts(dm);
  accounts.show();
  const int card = names(accounts.accounts()).indexOf("Krediitkaart");
  EXPECT_EQ(accounts.accounts().text(card, AccountsTable::colOwner), "Kogu pere");
}

TEST_F(OwnersEditor, CancelledEditorAnnouncesNothing) {
  test::Announcements announced(dm.connection);
  {
    OwnersDialog dlg(dm);
    dlg.show();
    OwnersTable& t = dlg.owners();
    ASSERT_TRUE(t.setCurrentRow(names(t).indexOf("Mari")));
    t.setText(t.currentRow(), 0, "Mari Mets");
    ASSERT_TRUE(t.post());
    // Answering Yes to the cancel question discards even rows already posted, so Mari's committed
    // name stays unchanged.
    CloseAndExpectQuestion(dlg, CancelButton, Answer::Yes, *ui);
  }
  EXPECT_TRUE(announced.seen.empty());
  EXPECT_EQ(committed("select name from accgroups where id=10").asString(), "Mari");
}
