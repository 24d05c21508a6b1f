#pragma once
// "Saajate nimekiri" and "Raha maksjate nimekiri": who was paid, or paid the
// household, how much between two dates. One window; what tells the lists
// apart (caption, print title and section, query) is data. The payer list
// is a class of its own only so that the main window can tell the two apart.

#include "reports/GridReportWindow.h"
#include "reports/PayeeList.h"

#include <QFont>

#include <memory>
#include <vector>

namespace sentor {

class DateEdit;

namespace db {
class Query;
}

// The payee list; the menu knows it by its old key.
class PayeeListWindow : public GridReportWindow {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFCompanyRaport")
 public:
  explicit PayeeListWindow(TDModule& dm, QWidget* parent = nullptr);
  ~PayeeListWindow() override;

  // Runs once, when the window is first shown: the dates, the owner list and
  // the print settings, then the first filling.
  void loadContents();
  // Every change of a date ("Date1", "Date2") or of the owner list: reads
  // the list again, largest amount first. A database error is shown and
  // ends the window.
  void refresh();
  // A click on a column header: names A to Z, amounts largest first; a
  // second click on the same column turns the order round.
  void sortBy(int column);
  // "01.03.2009 - 31.03.2009", under the stored title lines.
  QString periodLine() const override;

 protected:
  PayeeListWindow(TDModule& dm, PayeeListKind kind, QWidget* parent);
  void showEvent(QShowEvent* e) override;

 private:
  void refuseUnreadable(DateEdit* field);
  void fillGrid();
  void sizeColumns();
  const PayeeListDef& def_;
  QLabel* date1Label_;
  DateEdit* date1_;
  QLabel* date2Label_;
  DateEdit* date2_;
  std::unique_ptr<db::Query> QMovementsRep;
  PayeeTotals totals_;
  // What each row of the grid shows, and the widths its texts need.
  struct ShownRow {
    bool known = false;
    PayeeRow row;
    int nameWidth = 0;
    int totalWidth = 0;
  };
  std::vector<ShownRow> shown_;
  QFont measuredWith_;
  bool ready_ = false;
};

// The payer list: the payee list's window on the payers; the menu knows it
// by its old key, and the payee list's item passes it by.
class PayerListWindow : public PayeeListWindow {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFCompanyIncomeRaport")
 public:
  explicit PayerListWindow(TDModule& dm, QWidget* parent = nullptr);
};

}  // namespace sentor
