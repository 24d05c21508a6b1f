// Learning by payee key on a real database: card payees cut to the shop's
// name, one confirmed line per chain proposing its category for every other
// shop of the chain, in the same statement and in a later one, and never for
// another chain's shop.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <set>

#include "FakeLookups.h"
#include "TestDb.h"
#include "common/PayeeNames.h"
#include "import/ImportSession.h"
#include "import/PayeeLearning.h"
#include "reports/PayeeList.h"

namespace sentor {
namespace {

QString dataFile(const char* name) { return QString(SENTOR_SOURCE_DIR "/tests/import/data/") + name; }

// The chain of each payee of chains.csv and chains_later.csv, by its clean
// name, and the category its chain is booked to (0: never confirmed).
struct Shop {
  const char* name;
  const char* chain;
};
const Shop kShops[] = {
    {"MUSTAMAE SELVERI ISETEEN", "Selver"},
    {"KRISTIINE SELVER", "Selver"},
    {"SELVER 021 TARTU", "Selver"},
    {"LIDL 612 TARTU RAATUSE", "Lidl"},
    {"LIDL 603 TALLINN", "Lidl"},
    {"LIDL 617 PARNU", "Lidl"},
    {"MAXIMA EE T431", "Maxima"},
    {"Maxima EET118", "Maxima"},
    {"MAXIMA EE T205", "Maxima"},
    {"CIRCLE K VIIMSI", "Circle K"},
    {"CIRCLE K LAAGRI AUTOMAA", "Circle K"},
    {"CIRCLE K PIRITA", "Circle K"},
    {"RIMI HYPER TALLINN", "Rimi"},
    {"RIMI MINI 4041", "Rimi"},
    {"RIMI KEILA", "Rimi"},
    {"PRISMA PERE LASNAMAE", "Prisma"},
    {"PRISMA PERE TARTU", "Prisma"},
    {"PRISMA PERE NARVA", "Prisma"},
    {"APOTHEKA 0213", "Apotheka"},
    {"APOTHEKA KRISTIINE", "Apotheka"},
    {"APOTHEKA 0330", "Apotheka"},
    {"NESTE PAIDE", "Neste"},
    {"NESTE 1234 TALLINN", "Neste"},
    {"NESTE VORU", "Neste"},
    {"ALEXELA SAUE AUTOMAAT", "Alexela"},
    {"ALEXELA 7 PARNU", "Alexela"},
    {"ALEXELA 12 TALLINN", "Alexela"},
    {"HESBURGER 112 TALLINN", "Hesburger"},
    {"HESBURGER PIRITA", "Hesburger"},
    {"HESBURGER 118 TARTU", "Hesburger"},
    {"R-KIOSK 4021", "R-Kiosk"},
    {"R-KIOSK KESKLINN", "R-Kiosk"},
    {"R-KIOSK 4100", "R-Kiosk"},
    {"APOLLO KINO SOLARIS", "Apollo Kino"},
    {"APOLLO RAAMATUPOOD", "Apollo Raamat"},
    {"EESTI ENERGIA AS", "Eesti Energia"},
    {"EESTI GAAS AS", "Eesti Gaas"},
    {"TÖÖANDJA OÜ", "Tööandja"},
};

// Confirmed once each; the others are left without a category, so that a
// proposal for them could only come from another chain.
const std::map<QString, int> kBooked = {
    {"Selver", 10},  {"Lidl", 11},        {"Maxima", 12},        {"Circle K", 13}, {"Rimi", 14},
    {"Prisma", 15},  {"Apotheka", 16},    {"Neste", 17},         {"Alexela", 18},  {"Hesburger", 19},
    {"R-Kiosk", 20}, {"Apollo Kino", 21}, {"Eesti Energia", 22},
};

QString chainOf(const QString& name) {
  for (const Shop& s : kShops)
    if (name == QString::fromUtf8(s.name)) return QString::fromUtf8(s.chain);
  return QString();
}

int bookedTo(const QString& chain) {
  const auto it = kBooked.find(chain);
  return it == kBooked.end() ? 0 : it->second;
}

class ChainLearningTest : public ::testing::Test {
 protected:
  ChainLearningTest() {
    db.exec("insert into accounts (id, name, atype, number) values (1, 'Swedbank', 1, 'EE352200221012345678')");
    for (int id = 10; id <= 22; ++id)
      db.exec(QString("insert into expensetypes (id, master, name, inout) values (%1, 10, 'Kulu %1', -1)").arg(id));
  }
  QString copy(const char* name) {
    const QString to = dir.filePath(name);
    QFile::remove(to);
    EXPECT_TRUE(QFile::copy(dataFile(name), to));
    return to;
  }
  // Every row of a chain that was booked shows its category; every other
  // row none.
  void expectCategories(const ImportSession& s, const std::set<QString>& booked, const char* when) {
    for (int i = 0; i < s.rowCount(); ++i) {
      const ImportLine& l = s.line(i);
      const QString chain = chainOf(l.Correspondent);
      ASSERT_FALSE(chain.isEmpty()) << when << ": no clean name " << l.Correspondent.toStdString();
      const int expected = booked.count(chain) ? bookedTo(chain) : 0;
      EXPECT_EQ(l.CategoryId, expected) << when << ": " << l.Correspondent.toStdString();
    }
  }

  test::TestDb db;
  QTemporaryDir dir;
};

TEST_F(ChainLearningTest, OneConfirmedShopProposesItsChainInThisStatementAndTheNext) {
  {
    ImportSession s(db.conn());
    ASSERT_EQ(s.readFile(copy("chains.csv")).outcome, ImportSession::ReadOutcome::Read);
    ASSERT_EQ(s.rowCount(), 29);
    std::set<QString> booked;
    expectCategories(s, booked, "nothing learned");
    for (int i = 0; i < s.rowCount(); ++i) {
      const QString chain = chainOf(s.line(i).Correspondent);
      if (booked.count(chain) || !bookedTo(chain)) continue;
      s.applySplit(i, s.line(i).Amount.abs(), {{bookedTo(chain), s.line(i).Amount.abs()}});
      booked.insert(chain);
      expectCategories(s, booked, qPrintable("after " + s.line(i).Correspondent));
    }
    EXPECT_EQ(booked.size(), kBooked.size());
    s.confirm();
  }
  std::set<QString> all;
  for (const auto& [chain, id] : kBooked) all.insert(chain);
  ImportSession later(db.conn());
  ASSERT_EQ(later.readFile(copy("chains_later.csv")).outcome, ImportSession::ReadOutcome::Read);
  ASSERT_EQ(later.rowCount(), 15);
  expectCategories(later, all, "a later statement");
  // What was learned is the shop's name with its chain's key.
  EXPECT_EQ(db.value("select paykey from importcompanies where name='MUSTAMAE SELVERI ISETEEN'").asString(), "SELVER");
}

TEST_F(ChainLearningTest, TheExactPayeeWinsOverItsKey) {
  db.exec("execute procedure add_impcorresp 'MUSTAMAE SELVERI ISETEEN', 10, 'SELVER'");
  db.exec("execute procedure add_impcorresp 'MUSTAMAE SELVERI ISETEEN', 10, 'SELVER'");
  db.exec("execute procedure add_impcorresp 'KRISTIINE SELVER', 11, 'SELVER'");
  ImportSession s(db.conn());
  s.readFile(copy("chains.csv"));
  std::map<QString, int> proposed;
  for (int i = 0; i < s.rowCount(); ++i) proposed[s.line(i).Correspondent] = s.line(i).CategoryId;
  EXPECT_EQ(proposed["MUSTAMAE SELVERI ISETEEN"], 10);
  EXPECT_EQ(proposed["KRISTIINE SELVER"], 11);  // its own, though the chain's is 10
  EXPECT_EQ(proposed["SELVER 021 TARTU"], 10);  // the chain's most used
}

TEST_F(ChainLearningTest, CleanPayeesOffKeepsTheBanksNamesAndLearnsThemExactly) {
  db.exec("execute procedure add_impcorresp 'KRISTIINE SELVER', 11");
  ImportSession s(db.conn(), ImportOptions{QString(), false});
  s.readFile(copy("chains.csv"));
  EXPECT_EQ(s.line(0).Correspondent,
            "MUSTAMAE SELVERI ISETEEN\\SOPRUSE PST 201           \\TALLINN      \\13419     ESTEST");
  EXPECT_EQ(s.line(0).Details, "'(..1234) 2024-03-01");
  EXPECT_EQ(s.line(0).CategoryId, 0);  // no proposal by key
  s.applySplit(1, s.line(1).Amount.abs(), {{11, s.line(1).Amount.abs()}});
  EXPECT_EQ(s.line(17).CategoryId, 0);  // another shop of Lidl: not the same payee
}

// The street, town and postcode go to the explanation after the bank's text,
// as far as the field holds them; a payee cut from the explanation leaves it.
TEST(CleanPayee, TheShopsPlaceGoesToTheExplanation) {
  test::FakeLookups look;
  look.addAccount(1, "Swedbank", "221012345678");
  const QString longDetails = QString(240, 'x');
  struct Case {
    const char* what;
    QString payee, details, type;
    QString cleanPayee, cleanDetails;
  };
  const std::vector<Case> cases = {
      {"card payee with place", "LIDL 603 TALLINN\\PAE 2\\TALLINN\\11415 ESTEST", "Ost", "K", "LIDL 603 TALLINN",
       "Ost PAE 2, TALLINN, 11415 ESTEST"},
      {"no explanation", "LIDL 603  TALLINN\\PAE 2", "", "K", "LIDL 603 TALLINN", "PAE 2"},
      {"explanation full", "LIDL 603 TALLINN\\PAE 2\\TALLINN", longDetails, "K", "LIDL 603 TALLINN",
       longDetails + " PAE 2, TA"},
      {"payee from the explanation", "", "14.03.2024 18:02 SELVER 021 TARTU\\RIIA 141\\TARTU", "K", "SELVER 021 TARTU",
       "14.03.2024 18:02 SELVER 021 TARTU\\RIIA 141\\TARTU"},
      {"card payee without place, blanks", "  RIMI   TALLINN ", "Ost", "K", "RIMI TALLINN", "Ost"},
      {"a transfer keeps its name", "Mari  Maasikas ", "Kingitus", "MK", "Mari  Maasikas ", "Kingitus"},
      {"a transfer with a terminal's name is a card line", "MAXIMA EE T431\\PALDISKI MNT 102", "Arve", "MK",
       "MAXIMA EE T431", "Arve PALDISKI MNT 102"},
  };
  for (const Case& c : cases) {
    StatementTable t;
    t.rows = {QStringList{"h", "h", "h", "h", "h", "h", "h", "h", "h", "h"},
              QStringList{"221012345678", "20", "01.03.2024", c.payee, c.details, "5,00", "EUR", "D", "R1", c.type}};
    for (const bool clean : {true, false}) {
      const StatementImport r = InterpretStatement(t, look, nullptr, ImportOptions{QString(), clean});
      ASSERT_EQ(r.lines.size(), 1u) << c.what;
      const ImportLine& l = r.lines.front();
      if (clean) {
        EXPECT_EQ(l.Correspondent, c.cleanPayee) << c.what;
        EXPECT_EQ(l.Details, c.cleanDetails) << c.what;
        EXPECT_EQ(l.Key, PayeeKey(c.cleanPayee)) << c.what;
        EXPECT_LE(l.Details.size(), std::max<qsizetype>(kDetailsLength, c.details.size())) << c.what;
      } else if (!c.payee.isEmpty()) {
        EXPECT_EQ(l.Correspondent, c.payee) << c.what;
        EXPECT_EQ(l.Details, c.details) << c.what;
        EXPECT_TRUE(l.Key.isEmpty()) << c.what;
      }
    }
  }
}

// The payee list over the imported lines: one row per shop, without its
// street and postcode.
TEST_F(ChainLearningTest, ThePayeeListShowsOneRowPerShopName) {
  {
    ImportSession s(db.conn());
    s.readFile(copy("chains.csv"));
    for (int i = 0; i < s.rowCount(); ++i)
      if (s.line(i).CategoryText.isEmpty()) s.applySplit(i, s.line(i).Amount.abs(), {{22, s.line(i).Amount.abs()}});
    s.confirm();
  }
  db::Query q(db.conn(), db.tra(), PayeeList(PayeeListKind::Payees).sql);
  PayeeTotals totals;
  totals.read(q, QDate(2024, 3, 1), QDate(2024, 3, 31), OwnerRange{});
  db.tra().commit();
  std::map<QString, Money> rows;
  for (const PayeeRow& r : totals.rows()) {
    EXPECT_FALSE(r.name.contains('\\')) << r.name.toStdString();
    EXPECT_EQ(rows.count(r.name), 0u) << r.name.toStdString();
    rows[r.name] = r.total;
  }
  // 29 lines, of which one a payer and two of one shop.
  EXPECT_EQ(rows.size(), 27u);
  EXPECT_EQ(rows["RIMI HYPER TALLINN"], Cents(4127 + 1805));
  EXPECT_EQ(rows["MUSTAMAE SELVERI ISETEEN"], Cents(2310));
  EXPECT_EQ(rows["SELVER 021 TARTU"], Cents(3045));
}

// How many card lines of the statement fixtures get their chain's category
// proposed once one line of each chain was confirmed: by the exact payee as
// the bank wrote it, and by the clean name's key.
struct Share {
  int proposed = 0, wrong = 0, cardLines = 0;
};

// The chains of the older fixtures' card payees, as the banks wrote them.
const std::map<QString, QString> kFixtureChains = {
    {"KAUBAMAJA", "Kaubamaja"},     {"RIMI TALLINN", "Rimi"},       {"RIMI HÜPERMARKET", "Rimi"},
    {"Rimi Eesti Food AS", "Rimi"}, {"RIMI EESTI FOOD AS", "Rimi"}, {"SELVER KRISTIINE", "Selver"},
};

Share shareAfterOneConfirmationPerChain(const std::vector<const char*>& files, bool clean) {
  test::FakeLookups look;
  look.addAccount(1, "Hansa", "221012345678");
  look.addAccount(2, "Sampo", "33012345678");
  look.addAccount(3, "SEB", "10220012345678");
  look.addAccount(4, "Swedbank", "EE352200221012345678");
  look.addAccount(5, "SEB IBAN", "EE661010220012345678");
  look.addAccount(6, "LHV", "EE597700771000123456");
  look.addAccount(7, "Sularaha", "4921123412341234");
  look.addAccount(8, "Rahakott", "5100123456");
  QTemporaryDir dir;
  struct Card {
    QString payee, key, chain;
  };
  std::vector<Card> cards;
  for (const char* name : files) {
    const QString to = dir.filePath(name);
    QFile::copy(dataFile(name), to);
    const StatementFile file = ReadStatementFile(to);
    EXPECT_TRUE(file.ok) << name;
    const StatementImport r = InterpretStatement(file, look, nullptr, ImportOptions{QString(), clean});
    for (const ImportLine& l : r.lines) {
      if (l.State != 1 || l.Cash || !l.Card) continue;
      QString chain = chainOf(SplitCardPayee(l.Correspondent).shop);
      if (chain.isEmpty()) chain = kFixtureChains.count(l.Correspondent) ? kFixtureChains.at(l.Correspondent) : "";
      EXPECT_FALSE(chain.isEmpty()) << name << ": " << l.Correspondent.toStdString();
      cards.push_back({l.Correspondent, l.Key, chain});
    }
  }
  // The first line of each chain confirmed, stored as the import records it.
  std::map<QString, int> categoryOf;
  PayeeLearning learning;
  for (const Card& c : cards) {
    if (categoryOf.count(c.chain)) continue;
    const int category = 100 + static_cast<int>(categoryOf.size());
    categoryOf[c.chain] = category;
    learning.addRow(c.payee, category, c.chain);
    learning.addKeyUse(c.payee, PayeeKey(c.payee), category, c.chain, 1);
  }
  Share share;
  for (const Card& c : cards) {
    ++share.cardLines;
    if (const auto p = learning.find(c.payee, c.key))
      ++(p->categoryId == categoryOf[c.chain] ? share.proposed : share.wrong);
  }
  return share;
}

TEST(ChainLearningShare, CardLinesOfTheFixturesProposedAfterOneConfirmationPerChain) {
  struct Case {
    const char* what;
    std::vector<const char*> files;
    Share before, after;
  };
  const std::vector<const char*> older = {"hansapank.csv",     "sampo.csv",   "seb.csv", "swedbank.csv",
                                          "seb_semicolon.csv", "seb_tab.csv", "lhv.csv", "camt053.xml"};
  std::vector<const char*> all = older;
  all.insert(all.end(), {"chains.csv", "chains_later.csv"});
  const Case cases[] = {
      {"the bank statements of every format", older, {6, 0, 9}, {7, 0, 9}},
      // Rimi's company name ("RIMI EESTI FOOD AS") is a key of its own.
      {"with the chains' statements", all, {17, 0, 47}, {45, 0, 47}},
  };
  for (const Case& c : cases) {
    const Share before = shareAfterOneConfirmationPerChain(c.files, false);
    const Share after = shareAfterOneConfirmationPerChain(c.files, true);
    std::printf("%s: before %d of %d card lines (%d wrong), after %d of %d (%d wrong)\n", c.what, before.proposed,
                before.cardLines, before.wrong, after.proposed, after.cardLines, after.wrong);
    EXPECT_EQ(std::vector<int>({before.proposed, before.wrong, before.cardLines}),
              std::vector<int>({c.before.proposed, c.before.wrong, c.before.cardLines}))
        << c.what;
    EXPECT_EQ(std::vector<int>({after.proposed, after.wrong, after.cardLines}),
              std::vector<int>({c.after.proposed, c.after.wrong, c.after.cardLines}))
        << c.what;
  }
}

}  // namespace
}  // namespace sentor
