#pragma once
// The drill-down list "Ülevaade": the split lines behind one figure of a
// report. It stays on top, keeps its place in forms.ini and lives as long as
// the report that owns it; closing it only hides it.

#include "common/Money.h"
#include "db/FbDatabase.h"

#include <QDate>
#include <QWidget>
#include <memory>

class QLabel;
class QTableWidget;

namespace sentor {

// One split line as listed.
struct ExpenseLine {
  QDate date;
  QString name;
  QString details;
  Money amount;
};

}  // namespace sentor

// Outside the namespace, so that its meta-object class name is the plain
// "TFExpenseList".
class TFExpenseList : public QWidget {
  Q_OBJECT
 public:
  // owner: the report window; helpContext: its help topic.
  TFExpenseList(QWidget* owner, int helpContext);
  ~TFExpenseList() override;

  // Lists the split lines of category exp booked from date1 to date2 on the
  // accounts of owners a1..a2; the caller shows the window.
  void ShowEntries(const QDate& date1, const QDate& date2, int a1, int a2, int exp);
  const std::vector<sentor::ExpenseLine>& Lines() const { return lines_; }

  QTableWidget* Grid;
  QLabel* TotalLabel;

 protected:
  void hideEvent(QHideEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  int helpContext_;
  std::unique_ptr<sentor::db::Transaction> Trans;
  std::unique_ptr<sentor::db::Query> QTransfers;
  std::vector<sentor::ExpenseLine> lines_;
};
