// The Estonian date format.
#include <gtest/gtest.h>

#include "common/Formats.h"

namespace sentor {
namespace {

// FormatDate pads the day and the month to two digits. An invalid QDate gives an empty string
// instead of a date.
TEST(Dates, FormatAndParse) {
  EXPECT_EQ(FormatDate(QDate(2007, 3, 5)), "05.03.2007");
  EXPECT_EQ(FormatDate(QDate()), "");

  const struct {
    const char* text;
    QDate expected;  // invalid: refused
  } cases[] = {
      {"05.03.2007", QDate(2007, 3, 5)},
      {"5.3.2007", QDate(2007, 3, 5)},
      {"31.12.99", QDate(1999, 12, 31)},
      {"01.01.80", QDate(1980, 1, 1)},
      {"01.01.79", QDate(2079, 1, 1)},
      {"29.02.08", QDate(2008, 2, 29)},
      {" 1.1.2000 ", QDate(2000, 1, 1)},
      {"29.02.2007", QDate()},
      {"32.01.2007", QDate()},
      {"01.13.2007", QDate()},
      {"1.1.207", QDate()},
      {"2007-03-05", QDate()},
      {"05.03", QDate()},
      {"", QDate()},
  };
  for (const auto& c : cases) {
    // Each case starts `out` at 1900-01-01, so a refused parse can be seen to leave it unchanged.
    // In the cases a two-digit year of 80 to 99 falls in the 1900s and 00 to 79 in the 2000s, so
    // "01.01.79" gives 2079.
    QDate out(1900, 1, 1);
    EXPECT_EQ(ParseDate(c.text, out), c.expected.isValid()) << c.text;
    EXPECT_EQ(out, c.expected.isValid() ? c.expected : QDate(1900, 1, 1)) << c.text;
  }
}

}  // namespace
}  // namespace sentor
