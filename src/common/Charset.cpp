/*
 * Decides which Unicode characters fit the stored character set and builds the user's message
 * about those that do not. IsStorable is the single test. The text functions run it over each code
 * point from toUcs4, and UnstorableTextMessage names the refused characters through shown, which
 * spells invisible ones as codes.
 */
#include "common/Charset.h"

#include <QChar>
#include <QStringList>
#include <QVector>

#include <algorithm>
#include <iterator>

namespace sentor {

namespace {

// What WIN1252 holds in 0x80-0x9F instead of the control characters of
// Latin-1, sorted (five places of that range hold nothing).
constexpr char32_t kExtra[] = {
    0x0152, 0x0153, 0x0160, 0x0161, 0x0178, 0x017D, 0x017E, 0x0192, 0x02C6, 0x02DC, 0x2013, 0x2014, 0x2018, 0x2019,
    0x201A, 0x201C, 0x201D, 0x201E, 0x2020, 0x2021, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC, 0x2122,
};

// False for the categories a reader cannot see on screen: controls, format characters, surrogates,
// unassigned and private code points, combining marks and separators.
bool visible(char32_t c) {
  switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return false;
    default: return true;
  }
}

QString shown(char32_t c) {
  if (visible(c)) return QString::fromUcs4(&c, 1);
  // Hex in upper case, padded to four digits: 0x301 gives "U+0301". rightJustified does not cut,
  // so a code point above 0xFFFF keeps all its digits.
  return "U+" + QString::number(static_cast<uint>(c), 16).toUpper().rightJustified(4, QChar('0'));
}

}  // namespace

bool IsStorable(char32_t c) {
  if (c >= 0x01 && c <= 0x7F) return true;
  if (c >= 0xA0 && c <= 0xFF) return true;
  // The rest comes from kExtra, which must stay sorted for binary_search. Zero falls in neither
  // range and is not in the table, so it is refused.
  return std::binary_search(std::begin(kExtra), std::end(kExtra), c);
}

bool IsStorableText(const QString& text) {
  for (const char32_t c : text.toUcs4())
    if (!IsStorable(c)) return false;
  return true;
}

QString UnstorableChars(const QString& text) {
  QVector<char32_t> seen;
  for (const char32_t c : text.toUcs4())
    if (!IsStorable(c) && !seen.contains(c)) seen << c;
  return QString::fromUcs4(seen.constData(), seen.size());
}

QString UnstorableTextMessage(const QString& fieldLabel, const QString& text) {
  const QString bad = UnstorableChars(text);
  if (bad.isEmpty()) return QString();
  QStringList names;
  for (const char32_t c : bad.toUcs4()) names << shown(c);
  return QString("%1 sisaldab märke, mida ei saa salvestada: %2. Palun asendage need.")
      .arg(fieldLabel, names.join(", "));
}

}  // namespace sentor
