#pragma once
// The register's filter dialog: category, payer or payee, explanation, a
// period and an amount condition. The register keeps one for its whole life,
// so the dialog shows the last settings each time. OK reads the fields into a
// RegisterFilter (refusing what cannot be read); Katkesta changes nothing.

#include "register/RegisterFilter.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QSortFilterProxyModel;

namespace sentor {

class CategoryCombo;
class OptionalDateEdit;

class FilterDialog : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 40;

  // categories: the shared category tree, sorted, that the chooser shows.
  explicit FilterDialog(QSortFilterProxyModel& categories, QWidget* parent = nullptr);

  // The filter the last OK gave (empty before the first).
  const RegisterFilter& chosenFilter() const { return result_; }
  // The day the period choices count from; the calendar's today when not set.
  void setToday(const QDate& day) { today_ = day; }

  // ---- Operations ----
  void applyFilter();
  void applyPeriod();
  void markPeriodFree();
  void showAmountFields();
  void clearFilter();
  void showHelp();
  // The category tree as it is now (the choice stays when it is still there).
  void reloadTree();
  // The fields as they stand, for reading.
  FilterInput input() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QSortFilterProxyModel& categories_;
  // Controls; tests find them by their object names.
  CategoryCombo* categoryCombo;
  QComboBox* CBenName;
  QLineEdit* BenName;
  QComboBox* CDetails;
  QLineEdit* Details;
  QComboBox* Period;
  OptionalDateEdit* fromDate;
  OptionalDateEdit* toDate;
  QComboBox* CAmount;
  QLineEdit* fromAmount;
  QLabel* AmountDash;
  QLineEdit* toAmount;

  RegisterFilter result_;
  QDate today_;
  bool Computing = false;
};

}  // namespace sentor
