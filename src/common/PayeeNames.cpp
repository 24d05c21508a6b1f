/*
 * Turns card payee text into a clean shop name, a place, and a key that the shops of one chain
 * share. shopPart cuts the text at its first backslash. SplitCardPayee simplifies the shop part
 * and each later part. PayeeKey uppercases the shop part, splits it into words and filters them by
 * a PayeeKeyRules. The standard rules are built once from the word lists below and cached by
 * StandardPayeeKeyRules.
 */
#include "common/PayeeNames.h"

#include <QStringView>

namespace sentor {

namespace {

// Blanks and control characters trimmed, runs of them made one blank.
QString simplified(QStringView text) {
  QString out;
  out.reserve(text.size());
  bool blank = false;
  for (const QChar c : text) {
    // Any code up to 0x20 counts as a blank, as do Unicode spaces. A blank is only remembered once
    // something is written, and it is only written before a following character, so "  A \t B "
    // gives "A B".
    if (c.unicode() <= 0x20 || c.isSpace()) {
      blank = !out.isEmpty();
      continue;
    }
    if (blank) out += QLatin1Char(' ');
    blank = false;
    out += c;
  }
  return out;
}

QStringView shopPart(const QString& payee) {
  const qsizetype cut = payee.indexOf(QLatin1Char('\\'));
  return cut < 0 ? QStringView(payee) : QStringView(payee).left(cut);
}

// The noise of card payees, by kind. Place names come as the terminals
// write them: with their Estonian letters and without.
const char* const kCountries[] = {"EE", "EST", "ESTEST", "EESTI", "ESTONIA", "LV", "LVA", "LT", "LTU", "FI", "FIN"};
const char* const kPlaces[] = {
    "TALLINN",   "TARTU",    "PÄRNU",       "PARNU",    "NARVA",     "VILJANDI",  "RAKVERE",  "HAAPSALU",  "KURESSAARE",
    "JÕHVI",     "JOHVI",    "PAIDE",       "VÕRU",     "VORU",      "VALGA",     "PÕLVA",    "POLVA",     "RAPLA",
    "KEILA",     "MAARDU",   "SAUE",        "SAKU",     "VIIMSI",    "LAAGRI",    "ELVA",     "SILLAMÄE",  "SILLAMAE",
    "KRISTIINE", "MUSTAMÄE", "MUSTAMAE",    "LASNAMÄE", "LASNAMAE",  "ÕISMÄE",    "OISMAE",   "HAABERSTI", "PIRITA",
    "NÕMME",     "NOMME",    "KESKLINN",    "KADRIORG", "KALAMAJA",  "ANNELINN",  "HARJUMAA", "TARTUMAA",  "PÄRNUMAA",
    "PARNUMAA",  "VIRUMAA",  "VILJANDIMAA", "RAPLAMAA", "JÄRVAMAA",  "JARVAMAA",  "SAAREMAA", "HIIUMAA",   "VALGAMAA",
    "VÕRUMAA",   "VORUMAA",  "PÕLVAMAA",    "POLVAMAA", "JÕGEVAMAA", "JOGEVAMAA", "LÄÄNEMAA", "LAANEMAA",  "UNKNOWN"};
// A self-service till, a fuel pump's machine or the kind of branch.
const char* const kTills[] = {"ISETEEN",     "ISETEENINDUS", "AUTOMAA", "AUTOMAAT",    "KAUPLUS",
                              "KAUPL",       "HYPER",        "HÜPER",   "HYPERMARKET", "HÜPERMARKET",
                              "SUPERMARKET", "SUPER",        "MINI",    "EXPRESS",     "TANKLA"};
// Only membership counts in these lists, because standardRules puts every word into a set.
const char* const kLegalForms[] = {"AS",  "OÜ", "OU", "SA",  "MTÜ",  "MTU", "FIE", "UAB",
                                   "SIA", "OY", "AB", "LTD", "GMBH", "INC", "LLC"};

PayeeKeyRules standardRules() {
  PayeeKeyRules r;
  // Each word is converted from UTF-8, so the Estonian letters match the uppercased words made
  // from QString text.
  auto drop = [&r](const auto& list) {
    for (const char* w : list) r.dropped.insert(QString::fromUtf8(w));
  };
  drop(kCountries);
  drop(kPlaces);
  drop(kLegalForms);
  for (const char* w : kTills) r.branches.insert(QString::fromUtf8(w));
  return r;
}

// Callers pass uppercased words, so only capitals are listed; Õ, Ä, Ö and Ü count as vowels.
bool isVowel(QChar c) { return QStringLiteral("AEIOUYÕÄÖÜ").contains(c); }

// Letters and digits make words; an apostrophe ("MCDONALD'S") joins.
QStringList words(QStringView text) {
  QStringList out;
  QString word;
  for (const QChar c : text) {
    if (c.isLetterOrNumber()) {
      word += c;
    } else if (c != QLatin1Char('\'') && c.unicode() != 0x2019 && c != QLatin1Char('`') && !word.isEmpty()) {
      out << word;
      word.clear();
    }
  }
  if (!word.isEmpty()) out << word;
  return out;
}

// Every non-digit counts as a letter. With the default of 3, "T431" and "EET118" are numbers, and
// "A1B2C3D" (4 letters) is not.
bool isNumber(const QString& word, int maxLetters) {
  int letters = 0, digits = 0;
  for (const QChar c : word) {
    if (c.isDigit()) ++digits;
    else ++letters;
  }
  return digits > 0 && letters <= maxLetters;
}

}  // namespace

CardPayee SplitCardPayee(const QString& payee) {
  CardPayee out;
  const QStringView shop = shopPart(payee);
  out.shop = simplified(shop);
  if (shop.size() == payee.size()) return out;
  QStringList place;
  for (const QStringView part : QStringView(payee).mid(shop.size() + 1).split(QLatin1Char('\\'))) {
    const QString p = simplified(part);
    if (!p.isEmpty()) place << p;
  }
  out.place = place.join(QStringLiteral(", "));
  return out;
}

const PayeeKeyRules& StandardPayeeKeyRules() {
  // This function-local static is built on the first call and then shared by every call.
  static const PayeeKeyRules rules = standardRules();
  return rules;
}

QString PayeeKey(const QString& payee, const PayeeKeyRules& rules) {
  const QStringList all = words(shopPart(payee).toString().toUpper());
  QStringList kept;
  for (qsizetype i = 0; i < all.size(); ++i) {
    QString w = all.at(i);
    // A number word before any kept word is skipped, as a leading store number. After a kept word,
    // the number ends the key: "RIMI 612 TALLINN" gives "RIMI".
    if (isNumber(w, rules.numberLetters)) {
      if (!kept.isEmpty()) break;
      continue;
    }
    if (rules.dropped.contains(w) || rules.branches.contains(w)) continue;
    const bool beforeBranch = i + 1 < all.size() && rules.branches.contains(all.at(i + 1));
    if (beforeBranch && w.size() >= rules.genitiveLength && w.endsWith(QLatin1Char('I')) &&
        !isVowel(w.at(w.size() - 2)))
      w.chop(1);
    kept << w;
  }
  // When every word was noise, all of them are kept: "AS TALLINN" stays "AS TALLINN".
  const QString key = kept.isEmpty() ? all.join(QLatin1Char(' ')) : kept.join(QLatin1Char(' '));
  // A shop part with no letters or digits at all falls back to the whole payee, uppercased and
  // simplified, including its place.
  return key.isEmpty() ? simplified(payee.toUpper()).left(kPayeeKeyLength) : key.left(kPayeeKeyLength);
}

}  // namespace sentor
