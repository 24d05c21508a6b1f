// The Estonian amount and date formats.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "common/Formats.h"

namespace sentor {
namespace {

TEST(FormatMoney, GroupsThousandsAndRoundsHalfAwayFromZero) {
  const struct {
    double amount;
    const char* money;
    const char* machine;
  } cases[] = {
      {0, "0,00", "0.00"},
      {1234.56, "1 234,56", "1234.56"},
      {-1234.56, "-1 234,56", "-1234.56"},
      {1234567.891, "1 234 567,89", "1234567.89"},
      {100, "100,00", "100.00"},
      {999.995, "1 000,00", "1000.00"},
      {1.005, "1,01", "1.01"},  // stored as 1.00499999...
      {2.675, "2,68", "2.68"},
      {0.005, "0,01", "0.01"},
      {-0.005, "-0,01", "-0.01"},
      {-0.004, "0,00", "0.00"},  // never "-0,00"
      {-0.0, "0,00", "0.00"},
      {0.1 + 0.2, "0,30", "0.30"},
      {123456789012.34, "123 456 789 012,34", "123456789012.34"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.money);
    EXPECT_EQ(FormatMoney(c.amount), QString::fromUtf8(c.money));
    EXPECT_EQ(FormatAmount2(c.amount), QString::fromUtf8(c.machine));
  }
  EXPECT_EQ(FormatMoney(std::numeric_limits<double>::quiet_NaN()), "");
  EXPECT_EQ(RoundMoney(-1.005), -1.01);
  EXPECT_FALSE(std::signbit(RoundMoney(-0.001)));
}

TEST(ParseMoney, AcceptsTheWaysPeopleTypeAmounts) {
  const struct {
    const char* text;
    double expected;
  } good[] = {
      {"1234,56", 1234.56},  {"1234.56", 1234.56},   {"1 234,56", 1234.56}, {"1\u00a0234,56", 1234.56},
      {" -12,5 ", -12.5},    {"+7", 7},              {"1 234 567", 1234567}, {",5", 0.5},
      {"12,", 12},           {"0", 0},               {"-0,00", 0},          {"007,10", 7.1},
  };
  for (const auto& c : good) {
    double out = -99;
    EXPECT_TRUE(ParseMoney(QString::fromUtf8(c.text), out)) << c.text;
    EXPECT_EQ(out, c.expected) << c.text;
  }
  EXPECT_FALSE(std::signbit([] { double d = 1; ParseMoney("-0", d); return d; }()));

  const char* bad[] = {"", " ", "-", ",", "abc", "12,345", "1.234,56", "12 34", "1234 567",
                       "1,2,3", "12a", "- 5", "1e5", "--1"};
  for (const char* text : bad) {
    double out = -99;
    EXPECT_FALSE(ParseMoney(QString::fromUtf8(text), out)) << text;
    EXPECT_EQ(out, -99) << text;
  }
}

TEST(ParseMoney, ReadsBackWhatFormatMoneyWrites) {
  for (const double amount : {0.0, 0.01, -0.99, 1234.5, -98765432.1}) {
    double back = 0;
    ASSERT_TRUE(ParseMoney(FormatMoney(amount), back)) << amount;
    EXPECT_DOUBLE_EQ(back, amount);
  }
}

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
    QDate out(1900, 1, 1);
    EXPECT_EQ(ParseDate(c.text, out), c.expected.isValid()) << c.text;
    EXPECT_EQ(out, c.expected.isValid() ? c.expected : QDate(1900, 1, 1)) << c.text;
  }
}

}  // namespace
}  // namespace sentor
