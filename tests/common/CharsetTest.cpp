// Which letters the database's WIN1252 texts can hold, named before a write.
#include <gtest/gtest.h>

#include <vector>

#include "TestDb.h"
#include "common/Charset.h"

namespace sentor {
namespace {

TEST(Charset, NamesEachLetterThatCannotBeStoredOnce) {
  const struct {
    const char* text;
    const char* unstorable;
  } cases[] = {
      {"", ""},
      {"Õie Šõmer, Žanna Ülle Ärma Öö", ""},  // Estonian letters are all there
      {"Café “Kõik” – 5 € … naïve ß œ Ÿ ™", ""},
      {"Tab\there", ""},
      {"Rīga", "ī"},
      {"Ģirts Ķemers, Ļaudona ņ č ē ā", "ĢĶĻņčēā"},
      {"Šiauliai ąčęėįšųūž", "ąčęėįųū"},  // š and ž are WIN1252 letters
      {"Москва Мама", "Москвам"},
      {"ā ā ā", "ā"},
      {"e\u0301", "\u0301"},
      {"Tasu 🙂 🙂", "🙂"},
      {"\u0081\u009d", "\u0081\u009d"},  // controls of Latin-1's upper half
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UnstorableChars(QString::fromUtf8(c.text)), QString::fromUtf8(c.unstorable));
  }
}

TEST(Charset, MessageNamesTheFieldAndTheLetters) {
  const struct {
    const char* field;
    const char* text;
    const char* message;
  } cases[] = {
      {"Konto nimi", "Pärnu Pank", ""},
      {"Konto nimi", "Rīgas banka", "Konto nimi sisaldab märke, mida ei saa salvestada: ī. Palun asendage need."},
      {"Selgitus", "Jūrmala, Ģertrūde", "Selgitus sisaldab märke, mida ei saa salvestada: ū, Ģ. Palun asendage need."},
      // What cannot be seen is named by its code.
      {"Nimetus", "Kohvik\u200b e\u0301",
       "Nimetus sisaldab märke, mida ei saa salvestada: U+200B, U+0301. Palun asendage need."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(UnstorableTextMessage(QString::fromUtf8(c.field), QString::fromUtf8(c.text)),
              QString::fromUtf8(c.message));
  }
}

// The check must agree with the server: what it lets through is stored and
// read back unchanged, what it refuses the server refuses too.
TEST(Charset, AgreesWithTheDatabase) {
  test::TestDb db;
  std::vector<char32_t> sample;
  for (char32_t c = 0x01; c < 0x250; ++c) sample.push_back(c);
  for (char32_t c = 0x2000; c < 0x2200; ++c) sample.push_back(c);
  for (char32_t c :
       {0x02C6, 0x02C7, 0x02DC, 0x02DD, 0x0401, 0x0416, 0x0430, 0x044F, 0x0301, 0x1E9E, 0xFB01, 0xFFFD, 0x1F642})
    sample.push_back(c);
  db::Query q(db.conn(), db.tra(), "select cast(:S as varchar(4) character set win1252) from rdb$database");
  for (const char32_t c : sample) {
    const QString text = QString::fromUcs4(&c, 1);
    SCOPED_TRACE(QString::number(static_cast<uint>(c), 16).toStdString());
    bool stored = true;
    QString back;
    try {
      q.setParam("S", text);
      q.open();
      back = q.field(0).asString();
      q.close();
    } catch (const db::DbError&) {
      stored = false;
      q.close();
    }
    EXPECT_EQ(IsStorable(c), stored);
    if (stored) {
      EXPECT_EQ(back, text);
    }
  }
}

}  // namespace
}  // namespace sentor
