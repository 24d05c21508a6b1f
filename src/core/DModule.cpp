#include "core/DModule.h"

#include "common/Common.h"
#include "common/SafeFile.h"
#include "core/CategoryModel.h"
#include "core/ExpenseTree.h"
#include "db/Upgrade.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSortFilterProxyModel>

namespace sentor {

TDModule::TDModule(QObject* parent)
    : QObject(parent), categoryItems_(new CategoryModel(this)), sortedCategories_(new QSortFilterProxyModel(this)) {
  sortedCategories_->setSourceModel(categoryItems_);
  sortedCategories_->sort(0, Qt::AscendingOrder);
}

TDModule::~TDModule() = default;

bool IsFirstStart(const QString& programDir, const QString& databasePath) {
  if (programDir.isEmpty()) return false;
  const QDir dir(programDir);
  if (!dir.exists() || dir.exists(QStringLiteral("DATA"))) return false;
  return QDir::cleanPath(QFileInfo(databasePath).absoluteFilePath()) ==
         QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("DATA/sentor.fdb")));
}

bool TDModule::Start(const db::ConnectParams& params) {
  IBConn.close();
  categoriesRead_ = false;
  if (params.server.isEmpty() && !QFileInfo::exists(params.path)) {
    // A missing file elsewhere is a mistyped folder or a drive not there:
    // an empty book in its place would look as if the family's data were gone.
    if (!IsFirstStart(Settings().programDir, params.path) &&
        Ask(Choices::YesNo, QString("Andmebaasi %1 ei leitud. Kas luua uus?").arg(QDir::toNativeSeparators(params.path))) !=
            Answer::Yes)
      return false;
    // The installed empty database; the upgrade does the rest.
    try {
      MakePrivateFolder(QFileInfo(params.path).absolutePath());
    } catch (const FileError& e) {
      throw db::DbError(e.text());
    }
    db::CreateVersion1Database(IBConn, params);
    MakePrivate(params.path);
  } else {
    IBConn.open(params);
  }
  {
    db::Transaction upgrade(IBConn);
    scriptsRun_ = db::UpgradeDatabase(IBConn, upgrade, db::UpgradeScripts(), [] {
      if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    });
  }
  const QString stored = StoredPassword();
  if (!stored.isEmpty()) {
    if (!loginCheck || !loginCheck(*this, stored)) return false;
  }
  YearQuestion();
  return true;
}

QString TDModule::StoredPassword() {
  QPassword.open();
  const QString p = QPassword.eof() ? QString() : QPassword.field("PASSW").asString();
  QPassword.close();
  return p;
}

int TDModule::YearQuestion() {
  CBudget.setParam("YEAR", 0);
  CBudget.open();
  const bool undated = !CBudget.eof();
  CBudget.close();
  if (!undated) return 0;
  const Answer answer = Ask(Choices::YesNo,
      "Uues versioonis saab määrata eelarvet aastate kaupa. Kas teie praeguse eelarve numbrid on 2006 omad (Jah) "
      "või 2007 aasta omad (Ei)");
  const int year = answer == Answer::Yes ? 2006 : 2007;
  db::Transaction write(IBConn);
  db::TransactionGuard guard(write);
  db::Query update(IBConn, write, "update budget set byear=:YEAR");
  update.setParam("YEAR", year);
  update.execute();
  guard.commit();
  return year;
}

void TDModule::readCategories() {
  categoriesRead_ = false;
  QExpenseTypes.close();
  CategoryTree tree;
  try {
    QExpenseTypes.open();
    tree = CategoryTree::Read(QExpenseTypes);
  } catch (...) {
    QExpenseTypes.close();
    throw;
  }
  QExpenseTypes.close();
  categoriesRead_ = true;  // before the views hear of it: they read it at once
  categoryItems_->SetTree(tree);
}

const CategoryTree& TDModule::Categories() {
  if (!categoriesRead_) readCategories();
  return categoryItems_->Tree();
}

void TDModule::CategoriesChanged() { readCategories(); }

CategoryModel& TDModule::CategoryItems() {
  Categories();
  return *categoryItems_;
}

QSortFilterProxyModel& TDModule::SortedCategories() {
  Categories();
  return *sortedCategories_;
}

void TDModule::FillExpenseTree(QTreeWidget* tree, int filter) { sentor::FillExpenseTree(Categories(), tree, filter); }

void TDModule::FillExpenseGrid(ReportGrid* grid, int& expenseRootRow, int& totalRow) {
  sentor::FillExpenseGrid(Categories(), grid, expenseRootRow, totalRow);
}

}  // namespace sentor
