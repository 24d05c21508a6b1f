#pragma once
// "Saajate nimekiri" and "Raha maksjate nimekiri": who was paid, or paid the
// household, how much between two dates. One window; what tells the lists
// apart (caption, print title and section, query) is data. The payer list
// is a class of its own only so that the main window can tell the two apart.

#include "reports/GridReport.h"
#include "reports/PayeeList.h"

#include <memory>

class QDateEdit;

namespace sentor::db {
class Query;
}

// Outside the namespace, so that its meta-object class name is the plain
// "TFCompanyRaport" that inherits() and the window registry use.
class TFCompanyRaport : public sentor::TGridReport {
  Q_OBJECT
 public:
  explicit TFCompanyRaport(QWidget* parent = nullptr);
  ~TFCompanyRaport() override;

  // Runs once, when the window is first shown: the dates, the owner list and
  // the print settings, then the first filling.
  void FormShow();
  // Every change of a date or of the owner list: reads the list again,
  // largest amount first. A database error is shown and ends the window.
  void Refresh();
  // A click on a column header: names A to Z, amounts largest first; a
  // second click on the same column turns the order round.
  void SortBy(int column);
  // "01.03.2009 - 31.03.2009", under the stored title lines.
  QString PeriodLine() const override;


  QLabel* Date1Label;
  QDateEdit* Date1;
  QLabel* Date2Label;
  QDateEdit* Date2;

 protected:
  TFCompanyRaport(sentor::PayeeListKind kind, QWidget* parent);
  void showEvent(QShowEvent* e) override;

 private:
  void FillGrid();
  void SizeColumns();
  const sentor::PayeeListDef& def_;
  std::unique_ptr<sentor::db::Query> QMovementsRep;
  sentor::PayeeTotals totals_;
  bool ready_ = false;
};

class TFCompanyIncomeRaport : public TFCompanyRaport {
  Q_OBJECT
 public:
  explicit TFCompanyIncomeRaport(QWidget* parent = nullptr);
};
