// The period chooser's table and the step from one due date to the next.
#include "standing/Periods.h"

#include <gtest/gtest.h>

using namespace sentor;

// The table is compared with the list position by position, so the order matters as well as each
// text and code. The text is decoded from UTF-8 before it is compared.
TEST(PeriodsTest, EightPeriodsInTheChoosersOrderAndTheirCodes) {
  const std::vector<std::pair<QString, int>> expected{{"Iga päev", 1},        {"Iga nädal", 7},   {"Üle nädala", 14},
                                                      {"Iga kuu", 100},       {"Üle kuu", 200},   {"Iga kvartal", 400},
                                                      {"Iga poolaasta", 600}, {"Iga aasta", 1000}};
  // ASSERT rather than EXPECT ends the test here, so the loop never indexes past the end of a
  // shorter table.
  ASSERT_EQ(kPeriods.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(QString::fromUtf8(kPeriods[i].text), expected[i].first);
    EXPECT_EQ(kPeriods[i].code, expected[i].second);
  }
}

TEST(PeriodsTest, NextDueDate) {
  struct Case {
    const char* what;
    QDate due;
    int code;
    QDate next;
  };
  // Codes 1, 7 and 14 add days. Codes 100 to 1000 add months and keep the day where they can: 31
  // January plus one month is clamped to the last day of February. The next step starts from the
  // clamped day, so 28 February 2023 goes to 28 March, not 31 March. Codes 300 and 0 name no
  // period and return the date unchanged.
  const Case cases[] = {
      {"a day over the month's end", {2024, 1, 31}, 1, {2024, 2, 1}},
      {"a week over the year's end", {2023, 12, 28}, 7, {2024, 1, 4}},
      {"two weeks", {2024, 2, 20}, 14, {2024, 3, 5}},
      {"31 January to the last of a leap February", {2024, 1, 31}, 100, {2024, 2, 29}},
      {"31 January to the last of a short February", {2023, 1, 31}, 100, {2023, 2, 28}},
      {"a day cut back stays cut back", {2023, 2, 28}, 100, {2023, 3, 28}},
      {"every other month", {2024, 12, 31}, 200, {2025, 2, 28}},
      {"a quarter is three months", {2024, 1, 15}, 400, {2024, 4, 15}},
      {"a quarter from the month's end", {2024, 11, 30}, 400, {2025, 2, 28}},
      {"half a year", {2024, 8, 31}, 600, {2025, 2, 28}},
      {"a year is twelve months", {2024, 2, 29}, 1000, {2025, 2, 28}},
      {"an unknown code keeps the date", {2024, 5, 5}, 300, {2024, 5, 5}},
      {"no code keeps the date", {2024, 5, 5}, 0, {2024, 5, 5}},
  };
  // The case's description is streamed into the failure message, so a failing row names itself.
  for (const Case& c : cases) EXPECT_EQ(NextDueDate(c.due, c.code), c.next) << c.what;
}
