#pragma once
// The database keeps its texts in the WIN1252 character set: Western European
// letters, the Estonian ones included, but no Cyrillic, Latvian or Lithuanian
// letters. A text holding such a letter is refused by the server with an
// English error, so every window checks its texts with these functions first.

#include <QString>

namespace sentor {

// Whether the character (a Unicode code point) can be stored.
bool IsStorable(char32_t c);

// Whether the whole text can be stored; a text that cannot matches no stored
// value either.
bool IsStorableText(const QString& text);

// The characters of text that cannot be stored, each once, in the order they
// first appear; empty when the whole text can be stored.
QString UnstorableChars(const QString& text);

// The message that names them, for the field with that label
// ("Konto nimi sisaldab märke, mida ei saa salvestada: ā, ē. ..."); empty
// when the text can be stored. Characters a person cannot see (controls,
// combining marks, odd spaces) are named by their code, "U+0301".
QString UnstorableTextMessage(const QString& fieldLabel, const QString& text);

}  // namespace sentor
