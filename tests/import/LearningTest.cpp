// Payee-to-category learning on the database, and the database look-ups of
// the statement reading.
#include <gtest/gtest.h>

#include "TestDb.h"
#include "common/PayeeNames.h"
#include "import/BankStatement.h"
#include "import/PayeeLearning.h"

namespace sentor {
namespace {

// Each test gets its own TestDb; the four expense rows under master 4, all with inout -1, give
// proposals a name to show, so a result reads as "6 Toit" rather than a bare id.
class LearningTest : public ::testing::Test {
 protected:
  LearningTest() {
    db.exec("insert into expensetypes (id, master, name, inout) values (4, 4, 'Kodu', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (5, 4, 'Elekter', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (6, 4, 'Toit', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (7, 4, 'Kingid', -1)");
  }
  // Writes one learned row as if the payee had been confirmed `used` times with that category; the
  // values go straight into the SQL text.
  void learned(const QString& name, int expense, int used) {
    db.exec(QString("insert into importcompanies (id,name,expense,used) values (gen_id(id,1),'%1',%2,%3)")
                .arg(name)
                .arg(expense)
                .arg(used));
  }
  // Loads through the fixture's transaction and commits it before handing back the filled
  // PayeeLearning, so the test's later statements do not run in the load's transaction.
  PayeeLearning load() {
    PayeeLearning l;
    l.load(db.conn(), db.tra());
    db.tra().commit();
    return l;
  }
  // Folds the proposal into one string, "id name" such as "5 Elekter", or "-" when find gives
  // nothing, so one comparison checks both the id and the joined category name.
  QString proposal(const PayeeLearning& l, const QString& payee) {
    const auto p = l.find(payee);
    return p ? QString("%1 %2").arg(p->categoryId).arg(p->categoryName) : QString("-");
  }
  // Reads the USED count of the one row for this name and category.
  qint64 used(const QString& name, int expense) {
    return db.value(QString("select used from importcompanies where name='%1' and expense=%2").arg(name).arg(expense))
        .asInt();
  }

  test::TestDb db;
};

// ELION has two rows: category 5 with used 2 beats category 6 with used 1.
TEST_F(LearningTest, TheMostUsedCategoryIsProposedExactlyByName) {
  learned("ELION", 6, 1);
  learned("ELION", 5, 2);
  learned("Rimi", 6, 1);
  const PayeeLearning l = load();
  // Three rows but two names: size counts payee names, not learned rows.
  EXPECT_EQ(l.size(), 2);
  EXPECT_EQ(proposal(l, "ELION"), "5 Elekter");
  EXPECT_EQ(proposal(l, "Rimi"), "6 Toit");
  EXPECT_EQ(proposal(l, "RIMI"), "-");    // letter case counts
  EXPECT_EQ(proposal(l, "Rimi "), "-");   // and spaces
  EXPECT_EQ(proposal(l, "Selver"), "-");  // never imported
}

// Two rows tie at used 3. The test takes the winner from the database's own order rather than
// fixing 7 or 6, and only rules out the row with used 1.
TEST_F(LearningTest, ATieGoesToTheRowTheDatabaseReturnsFirst) {
  learned("Kaubamaja", 7, 3);
  learned("Kaubamaja", 6, 3);
  learned("Kaubamaja", 5, 1);
  // The first Kaubamaja row of the loading query itself; no further tie-break.
  db::Query q(db.conn(), db.tra(),
              "select importcompanies.name,expense,expensetypes.name as ename from importcompanies join "
              "expensetypes on expense=expensetypes.id order by importcompanies.name,used desc");
  // -1 marks "not yet found", so the loop keeps the expense of the first Kaubamaja row only.
  qint64 first = -1;
  for (const auto& row : q.fetchAll())
    if (first < 0 && row[0].asString() == "Kaubamaja") first = row[1].asInt();
  db.tra().commit();
  const PayeeLearning l = load();
  ASSERT_TRUE(l.find("Kaubamaja"));
  EXPECT_EQ(l.find("Kaubamaja")->categoryId, first);
  EXPECT_NE(l.find("Kaubamaja")->categoryId, 5);
}

// The best row alone decides: Vana pood's category 0 with used 4 blocks the proposal even though
// category 6 has used 2, while Uus pood's 6 with used 2 outranks its 0 with used 1.
TEST_F(LearningTest, ANameWhoseBestRowIsCategoryZeroGetsNoProposal) {
  learned("Vana pood", 0, 4);  // left behind by a removed category
  learned("Vana pood", 6, 2);
  learned("Uus pood", 0, 1);
  learned("Uus pood", 6, 2);
  const PayeeLearning l = load();
  EXPECT_EQ(proposal(l, "Vana pood"), "-");
  EXPECT_EQ(proposal(l, "Uus pood"), "6 Toit");
}

TEST_F(LearningTest, EveryConfirmedLineCountsOnce) {
  // Three imports that each accept the proposal: USED grows by three.
  learned("RIMI", 6, 1);
  // Each round is one import: load, accept the proposal, record it, commit.
  for (int import = 0; import < 3; ++import) {
    const PayeeLearning l = load();
    const auto p = l.find("RIMI");
    ASSERT_TRUE(p);
    EXPECT_TRUE(PayeeLearning::record(db.conn(), db.tra(), "RIMI", p->categoryId));
    db.tra().commit();
  }
  // One from the learned row plus one for each of the three imports: 1 + 3 = 4.
  EXPECT_EQ(used("RIMI", 6), 4);

  // Two lines of one file with the same payee: two records.
  EXPECT_TRUE(PayeeLearning::record(db.conn(), db.tra(), "Selver", 6));
  EXPECT_TRUE(PayeeLearning::record(db.conn(), db.tra(), "Selver", 6));
  db.tra().commit();
  EXPECT_EQ(used("Selver", 6), 2);
  EXPECT_EQ(db.count("importcompanies", "name='Selver'"), 1);

  // Nothing to learn: no payee, or no category.
  EXPECT_FALSE(PayeeLearning::record(db.conn(), db.tra(), "", 6));
  EXPECT_FALSE(PayeeLearning::record(db.conn(), db.tra(), "Selver", 0));
  db.tra().commit();
  // Only the RIMI and Selver rows exist; the refused records wrote nothing.
  EXPECT_EQ(db.count("importcompanies"), 2);
}

TEST_F(LearningTest, APayeeLongerThanTheColumnIsCutBeforeRecordingAndLookingUp) {
  // 95 + 15 = 110 characters, ten over the 100 kept.
  const QString longName = QString(95, 'A') + "BCDEFGHIJKLMNOP";
  EXPECT_TRUE(PayeeLearning::record(db.conn(), db.tra(), longName, 5));
  db.tra().commit();
  EXPECT_EQ(db.value("select name from importcompanies").asString(), longName.left(100));
  const PayeeLearning l = load();
  // find cuts the name the same way before looking it up, so the full 110-character name and its
  // first 100 both reach the stored row.
  EXPECT_EQ(proposal(l, longName), "5 Elekter");
  EXPECT_EQ(proposal(l, longName.left(100)), "5 Elekter");
  EXPECT_EQ(PayeeLearning::storedName("lühike"), "lühike");
}

// Given a key, find tries the exact name first and only then the key, adding up each category's
// uses across every name that shares the key.
TEST_F(LearningTest, ANameNeverLearnedGetsTheMostUsedCategoryOfItsKey) {
  learned("MUSTAMAE SELVERI ISETEEN", 6, 2);  // no key stored: made from the name
  learned("KRISTIINE SELVER", 7, 1);
  learned("SELVER 021 TARTU", 7, 2);  // Selver: Toit 2, Kingid 3
  learned("LIDL 612", 5, 1);
  learned("LIDL 603", 6, 1);  // a tie: the category read first
  learned("VANA POOD 1", 0, 4);
  learned("VANA POOD 2", 6, 1);
  // Only this row stores a key of its own; the name 'Mari' never matches "Mari Tamm", but its
  // stored key does.
  db.exec("insert into importcompanies (id,name,expense,used,paykey) values (gen_id(id,1),'Mari',7,1,'MARI TAMM')");
  const PayeeLearning l = load();
  // Passes the payee's own key as the second argument, as the import does for a line it reads.
  auto byKey = [&l](const QString& payee) {
    const auto p = l.find(payee, PayeeKey(payee));
    return p ? QString("%1 %2").arg(p->categoryId).arg(p->categoryName) : QString("-");
  };
  EXPECT_EQ(byKey("SELVER KRISTIINE"), "7 Kingid");
  // This name was learned with 6 Toit, and that exact match outranks the SELVER key's best, 7
  // Kingid.
  EXPECT_EQ(byKey("MUSTAMAE SELVERI ISETEEN"), "6 Toit");  // the exact name wins
  EXPECT_EQ(byKey("LIDL 617 PARNU"), "5 Elekter");
  EXPECT_EQ(byKey("VANA POOD 3"), "-");  // the key's best is category 0
  EXPECT_EQ(byKey("Mari Tamm"), "7 Kingid");  // the key as stored
  // This payee's key differs from SELVER, so none of the Selver rows lend it a category.
  EXPECT_EQ(byKey("Selveri kohvik"), "-");
  EXPECT_EQ(proposal(l, "SELVER KRISTIINE"), "-");  // no key given: the exact name only
}

// ---- Database look-ups ------------------------------------------------------

class LookupsTest : public ::testing::Test {
 protected:
  // Accounts with negative ids are the deleted ones; the movement with id 5 and bref REF5 is the
  // one earlier import that the reference tests find.
  LookupsTest() {
    db.exec("insert into accounts (id, name, atype, number) values (1, 'Hansa', 1, '221012345678')");
    db.exec("insert into accounts (id, name, atype, number) values (2, 'Rahakott', 4, '5100123456')");
    db.exec("insert into accounts (id, name, atype, number) values (-3, 'Kustutatud', 1, '33012345678')");
    db.exec("insert into accounts (id, name, atype, number) values (-4, 'Vana rahakott', 4, '5100654321')");
    db.exec(
        "insert into movements (id, accid, mdate, benname, income, ttype, pair, bref) "
        "values (5, 1, '03.01.2008', 'A', -1, -1, 0, 'REF5')");
  }
  test::TestDb db;
};

TEST_F(LookupsTest, AccountsByNumberAndReferencesBeforeTheBoundary) {
  // The third argument is the boundary: a movement with an id below it counts as imported before,
  // and one at or above it counts as written by the current import.
  DbImportLookups look(db.conn(), db.tra(), 6);
  const auto hansa = look.accountByNumber("221012345678");
  ASSERT_TRUE(hansa);
  EXPECT_EQ(hansa->id, 1);
  EXPECT_EQ(hansa->name, "Hansa");
  EXPECT_EQ(hansa->number, "221012345678");
  // accountByNumber wants the whole stored number, while accountLike takes a LIKE pattern:
  // "%123456" matches "5100123456", and "123456" without a wildcard matches nothing.
  EXPECT_FALSE(look.accountByNumber("2210"));  // whole number only
  const auto cash = look.accountLike("%123456");
  ASSERT_TRUE(cash);
  EXPECT_EQ(cash->name, "Rahakott");
  EXPECT_EQ(cash->number, "5100123456");
  EXPECT_FALSE(look.accountLike("123456"));

  EXPECT_TRUE(look.wasImportedBefore("REF5"));
  EXPECT_FALSE(look.wasImportedBefore("REF6"));
  DbImportLookups atBoundary(db.conn(), db.tra(), 5);
  EXPECT_FALSE(atBoundary.wasImportedBefore("REF5"));  // written by this import
  db.tra().commit();
}

// The file's references are asked together, more than one statement's worth;
// a reference the book cannot hold spoils none of the others' answers.
TEST_F(LookupsTest, TheFilesReferencesAreAnsweredTogether) {
  // Adds movements with ids 6, 8, ..., 44, each with bref "R<id>".
  for (int id = 6; id < 46; id += 2)
    db.exec(QString("insert into movements (id, accid, mdate, benname, income, ttype, pair, bref) "
                    "values (%1, 1, '03.01.2008', 'A', -1, -1, 0, 'R%1')")
                .arg(id));
  // With boundary 40, only ids 6 to 38 count as earlier imports; ids 40, 42 and 44 are treated as
  // this import's own.
  DbImportLookups look(db.conn(), db.tra(), 40);
  QStringList file;
  for (int id = 5; id < 46; ++id) file << QString("R%1").arg(id);
  // Adds an 80-character reference, one with a letter outside the column's text, one with trailing
  // blanks and an empty one beside the 41 ordinary ones.
  file << QString(80, 'R') << QString::fromUtf8("REFč") << "REF5  " << "";
  look.expectReferences(file);
  for (int id = 6; id < 46; ++id) {
    SCOPED_TRACE(id);
    // For example R38 is true, R40 false because it is at the boundary, and R7 false because no
    // movement has it.
    EXPECT_EQ(look.wasImportedBefore(QString("R%1").arg(id)), id % 2 == 0 && id < 40);
  }
  EXPECT_TRUE(look.wasImportedBefore("REF5"));  // trailing blanks count for nothing, as in the book
  EXPECT_TRUE(look.wasImportedBefore("REF5  "));
  EXPECT_FALSE(look.wasImportedBefore(QString(80, 'R')));
  EXPECT_FALSE(look.wasImportedBefore(""));
  EXPECT_FALSE(look.wasImportedBefore("R7"));
  db.tra().commit();
}

TEST_F(LookupsTest, DeletedAccountsAreNeverFound) {
  {
    // Both account numbers exist only on deleted accounts (ids -3 and -4), so neither look-up
    // finds them.
    DbImportLookups look(db.conn(), db.tra(), 6);
    EXPECT_FALSE(look.accountByNumber("33012345678"));
    EXPECT_FALSE(look.accountLike("%654321"));
    db.tra().commit();
  }
  // Deleted and made again under the same number: the entries go to the new one.
  db.exec("insert into accounts (id, name, atype, number) values (10, 'Uus', 1, '33012345678')");
  db.exec("insert into accounts (id, name, atype, number) values (11, 'Uus rahakott', 4, '5100654321')");
  DbImportLookups look(db.conn(), db.tra(), 6);
  EXPECT_EQ(look.accountByNumber("33012345678")->id, 10);
  EXPECT_EQ(look.accountLike("%654321")->id, 11);
  db.tra().commit();
}

// accountByCompactNumber compares with the blanks taken out of the stored number, yet returns the
// number as stored, blanks included.
TEST_F(LookupsTest, NumbersFoundWithTheirBlanksLeftOut) {
  db.exec("insert into accounts (id, name, atype, number) values (12, 'IBAN', 1, 'EE35 2200 2210 1234 5678')");
  db.exec("insert into accounts (id, name, atype, number) values (-13, 'Kustutatud', 1, 'EE66 1010 2200 1234 5678')");
  DbImportLookups look(db.conn(), db.tra(), 6);
  const auto iban = look.accountByCompactNumber("EE352200221012345678");
  ASSERT_TRUE(iban);
  EXPECT_EQ(iban->id, 12);
  EXPECT_EQ(iban->number, "EE35 2200 2210 1234 5678");
  EXPECT_EQ(look.accountByCompactNumber("221012345678")->id, 1);
  EXPECT_FALSE(look.accountByCompactNumber("EE661010220012345678"));  // deleted
  // A part of a number does not match, and neither does a number longer than the column.
  EXPECT_FALSE(look.accountByCompactNumber("EE35"));
  EXPECT_FALSE(look.accountByCompactNumber(QString(60, '2')));
  db.tra().commit();
}

// Text the columns cannot hold, whether a letter outside their text or a value over the length,
// makes each look-up find nothing instead of failing.
TEST_F(LookupsTest, TextNoColumnHoldsMatchesNothing) {
  DbImportLookups look(db.conn(), db.tra(), 100);
  EXPECT_FALSE(look.accountByNumber(QString::fromUtf8("22ā")));
  EXPECT_FALSE(look.accountByNumber(QString(60, '2')));          // longer than NUMBER
  EXPECT_FALSE(look.accountLike(QString::fromUtf8("%ķ")));
  EXPECT_FALSE(look.wasImportedBefore(QString::fromUtf8("REFč")));
  EXPECT_FALSE(look.wasImportedBefore(QString(20, 'R')));
  db.tra().commit();
}

// peekBoundary returns the generator's value plus one without moving it, and takeBoundary returns
// that same value and advances it: from 7, peek gives 8 and leaves 7, then take gives 8 and leaves
// 8.
TEST_F(LookupsTest, PeekingTheBoundaryLeavesTheGeneratorAlone) {
  const qint64 before = db.value("select gen_id(gen_transfer, 0) from rdb$database").asInt();
  EXPECT_EQ(DbImportLookups::peekBoundary(db.conn(), db.tra()), before + 1);
  EXPECT_EQ(db.value("select gen_id(gen_transfer, 0) from rdb$database").asInt(), before);
  EXPECT_EQ(DbImportLookups::takeBoundary(db.conn(), db.tra()), before + 1);
  EXPECT_EQ(db.value("select gen_id(gen_transfer, 0) from rdb$database").asInt(), before + 1);
}

}  // namespace
}  // namespace sentor
