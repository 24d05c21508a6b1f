// The register list narrowed by a filter on real rows: the text modes, quotes
// and other text that must stay a value, amounts and categories on split
// lines, dates, the sum of the shown rows, and reading the keys a page at a time.
#include "RegisterFixture.h"
#include "register/EntryList.h"

using namespace sentor;
using namespace sentor::test;

namespace {

class EntryListTest : public RegisterDbTest {
 protected:
  void SetUp() override {
    RegisterDbTest::SetUp();
    AddCategories(db);
    AddSmallBook(db, 100, 0);
    AddEntry(db, 5, 1, QDate(2008, 3, 7), "pood", -15.5, -1, 0, "Leib");
    AddLine(db, 105, 5, 15.5, 21);
    AddEntry(db, 6, 1, QDate(2008, 3, 8), "Kodupood OÜ", -20.5, -1);
    AddLine(db, 106, 6, 20.5, 21);
    AddEntry(db, 7, 1, QDate(2008, 3, 9), "poodium", -9.99, -1);
    AddLine(db, 107, 7, 9.99, 20);  // the group Toit itself, not its category Pood
    AddEntry(db, 8, 1, QDate(2008, 3, 10), "O''Brien", -10, -1);
    AddLine(db, 108, 8, 10, 12);
    AddEntry(db, 9, 1, QDate(2008, 3, 11), "Vanapood", -30, -1);
    AddLine(db, 109, 9, 30, 21);
    start();
    tra = std::make_unique<db::Transaction>(dm->connection);
    list = std::make_unique<EntryList>(dm->connection, *tra, EntryTables::movements());
  }
  std::vector<qint64> ids(const RegisterFilter& f) {
    std::vector<qint64> out;
    for (const EntryRow& r : list->rows(1, f)) out.push_back(r.id);
    return out;
  }
  static RegisterFilter payee(const QString& text, TextMode mode) {
    RegisterFilter f;
    f.payee = {text, mode};
    return f;
  }
  static RegisterFilter amount(AmountMode mode, qint64 cents1, qint64 cents2 = 0) {
    RegisterFilter f;
    f.amountMode = mode;
    f.amount1 = Cents(cents1);
    f.amount2 = Cents(cents2);
    return f;
  }
  std::unique_ptr<db::Transaction> tra;
  std::unique_ptr<EntryList> list;
};

using Ids = std::vector<qint64>;

TEST_F(EntryListTest, FilterNarrowsTheRows) {
  struct Case {
    const char* what;
    RegisterFilter filter;
    Ids rows;
  };
  RegisterFilter details;
  details.details = {"elekter", TextMode::Contains};
  RegisterFilter category;
  category.category = 21;
  RegisterFilter categoryAndAmount = amount(AmountMode::Greater, 5000);
  categoryAndAmount.category = 21;
  RegisterFilter otherLine = amount(AmountMode::Greater, 5000);
  otherLine.category = 11;  // Elekter's line is 40: no single line passes both
  RegisterFilter dates;
  dates.from = QDate(2008, 3, 3);
  dates.to = QDate(2008, 3, 8);
  RegisterFilter from;
  from.from = QDate(2008, 3, 10);
  RegisterFilter to;
  to.to = QDate(2008, 3, 1);
  const std::vector<Case> cases = {
      {"no filter", {}, {1, 2, 3, 5, 6, 7, 8, 9}},
      {"Sisaldab pood", payee("pood", TextMode::Contains), {5, 6, 7, 9}},
      {"Täpselt pood", payee("pood", TextMode::Exact), {5}},
      {"Algab pood", payee("pood", TextMode::StartsWith), {5, 7}},
      {"Lõpeb pood", payee("pood", TextMode::EndsWith), {5, 9}},
      {"no mode: only typed wildcards", payee("%pood", TextMode::None), {5, 9}},
      {"no mode, no wildcards", payee("pood", TextMode::None), {5}},
      {"case counts", payee("Pood", TextMode::Contains), {}},
      {"a quote", payee("O'Brien", TextMode::Exact), {8}},
      {"a quote inside", payee("'B", TextMode::Contains), {8}},
      {"text that would be SQL", payee("x' or '1'='1", TextMode::Contains), {}},
      {"text that would be SQL, exact", payee("x' or '1'='1", TextMode::Exact), {}},
      {"a letter no payee has", payee("Жпood", TextMode::Contains), {}},
      {"as long as the column", payee(QString(100, 'p'), TextMode::Contains), {}},
      {"explanation", details, {2}},
      {"Vahemikus 10 and 20,50", amount(AmountMode::Between, 1000, 2050), {5, 6, 8}},
      {"Väiksem kui 15,50", amount(AmountMode::Less, 1550), {7, 8}},
      {"Võrdne 60", amount(AmountMode::Equal, 6000), {2}},
      {"Võrdne 9,99", amount(AmountMode::Equal, 999), {7}},
      {"Suurem kui 1000", amount(AmountMode::Greater, 100000), {1}},
      {"category: that category only", category, {2, 5, 6, 9}},
      {"category and amount on one line", categoryAndAmount, {2}},
      {"category and amount on different lines", otherLine, {}},
      {"dates, both ends included", dates, {2, 3, 5, 6}},
      {"from a date on", from, {8, 9}},
      {"up to a date", to, {1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ids(c.filter), c.rows) << c.what;
    EXPECT_EQ(list->count(1, c.filter), static_cast<int>(c.rows.size())) << c.what;
  }
}

// "%" and "_" typed into a text with a mode are the characters themselves:
// "50%" finds 50% and not 500. With no mode the typed wildcards still work.
TEST_F(EntryListTest, WildcardCharactersInATextWithAModeAreThemselves) {
  const char* names[] = {"500", "50%", "a_b", "axb", "c\\d"};
  int id = 20;
  for (const char* name : names) {
    ExecCommitted(dm->connection,
                  "insert into movements (id, accid, mdate, benname, details, income, ttype, pair) "
                  "values (:ID, 1, '12.03.2008', :NAME, '', -1, -1, 0)",
                  {{"ID", id}, {"NAME", QString::fromLatin1(name)}});
    ExecCommitted(dm->connection,
                  "insert into movement_details (id, master_id, amount, expense) values (:ID, :M, 1, 21)",
                  {{"ID", id + 100}, {"M", id}});
    ++id;
  }
  struct Case {
    const char* what;
    RegisterFilter filter;
    Ids rows;
  };
  const std::vector<Case> cases = {
      {"Sisaldab 50%", payee("50%", TextMode::Contains), {21}},
      {"Algab 50%", payee("50%", TextMode::StartsWith), {21}},
      {"Lõpeb 0%", payee("0%", TextMode::EndsWith), {21}},
      {"Sisaldab a_b", payee("a_b", TextMode::Contains), {22}},
      {"Sisaldab the escape character", payee("\\", TextMode::Contains), {24}},
      {"Sisaldab %", payee("%", TextMode::Contains), {21}},
      {"no mode: typed wildcards", payee("a_b", TextMode::None), {22, 23}},
  };
  for (const Case& c : cases) EXPECT_EQ(ids(c.filter), c.rows) << c.what;
}

// Names in any letters are found as typed; case and accents still count, as
// they always did.
TEST_F(EntryListTest, NamesInAnyLettersAreFound) {
  const char* names[] = {"Sklep Łódź", "ООО Ромашка", "SIA Rīgas ūdens", "Lodz"};
  int id = 30;
  for (const char* name : names) {
    ExecCommitted(dm->connection,
                  "insert into movements (id, accid, mdate, benname, details, income, ttype, pair) "
                  "values (:ID, 1, '12.03.2008', :NAME, 'подарок', -1, -1, 0)",
                  {{"ID", id}, {"NAME", QString::fromUtf8(name)}});
    ExecCommitted(dm->connection,
                  "insert into movement_details (id, master_id, amount, expense) values (:ID, :M, 1, 21)",
                  {{"ID", id + 100}, {"M", id}});
    ++id;
  }
  RegisterFilter gift;
  gift.details = {QString::fromUtf8("подар"), TextMode::StartsWith};
  struct Case {
    const char* what;
    RegisterFilter filter;
    Ids rows;
  };
  const std::vector<Case> cases = {
      {"Sisaldab Łódź", payee("Łódź", TextMode::Contains), {30}},
      {"Täpselt", payee("ООО Ромашка", TextMode::Exact), {31}},
      {"Algab", payee("SIA Rī", TextMode::StartsWith), {32}},
      {"case counts", payee("łódź", TextMode::Contains), {}},
      {"accents count", payee("Lodz", TextMode::Contains), {33}},
      {"explanation", gift, {30, 31, 32, 33}},
  };
  for (const Case& c : cases) EXPECT_EQ(ids(c.filter), c.rows) << c.what;
}

TEST_F(EntryListTest, TotalOfTheShownRows) {
  EXPECT_EQ(list->total(1), Cents(150000 - 10000 - 20000 - 1550 - 2050 - 999 - 1000 - 3000));
  EXPECT_EQ(list->total(2), Cents(20000));
  RegisterFilter dates;
  dates.from = QDate(2008, 3, 3);
  dates.to = QDate(2008, 3, 8);
  EXPECT_EQ(list->total(1, dates), Cents(-10000 - 20000 - 1550 - 2050));
  // Conditions on split lines cannot narrow a sum of entries.
  RegisterFilter lines = dates;
  lines.category = 21;
  EXPECT_EQ(list->total(1, lines), list->total(1, dates));
  // No rows: zero.
  EXPECT_EQ(list->total(3), Money());
  EXPECT_EQ(list->total(1, payee("nobody", TextMode::Exact)), Money());
}

TEST_F(EntryListTest, KeysAPageAtATime) {
  const Ids all = list->keys(1);
  ASSERT_EQ(all.size(), 8u);
  EXPECT_EQ(list->keys(1, {}, 1, 3), Ids(all.begin() + 1, all.begin() + 4));
  EXPECT_EQ(list->keys(1, {}, 6, 5), Ids(all.begin() + 6, all.end()));
  EXPECT_TRUE(list->keys(1, {}, 0, 0).empty());
  EXPECT_EQ(list->keys(1, payee("pood", TextMode::Contains), 1, 2), (Ids{6, 7}));
  // Rows by id come whatever the order asked, and unknown ids are left out.
  EXPECT_EQ(list->rowsById({9, 12345, 1}).size(), 2u);
}

// A page near the oldest row is the same page of the whole list's order with
// rows without a date (which come first), many rows on one date and a
// filter; a list shorter than it was counted gives what it has.
TEST_F(EntryListTest, OldestPagesAsTheWholeListOrdersThem) {
  {
    db::Transaction w(dm->connection);
    db::TransactionGuard guard(w);
    db::Query q(dm->connection, w);
    q.setRawSql("insert into accounts (id, name, atype, number, balance) values (3, 'Kolmas', 1, '', 0)");
    q.execute();
    // 40 rows on 9 dates, every seventh without one; ids against the dates.
    q.setRawSql(
        "execute block as declare i integer = 0; begin while (i < 40) do begin "
        "insert into movements (id, accid, mdate, benname, income, ttype) values (1100 - :i, 3, "
        "iif(mod(:i, 7) = 0, null, cast('01.01.2008' as date) + mod(:i * 5, 9)), 'R' || mod(:i, 2), -1, -1); "
        "i = i + 1; end end");
    q.execute();
    guard.commit();
  }
  // The statement itself, as keys() falls back to the whole sort on a short page.
  const auto bounded = [&](const RegisterFilter& f, int from, int count) {
    db::Query q(dm->connection, *tra, list->oldestKeysSql(f) + " rows :FIRSTROW to :LASTROW");
    q.setParam("ID", 3);
    const FilterConditions c = BuildConditions(f);
    BindConditions(q, c.entry);
    BindConditions(q, c.lines);
    q.setParam("FIRSTROW", from + 1);
    q.setParam("LASTROW", from + count);
    Ids out;
    for (q.open(); !q.eof(); q.next()) out.push_back(q.field(0).asInt());
    return out;
  };
  const RegisterFilter odd = payee("R1", TextMode::Exact);
  for (const RegisterFilter& f : {RegisterFilter(), odd}) {
    const Ids all = list->keys(3, f);
    const int n = list->count(3, f);
    ASSERT_EQ(static_cast<int>(all.size()), n);
    ASSERT_GE(n, 20);
    for (int from = 0; 4 * (from + 1) <= n; ++from)
      for (int count = 1; 4 * (from + count) <= n; ++count) {
        SCOPED_TRACE(testing::Message() << "from " << from << ", count " << count << ", filtered " << !f.isEmpty());
        const Ids page(all.begin() + from, all.begin() + from + count);
        EXPECT_EQ(bounded(f, from, count), page);
        EXPECT_EQ(list->keys(3, f, from, count, n), page);
      }
  }
  const Ids all = list->keys(3);
  EXPECT_EQ(list->keys(3, {}, 38, 5, 400), Ids(all.begin() + 38, all.end()));
}

// The page a list opens on comes with its keys, in list order, filtered or
// not; the older half and tables without the newest order give nothing, and
// their keys are read the usual way.
TEST_F(EntryListTest, NewestPageReadsRowsWithTheirKeys) {
  const auto pageIds = [](const std::vector<EntryRow>& rows) {
    Ids out;
    for (const EntryRow& r : rows) out.push_back(r.id);
    return out;
  };
  const std::vector<EntryRow> all = list->rows(1);
  ASSERT_EQ(all.size(), 8u);
  const Ids allIds = pageIds(all);
  EXPECT_EQ(pageIds(list->newestPage(1, {}, 5, 3, 8)), Ids(allIds.begin() + 5, allIds.end()));
  EXPECT_EQ(pageIds(list->newestPage(1, {}, 4, 2, 8)), Ids(allIds.begin() + 4, allIds.begin() + 6));
  EXPECT_TRUE(list->newestPage(1, {}, 1, 3, 8).empty());
  const std::vector<EntryRow> newest = list->newestPage(1, {}, 7, 1, 8);
  ASSERT_EQ(newest.size(), 1u);
  EXPECT_EQ(newest[0].benName, all[7].benName);
  EXPECT_EQ(newest[0].income, all[7].income);
  EXPECT_EQ(newest[0].date, all[7].date);

  const RegisterFilter shops = payee("pood", TextMode::Contains);
  const Ids shopIds = ids(shops);
  const int n = list->count(1, shops);
  ASSERT_GE(n, 3);
  EXPECT_EQ(pageIds(list->newestPage(1, shops, n - 2, 2, n)), Ids(shopIds.end() - 2, shopIds.end()));

  EntryList orders(dm->connection, *tra, EntryTables::repeats());
  EXPECT_FALSE(orders.readsNewest());
  EXPECT_TRUE(orders.newestPage(1, {}, 0, 1, 1).empty());
}

}  // namespace
