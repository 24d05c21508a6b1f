// Card payees cut to the shop's name, and the payee keys that let one
// confirmed line teach every shop of its chain.
#include <gtest/gtest.h>

#include "common/PayeeNames.h"

namespace sentor {
namespace {

// The cases show the key's rules: the text after the first backslash is dropped, letters are
// upper-cased, legal forms such as AS and OÜ and place names go, as do shop numbers and
// punctuation, and a word like SELVERI before a branch word loses its ending.
TEST(PayeeKey, EachPayeeMapsToItsChainsKey) {
  struct Case {
    const char* payee;
    const char* key;
  };
  const Case cases[] = {
      // Card payees of today's statements, street and town after "\".
      {"MUSTAMAE SELVERI ISETEEN\\SOPRUSE PST 201           \\TALLINN      \\13419     ESTEST", "SELVER"},
      {"LIDL 612 TARTU RAATUSE\\RAATUSE TN 20             \\TARTUMAA, TAR\\51009     ESTEST", "LIDL"},
      {"MAXIMA EE T431\\PALDISKI MNT 102\\TALLINN\\UNKNOWN      EST", "MAXIMA"},
      {"Maxima EET118\\Narva mnt 5\\Johvi\\UNKNOWN      EST", "MAXIMA"},
      {"CIRCLE K VIIMSI       \\RANNA TEE 3, VIIMSI       \\HARJUMAA     \\EE 74001  ESTEST", "CIRCLE K"},
      {"CIRCLE K LAAGRI AUTOMAA\\PARNU MNT 556             \\TALLINN      \\EE 76401  ESTEST", "CIRCLE K"},
      // The payees of the statement fixtures.
      {"KAUBAMAJA", "KAUBAMAJA"},
      {"RIMI TALLINN", "RIMI"},
      {"RIMI HÜPERMARKET", "RIMI"},
      {"SELVER KRISTIINE", "SELVER"},
      {"Rimi Eesti Food AS", "RIMI FOOD"},
      {"RIMI EESTI FOOD AS", "RIMI FOOD"},
      {"VIRU KESKUS TALLINN", "VIRU KESKUS"},
      {"ELION ETTEVÕTTED AS", "ELION ETTEVÕTTED"},
      {"ELEKTRILEVI OÜ", "ELEKTRILEVI"},
      {"Elektrilevi OÜ", "ELEKTRILEVI"},
      {"EESTI ENERGIA AS", "ENERGIA"},
      {"TÖÖANDJA OÜ", "TÖÖANDJA"},
      {"Tööandja OÜ", "TÖÖANDJA"},
      {"AS \"Näide\"", "NÄIDE"},
      {"Õunapuu Äri OÜ", "ÕUNAPUU ÄRI"},
      {"Ülle Öövalve", "ÜLLE ÖÖVALVE"},
      {"Kool; lasteaed", "KOOL LASTEAED"},
      {"Teenustasu", "TEENUSTASU"},
      {"Hansapank", "HANSAPANK"},
      {"SEB Eesti Ühispank", "SEB ÜHISPANK"},
      {"AMAZON EU", "AMAZON EU"},
      {"MARI MAASIKAS", "MARI MAASIKAS"},
      // Noise alone keeps its words; numbers before the name are no place.
      {"TALLINN", "TALLINN"},
      {"AS", "AS"},
      {"  ", ""},
      {"7-ELEVEN 12 RIGA", "ELEVEN"},
      {"MCDONALD'S 0423", "MCDONALDS"},
      {"R-KIOSK 4021\\Tartu mnt 1\\TALLINN", "R KIOSK"},
  };
  // The payee goes into the failure message, so a wrong key names its case.
  for (const Case& c : cases) EXPECT_EQ(PayeeKey(QString::fromUtf8(c.payee)), QString::fromUtf8(c.key)) << c.payee;
}

// A key must not shrink to the shared first word: each pair differs in a later word or in one
// letter, and the two keys must stay apart.
TEST(PayeeKey, DifferentCompaniesSharingAFirstWordStayApart) {
  const std::pair<const char*, const char*> pairs[] = {
      {"EESTI ENERGIA AS", "EESTI GAAS AS"},  {"TALLINNA VESI AS", "TALLINNA SADAM AS"},
      {"CIRCLE K VIIMSI", "CIRCLE CAFE"},     {"APOLLO KINO SOLARIS", "APOLLO RAAMATUPOOD"},
      {"TELIA EESTI AS", "TELE2 EESTI AS"},   {"RIMI TALLINN", "RIMI FOOD"},
      {"SELVER KRISTIINE", "SELVERI KOHVIK"}, {"ELEKTRILEVI OÜ", "ELEKTRILEV OÜ"},
      {"Ülle Öövalve", "Ulle Oovalve"},  // accented letters are letters of their own
  };
  for (const auto& [a, b] : pairs)
    EXPECT_NE(PayeeKey(QString::fromUtf8(a)), PayeeKey(QString::fromUtf8(b))) << a << " / " << b;
}

// With default rules nothing is dropped, so the name comes back whole; only the dropped word and
// branch list set here make it SELVER.
TEST(PayeeKey, TheRulesAreData) {
  PayeeKeyRules rules;
  EXPECT_EQ(PayeeKey("MUSTAMAE SELVERI ISETEEN", rules), "MUSTAMAE SELVERI ISETEEN");
  rules.dropped = {"MUSTAMAE"};
  rules.branches = {"ISETEEN"};
  EXPECT_EQ(PayeeKey("MUSTAMAE SELVERI ISETEEN", rules), "SELVER");
  // The genitive ending is cut only before a branch word; with ISETEEN gone the name keeps
  // SELVERI.
  EXPECT_EQ(PayeeKey("MUSTAMAE SELVERI", rules), "SELVERI");  // no branch word: no genitive
  // A genitive length of 100 stops the cut here, so SELVERI stays whole even before the branch
  // word.
  rules.genitiveLength = 100;
  EXPECT_EQ(PayeeKey("MUSTAMAE SELVERI ISETEEN", rules), "SELVERI");
  // With default rules, a 150-letter payee gives a key of exactly kPayeeKeyLength.
  EXPECT_EQ(PayeeKey(QString(150, 'A')).size(), kPayeeKeyLength);
}

// The shop is the text before the first backslash, its runs of blanks and tabs made single and
// trimmed; the place joins the later non-empty parts with ", ". With no backslash the place is
// empty, and with a leading one the shop is.
TEST(CardPayee, TheShopsNameAndItsPlace) {
  struct Case {
    const char* payee;
    const char* shop;
    const char* place;
  };
  const Case cases[] = {
      {"MUSTAMAE SELVERI ISETEEN\\SOPRUSE PST 201           \\TALLINN      \\13419     ESTEST",
       "MUSTAMAE SELVERI ISETEEN", "SOPRUSE PST 201, TALLINN, 13419 ESTEST"},
      {"  CIRCLE K   VIIMSI       \\RANNA TEE 3, VIIMSI \\\\ EE 74001  ESTEST", "CIRCLE K VIIMSI",
       "RANNA TEE 3, VIIMSI, EE 74001 ESTEST"},
      {"RIMI HÜPERMARKET", "RIMI HÜPERMARKET", ""},
      {"RIMI\t TALLINN ", "RIMI TALLINN", ""},
      {"\\TALLINN", "", "TALLINN"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const CardPayee p = SplitCardPayee(QString::fromUtf8(c.payee));
    EXPECT_EQ(p.shop, QString::fromUtf8(c.shop)) << c.payee;
    EXPECT_EQ(p.place, QString::fromUtf8(c.place)) << c.payee;
  }
}

}  // namespace
}  // namespace sentor
