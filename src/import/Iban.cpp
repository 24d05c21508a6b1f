/*
 * Checks IBANs and takes them apart. CompactIban strips blanks and accepts only the IBAN shape.
 * IbanCheckDigitsOk and IbanCheckDigits both require that compact form and share mod97, which
 * computes the remainder for chosen check digits. IbanProblem runs the same checks on typed input
 * and returns an Estonian message for the first one that fails, or empty when none does. The
 * Estonian helpers read the bank code and the domestic number out of a 20-character EE IBAN.
 */
#include "import/Iban.h"

namespace sentor {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isCapital(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }
bool isLatinLetter(QChar c) { return isCapital(c) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')); }

QString withoutBlanks(const QString& text) {
  QString s;
  s.reserve(text.size());
  for (const QChar c : text)
    if (c != QLatin1Char(' ') && c != QChar(0xA0)) s += c;
  return s;
}

// ISO 7064 mod 97-10 of an IBAN's account part followed by its country
// letters and the given check digits; letters count 10 to 35.
int mod97(const QString& iban, const QString& checkDigits) {
  // Letters are taken as capitals, which callers ensure through CompactIban. A digit shifts the
  // remainder by one place and a letter, worth two digits, by two; the remainder stays below 97,
  // so the sum never overflows.
  const QString moved = iban.mid(4) + iban.left(2) + checkDigits;
  int rest = 0;
  for (const QChar c : moved) {
    const int v = isDigit(c) ? c.unicode() - '0' : c.unicode() - 'A' + 10;
    rest = (v < 10 ? rest * 10 + v : rest * 100 + v) % 97;
  }
  return rest;
}

}  // namespace

QString CompactIban(const QString& text) {
  const QString s = withoutBlanks(text);
  // Lowercase letters or any other character give empty rather than a corrected text.
  if (s.size() < 5 || s.size() > 34) return QString();
  if (!isCapital(s.at(0)) || !isCapital(s.at(1)) || !isDigit(s.at(2)) || !isDigit(s.at(3))) return QString();
  for (qsizetype i = 4; i < s.size(); ++i)
    if (!isDigit(s.at(i)) && !isCapital(s.at(i))) return QString();
  return s;
}

bool IbanCheckDigitsOk(const QString& iban) {
  if (CompactIban(iban) != iban) return false;
  // A remainder of 1 means the check digits agree.
  return mod97(iban, iban.mid(2, 2)) == 1;
}

QString IbanCheckDigits(const QString& iban) {
  if (CompactIban(iban) != iban) return QString();
  // Worked: a remainder of 96 gives 98 − 96 = 2, padded to "02".
  return QStringLiteral("%1").arg(98 - mod97(iban, QStringLiteral("00")), 2, 10, QLatin1Char('0'));
}

QString IbanProblem(const QString& number) {
  const QString s = withoutBlanks(number);
  // Text that does not begin with two letters and a digit is not taken for an IBAN and gets no
  // problem.
  if (s.size() < 3 || !isLatinLetter(s.at(0)) || !isLatinLetter(s.at(1)) || !isDigit(s.at(2))) return QString();
  if (s.toUpper() != s) return QStringLiteral("IBAN kirjutatakse suurte tähtedega: %1.").arg(s.toUpper());
  if (s.startsWith(QLatin1String("EE"))) {
    if (s.size() != 20)
      return QStringLiteral("Eesti IBAN on 20 märki pikk (EE ja 18 numbrit), sisestatud on %1 märki.").arg(s.size());
    if (!IsEstonianIbanForm(s)) return QStringLiteral("Eesti IBANis on pärast tähti EE ainult numbrid.");
  } else if (CompactIban(s).isEmpty()) {
    return QStringLiteral(
        "IBANis on pärast riigi tähti ja kontrollnumbreid ainult suured tähed ja numbrid, "
        "kokku kuni 34 märki.");
  }
  if (IbanCheckDigitsOk(s)) return QString();
  return QStringLiteral(
             "IBANi %1 kontrollnumbrid ei klapi: need peaksid olema %2, mitte %3. "
             "Kui kontrollnumbrid on õiged, on viga kontonumbris.")
      .arg(s, IbanCheckDigits(s), s.mid(2, 2));
}

bool IsEstonianIbanForm(const QString& iban) {
  if (iban.size() != 20 || !iban.startsWith(QLatin1String("EE"))) return false;
  for (qsizetype i = 2; i < iban.size(); ++i)
    if (!isDigit(iban.at(i))) return false;
  return true;
}

// The bank code is characters 4 and 5, right after the check digits.
QString EstonianBankCode(const QString& iban) { return IsEstonianIbanForm(iban) ? iban.mid(4, 2) : QString(); }

QString EstonianDomesticNumber(const QString& iban) {
  if (!IsEstonianIbanForm(iban)) return QString();
  qsizetype i = 6;
  while (i < iban.size() - 1 && iban.at(i) == QLatin1Char('0')) ++i;
  return iban.mid(i);
}

}  // namespace sentor
