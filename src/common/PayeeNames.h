#pragma once
// Payee names as a household knows them. A card terminal sends the shop's
// name, then its street, town, postcode and country, each after a "\"; one
// chain pays under as many names as it has shops, towns and tills. The clean
// name is the shop's part alone; the payee key is what the shops of one chain
// share, and learning and proposals go by it.

#include <QSet>
#include <QString>
#include <QStringList>

namespace sentor {

// A card payee cut at the first "\": the shop's name, and the rest (street,
// town, postcode, country) as its parts joined by ", ". Each part trimmed,
// runs of blanks made one, empty parts left out.
struct CardPayee {
  QString shop;
  QString place;
};
CardPayee SplitCardPayee(const QString& payee);

// How a payee key is made, as data: which words are noise and how the
// numbers of a shop or till are known. Words are in capitals.
struct PayeeKeyRules {
  QSet<QString> dropped;   // countries, towns and districts, legal forms
  QSet<QString> branches;  // words of a self-service till or a kind of branch, dropped too
  // A word with a digit and at most this many letters is a store or
  // terminal number ("612", "T431", "EET118"). After a word of the name,
  // everything from it on is the shop's place.
  int numberLetters = 3;
  // A word of at least this many letters that ends in a consonant and "I",
  // before a branch word, is a chain's name in the genitive ("SELVERI
  // ISETEEN", Selver's self-service till): the "I" goes.
  int genitiveLength = 6;
};

// The rules the import uses.
const PayeeKeyRules& StandardPayeeKeyRules();

// Longest key stored (IMPORTCOMPANIES.PAYKEY).
constexpr int kPayeeKeyLength = 100;

// The key of a payee: of its shop part (before any "\"), the words in
// capitals (accented letters stay apart from plain ones), noise dropped, one
// blank between words. A name made of noise alone keeps all its words.
QString PayeeKey(const QString& payee, const PayeeKeyRules& rules = StandardPayeeKeyRules());

}  // namespace sentor
