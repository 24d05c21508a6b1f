#include "core/DModule.h"

#include "common/Common.h"
#include "common/Log.h"
#include "common/SafeFile.h"
#include "core/CategoryModel.h"
#include "db/EmptyBook.h"
#include "db/Upgrade.h"

#include <QDir>
#include <QFileInfo>
#include <QSortFilterProxyModel>

namespace sentor {

TDModule::TDModule(QObject* parent)
    : QObject(parent), categoryItems_(new CategoryModel(this)), sortedCategories_(new QSortFilterProxyModel(this)) {
  sortedCategories_->setSourceModel(categoryItems_);
  sortedCategories_->sort(0, Qt::AscendingOrder);
  // Connected before any window: the choosers read the new tree when they hear of it.
  connect(&connection.announcer(), &db::BookAnnouncer::changed, this, [this](const db::BookChanges& changes) {
    if (!changes.has(db::BookPart::Categories)) return;
    try {
      categoriesChanged();
    } catch (const db::DbError& e) {
      LogError(QStringLiteral("budget structure"), e);  // the next use reads it again
    }
  });
}

TDModule::~TDModule() = default;

bool IsFirstStart(const QString& programDir, const QString& databasePath) {
  if (programDir.isEmpty()) return false;
  const QDir dir(programDir);
  if (!dir.exists() || dir.exists(QStringLiteral("DATA"))) return false;
  return QDir::cleanPath(QFileInfo(databasePath).absoluteFilePath()) ==
         QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("DATA/sentor.fdb")));
}

bool TDModule::start(const db::ConnectParams& params) {
  connection.close();
  categoriesRead_ = false;
  if (params.server.isEmpty() && !QFileInfo::exists(params.path)) {
    // A missing file elsewhere is a mistyped folder or a drive not there:
    // an empty book in its place would look as if the family's data were gone.
    if (!IsFirstStart(Settings().programDir, params.path) &&
        Ask(Choices::YesNo,
            QString("Andmebaasi %1 ei leitud. Kas luua uus?").arg(QDir::toNativeSeparators(params.path))) !=
            Answer::Yes)
      return false;
    // A copy of the installed empty book, else one made here; the upgrade
    // does the rest.
    try {
      MakePrivateFolder(QFileInfo(params.path).absolutePath());
    } catch (const FileError& e) {
      throw db::DbError(e.text());
    }
    if (!db::CopyEmptyBook(connection, params, emptyBook)) db::CreateVersion1Database(connection, params);
    MakePrivate(params.path);
  } else {
    connection.open(params);
  }
  {
    db::Transaction upgrade(connection);
    scriptsRun_ = db::UpgradeDatabase(connection, upgrade, db::UpgradeScripts(), [this] {
      if (beforeUpgradeQuestion) beforeUpgradeQuestion();
    });
  }
  const QString stored = storedPassword();
  if (!stored.isEmpty()) {
    if (!loginCheck || !loginCheck(*this, stored)) return false;
  }
  return true;
}

QString TDModule::storedPassword() {
  db::Query q(connection, reader, "SELECT PASSW FROM VERSION for update");
  q.open();
  return q.eof() ? QString() : q.field("PASSW").asString();
}

void TDModule::readCategories() {
  categoriesRead_ = false;
  db::Query q(connection, reader, CategoryTree::kSql);
  q.open();
  const CategoryTree tree = CategoryTree::read(q);
  categoriesRead_ = true;  // before the views hear of it: they read it at once
  categoryItems_->setTree(tree);
}

const CategoryTree& TDModule::categories() {
  if (!categoriesRead_) readCategories();
  return categoryItems_->tree();
}

void TDModule::categoriesChanged() { readCategories(); }

CategoryModel& TDModule::categoryItems() {
  categories();
  return *categoryItems_;
}

QSortFilterProxyModel& TDModule::sortedCategories() {
  categories();
  return *sortedCategories_;
}

void TDModule::setCategoryIcons(std::function<QVariant(int image)> icon) { categoryItems_->icon = std::move(icon); }

}  // namespace sentor
