/*
 * Tests the money value types: parsing what a person types into whole units, showing those units
 * as text, rounding doubles read from the database, and exact arithmetic. Money::parse turns text
 * into an optional value held as integer cents; ExtraDecimals decides whether a third decimal is
 * refused or rounded. toText gives the Estonian form with space-grouped thousands and a decimal
 * comma, and toPlain gives a dot and no grouping. BudgetMoney holds ten-thousandths and shows
 * rounded cents. fromDouble returns an optional that is empty when the double cannot be held.
 */
#include "common/Money.h"

#include <gtest/gtest.h>

#include <limits>

namespace sentor {
namespace {

// A comma or a dot marks the decimals, and spaces (also the no-break and narrow no-break spaces)
// may split the whole part only into groups of three. A dot used for thousands, an exponent, a
// space after the sign, or a second sign or separator makes the text refused.
TEST(Money, ParsesWhatAPersonTypes) {
  struct Case {
    const char* text;
    ExtraDecimals extra;
    // An empty optional means the parse must refuse the text.
    std::optional<qint64> cents;
  } cases[] = {
      {"45,20", ExtraDecimals::Refuse, 4520},
      {"45.2", ExtraDecimals::Refuse, 4520},
      {"-1 234,56", ExtraDecimals::Refuse, -123456},
      {"+7", ExtraDecimals::Refuse, 700},
      {",5", ExtraDecimals::Refuse, 50},
      {"  12  ", ExtraDecimals::Refuse, 1200},
      {"1\u00a0000\u202f000,01", ExtraDecimals::Refuse, 100000001},
      {"-0", ExtraDecimals::Refuse, 0},
      {"-0,00", ExtraDecimals::Refuse, 0},
      {"12,", ExtraDecimals::Refuse, 1200},
      {"007,10", ExtraDecimals::Refuse, 710},
      {"1 234 567", ExtraDecimals::Refuse, 123456700},
      {"12 34", ExtraDecimals::Refuse, std::nullopt},
      {"1234 567", ExtraDecimals::Refuse, std::nullopt},
      {"1.234,56", ExtraDecimals::Refuse, std::nullopt},
      {"- 5", ExtraDecimals::Refuse, std::nullopt},
      {"1e5", ExtraDecimals::Refuse, std::nullopt},
      {"--1", ExtraDecimals::Refuse, std::nullopt},
      {",", ExtraDecimals::Refuse, std::nullopt},
      {" ", ExtraDecimals::Refuse, std::nullopt},
      {"1000 000", ExtraDecimals::Refuse, std::nullopt},  // groups of three only
      {"12.345", ExtraDecimals::Refuse, std::nullopt},
      {"12.345", ExtraDecimals::Round, 1235},
      {"-12.345", ExtraDecimals::Round, -1235},
      {"12.344", ExtraDecimals::Round, 1234},
      {"1,2,3", ExtraDecimals::Refuse, std::nullopt},
      {"", ExtraDecimals::Refuse, std::nullopt},
      {"-", ExtraDecimals::Refuse, std::nullopt},
      {"12a", ExtraDecimals::Refuse, std::nullopt},
      {"99999999999999", ExtraDecimals::Refuse, std::nullopt},  // beyond the range kept exact
  };
  for (const Case& c : cases) {
    const auto m = Money::parse(QString::fromUtf8(c.text), c.extra);
    // ASSERT stops before the next line dereferences a value that is not there.
    ASSERT_EQ(m.has_value(), c.cents.has_value()) << c.text;
    if (m) {
      EXPECT_EQ(m->units(), *c.cents) << c.text;
    }
  }
}

// Each case checks both text forms and checks that the Estonian form parses back to the same
// cents.
TEST(Money, FormatsEstonianAndPlain) {
  struct Case {
    qint64 cents;
    const char* text;
    const char* plain;
  } cases[] = {
      {0, "0,00", "0.00"},
      {5, "0,05", "0.05"},
      {-5, "-0,05", "-0.05"},
      {123456, "1 234,56", "1234.56"},
      {-100000000, "-1 000 000,00", "-1000000.00"},
      {12345678901234, "123 456 789 012,34", "123456789012.34"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cents(c.cents).toText(), QString::fromUtf8(c.text));
    EXPECT_EQ(Cents(c.cents).toPlain(), QString::fromUtf8(c.plain));
    // What is shown reads back as the same money.
    EXPECT_EQ(Money::parse(Cents(c.cents).toText()), Cents(c.cents)) << c.text;
  }
}

// The units are ten-thousandths, so "1234,5678" gives 12345678. toText rounds this to "1 234,57",
// toEditText keeps all four decimals, and 1000000 units become "100,00" with no trailing zeros
// beyond two.
TEST(Money, BudgetFiguresKeepFourDecimalsAndShowRoundedCents) {
  const auto b = BudgetMoney::parse("1234,5678");
  ASSERT_TRUE(b);
  EXPECT_EQ(b->units(), 12345678);
  EXPECT_EQ(b->toText(), "1 234,57");
  EXPECT_EQ(b->toEditText(), "1234,5678");
  EXPECT_EQ(BudgetMoney::fromUnits(1000000).toEditText(), "100,00");
  // -12345 units is -1,2345, which rounds to -123 cents because the dropped 45 is under half a
  // cent.
  EXPECT_EQ(RoundToMoney(BudgetMoney::fromUnits(-12345)).units(), -123);  // -1,2345 -> -1,23
  EXPECT_EQ(RoundToMoney(BudgetMoney::fromUnits(-12350)).units(), -124);  // half away from zero
  EXPECT_EQ(BudgetMoney::fromUnits(-49).toText(), "0,00");                // no sign on a zero shown
}

// Rounding follows the decimal the double was written as, not its binary value: round(1.005*100)
// would give 100, yet 101 is expected. Halves go away from zero, as -1.005 becoming -101 shows.
TEST(Money, DoublesFromTheDatabaseRoundToTheUnit) {
  EXPECT_EQ(Money::fromDouble(1.005)->units(), 101);  // held as 1.00499999...
  EXPECT_EQ(Money::fromDouble(-20.0)->units(), -2000);
  EXPECT_EQ(Money::fromDouble(0.1 + 0.2)->units(), 30);
  EXPECT_EQ(Money::fromDouble(-1.005)->units(), -101);
  EXPECT_EQ(Money::fromDouble(2.675)->units(), 268);
  EXPECT_EQ(Money::fromDouble(999.995)->units(), 100000);
  EXPECT_EQ(Money::fromDouble(1234567.891)->units(), 123456789);
  EXPECT_EQ(Money::fromDouble(-0.005)->units(), -1);
  EXPECT_EQ(Money::fromDouble(-0.004)->toText(), "0,00");  // never "-0,00"
  EXPECT_EQ(Money::fromDouble(-0.0)->toText(), "0,00");
  EXPECT_EQ(BudgetMoney::fromDouble(12.34565)->units(), 123457);
  // NaN, and a value too large for the units, give an empty optional rather than a number.
  EXPECT_FALSE(Money::fromDouble(std::numeric_limits<double>::quiet_NaN()));
  EXPECT_FALSE(Money::fromDouble(1e300));
}

// An amount stored as a double comes back as itself, small or near the
// largest the column holds, in cents and in budget units alike.
TEST(Money, EveryStoredAmountComesBackAsItself) {
  // Steps of 7 over ±5000 units around each base cover many last digits near zero, mid-range, the
  // largest stored amount and a large negative one.
  for (const qint64 base : {qint64{0}, qint64{123456789}, qint64{99999999999999}, qint64{-5000000000000}})
    for (qint64 u = base - 5000; u <= base + 5000; u += 7) {
      // Dividing by 100 makes the double a stored cents amount, and dividing by 10000 in the next
      // line makes it a budget amount.
      ASSERT_EQ(Money::fromDouble(static_cast<double>(u) / 100)->units(), u) << u;
      ASSERT_EQ(BudgetMoney::fromDouble(static_cast<double>(u) / 10000)->units(), u) << u;
    }
}

TEST(Money, SumsAndComparisonsAreExact) {
  Money sum;
  // Ten additions of 0,10 must give exactly 100 cents, a sum that doubles do not guarantee.
  for (int i = 0; i < 10; ++i) sum += *Money::parse("0,10");
  EXPECT_EQ(sum, Cents(100));
  EXPECT_EQ(Cents(10000) - Cents(9999), Cents(1));
  // A default-built Money is zero.
  EXPECT_LT(Cents(-1), Money());
  EXPECT_EQ((-Cents(250)).abs(), Cents(250));
  EXPECT_EQ(Cents(250) * 3, Cents(750));
}

}  // namespace
}  // namespace sentor
