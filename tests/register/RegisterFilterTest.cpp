// The filter dialog's decisions without the dialog: the dates of each period
// choice, and reading the fields on OK (what is refused, with which message
// and which field to correct).
#include "register/RegisterFilter.h"

#include <gtest/gtest.h>

using namespace sentor;

namespace {

// Each period choice is checked against a few "today" dates, including month ends, a leap-year
// February and a year boundary. For example, with today Wednesday 12 March 2008, LastWeek gives
// Monday 3 to Sunday 9 March, whichever weekday today is. ThisWeek runs from that week's Monday up
// to today.
TEST(FilterPeriod, DatesOfEachChoice) {
  struct Case {
    FilterPeriod period;
    QDate today;
    QDate from, to;
  };
  // 10 March 2008 is a Monday, so these three days are the Monday, Wednesday and Sunday of one
  // week. The week cases depend on that.
  const QDate mon(2008, 3, 10), wed(2008, 3, 12), sun(2008, 3, 16);
  const std::vector<Case> cases = {
      {FilterPeriod::LastMonth, wed, {2008, 2, 1}, {2008, 2, 29}},  // a leap year's February
      {FilterPeriod::LastMonth, {2009, 3, 1}, {2009, 2, 1}, {2009, 2, 28}},
      {FilterPeriod::LastMonth, {2008, 1, 31}, {2007, 12, 1}, {2007, 12, 31}},
      {FilterPeriod::LastMonth, {2008, 5, 31}, {2008, 4, 1}, {2008, 4, 30}},
      {FilterPeriod::LastWeek, wed, {2008, 3, 3}, {2008, 3, 9}},
      {FilterPeriod::LastWeek, mon, {2008, 3, 3}, {2008, 3, 9}},
      {FilterPeriod::LastWeek, sun, {2008, 3, 3}, {2008, 3, 9}},
      {FilterPeriod::Yesterday, mon, {2008, 3, 7}, {2008, 3, 7}},  // Monday: the Friday before
      {FilterPeriod::Yesterday, wed, {2008, 3, 11}, {2008, 3, 11}},
      {FilterPeriod::Yesterday, sun, {2008, 3, 15}, {2008, 3, 15}},
      {FilterPeriod::Yesterday, {2008, 3, 1}, {2008, 2, 29}, {2008, 2, 29}},
      {FilterPeriod::ThisWeek, wed, mon, wed},
      {FilterPeriod::ThisWeek, mon, mon, mon},
      {FilterPeriod::ThisWeek, sun, mon, sun},
      {FilterPeriod::ThisMonth, wed, {2008, 3, 1}, wed},
  };
  for (const Case& c : cases) {
    const auto r = PeriodRange(c.period, c.today);
    // PeriodRange returns an optional; the dereferences below are only reached for choices that
    // have a range.
    ASSERT_TRUE(r) << int(c.period);
    EXPECT_EQ(r->first, c.from) << int(c.period) << " " << c.today.toString().toStdString();
    EXPECT_EQ(r->second, c.to) << int(c.period) << " " << c.today.toString().toStdString();
  }
  // Free and None give no range, unlike every choice listed above.
  EXPECT_FALSE(PeriodRange(FilterPeriod::Free, wed));
  EXPECT_FALSE(PeriodRange(FilterPeriod::None, wed));
}

// ReadFilter either yields a filter or names the one field to correct, together with its message.
// A case with refused None must produce a filter and an empty message.
TEST(FilterReading, FieldsBecomeAFilterOrARefusal) {
  using Field = FilterReading::Field;
  struct Case {
    const char* what;
    FilterInput in;
    Field refused;  // None: read
    QString message;
  };
  // Builds an input with only the amount fields set. The second amount defaults to empty for the
  // modes that use one value.
  auto amount = [](AmountMode m, const char* a1, const char* a2 = "") {
    FilterInput in;
    in.amountMode = m;
    in.amount1 = a1;
    in.amount2 = a2;
    return in;
  };
  auto dates = [](const char* d1, const char* d2) {
    FilterInput in;
    in.date1 = d1;
    in.date2 = d2;
    return in;
  };
  const QString notANumber = "Summa peab olema arv, näiteks 12,50.";
  const QString badDate = "Palun sisestage kuupäev õigel kujul (PP.KK.AA).";
  // An amount text is checked only when its mode uses it: nothing with mode None, and the second
  // amount only with Between. The amounts are checked before the dates. "31.02.2008" is refused
  // because no such day exists, and reversed dates blame the first date.
  const std::vector<Case> cases = {
      {"nothing", {}, Field::None, ""},
      {"amount text", amount(AmountMode::Greater, "abc"), Field::Amount1, notANumber},
      {"three decimals", amount(AmountMode::Equal, "12,345"), Field::Amount1, notANumber},
      {"a sign alone", amount(AmountMode::Less, "-"), Field::Amount1, notANumber},
      {"second amount text", amount(AmountMode::Between, "10", "2,,0"), Field::Amount2, notANumber},
      {"text without a mode", amount(AmountMode::None, "abc"), Field::None, ""},
      {"second amount unused", amount(AmountMode::Less, "5", "abc"), Field::None, ""},
      {"dates reversed", dates("06.03.2008", "05.03.2008"), Field::Date1, "Periood on vigane."},
      {"first date unreadable", dates("31.02.2008", "05.03.2008"), Field::Date1, badDate},
      {"second date unreadable", dates("01.03.2008", "1.13.2008"), Field::Date2, badDate},
      {"amount refused before dates",
       [&] {
         // Reversed dates together with a bad amount: the refusal must still name Amount1, which
         // shows the amount check runs first.
         FilterInput in = dates("06.03.2008", "05.03.2008");
         in.amountMode = AmountMode::Equal;
         in.amount1 = "x";
         return in;
       }(),
       Field::Amount1, notANumber},
  };
  for (const Case& c : cases) {
    const FilterReading r = ReadFilter(c.in);
    // A filter exists exactly when no field is refused.
    EXPECT_EQ(r.filter.has_value(), c.refused == Field::None) << c.what;
    EXPECT_EQ(r.field, c.refused) << c.what;
    EXPECT_EQ(r.message, c.message) << c.what;
  }
}

// Amounts become cents and a comma is the decimal separator: "20,5" reads as 2050. Dates are read
// with or without leading zeros, so "5.3.2005" and "05.03.2005" are the same day.
TEST(FilterReading, WhatTheFilterHolds) {
  // "Vahemikus" 10 and 20,5.
  FilterInput in;
  in.amountMode = AmountMode::Between;
  in.amount1 = "10";
  in.amount2 = "20,5";
  in.payee = {"pood", TextMode::Contains};
  in.category = 21;
  in.date1 = "5.3.2005";
  in.date2 = "05.03.2005";
  RegisterFilter f = *ReadFilter(in).filter;
  EXPECT_EQ(f.amountMode, AmountMode::Between);
  EXPECT_EQ(f.amount1, Cents(1000));
  EXPECT_EQ(f.amount2, Cents(2050));
  EXPECT_EQ(f.category, 21);
  EXPECT_EQ(f.from, QDate(2005, 3, 5));  // a one-day period is no reversed one
  EXPECT_EQ(f.to, QDate(2005, 3, 5));
  EXPECT_EQ(f.payee.text, "pood");
  EXPECT_TRUE(f.hasLineConditions());

  // An interval without its upper end, and one date alone, give no condition.
  in = FilterInput();
  // Between with only its lower amount drops the amount condition, and a lone first date sets no
  // period, so the whole filter ends up empty.
  in.amountMode = AmountMode::Between;
  in.amount1 = "10";
  in.date1 = "01.03.2008";
  f = *ReadFilter(in).filter;
  EXPECT_EQ(f.amountMode, AmountMode::None);
  EXPECT_FALSE(f.from);
  EXPECT_TRUE(f.isEmpty());
  EXPECT_FALSE(f.hasLineConditions());

  // Blanks between thousands and a point are read too; a negative amount stays negative.
  in = FilterInput();
  in.amountMode = AmountMode::Less;
  // "-1 250.5" reads as -125050 cents: the blank between thousands is skipped, the point is taken
  // as the decimal separator, and the sign is kept.
  in.amount1 = "-1 250.5";
  f = *ReadFilter(in).filter;
  EXPECT_EQ(f.amount1, Cents(-125050));
}

}  // namespace
