/*
 * Tests the budget structure editor: a BudgetStructureDialog over a tree with two fixed roots,
 * income and expense, holding groups and the categories under them. Each dialog writes every add,
 * rename, drop and deletion at once into its own transaction. row and inEditor read that
 * transaction, while committed() sees only what was saved with saveStructure, OK or the close box.
 * The fixture seeds groups and categories, ties category 21 to an entry, a standing order, a
 * company and an import rule, and sets the id generator to 60. It also records each BookAnnouncer
 * change, so tests can check that only commits announce anything. Names come from setNameAsker
 * lambdas, and messages and answers from the scripted UI.
 */
#include "ReferenceFixture.h"
#include "TreeText.h"
#include "widgets/ExpenseTree.h"
#include "reference/BudgetStructureDialog.h"
#include "reference/CategoryNameDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace sentor;

namespace {

// The open label editor (closed ones linger hidden until deleted).
QLineEdit* labelEditor(QTreeWidget* tree) {
  // The first visible editor is the open one; nullptr when no label is being edited.
  for (QLineEdit* e : tree->findChildren<QLineEdit*>())
    if (e->isVisible()) return e;
  return nullptr;
}

ExpenseTreeView* tree(const QDialog& dlg) { return test::Control<ExpenseTreeView>(dlg, "Tree"); }
QToolButton* tool(const QDialog& dlg, const char* name) { return test::Control<QToolButton>(dlg, name); }
QPushButton* button(const QDialog& dlg, const char* name) { return test::Control<QPushButton>(dlg, name); }

// Walks the tree in TreeOrder and returns the first label that matches exactly, or nullptr. With
// twin labels the earlier node wins.
QTreeWidgetItem* node(QTreeWidget* tree, const QString& text) {
  for (QTreeWidgetItem* n : TreeOrder(tree))
    if (n->text(0) == text) return n;
  return nullptr;
}

}  // namespace

class ExpenseTypesEditor : public ReferenceTest {
 protected:
  void SetUp() override {
    ReferenceTest::SetUp();
    // Each row is id, master, name, inout. A row whose master is its own id is a group; inout 1 is
    // the income side and -1 the expense side. Toit (40) is a group with no categories.
    for (const char* row : {"30, 30, 'Palk', 1", "31, 30, 'Põhipalk', 1", "32, 30, 'Preemia', 1", "20, 20, 'Kodu', -1",
                            "21, 20, 'Elekter', -1", "22, 20, 'Küte', -1", "40, 40, 'Toit', -1", "41, 41, 'Auto', -1",
                            "42, 41, 'Kütus', -1"})
      db.exec(QString("insert into expensetypes (id, master, name, inout) values (%1)").arg(row));
    // Elekter is in use everywhere a category can be.
    db.exec("insert into accounts (id, name, atype, balance, groupid) values (1, 'Arvelduskonto', 1, 0, 0)");
    db.exec(
        "insert into movements (id, accid, mdate, benname, income, ttype) "
        "values (100, 1, '2024-03-05', 'Eesti Energia', -42.10, -1)");
    // Category 21, Elekter, is now used by an entry line, a standing-order line, a company and an
    // import rule, the four uses deletion must clear.
    db.exec("insert into movement_details (expense, id, master_id, amount) values (21, 101, 100, 42.10)");
    db.exec(
        "insert into repeat (id, accid, mdate, benname, income, ttype, period) "
        "values (110, 1, '2024-04-05', 'Eesti Energia', -40, -1, 100)");
    db.exec("insert into repeat_details (id, master_id, amount, expense) values (111, 110, 40, 21)");
    db.exec("insert into companies (name, details, expense, amount) values ('Eesti Energia', 'arve', 21, 42.10)");
    db.exec("insert into importcompanies (id, name, expense, used) values (1, 'EESTI ENERGIA AS', 21, 3)");
    // The next id handed out is 61, which the adding test counts from.
    db.exec("set generator EXPENSE_ID to 60");
    start();
    // Connected after start, so only the dialogs' own commits are recorded.
    QObject::connect(&dm.connection.announcer(), &db::BookAnnouncer::changed,
                     [this](const db::BookChanges& changes) { announced.push_back(changes); });
  }

  // A row as the editor's own transaction sees it: "name inout master".
  QString row(BudgetStructureDialog& dlg, int id) {
    // Read through the dialog's transaction, so uncommitted changes show. "none" means the row is
    // gone.
    db::Query q(dm.connection, dlg.transaction(), "select name, inout, master from expensetypes where id=:ID");
    q.setParam("ID", id);
    q.open();
    if (q.eof()) return "none";
    return QString("%1 %2 %3").arg(q.field(0).asString()).arg(q.field(1).asInt()).arg(q.field(2).asInt());
  }
  // Also runs inside the dialog's transaction, seeing its unsaved writes.
  qint64 inEditor(BudgetStructureDialog& dlg, const QString& sql) {
    return db::QueryValue(dm.connection, dlg.transaction(), sql).asInt();
  }

  std::vector<db::BookChanges> announced;  // what the commits announced, in order
};

TEST_F(ExpenseTypesEditor, OpensExpandedWithTheWholeTree) {
  BudgetStructureDialog dlg(dm);
  dlg.show();
  EXPECT_EQ(dlg.windowTitle(), "Eelarve struktuur");
  // Each line is the indented label and two numbers. The first is the node's id, or 1 and -1 for
  // the income and expense roots. The last is its image index, a category's being its group's plus
  // two. Groups under a root come in name order.
  EXPECT_EQ(test::DescribeTree(tree(dlg)),
            (QStringList{"Sissetulekud 1 0", "  Palk 30 2", "    Põhipalk 31 4", "    Preemia 32 4",
                         "Väljaminekud -1 1", "  Auto 41 3", "    Kütus 42 5", "  Kodu 20 3", "    Elekter 21 5",
                         "    Küte 22 5", "  Toit 40 3"}));
  // The tree opens fully expanded, with the toggle checked. Each click collapses or expands
  // everything and swaps the toggle's text.
  EXPECT_TRUE(tool(dlg, "BExpand")->isChecked());
  EXPECT_EQ(tool(dlg, "BExpand")->text(), "Kokku");
  EXPECT_TRUE(node(tree(dlg), "Kodu")->isExpanded());
  tool(dlg, "BExpand")->click();
  EXPECT_EQ(tool(dlg, "BExpand")->text(), "Lahti");
  EXPECT_FALSE(node(tree(dlg), "Kodu")->isExpanded());
  EXPECT_FALSE(node(tree(dlg), "Väljaminekud")->isExpanded());
  tool(dlg, "BExpand")->click();
  EXPECT_EQ(tool(dlg, "BExpand")->text(), "Kokku");
  EXPECT_TRUE(node(tree(dlg), "Kodu")->isExpanded());
}

TEST_F(ExpenseTypesEditor, AddingPlacesTheNewItemByTheSelection) {
  struct Case {
    QString selected, name;
    QString parent;  // the node the new one goes under
    int image;
    QString stored;  // "name inout master"; %1 is the new id
  };
  // A selected category adds a sibling in its group, a selected group adds inside it, and a
  // selected root adds a new group whose master is its own id. The side, and so inout and the
  // image, come from where the item lands.
  const Case cases[] = {
      {"Elekter", "Vesi", "Kodu", imgExpenseCategory, "Vesi -1 20"},  // beside a category
      {"Kodu", "Laste' riided", "Kodu", imgExpenseCategory, "Laste' riided -1 20"},
      {"Palk", "Puhkusetasu", "Palk", imgIncomeCategory, "Puhkusetasu 1 30"},
      {"Sissetulekud", "Üür", "Sissetulekud", imgIncomeGroup, "Üür 1 %1"},  // a group is its own master
      {"Väljaminekud", "Tervis", "Väljaminekud", imgExpenseGroup, "Tervis -1 %1"},
  };
  BudgetStructureDialog dlg(dm);
  dlg.show();
  // The generator starts at 60, so the five additions get ids 61 to 65.
  int id = 60;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    tree(dlg)->setCurrentItem(node(tree(dlg), c.selected));
    // The asker stands in for the name dialog and returns this case's name.
    dlg.setNameAsker([&] { return std::optional<QString>(c.name); });
    tool(dlg, "BAdd")->click();
    ++id;
    // Adding makes the new node current.
    QTreeWidgetItem* added = tree(dlg)->currentItem();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->text(0), c.name);
    EXPECT_EQ(NodeInt(added), id);
    EXPECT_EQ(NodeImageIndex(added), c.image);
    EXPECT_EQ(added->parent()->text(0), c.parent);
    // A new node goes last among its siblings, and its parent is expanded to show it.
    EXPECT_EQ(added->parent()->indexOfChild(added), added->parent()->childCount() - 1);
    EXPECT_TRUE(added->parent()->isExpanded());
    EXPECT_EQ(row(dlg, id), c.stored.arg(id));
  }
  EXPECT_EQ(ui->count(), 0);
  dlg.saveStructure();
  // Id 62 is the second addition; the apostrophe in its name is stored intact.
  EXPECT_EQ(committed("select name from expensetypes where id=62").asString(), "Laste' riided");

  // The next load shows every new item where it was put.
  QTreeWidget fresh;
  // A fresh tree filled from dm.categories() after the commit shows where the saved rows now
  // belong.
  FillExpenseTree(dm.categories(), &fresh, 0);
  EXPECT_EQ(node(&fresh, "Laste' riided")->parent()->text(0), "Kodu");
  EXPECT_EQ(node(&fresh, "Üür")->parent()->text(0), "Sissetulekud");
  EXPECT_EQ(node(&fresh, "Tervis")->parent()->text(0), "Väljaminekud");
}

TEST_F(ExpenseTypesEditor, AddingNeedsAPlaceAndAName) {
  BudgetStructureDialog dlg(dm);
  dlg.show();
  int asked = 0;
  dlg.setNameAsker([&] {
    ++asked;
    return std::optional<QString>();
  });  // the name dialog cancelled

  // With nothing selected, the add is refused before any name is asked.
  tree(dlg)->clearSelection();
  dlg.addCategory();
  EXPECT_EQ(ui->lastText(), "Valige rida, kuhu uus eelarverida lisada.");
  EXPECT_EQ(asked, 0);

  tree(dlg)->setCurrentItem(node(tree(dlg), "Kodu"));
  // Insert starts the same add; the asker's empty optional then cancels it without writing
  // anything.
  QTest::keyClick(tree(dlg), Qt::Key_Insert);  // the Insert key adds as well
  EXPECT_EQ(asked, 1);

  // Ten rows, as at the start: the cancelled add left no row behind.
  EXPECT_EQ(inEditor(dlg, "select count(*) from expensetypes"), 10);
  EXPECT_FALSE(dlg.structure().hasChanges());
}

TEST_F(ExpenseTypesEditor, NameDialogRefusesAnEmptyName) {
  CategoryNameDialog form;
  form.show();
  EXPECT_EQ(form.windowTitle(), "Kulu- või tululiigi lisamine");
  EXPECT_EQ(button(form, "OKBtn")->text(), "OK");
  EXPECT_EQ(button(form, "CancelBtn")->text(), "Katkesta");
  // Both an empty and an all-space name are refused with a message, and the form stays open.
  for (const QString& text : {QString(), QString("   ")}) {
    test::Control<QLineEdit>(form, "Edit")->setText(text);
    button(form, "OKBtn")->click();
    EXPECT_EQ(ui->lastText(), "Palun sisestage tekst");
    EXPECT_TRUE(form.isVisible());
  }
  test::Control<QLineEdit>(form, "Edit")->setText("Laste' riided");
  button(form, "OKBtn")->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Names are limited to 60 characters here, as in the accounts grid.
  EXPECT_EQ(test::Control<QLineEdit>(form, "Edit")->maxLength(), 60);
}

TEST_F(ExpenseTypesEditor, RenamingInPlace) {
  struct Case {
    QString node, text;
    bool keep;
    QString label;    // afterwards
    QString stored;   // in the editor's transaction
    QString message;  // shown when the name is refused
  };
  // Enter keeps the typed label and writes it at once. Escape drops it. An empty label is refused
  // with a message and the editor comes back holding the refused text.
  const Case cases[] = {
      {"Elekter", "Elekter ja gaas", true, "Elekter ja gaas", "Elekter ja gaas -1 20", ""},
      {"Auto", "Laste' riided", true, "Laste' riided", "Laste' riided -1 41", ""},
      {"Küte", "", true, "Küte", "Küte -1 20", "Palun sisestage tekst"},  // an empty name is refused
      {"Toit", "Söök", false, "Toit", "Toit -1 40", ""},                  // Escape gives the text up
  };
  BudgetStructureDialog dlg(dm);
  dlg.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node.toStdString());
    QTreeWidgetItem* n = node(tree(dlg), c.node);
    const int id = NodeInt(n);
    tree(dlg)->setCurrentItem(n);
    // F2 opens the label editor on the current node.
    QTest::keyClick(tree(dlg), Qt::Key_F2);
    ASSERT_TRUE(tree(dlg)->isEditing());
    QLineEdit* editor = labelEditor(tree(dlg));
    ASSERT_NE(editor, nullptr);
    editor->setText(c.text);
    // The event loop has to run after the key before the edit counts as ended.
    QTest::keyClick(editor, c.keep ? Qt::Key_Return : Qt::Key_Escape);
    QCoreApplication::processEvents();  // Enter ends the edit once the key is through
    EXPECT_FALSE(tree(dlg)->isEditing());
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(n->text(0), c.label);
    EXPECT_EQ(row(dlg, id), c.stored);
    EXPECT_EQ(ui->count() > 0 ? ui->lastText() : QString(), c.message);
    // The refused text returns in a fresh editor once events are processed, and an Escape there
    // leaves the old label.
    if (!c.message.isEmpty()) {  // a refused name comes back to be mended
      QCoreApplication::processEvents();
      ASSERT_TRUE(tree(dlg)->isEditing());
      EXPECT_EQ(labelEditor(tree(dlg))->text(), c.text);
      QTest::keyClick(labelEditor(tree(dlg)), Qt::Key_Escape);
      EXPECT_EQ(n->text(0), c.label);
    }
    // Cleared so the next case's lastText and count see only its own messages.
    ui->calls.clear();
  }
  // The roots keep their names.
  for (const QString& fixed : QStringList{"Sissetulekud", "Väljaminekud"})
    EXPECT_FALSE(tree(dlg)->editNode(node(tree(dlg), fixed))) << fixed.toStdString();
  EXPECT_EQ(ui->count(), 0);
}

// Latvian, Polish and Cyrillic letters go into names like any other: added,
// typed in the name dialog, renamed in place, and stored.
TEST_F(ExpenseTypesEditor, NamesKeepEveryLetter) {
  BudgetStructureDialog dlg(dm);
  dlg.show();

  // Each path is tried in turn: the asker, the name form, an in-place rename and the stored rows.
  tree(dlg)->setCurrentItem(node(tree(dlg), "Kodu"));
  dlg.setNameAsker([] { return std::optional<QString>("Rīgas māja"); });
  dlg.addCategory();
  ASSERT_NE(node(tree(dlg), "Rīgas māja"), nullptr);
  EXPECT_EQ(inEditor(dlg, "select count(*) from expensetypes where name='Rīgas māja'"), 1);

  {
    CategoryNameDialog form;
    form.show();
    test::Control<QLineEdit>(form, "Edit")->setText("Łódź");
    button(form, "OKBtn")->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.name(), "Łódź");
  }

  QTreeWidgetItem* n = node(tree(dlg), "Toit");
  ASSERT_TRUE(tree(dlg)->editNode(n));
  labelEditor(tree(dlg))->setText("Продукты");
  QTest::keyClick(labelEditor(tree(dlg)), Qt::Key_Return);
  QCoreApplication::processEvents();
  EXPECT_FALSE(tree(dlg)->isEditing());
  // The rename reaches the editor's transaction before saving.
  EXPECT_EQ(row(dlg, 40), "Продукты -1 40");
  EXPECT_EQ(ui->count(), 0);
  dlg.saveStructure();
  EXPECT_EQ(committed("select name from expensetypes where id=40").asString(), "Продукты");
  EXPECT_EQ(committed("select count(*) from expensetypes where name='Rīgas māja'").asInt(), 1);
}

// Names that would leave two rows nobody can tell apart are refused, with
// nothing written; the same names elsewhere are fine.
TEST_F(ExpenseTypesEditor, NamesAGroupOrASiblingHasAreRefused) {
  enum Action { Add, Rename };
  struct Case {
    Action action;
    QString node;  // selected for Add, renamed for Rename
    QString name;
    QString message;  // empty: accepted
  };
  const QString likeGroup = "Liigil ei saa olla sama nimetus mis tema grupil.";
  // Names are compared ignoring case and outer spaces. A category may not share its group's name,
  // and a group may not share the name of one of its own categories. Two categories in one group
  // may not match, nor two groups on the same side. The same name on the other side, or in another
  // group, is accepted, as is renaming a node to its own name in other letters.
  const Case cases[] = {
      {Add, "Elekter", "Kodu", likeGroup},
      {Add, "Kodu", " küte", "Grupis \"Kodu\" on juba liik nimetusega \"küte\"."},
      {Add, "Väljaminekud", "TOIT", "Grupp nimetusega \"TOIT\" on juba olemas."},
      {Add, "Sissetulekud", "   ", "Palun sisestage tekst"},
      {Add, "Sissetulekud", "Kodu", ""},  // the other side has no "Kodu"
      {Add, "Auto", "Elekter", ""},       // nor has this group
      {Rename, "Küte", "elekter", "Grupis \"Kodu\" on juba liik nimetusega \"elekter\"."},
      {Rename, "Küte", "Kodu ", likeGroup},
      {Rename, "Kodu", "Küte", "Grupil ei saa olla sama nimetus mis tema liigil."},
      {Rename, "Kodu", "Auto", "Grupp nimetusega \"Auto\" on juba olemas."},
      {Rename, "Kodu", "Palk", ""},
      {Rename, "Küte", "KÜTE", ""},  // its own name in other letters
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.node + " " + c.name).toStdString());
    // A new dialog for each case, cancelled at the end, so every case starts from the seeded tree.
    BudgetStructureDialog dlg(dm);
    dlg.show();
    const QStringList before = test::DescribeTree(tree(dlg));
    QTreeWidgetItem* n = node(tree(dlg), c.node);
    ui->calls.clear();
    if (c.action == Add) {
      tree(dlg)->setCurrentItem(n);
      dlg.setNameAsker([&] { return std::optional<QString>(c.name); });
      dlg.addCategory();
    } else {
      dlg.renameNode(n, c.name);
    }
    EXPECT_EQ(ui->count() > 0 ? ui->lastText() : QString(), c.message);
    // A refused name leaves the structure unchanged, and an accepted one always counts as a
    // change.
    EXPECT_EQ(dlg.structure().hasChanges(), c.message.isEmpty());
    if (!c.message.isEmpty()) {
      EXPECT_EQ(test::DescribeTree(tree(dlg)), before);
      EXPECT_EQ(inEditor(dlg, "select count(*) from expensetypes"), 10);
    }
    // The Yes answers the discard question that cancelChanges asks only when there are changes.
    if (dlg.structure().hasChanges()) ui->answers.push_back(Answer::Yes);
    dlg.cancelChanges();
  }
}

TEST_F(ExpenseTypesEditor, DropsThatWouldMakeTwinNamesAreRefused) {
  BudgetStructureDialog dlg(dm);
  dlg.show();
  tree(dlg)->setCurrentItem(node(tree(dlg), "Auto"));
  // Adding makes the new item current, so Auto is selected again before each add. This leaves
  // Kütus, Elekter and Toit under Auto, in that order.
  for (const char* name : {"Elekter", "Toit"}) {
    dlg.setNameAsker([&] { return std::optional<QString>(QString::fromUtf8(name)); });
    dlg.addCategory();
    tree(dlg)->setCurrentItem(node(tree(dlg), "Auto"));
  }
  ASSERT_EQ(node(tree(dlg), "Auto")->childCount(), 3);
  QTreeWidgetItem* elekter = node(tree(dlg), "Auto")->child(1);
  QTreeWidgetItem* toit = node(tree(dlg), "Auto")->child(2);
  ui->calls.clear();
  // Under Kodu, Elekter would have the same name as Kodu's own Elekter.
  dlg.dropNode(elekter, node(tree(dlg), "Kodu"));
  EXPECT_EQ(ui->lastText(), "Grupis \"Kodu\" on juba liik nimetusega \"Elekter\".");
  // Dropped on the root, Toit would become a second group named Toit.
  dlg.dropNode(toit, node(tree(dlg), "Väljaminekud"));
  EXPECT_EQ(ui->lastText(), "Grupp nimetusega \"Toit\" on juba olemas.");
  EXPECT_EQ(ui->count(), 2);
  EXPECT_EQ(elekter->parent()->text(0), "Auto");
  EXPECT_EQ(toit->parent()->text(0), "Auto");
  // No group on the expense side is named Elekter, so it moves up and becomes a group there.
  dlg.dropNode(elekter, node(tree(dlg), "Väljaminekud"));  // no group of that name: it moves
  EXPECT_EQ(elekter->parent()->text(0), "Väljaminekud");
  EXPECT_EQ(ui->count(), 2);
  dlg.saveStructure();
}

TEST_F(ExpenseTypesEditor, OkAndCancelFirstEndALabelEdit) {
  BudgetStructureDialog dlg(dm);
  dlg.show();
  QTreeWidgetItem* n = node(tree(dlg), "Toit");
  ASSERT_TRUE(tree(dlg)->editNode(n));
  labelEditor(tree(dlg))->setText("Söök");
  // Cancel first ends only the label edit, throwing the text away.
  button(dlg, "BCancel")->click();  // discards the text, stays open
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_FALSE(tree(dlg)->isEditing());
  EXPECT_EQ(n->text(0), "Toit");

  ASSERT_TRUE(tree(dlg)->editNode(n));
  labelEditor(tree(dlg))->setText("Söök");
  // OK likewise first ends the edit, here keeping the text in the transaction only. A second OK is
  // needed to close and commit.
  button(dlg, "BOK")->click();  // keeps the text, stays open
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(n->text(0), "Söök");
  EXPECT_EQ(committed("select name from expensetypes where id=40").asString(), "Toit");
  button(dlg, "BOK")->click();  // now it closes and commits
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(committed("select name from expensetypes where id=40").asString(), "Söök");
  EXPECT_EQ(ui->count(), 0);
}

TEST_F(ExpenseTypesEditor, DeletingRefusals) {
  // A group whose only category is named like it, from an older book.
  db::Transaction t(dm.connection);
  // A group and its only category both named Riided, committed outside the dialog so it loads
  // them.
  db::ExecSql(dm.connection, t, "insert into expensetypes (id, master, name, inout) values (43, 43, 'Riided', -1)");
  db::ExecSql(dm.connection, t, "insert into expensetypes (id, master, name, inout) values (44, 43, 'Riided', -1)");
  t.commit();
  struct Case {
    QString node;  // empty: nothing selected
    QString message;
  };
  // An empty selection and either root give the same message asking for a row to be chosen. A
  // group with any category under it is refused, even when the category has the group's name.
  const Case cases[] = {
      {"", "Valige kustutatav eelarverida"},
      {"Sissetulekud", "Valige kustutatav eelarverida"},
      {"Väljaminekud", "Valige kustutatav eelarverida"},
      {"Kodu", "Alamliike omavat eelarverida ei saa kustutada"},
      {"Riided", "Alamliike omavat eelarverida ei saa kustutada"},
  };
  BudgetStructureDialog dlg(dm);
  dlg.show();
  ASSERT_EQ(node(tree(dlg), "Riided")->childCount(), 1);  // shown although named like its group
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node.toStdString());
    if (c.node.isEmpty()) tree(dlg)->clearSelection();
    else tree(dlg)->setCurrentItem(node(tree(dlg), c.node));
    const int before = ui->count();
    dlg.deleteCategory();
    // Each refusal is a message alone; no question comes first.
    EXPECT_EQ(ui->count(), before + 1);  // no question asked
    EXPECT_EQ(ui->lastText(), c.message);
  }
  // The ten rows the editor starts with, plus the two added above; nothing was deleted.
  EXPECT_EQ(inEditor(dlg, "select count(*) from expensetypes"), 12);
  EXPECT_TRUE(announced.empty());
}

// Rows an older book holds under names the tree once hid can now be found,
// renamed and deleted like any other.
TEST_F(ExpenseTypesEditor, OddNamesFromOlderBooksCanBeMended) {
  db::Transaction t(dm.connection);
  // The rows add a group whose only category has the same name, a category with an empty name, and
  // a second Küte under Kodu.
  for (const char* row : {"43, 43, 'Riided', -1", "44, 43, 'Riided', -1", "45, 20, '', -1", "46, 20, 'Küte', -1"})
    db::ExecSql(dm.connection, t, QString("insert into expensetypes (id, master, name, inout) values (%1)").arg(row));
  t.commit();
  BudgetStructureDialog dlg(dm);
  dlg.show();
  QTreeWidgetItem* kodu = node(tree(dlg), "Kodu");
  ASSERT_EQ(kodu->childCount(), 4);
  // Within Kodu these follow Elekter and Küte: the empty name is shown as a placeholder, and the
  // second Küte with a number after it. Id 45 is child 2 and id 46 is child 3.
  EXPECT_EQ(kodu->child(2)->text(0), "(nimetu)");
  EXPECT_EQ(kodu->child(3)->text(0), "Küte (2)");
  QTreeWidgetItem* riided = node(tree(dlg), "Riided")->child(0);
  ASSERT_NE(riided, nullptr);

  // The category sharing its group's name can be given a name of its own.
  EXPECT_TRUE(dlg.renameNode(riided, "Laste riided"));
  EXPECT_EQ(row(dlg, 44), "Laste riided -1 43");
  // The second Küte may not take the name its sibling 22 holds.
  EXPECT_FALSE(dlg.renameNode(kodu->child(3), "Küte"));  // still its sibling's
  EXPECT_TRUE(dlg.renameNode(kodu->child(3), "Küte 2"));
  // The Yes confirms deleting the unnamed category, which has no uses, so one question is enough.
  ui->answers.push_back(Answer::Yes);
  tree(dlg)->setCurrentItem(kodu->child(2));
  dlg.deleteCategory();
  EXPECT_EQ(ui->lastText(), "Kas soovite kindlasti, et (nimetu) nimekirjast kustutataks?");
  EXPECT_EQ(row(dlg, 45), "none");
  EXPECT_EQ(kodu->childCount(), 3);
  dlg.saveStructure();
}

TEST_F(ExpenseTypesEditor, DeletingAsksAndRemovesEveryUse) {
  struct Case {
    QString node;
    std::vector<Answer> answers;
    QStringList questions;
    bool deleted;
  };
  const QString sure = "Kas soovite kindlasti, et Elekter nimekirjast kustutataks?";
  const QString inUse = "Teil on selle eelarvereaga tehinguid. Kas soovite kustutamist jätkata?";
  // Toit is unused and asks once. Elekter is in use and asks a second time, and a No to either
  // question keeps it.
  const Case cases[] = {
      {"Toit", {Answer::No}, {"Kas soovite kindlasti, et Toit nimekirjast kustutataks?"}, false},
      {"Toit", {Answer::Yes}, {"Kas soovite kindlasti, et Toit nimekirjast kustutataks?"}, true},
      {"Elekter", {Answer::No}, {sure}, false},
      {"Elekter", {Answer::Yes, Answer::No}, {sure, inUse}, false},
      {"Elekter", {Answer::Yes, Answer::Yes}, {sure, inUse}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node.toStdString() + " " + std::to_string(c.answers.size()));
    announced.clear();
    BudgetStructureDialog dlg(dm);
    dlg.show();
    QTreeWidgetItem* n = node(tree(dlg), c.node);
    const int id = NodeInt(n);
    tree(dlg)->setCurrentItem(n);
    const int before = ui->count();
    for (Answer a : c.answers) ui->answers.push_back(a);
    // The Delete key starts the same deletion as deleteCategory.
    QTest::keyClick(tree(dlg), Qt::Key_Delete);
    EXPECT_EQ(ui->texts().mid(before), c.questions);
    // Every question in this case has No as its default button.
    for (size_t i = static_cast<size_t>(before); i < ui->calls.size(); ++i)
      EXPECT_EQ(ui->calls[i].buttons.defaultButton, Answer::No) << ui->calls[i].text.toStdString();
    EXPECT_EQ(node(tree(dlg), c.node) == nullptr, c.deleted);
    EXPECT_TRUE(announced.empty());  // nothing is told before the commit
    const QString where = QString(" where expense=%1").arg(id);
    // The sum counts Elekter's four seeded uses across the four tables that refer to a category.
    const qint64 uses = inEditor(dlg, "select count(*) from movement_details" + where) +
                        inEditor(dlg, "select count(*) from repeat_details" + where) +
                        inEditor(dlg, "select count(*) from companies" + where) +
                        inEditor(dlg, "select count(*) from importcompanies" + where);
    // Deleting removes every use in the transaction. A kept Elekter still has all four, and Toit
    // (id 40) never had any.
    EXPECT_EQ(uses, c.deleted || id == 40 ? 0 : 4);
    EXPECT_EQ(row(dlg, id) == "none", c.deleted);
    // The entry keeps its amount.
    EXPECT_DOUBLE_EQ(
        db::QueryValue(dm.connection, dlg.transaction(), "select income from movements where id=100").asDouble(),
        -42.10);
    // The Yes answers the discard question, asked only when something changed.
    if (dlg.structure().hasChanges()) ui->answers.push_back(Answer::Yes);
    dlg.cancelChanges();             // throws this case's changes away
    EXPECT_TRUE(announced.empty());  // and nobody hears of them
  }
}

TEST_F(ExpenseTypesEditor, DraggingMovesItemsBetweenLevelsAndSides) {
  struct Case {
    QString dragged, target;
    QString message;  // empty: the move is made
    QString parent;   // the dragged node's parent afterwards
    int image;
    QStringList stored;  // rows afterwards as "id name inout master"
  };
  // Cases are saved one after another, so each starts from the tree the earlier ones left. Each
  // touches its own nodes.
  const Case cases[] = {
      // A category on a root becomes a group, its own master.
      {"Elekter", "Sissetulekud", "", "Sissetulekud", imgIncomeGroup, {"21 Elekter 1 21"}},
      // An empty group on a group becomes a category there.
      {"Toit", "Auto", "", "Auto", imgExpenseCategory, {"40 Toit -1 41"}},
      // A category into another group.
      {"Kütus", "Kodu", "", "Kodu", imgExpenseCategory, {"42 Kütus -1 20"}},
      // A group with categories cannot become a category.
      {"Kodu",
       "Auto",
       "Eelarveridu, millel on ka alamliigid, ei saa siia paigutada.",
       "Väljaminekud",
       imgExpenseGroup,
       {"20 Kodu -1 20", "22 Küte -1 20"}},
      // An income group takes its categories over to the expense side.
      {"Palk",
       "Väljaminekud",
       "",
       "Väljaminekud",
       imgExpenseGroup,
       {"30 Palk -1 30", "31 Põhipalk -1 30", "32 Preemia -1 30"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dragged.toStdString() + " -> " + c.target.toStdString());
    BudgetStructureDialog dlg(dm);
    dlg.show();
    QTreeWidgetItem* d = node(tree(dlg), c.dragged);
    const int before = ui->count();
    // dropNode takes the dragged node first and the target second.
    dlg.dropNode(d, node(tree(dlg), c.target));
    if (c.message.isEmpty()) {
      EXPECT_EQ(ui->count(), before);
    } else {
      EXPECT_EQ(ui->lastText(), c.message);
    }
    // A refused drop leaves the group where it was, under Väljaminekud.
    EXPECT_EQ(d->parent()->text(0), c.parent);
    EXPECT_EQ(NodeImageIndex(d), c.image);
    // Children take the category image of their group's side, the group's image index plus two.
    for (int i = 0; i < d->childCount(); ++i) EXPECT_EQ(NodeImageIndex(d->child(i)), c.image + 2);
    for (const QString& stored : c.stored) {
      // The id is the first word of each expected "id name inout master" line.
      const int id = stored.section(' ', 0, 0).toInt();
      EXPECT_EQ(QString("%1 %2").arg(id).arg(row(dlg, id)), stored);
    }
    dlg.saveStructure();
  }
  // The next load shows the moved group and its categories on the expense side.
  QTreeWidget fresh;
  // After the saves, Palk and its categories load on the expense side and Elekter as an income
  // group.
  FillExpenseTree(dm.categories(), &fresh, 0);
  EXPECT_EQ(node(&fresh, "Palk")->parent()->text(0), "Väljaminekud");
  EXPECT_EQ(NodeImageIndex(node(&fresh, "Preemia")), imgExpenseCategory);
  EXPECT_EQ(node(&fresh, "Elekter")->parent()->text(0), "Sissetulekud");
}

TEST_F(ExpenseTypesEditor, WhatMayBeDraggedAndWhereItMayLand) {
  BudgetStructureDialog dlg(dm);
  dlg.show();
  auto n = [&](const char* text) { return node(tree(dlg), text); };
  // The roots cannot be dragged; any group or category can.
  EXPECT_FALSE(tree(dlg)->canDrag(n("Sissetulekud")));
  EXPECT_FALSE(tree(dlg)->canDrag(n("Väljaminekud")));
  EXPECT_TRUE(tree(dlg)->canDrag(n("Kodu")));
  EXPECT_TRUE(tree(dlg)->canDrag(n("Elekter")));
  // canDrop takes the target first and the dragged node second.
  EXPECT_TRUE(tree(dlg)->canDrop(n("Väljaminekud"), n("Elekter")));
  EXPECT_TRUE(tree(dlg)->canDrop(n("Toit"), n("Elekter")));
  EXPECT_FALSE(tree(dlg)->canDrop(n("Küte"), n("Elekter")));  // not on a category
  EXPECT_FALSE(tree(dlg)->canDrop(n("Toit"), n("Toit")));     // not on itself
  EXPECT_FALSE(tree(dlg)->canDrop(nullptr, n("Elekter")));    // outside every node
  // A refused drop changes nothing.
  const QStringList before = test::DescribeTree(tree(dlg));
  // Dropping a root, dropping onto a category and dropping outside every node all change nothing
  // and show no message.
  dlg.dropNode(n("Sissetulekud"), n("Väljaminekud"));
  dlg.dropNode(n("Elekter"), n("Küte"));
  dlg.dropNode(n("Elekter"), nullptr);
  EXPECT_EQ(test::DescribeTree(tree(dlg)), before);
  EXPECT_FALSE(dlg.structure().hasChanges());
  EXPECT_EQ(ui->count(), 0);
}

TEST_F(ExpenseTypesEditor, CancelAndCloseOutcomes) {
  struct Case {
    Way way;
    Answer answer;  // Answer::None when no question is expected
    bool staysOpen, kept;
  };
  // Cancel and Escape ask: Yes closes and throws the addition away. The close box and OK keep it
  // without asking.
  const Case cases[] = {
      {CancelButton, Answer::Yes, false, false}, {CancelButton, Answer::No, true, true},
      {EscapeKey, Answer::Yes, false, false},    {CloseBox, Answer::None, false, true},
      {OkButton, Answer::None, false, true},
  };
  // n ends at five, one per case. Each case's addition took one id from the generator, which the
  // fixture set to 60.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(n);
    // A fresh name per case keeps the committed counts apart.
    const QString name = QString("Uus liik %1").arg(++n);
    BudgetStructureDialog dlg(dm);
    dlg.show();
    tree(dlg)->setCurrentItem(node(tree(dlg), "Kodu"));
    dlg.setNameAsker([&] { return std::optional<QString>(name); });
    dlg.addCategory();
    CloseAndExpectQuestion(dlg, c.way, c.answer, *ui);
    EXPECT_EQ(dlg.isVisible(), c.staysOpen);
    if (c.staysOpen) {
      EXPECT_NE(node(tree(dlg), name), nullptr);
    }
    EXPECT_EQ(committedCount("select count(*) from expensetypes where name='" + name + "'"), c.kept ? 1 : 0);
    // A kept case announces one change, to the categories part alone.
    db::BookChanges categories;
    categories.add(db::BookPart::Categories);
    EXPECT_EQ(announced, c.kept ? std::vector<db::BookChanges>{categories} : std::vector<db::BookChanges>{});
    announced.clear();
  }
  // Thrown-away additions still used up their ids.
  EXPECT_EQ(committed("select gen_id(EXPENSE_ID, 0) from rdb$database").asInt(), 60 + n);
  // Nothing changed: Katkesta closes without asking.
  BudgetStructureDialog dlg(dm);
  // With no edits, Cancel neither asks nor announces.
  dlg.show();
  const int before = ui->count();
  button(dlg, "BCancel")->click();
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(ui->count(), before);
  EXPECT_TRUE(announced.empty());
}

// A kept deletion of a category in use tells the entries and the standing
// orders as well: their lines under it are gone.
TEST_F(ExpenseTypesEditor, KeptDeletionAnnouncesWhatItTouched) {
  BudgetStructureDialog dlg(dm);
  dlg.show();
  tree(dlg)->setCurrentItem(node(tree(dlg), "Elekter"));
  // The first Yes confirms the deletion, and the second agrees to go on although Elekter is in
  // use.
  ui->answers = {Answer::Yes, Answer::Yes};
  dlg.deleteCategory();
  ASSERT_EQ(node(tree(dlg), "Elekter"), nullptr);
  // Nothing is announced before the save.
  EXPECT_TRUE(announced.empty());
  dlg.saveStructure();
  // Besides the categories, the save announces the entries and the standing orders whose lines
  // under Elekter were removed.
  db::BookChanges expected;
  for (db::BookPart part : {db::BookPart::Categories, db::BookPart::Entries, db::BookPart::StandingOrders})
    expected.add(part);
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0], expected);
  // The announcement covers the entries of account 1, which holds the entry under Elekter.
  EXPECT_TRUE(announced[0].touchesEntriesOf(1));
}
