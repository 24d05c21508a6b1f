#include "reference/ExpenseStructure.h"

#include "common/Charset.h"
#include "common/Common.h"
#include "core/ExpenseTree.h"
#include "core/Notifications.h"

#include <QTreeWidget>

namespace sentor {

namespace {
bool isRoot(const QTreeWidgetItem* n) { return NodeLevel(n) == 0; }
bool isGroup(const QTreeWidgetItem* n) { return NodeLevel(n) == 1; }
}  // namespace

ExpenseStructure::ExpenseStructure(db::Connection& conn, db::Transaction& tra, QTreeWidget* tree)
    : DSQL(conn, tra),
      CMovement(conn, tra, "select count(1) as nr from movement_details where expense=:NR"),
      conn_(conn),
      tra_(tra),
      tree_(tree) {}

bool ExpenseStructure::IsReserved(const QTreeWidgetItem* node) {
  return node && isGroup(node) && NodeInt(node) == 0;
}

QString ExpenseStructure::NameProblem(const QString& name) {
  return UnstorableTextMessage("Kulu- või tululiigi nimetus", name);
}

bool ExpenseStructure::CanRename(const QTreeWidgetItem* node) {
  return node && node->parent() && !IsReserved(node);
}

bool ExpenseStructure::CanDrag(const QTreeWidgetItem* node) {
  return node && !isRoot(node) && !IsReserved(node);
}

bool ExpenseStructure::CanDropOn(const QTreeWidgetItem* target, const QTreeWidgetItem* dragged) {
  if (!target || target == dragged) return false;
  const int image = NodeImageIndex(target);
  return image >= imgIncomeRoot && image <= imgExpenseGroup && !IsReserved(target);
}

void ExpenseStructure::Exec(const QString& sql, const std::map<QString, db::SqlValue>& params) {
  DSQL.close();
  DSQL.setSql(sql);
  for (const auto& [name, value] : params) DSQL.setParam(name, value);
  DSQL.execute();
  changes_ = true;
}

bool ExpenseStructure::HasSubItems(const QTreeWidgetItem* node) {
  if (node->childCount() > 0) return true;
  const int id = NodeInt(node);
  return db::QueryValue(conn_, tra_, "select count(*) from expensetypes where master=:ID and id<>:ID", {{"ID", id}})
             .asInt() > 0;
}

QTreeWidgetItem* ExpenseStructure::Add(QTreeWidgetItem* selected, const NameAsker& askName) {
  if (!selected) {
    ErrorMsg("Valige rida, kuhu uus eelarverida lisada.");
    return nullptr;
  }
  // A category selected: the new item goes beside it, into its group.
  QTreeWidgetItem* place = NodeLevel(selected) == 2 ? selected->parent() : selected;
  if (IsReserved(place)) {
    ErrorMsg("Sellele eelarvereale ei saa alamliike lisada.");
    return nullptr;
  }
  try {
    const std::optional<QString> name = askName();
    if (!name) return nullptr;
    if (const QString problem = NameProblem(*name); !problem.isEmpty()) {
      ErrorMsg(problem);
      return nullptr;
    }
    const int id = static_cast<int>(db::GenId(conn_, tra_, "EXPENSE_ID", 1));
    const bool atRoot = isRoot(place);
    const int direction = atRoot ? NodeInt(place) : NodeInt(place->parent());
    const int master = atRoot ? id : NodeInt(place);
    Exec("insert into expensetypes(id,name,inout,master) values(:ID,:NAME,:INOUT,:MASTER)",
         {{"ID", id}, {"NAME", *name}, {"INOUT", direction}, {"MASTER", master}});
    const int image = (atRoot ? imgIncomeGroup : imgIncomeCategory) + (direction == -1 ? 1 : 0);
    QTreeWidgetItem* node = NewNode(*name, id, image);
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    place->addChild(node);
    place->setExpanded(true);
    if (tree_) tree_->setCurrentItem(node);
    return node;
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return nullptr;
  }
}

bool ExpenseStructure::Rename(QTreeWidgetItem* node, const QString& text) {
  if (!CanRename(node)) return false;
  if (const QString problem = NameProblem(text); !problem.isEmpty()) {
    ErrorMsg(problem);
    return false;
  }
  try {
    Exec("update expensetypes set name=:NAME where id=:ID", {{"NAME", text}, {"ID", NodeInt(node)}});
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return false;
  }
  node->setText(0, text);
  return true;
}

bool ExpenseStructure::Delete(QTreeWidgetItem* node) {
  if (!node || isRoot(node)) {
    ErrorMsg("Valige kustutatav eelarverida");
    return false;
  }
  if (IsReserved(node)) {
    ErrorMsg("Seda eelarverida ei saa kustutada: see on programmi enda tarvis.");
    return false;
  }
  try {
    if (HasSubItems(node)) {
      ErrorMsg("Alamliike omavat eelarverida ei saa kustutada");
      return false;
    }
    if (MsgBox(msYesNo, mrNo, "Kas soovite kindlasti, et " + node->text(0) + " nimekirjast kustutataks?") != mrYes)
      return false;
    const int id = NodeInt(node);
    CMovement.setParam("NR", id);
    CMovement.open();
    const qint64 lines = CMovement.field("NR").asInt();
    CMovement.close();
    if (lines > 0 &&
        MsgBox(msYesNo, mrNo, "Teil on selle eelarvereaga tehinguid. Kas soovite kustutamist jätkata?") != mrYes)
      return false;
    for (const char* sql : {"delete from movement_details where expense=:ID", "delete from repeat_details where expense=:ID",
                            "delete from companies where expense=:ID", "delete from importcompanies where expense=:ID",
                            "delete from expensetypes where id=:ID"})
      Exec(sql, {{"ID", id}});
  } catch (const db::DbError& e) {
    CMovement.close();
    ErrorMsg(e.text());
    return false;
  }
  delete node;  // takes itself out of the tree
  NotifyChildWindows(ExpenseTypesChanged);
  return true;
}

bool ExpenseStructure::Drop(QTreeWidgetItem* dragged, QTreeWidgetItem* target) {
  if (!CanDrag(dragged) || !CanDropOn(target, dragged)) return false;
  const bool toGroup = isGroup(target);
  try {
    if (toGroup && HasSubItems(dragged)) {
      ErrorMsg("Eelarveridu, millel on ka alamliigid, ei saa siia paigutada.");
      return false;
    }
    const int id = NodeInt(dragged);
    const int master = toGroup ? NodeInt(target) : id;
    const int direction = toGroup ? NodeInt(target->parent()) : NodeInt(target);
    Exec("update expensetypes set master=:MASTER, INOUT=:INOUT where id=:ID",
         {{"MASTER", master}, {"INOUT", direction}, {"ID", id}});
    // A group's categories follow it to the other side.
    if (!toGroup) Exec("update expensetypes set INOUT=:INOUT where master=:ID and id<>:ID", {{"INOUT", direction}, {"ID", id}});
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return false;
  }
  const bool wasExpanded = dragged->isExpanded();
  QTreeWidgetItem* from = dragged->parent();
  from->takeChild(from->indexOfChild(dragged));
  target->addChild(dragged);
  const int image = NodeImageIndex(target) + 2;
  SetNodeImage(dragged, image);
  for (int i = 0; i < dragged->childCount(); ++i) SetNodeImage(dragged->child(i), image + 2);
  target->setExpanded(true);
  dragged->setExpanded(wasExpanded);
  if (tree_) tree_->setCurrentItem(dragged);
  return true;
}

}  // namespace sentor
