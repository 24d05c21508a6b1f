#pragma once
// What the register list is narrowed to: a category, payer or payee and
// explanation texts with their modes, a date range and an amount condition.
// The value turns into SQL conditions whose values are bound parameters, so
// that nothing the user types becomes part of a statement.

#include "common/Money.h"
#include "db/FbDatabase.h"

#include <QDate>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

namespace sentor {

// How a text is compared. None (the chooser cleared) compares with LIKE and
// adds no wildcards, so only the wildcards typed by the user work.
enum class TextMode { None, Exact, StartsWith, EndsWith, Contains };

enum class AmountMode { None, Less, Equal, Greater, Between };

struct TextCondition {
  QString text;  // empty: no condition
  TextMode mode = TextMode::Exact;
  bool operator==(const TextCondition& o) const { return text == o.text && mode == o.mode; }
};

struct RegisterFilter {
  std::optional<int> category;  // entries with a split line of exactly this category
  TextCondition payee;          // BENNAME
  TextCondition details;        // DETAILS
  std::optional<QDate> from;    // both ends included
  std::optional<QDate> to;
  AmountMode amountMode = AmountMode::None;  // compared with each split line's amount
  Money amount1;
  Money amount2;  // upper end of Between

  // Conditions on split lines: entries without lines (transfer legs) never
  // pass them, and no total of the shown rows can be given.
  bool hasLineConditions() const { return category.has_value() || amountMode != AmountMode::None; }
  bool isEmpty() const {
    return !hasLineConditions() && payee.text.isEmpty() && details.text.isEmpty() && !from && !to;
  }
  bool operator==(const RegisterFilter& o) const;
  bool operator!=(const RegisterFilter& o) const { return !(*this == o); }
};

// One condition of a WHERE clause with the values of its parameters.
struct SqlCondition {
  QString text;
  std::vector<std::pair<QString, db::SqlValue>> params;
};

struct FilterConditions {
  std::vector<SqlCondition> entry;  // on entry columns: the list and the total
  std::vector<SqlCondition> lines;  // on split-line columns: the list only
};

FilterConditions BuildConditions(const RegisterFilter& filter);

// Sets the parameters of the conditions on a statement that holds them.
void BindConditions(db::Query& query, const std::vector<SqlCondition>& conditions);

// The pattern a text mode compares with: wildcards added around the text,
// in which "%", "_" and the escape "\" stand for themselves (LIKE ... ESCAPE).
// With no mode the text is the pattern, the user's wildcards included.
QString LikePattern(const QString& text, TextMode mode);

// ---- The filter dialog's choices, without the dialog ----

// The period choices in the order of the chooser.
enum class FilterPeriod { None = -1, LastMonth, LastWeek, Yesterday, ThisWeek, ThisMonth, Free };

// The dates a period choice gives on the day today; nullopt for Free and no
// choice, which leave the dates as they are.
std::optional<std::pair<QDate, QDate>> PeriodRange(FilterPeriod period, const QDate& today);

// The dialog's fields as the user left them.
struct FilterInput {
  std::optional<int> category;  // the chosen category's id; none for no choice or a root
  TextCondition payee;
  TextCondition details;
  QString date1;  // "dd.mm.yyyy" or empty
  QString date2;
  AmountMode amountMode = AmountMode::None;
  QString amount1;
  QString amount2;
};

// Reading the fields on OK: a filter, or the message and the field to correct.
struct FilterReading {
  enum class Field { None, Date1, Date2, Amount1, Amount2 };
  std::optional<RegisterFilter> filter;
  QString message;
  Field field = Field::None;
};

FilterReading ReadFilter(const FilterInput& input);

}  // namespace sentor
