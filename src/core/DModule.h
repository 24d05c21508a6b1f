#pragma once
// The data module: the one connection, the shared reader and the budget
// structure every window shows. Each window or logic class keeps the queries
// it runs itself.

#include "core/AppSettings.h"
#include "core/CategoryTree.h"
#include "db/FbDatabase.h"

#include <QObject>
#include <functional>
#include <memory>

class QSortFilterProxyModel;

namespace sentor {

class CategoryModel;

class TDModule : public QObject {
  Q_OBJECT
 public:
  explicit TDModule(QObject* parent = nullptr);
  ~TDModule() override;

  // Start-up: connect, bring the schema to the current version and check the
  // password. A missing file (no server named) is
  // made empty at a first start (IsFirstStart with the settings' program
  // folder), otherwise only when the user agrees. Throws DbError when the
  // database cannot be reached or an upgrade fails; returns false when the
  // program must end: login refused or cancelled, or no new database wanted.
  bool start(const db::ConnectParams& params);

  db::Connection connection;
  // The shared reader behind the shared queries: read-only, so it may stay
  // open all day. Every write has a transaction of its own, committed at once.
  db::Transaction reader{connection, db::Transaction::Isolation::ReadCommitted, db::Transaction::Access::ReadOnly};

  // The login check: given this module and the stored password (not empty),
  // answers whether start-up may go on. Installed by the password dialogs;
  // without one, a stored password refuses the start.
  std::function<bool(TDModule& dm, const QString& stored)> loginCheck;

  // Called before an upgrade script asks a question, so that a busy cursor
  // can be put away first.
  std::function<void()> beforeUpgradeQuestion;

  // The empty book a new one is copied from (db::FindEmptyBook); empty, or
  // one that cannot serve: the book is created and upgraded here.
  QString emptyBook;

  // Reads the stored password (empty when none).
  QString storedPassword();

  // The budget structure, read from the database on first use and again
  // after each change of it; throws DbError when it cannot be read.
  const CategoryTree& categories();
  // The budget structure has changed: reads it again at once, and every view
  // of the shared model follows. Throws DbError (the next use tries again).
  // Called on every announcement of a change of the categories.
  void categoriesChanged();
  // The one item model over the tree, for every category chooser, and the
  // same sorted by name, as the choosers show it.
  CategoryModel& categoryItems();
  QSortFilterProxyModel& sortedCategories();
  // How the shared model draws a node's picture (see CategoryModel::icon).
  void setCategoryIcons(std::function<QVariant(int image)> icon);

  // The scripts run by the last start(), in order (for the record and tests).
  const std::vector<int>& scriptsRun() const { return scriptsRun_; }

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
