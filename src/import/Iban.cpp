#include "import/Iban.h"

namespace sentor {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isCapital(QChar c) { return c >= QLatin1Char('A') && c <= QLatin1Char('Z'); }

}  // namespace

QString CompactIban(const QString& text) {
  QString s;
  s.reserve(text.size());
  for (const QChar c : text)
    if (c != QLatin1Char(' ') && c != QChar(0xA0)) s += c;
  if (s.size() < 5 || s.size() > 34) return QString();
  if (!isCapital(s.at(0)) || !isCapital(s.at(1)) || !isDigit(s.at(2)) || !isDigit(s.at(3))) return QString();
  for (qsizetype i = 4; i < s.size(); ++i)
    if (!isDigit(s.at(i)) && !isCapital(s.at(i))) return QString();
  return s;
}

bool IbanCheckDigitsOk(const QString& iban) {
  if (CompactIban(iban) != iban) return false;
  // The country and check digits move to the end; letters count 10 to 35.
  const QString moved = iban.mid(4) + iban.left(4);
  int rest = 0;
  for (const QChar c : moved) {
    const int v = isDigit(c) ? c.unicode() - '0' : c.unicode() - 'A' + 10;
    rest = (v < 10 ? rest * 10 + v : rest * 100 + v) % 97;
  }
  return rest == 1;
}

bool IsEstonianIbanForm(const QString& iban) {
  if (iban.size() != 20 || !iban.startsWith(QLatin1String("EE"))) return false;
  for (qsizetype i = 2; i < iban.size(); ++i)
    if (!isDigit(iban.at(i))) return false;
  return true;
}

QString EstonianBankCode(const QString& iban) { return IsEstonianIbanForm(iban) ? iban.mid(4, 2) : QString(); }

QString EstonianDomesticNumber(const QString& iban) {
  if (!IsEstonianIbanForm(iban)) return QString();
  qsizetype i = 6;
  while (i < iban.size() - 1 && iban.at(i) == QLatin1Char('0')) ++i;
  return iban.mid(i);
}

}  // namespace sentor
