#include "reference/ExpenseStructure.h"

#include "common/Charset.h"
#include "common/Common.h"
#include "core/CategoryTree.h"
#include "core/ExpenseTree.h"
#include "core/Notifications.h"

#include <QTreeWidget>

namespace sentor {

namespace {
bool isRoot(const QTreeWidgetItem* n) { return NodeLevel(n) == 0; }
bool isGroup(const QTreeWidgetItem* n) { return NodeLevel(n) == 1; }

const char* const kEmptyName = "Palun sisestage tekst";
const char* const kGroupsName = "Liigil ei saa olla sama nimetus mis tema grupil.";
const char* const kCategorysName = "Grupil ei saa olla sama nimetus mis tema liigil.";
}  // namespace

ExpenseStructure::ExpenseStructure(db::Connection& conn, db::Transaction& tra, QTreeWidget* tree)
    : DSQL(conn, tra),
      CMovement(conn, tra, "select count(1) as nr from movement_details where expense=:NR"),
      conn_(conn),
      tra_(tra),
      tree_(tree) {}

bool ExpenseStructure::CanRename(const QTreeWidgetItem* node) { return node && node->parent(); }

QString ExpenseStructure::NameProblem(const QString& name) {
  return UnstorableTextMessage("Kulu- või tululiigi nimetus", name);
}

std::optional<QString> ExpenseStructure::NameRefusal(const QTreeWidgetItem* parent, const QTreeWidgetItem* self,
                                                     const QString& name) {
  if (name.trimmed().isEmpty()) return QString::fromUtf8(kEmptyName);
  if (const QString problem = NameProblem(name); !problem.isEmpty()) return problem;
  if (!parent) return std::nullopt;
  if (isGroup(parent) && CategoryTree::SameName(NodeName(parent), name)) return QString::fromUtf8(kGroupsName);
  for (int i = 0; i < parent->childCount(); ++i) {
    const QTreeWidgetItem* sibling = parent->child(i);
    if (sibling == self || !CategoryTree::SameName(NodeName(sibling), name)) continue;
    if (isGroup(parent))
      return QString::fromUtf8("Grupis \"%1\" on juba liik nimetusega \"%2\".").arg(parent->text(0), name.trimmed());
    return QString::fromUtf8("Grupp nimetusega \"%1\" on juba olemas.").arg(name.trimmed());
  }
  return std::nullopt;
}

bool ExpenseStructure::CanDrag(const QTreeWidgetItem* node) { return node && !isRoot(node); }

bool ExpenseStructure::CanDropOn(const QTreeWidgetItem* target, const QTreeWidgetItem* dragged) {
  if (!target || target == dragged) return false;
  const int image = NodeImageIndex(target);
  return image >= imgIncomeRoot && image <= imgExpenseGroup;
}

void ExpenseStructure::Exec(const QString& sql, const std::map<QString, db::SqlValue>& params) {
  DSQL.close();
  DSQL.setSql(sql);
  for (const auto& [name, value] : params) DSQL.setParam(name, value);
  DSQL.execute();
  changes_ = true;
}

QTreeWidgetItem* ExpenseStructure::Add(QTreeWidgetItem* selected, const NameAsker& askName) {
  if (!selected) {
    ErrorMsg("Valige rida, kuhu uus eelarverida lisada.");
    return nullptr;
  }
  // A category selected: the new item goes beside it, into its group.
  QTreeWidgetItem* place = NodeLevel(selected) == 2 ? selected->parent() : selected;
  try {
    const std::optional<QString> name = askName();
    if (!name) return nullptr;
    if (const auto refused = NameRefusal(place, nullptr, *name)) {
      ErrorMsg(*refused);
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
  std::optional<QString> refused = NameRefusal(node->parent(), node, text);
  for (int i = 0; !refused && isGroup(node) && i < node->childCount(); ++i)
    if (CategoryTree::SameName(NodeName(node->child(i)), text)) refused = QString::fromUtf8(kCategorysName);
  if (refused) {
    ErrorMsg(*refused);
    return false;
  }
  try {
    Exec("update expensetypes set name=:NAME where id=:ID", {{"NAME", text}, {"ID", NodeInt(node)}});
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return false;
  }
  node->setText(0, text);
  SetNodeName(node, text);
  return true;
}

bool ExpenseStructure::Delete(QTreeWidgetItem* node) {
  if (!node || isRoot(node)) {
    ErrorMsg("Valige kustutatav eelarverida");
    return false;
  }
  // Every row of the table has its node, so the tree's children are all.
  if (node->childCount() > 0) {
    ErrorMsg("Alamliike omavat eelarverida ei saa kustutada");
    return false;
  }
  try {
    if (Ask(Choices::YesNo, Answer::No, "Kas soovite kindlasti, et " + node->text(0) + " nimekirjast kustutataks?") != Answer::Yes)
      return false;
    const int id = NodeInt(node);
    CMovement.setParam("NR", id);
    CMovement.open();
    const qint64 lines = CMovement.field("NR").asInt();
    CMovement.close();
    if (lines > 0 &&
        Ask(Choices::YesNo, Answer::No, "Teil on selle eelarvereaga tehinguid. Kas soovite kustutamist jätkata?") != Answer::Yes)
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
  if (toGroup && dragged->childCount() > 0) {
    ErrorMsg("Eelarveridu, millel on ka alamliigid, ei saa siia paigutada.");
    return false;
  }
  // An empty name from an older book may still move; a clash it may not make.
  const QString name = NodeName(dragged);
  if (!name.trimmed().isEmpty()) {
    if (const auto refused = NameRefusal(target, dragged, name)) {
      ErrorMsg(*refused);
      return false;
    }
  }
  try {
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
