#include "core/DModule.h"

#include "common/Common.h"
#include "core/ExpenseTree.h"
#include "core/ReportGrid.h"
#include "db/Upgrade.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTreeWidget>

namespace sentor {

TDModule* DModule = nullptr;

TDModule::TDModule(QObject* parent) : QObject(parent) { DModule = this; }

TDModule::~TDModule() {
  if (DModule == this) DModule = nullptr;
}

bool IsFirstStart(const QString& programDir, const QString& databasePath) {
  if (programDir.isEmpty()) return false;
  const QDir dir(programDir);
  if (!dir.exists() || dir.exists(QStringLiteral("DATA"))) return false;
  return QDir::cleanPath(QFileInfo(databasePath).absoluteFilePath()) ==
         QDir::cleanPath(dir.absoluteFilePath(QStringLiteral("DATA/sentor.fdb")));
}

bool TDModule::Start(const db::ConnectParams& params) {
  IBConn.close();
  if (params.server.isEmpty() && !QFileInfo::exists(params.path)) {
    // A missing file elsewhere is a mistyped folder or a drive not there:
    // an empty book in its place would look as if the family's data were gone.
    if (!IsFirstStart(Settings().programDir, params.path) &&
        MsgBox(msYesNo, QString("Andmebaasi %1 ei leitud. Kas luua uus?").arg(QDir::toNativeSeparators(params.path))) !=
            mrYes)
      return false;
    // The installed empty database; the upgrade does the rest.
    QDir().mkpath(QFileInfo(params.path).absolutePath());
    db::CreateVersion1Database(IBConn, params);
  } else {
    IBConn.open(params);
  }
  scriptsRun_ = db::UpgradeDatabase(IBConn, Trans, db::UpgradeScripts(), [] {
    if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  });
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
  const int answer = MsgBox(1,
      "Uues versioonis saab määrata eelarvet aastate kaupa. Kas teie praeguse eelarve numbrid on 2006 omad (Jah) "
      "või 2007 aasta omad (Ei)");
  const int year = answer == mrYes ? 2006 : 2007;
  SQLBudgUpdate.setParam("YEAR", year);
  SQLBudgUpdate.execute();
  // Committed at once: left pending, the rows stay locked and invisible to the
  // budget window's own transaction, which could then not save that year.
  Trans.commit();
  return year;
}

void TDModule::FillExpenseTree(QTreeWidget* tree, int filter) {
  QExpenseTypes.close();
  QExpenseTypes.open();
  tree->clear();  // the nodes own their integers
  QTreeWidgetItem* incomeRoot = nullptr;
  QTreeWidgetItem* expenseRoot = nullptr;
  if (filter == 0) {
    incomeRoot = NewNode("Sissetulekud", 1, imgIncomeRoot);
    expenseRoot = NewNode("Väljaminekud", -1, imgExpenseRoot);
    tree->addTopLevelItem(incomeRoot);
    tree->addTopLevelItem(expenseRoot);
  }
  QString groupName, categoryName;
  QTreeWidgetItem* group = nullptr;
  QTreeWidgetItem* groupParent = nullptr;
  int offset = 0;
  bool first = true;
  for (; !QExpenseTypes.eof(); QExpenseTypes.next()) {
    const int inout = static_cast<int>(QExpenseTypes.field("INOUT").asInt());
    if (filter != 0 && inout != filter) continue;
    QTreeWidgetItem* parent = incomeRoot;
    if (inout == -1) {
      parent = expenseRoot;
      offset = 1;
    }
    const QString mname = QExpenseTypes.field("MNAME").asString();
    const QString name = QExpenseTypes.field("NAME").asString();
    // A group with an empty name still starts a group of its own, and a group
    // never spans both directions even when two groups share a name.
    if (first || mname != groupName || parent != groupParent) {
      first = false;
      groupParent = parent;
      groupName = mname;
      categoryName.clear();
      group = NewNode(mname, static_cast<int>(QExpenseTypes.field("MASTER").asInt()), imgIncomeGroup + offset);
      if (parent) parent->addChild(group);
      else tree->addTopLevelItem(group);
    }
    if (name != categoryName && name != mname) {
      categoryName = name;
      group->addChild(NewNode(name, static_cast<int>(QExpenseTypes.field("ID").asInt()), imgIncomeCategory + offset));
    }
  }
  QExpenseTypes.close();
}

void TDModule::FillExpenseGrid(QWidget* owner, TReportGrid* grid, int& expenseRootRow, int& totalRow) {
  auto* tree = new QTreeWidget(owner);
  tree->hide();
  FillExpenseTree(tree, 0);
  const QList<QTreeWidgetItem*> nodes = TreeOrder(tree);
  grid->clearSpans();
  grid->SetRowCount(nodes.size() + 2);
  if (grid->ColCount() < 4) grid->SetColCount(4);
  grid->MergeCells(0, 0, 3);
  int i = 1;
  for (QTreeWidgetItem* n : nodes) {
    const int image = NodeImageIndex(n);
    grid->SetCell(image / 2, i, n->text(0));
    grid->SetCell(3, i, QString::number(i == 1 ? -1 : NodeInt(n)));
    if (grid->Cell(3, i) == "-1") {
      grid->MergeCells(0, i, 3);
      expenseRootRow = i;
    } else if (image / 2 == 1) {
      grid->MergeCells(1, i, 2);
    } else {
      grid->MergeCells(0, i, 2);
    }
    grid->SetObject(2, i, n->childCount());
    ++i;
  }
  totalRow = i;
  grid->SetCell(0, totalRow, "Kokku");
  grid->SetObject(2, totalRow, 1);
  grid->SetCell(3, totalRow, "-1");
  grid->MergeCells(0, totalRow, 3);
  delete tree;
}

}  // namespace sentor
