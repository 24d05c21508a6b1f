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

// The list; forms.ini knows its place by its old key.
class DrillDownList : public QWidget {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFExpenseList")
 public:
  // conn: the database the lines are read from, in a reader of the list's
  // own; owner: the report window; helpContext: its help topic.
  DrillDownList(db::Connection& conn, QWidget* owner, int helpContext);
  ~DrillDownList() override;

  // Lists the split lines of category exp booked from date1 to date2 on the
  // accounts of owners a1..a2; the caller shows the window.
  void showEntries(const QDate& date1, const QDate& date2, int a1, int a2, int exp);
  const std::vector<ExpenseLine>& lines() const { return lines_; }

 protected:
  void hideEvent(QHideEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  int helpContext_;
  QTableWidget* grid_;
  QLabel* totalLabel_;
  std::unique_ptr<db::Transaction> reader_;
  std::unique_ptr<db::Query> QTransfers;
  std::vector<ExpenseLine> lines_;
};

}  // namespace sentor
