#pragma once
// The data module: the one connection, the shared transaction and the
// queries several windows share; it also lays out category trees and report rows.

#include "core/AppSettings.h"
#include "core/CategoryTree.h"
#include "core/DueOrders.h"
#include "db/FbDatabase.h"
#include "reports/ReportQuery.h"

#include <QObject>
#include <functional>
#include <memory>

class QSortFilterProxyModel;
class QTreeWidget;

namespace sentor {

class CategoryModel;
class ReportGrid;

class TDModule : public QObject {
  Q_OBJECT
 public:
  explicit TDModule(QObject* parent = nullptr);
  ~TDModule() override;

  // Start-up: connect, bring the schema to the current version, check the
  // password and ask the year question. A missing file (no server named) is
  // made empty at a first start (IsFirstStart with the settings' program
  // folder), otherwise only when the user agrees. Throws DbError when the
  // database cannot be reached or an upgrade fails; returns false when the
  // program must end: login refused or cancelled, or no new database wanted.
  bool Start(const db::ConnectParams& params);

  db::Connection IBConn;
  // The shared reader behind the shared queries: read-only, so it may stay
  // open all day. Every write has a transaction of its own, committed at once.
  db::Transaction Trans{IBConn, db::Transaction::Isolation::ReadCommitted, db::Transaction::Access::ReadOnly};

  // Shared queries.
  db::Query QAccounts{IBConn, Trans, "SELECT * FROM ACCOUNTS where id>-1 for update"};
  db::Query QExpenseTypes{IBConn, Trans, CategoryTree::kSql};
  db::Query CBudget{IBConn, Trans, kBudgetSql};
  db::Query CMonBudget{IBConn, Trans, kMonthBudgetSql};
  db::Query CYearBudget{IBConn, Trans, kYearBudgetSql};
  db::Query QExpenseGraphFilter{IBConn, Trans,
      "SELECT mmonth,expensetypes.id,expensetypes.NAME,v_movements.master,sum(amount) as total from v_movements "
      "join expensetypes on expensetypes.ID=expense join accounts on accounts.id=accid "
      "where mdate between :DATE1 and :DATE2 and inout<0 and groupid between :GR1 and :GR2 "
      "group by mmonth,expensetypes.id,expensetypes.NAME,v_movements.master order by 5 desc"};
  db::Query QMasterExpenseGraphFilter{IBConn, Trans,
      "SELECT mmonth,v_movements.master,sum(amount) as total from v_movements "
      "join expensetypes on expensetypes.ID=expense join accounts on accounts.id=accid "
      "where mdate between :DATE1 and :DATE2 and inout<0 and groupid between :GR1 and :GR2 "
      "group by mmonth,v_movements.master order by 3 desc"};
  db::Query QAccGroups{IBConn, Trans, "SELECT ID, NAME FROM ACCGROUPS where id>0 order by name for update"};
  db::Query QIsRepeat{IBConn, Trans, "select first 1 repeat.id from repeat where " + DueOrdersCondition()};
  db::Query QPassword{IBConn, Trans, "SELECT PASSW FROM VERSION for update"};

  // The login check: given this module and the stored password (not empty),
  // answers whether start-up may go on. Installed by the password dialogs;
  // without one, a stored password refuses the start.
  std::function<bool(TDModule& dm, const QString& stored)> loginCheck;

  // Reads the stored password (empty when none).
  QString StoredPassword();
  // Asks which year an undated budget belongs to, when there is one.
  // Returns the year given, or 0 when nothing was asked.
  int YearQuestion();

  // The budget structure, read from the database on first use and again
  // after each change of it; throws DbError when it cannot be read.
  const CategoryTree& Categories();
  // The budget structure has changed: reads it again at once, and every view
  // of the shared model follows. Throws DbError (the next use tries again).
  // Called on every announcement of a change of the categories.
  void CategoriesChanged();
  // The one item model over the tree, for every category chooser, and the
  // same sorted by name, as the choosers show it.
  CategoryModel& CategoryItems();
  QSortFilterProxyModel& SortedCategories();

  // Loads the categories into a tree: filter 0 the whole tree under the two
  // roots, 1 only the income and -1 only the expense groups (no roots).
  void FillExpenseTree(QTreeWidget* tree, int filter);
  // Lays out the rows of a report grid from the category tree (row 0 the
  // caller's header, one row per node, then "Kokku"). Column 3 holds the id
  // text; the object slot of column 2 the child count.
  void FillExpenseGrid(ReportGrid* grid, int& expenseRootRow, int& totalRow);

  // The scripts run by the last Start(), in order (for the record and tests).
  const std::vector<int>& ScriptsRun() const { return scriptsRun_; }

 private:
  void readCategories();
  std::vector<int> scriptsRun_;
  CategoryModel* categoryItems_;
  QSortFilterProxyModel* sortedCategories_;
  bool categoriesRead_ = false;
};

// Whether a missing database may be made without asking: only the default
// DATA/sentor.fdb of an existing program folder that has no DATA folder yet.
bool IsFirstStart(const QString& programDir, const QString& databasePath);

}  // namespace sentor
