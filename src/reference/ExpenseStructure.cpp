/*
 * Keeps an in-memory copy of the budget structure (roots, groups and categories) and applies each
 * editor action both to the database and to that copy. load builds the items from a CategoryTree,
 * and every query method looks them up through find. add, rename, remove and drop check first
 * (nameRefusal, canDropOn, child checks), then write through exec with the shared DSQL statement
 * in the given transaction, and only then patch the copy. A database error is shown, the action
 * returns failure, and the copy is left as it was.
 */
#include "reference/ExpenseStructure.h"

#include "common/Common.h"
#include "register/EntryWriter.h"

#include <algorithm>

namespace sentor {

namespace {
const char* const kEmptyName = "Palun sisestage tekst";
const char* const kGroupsName = "Liigil ei saa olla sama nimetus mis tema grupil.";
const char* const kCategorysName = "Grupil ei saa olla sama nimetus mis tema liigil.";
}  // namespace

ExpenseStructure::ExpenseStructure(db::Connection& conn, db::Transaction& tra)
    : DSQL(conn, tra),
      CMovement(conn, tra, "select count(1) as nr from movement_details where expense=:NR"),
      conn_(conn),
      tra_(tra) {}

void ExpenseStructure::load(const CategoryTree& tree) {
  items_.clear();
  // Level-0 nodes get the root flag, so a root and a row with the same id stay distinct nodes.
  const auto nodeOf = [&](const CategoryNode& n) { return StructureNode{n.level == 0, n.id}; };
  for (const CategoryNode& n : tree.nodes()) {
    Item item;
    item.node = nodeOf(n);
    item.level = n.level;
    item.direction = n.direction;
    item.name = n.name;
    item.label = n.label;
    // A negative parent index marks a top node, which keeps no parent.
    if (n.parent >= 0) item.parent = nodeOf(tree.node(n.parent));
    for (const int child : n.children) item.children.push_back(nodeOf(tree.node(child)));
    items_.push_back(std::move(item));
  }
}

// Linear scan; an unknown node gives nullptr, which each accessor below turns into an empty
// string, -1, none or an empty list.
const ExpenseStructure::Item* ExpenseStructure::find(StructureNode node) const {
  for (const Item& item : items_)
    if (item.node == node) return &item;
  return nullptr;
}

ExpenseStructure::Item* ExpenseStructure::find(StructureNode node) {
  // The non-const overload reuses the const search instead of repeating it.
  return const_cast<Item*>(static_cast<const ExpenseStructure*>(this)->find(node));
}

QString ExpenseStructure::label(StructureNode node) const {
  const Item* item = find(node);
  return item ? item->label : QString();
}

QString ExpenseStructure::name(StructureNode node) const {
  const Item* item = find(node);
  return item ? item->name : QString();
}

int ExpenseStructure::level(StructureNode node) const {
  const Item* item = find(node);
  return item ? item->level : -1;
}

int ExpenseStructure::image(StructureNode node) const {
  const Item* item = find(node);
  // Two images per level, the second for the negative direction: a category (level 2) under
  // direction -1 gives 5, a group under direction 1 gives 2.
  return item ? item->level * 2 + (item->direction < 0 ? 1 : 0) : -1;
}

std::optional<StructureNode> ExpenseStructure::parent(StructureNode node) const {
  const Item* item = find(node);
  return item ? item->parent : std::nullopt;
}

std::vector<StructureNode> ExpenseStructure::children(StructureNode node) const {
  const Item* item = find(node);
  return item ? item->children : std::vector<StructureNode>{};
}

std::optional<QString> ExpenseStructure::nameRefusal(StructureNode parent, std::optional<StructureNode> self,
                                                     const QString& name) const {
  // An empty or blank name is refused first, even when the parent is unknown.
  if (name.trimmed().isEmpty()) return QString::fromUtf8(kEmptyName);
  const Item* place = find(parent);
  // With an unknown parent there is nothing to compare against, so the name passes.
  if (!place) return std::nullopt;
  // Under a group the item is a category and may not repeat the group's name; under a root only
  // siblings are compared.
  const bool group = place->level == 1;
  if (group && CategoryTree::sameName(place->name, name)) return QString::fromUtf8(kGroupsName);
  for (const StructureNode sibling : place->children) {
    // The item itself is skipped, so a rename that keeps the same name is no clash.
    if ((self && sibling == *self) || !CategoryTree::sameName(this->name(sibling), name)) continue;
    if (group)
      return QString::fromUtf8("Grupis \"%1\" on juba liik nimetusega \"%2\".").arg(place->label, name.trimmed());
    return QString::fromUtf8("Grupp nimetusega \"%1\" on juba olemas.").arg(name.trimmed());
  }
  return std::nullopt;
}

bool ExpenseStructure::canDropOn(StructureNode target, StructureNode dragged) const {
  if (target == dragged) return false;
  const Item* t = find(target);
  // The target must exist and be a root or a group; the dragged node is not looked up here.
  return t && t->level <= 1;
}

void ExpenseStructure::exec(const QString& sql, const std::map<QString, db::SqlValue>& params) {
  // The one statement serves different SQL, so it is closed and given the new text each time.
  // changes_ and the announcement follow only when execute returns without throwing.
  DSQL.close();
  DSQL.setSql(sql);
  for (const auto& [name, value] : params) DSQL.setParam(name, value);
  DSQL.execute();
  changes_ = true;
  tra_.changed(db::BookPart::Categories);
}

std::optional<StructureNode> ExpenseStructure::add(std::optional<StructureNode> selected, const NameAsker& askName) {
  const Item* chosen = selected ? find(*selected) : nullptr;
  if (!chosen) {
    ErrorMsg("Valige rida, kuhu uus eelarverida lisada.");
    return std::nullopt;
  }
  // A category selected: the new item goes beside it, into its group.
  const StructureNode place = chosen->level == 2 ? *chosen->parent : chosen->node;
  try {
    const std::optional<QString> name = askName();
    if (!name) return std::nullopt;
    if (const auto refused = nameRefusal(place, std::nullopt, *name)) {
      ErrorMsg(*refused);
      return std::nullopt;
    }
    // The id comes from the generator before the insert, so it can serve as both the row id and,
    // for a group, its own master.
    const int id = static_cast<int>(db::GenId(conn_, tra_, "EXPENSE_ID", 1));
    const bool atRoot = place.root;
    // Under a root, INOUT is the root's id and master the new id itself; under a group, INOUT is
    // the group's root and master the group. Example: group 12 under root -1, new id 40, gives the
    // row (40, name, -1, 12).
    const int direction = atRoot ? place.id : find(place)->parent->id;
    const int master = atRoot ? id : place.id;
    exec("insert into expensetypes(id,name,inout,master) values(:ID,:NAME,:INOUT,:MASTER)",
         {{"ID", id}, {"NAME", *name}, {"INOUT", direction}, {"MASTER", master}});
    Item item;
    item.node = StructureNode{false, id};
    item.level = atRoot ? 1 : 2;
    item.direction = direction;
    item.name = *name;
    item.label = *name;
    item.parent = place;
    // The child link is added before push_back, which may move items_ and invalidate pointers from
    // find.
    find(place)->children.push_back(item.node);
    items_.push_back(std::move(item));
    return StructureNode{false, id};
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return std::nullopt;
  }
}

bool ExpenseStructure::rename(StructureNode node, const QString& text) {
  if (!canRename(node)) return false;
  Item* item = find(node);
  // A node without a parent is refused here as well.
  if (!item || !item->parent) return false;
  std::optional<QString> refused = nameRefusal(*item->parent, node, text);
  // For a group, each category's name is also compared; the loop stops at the first refusal.
  for (size_t i = 0; !refused && item->level == 1 && i < item->children.size(); ++i)
    if (CategoryTree::sameName(name(item->children[i]), text)) refused = QString::fromUtf8(kCategorysName);
  if (refused) {
    ErrorMsg(*refused);
    return false;
  }
  try {
    exec("update expensetypes set name=:NAME where id=:ID", {{"NAME", text}, {"ID", node.id}});
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return false;
  }
  // The copy changes only after the update succeeded; the label becomes the plain name.
  item->name = text;
  item->label = text;
  return true;
}

bool ExpenseStructure::remove(std::optional<StructureNode> node) {
  const Item* item = node ? find(*node) : nullptr;
  // A root or an unknown node is refused with a message.
  if (!item || item->level == 0) {
    ErrorMsg("Valige kustutatav eelarverida");
    return false;
  }
  // Every row of the table has its node, so the tree's children are all.
  if (!item->children.empty()) {
    ErrorMsg("Alamliike omavat eelarverida ei saa kustutada");
    return false;
  }
  const int id = item->node.id;
  try {
    if (Ask(Choices::YesNo, Answer::No, "Kas soovite kindlasti, et " + item->label + " nimekirjast kustutataks?") !=
        Answer::Yes)
      return false;
    // Counts the movement_details lines that use this item; a second question is asked only when
    // there are any.
    CMovement.setParam("NR", id);
    CMovement.open();
    const qint64 lines = CMovement.field("NR").asInt();
    CMovement.close();
    if (lines > 0 && Ask(Choices::YesNo, Answer::No,
                         "Teil on selle eelarvereaga tehinguid. Kas soovite kustutamist jätkata?") != Answer::Yes)
      return false;
    // The split and standing-order lines go first, then the payee rows, and the expensetypes row
    // last.
    EntryWriter(conn_, tra_, EntryTables::movements()).deleteCategoryLines(id);
    EntryWriter(conn_, tra_, EntryTables::repeats()).deleteCategoryLines(id);
    for (const char* sql : {"delete from companies where expense=:ID", "delete from importcompanies where expense=:ID",
                            "delete from expensetypes where id=:ID"})
      exec(sql, {{"ID", id}});
    // Its entries and standing orders lost their lines, whichever account they are on.
    if (lines > 0) tra_.changed(db::BookPart::Entries);
    // Standing orders are always announced; entries only when split lines existed.
    tra_.changed(db::BookPart::StandingOrders);
  } catch (const db::DbError& e) {
    // The count query is closed here as well, since the error may come while it is open.
    CMovement.close();
    ErrorMsg(e.text());
    return false;
  }
  // node holds a value here, because item was found from it.
  const StructureNode gone = *node;
  if (Item* parent = find(*item->parent))
    parent->children.erase(std::remove(parent->children.begin(), parent->children.end(), gone), parent->children.end());
  items_.erase(std::remove_if(items_.begin(), items_.end(), [&](const Item& i) { return i.node == gone; }),
               items_.end());
  return true;
}

bool ExpenseStructure::drop(StructureNode dragged, StructureNode target) {
  // canDrag refuses roots, so the dragged node always has a parent.
  if (!canDrag(dragged) || !canDropOn(target, dragged)) return false;
  Item* d = find(dragged);
  const Item* t = find(target);
  if (!d || !t || !d->parent) return false;
  const bool toGroup = t->level == 1;
  // A group with categories cannot become a category, which would make a fourth level.
  if (toGroup && !d->children.empty()) {
    ErrorMsg("Eelarveridu, millel on ka alamliigid, ei saa siia paigutada.");
    return false;
  }
  // An empty name from an older book may still move; a clash it may not make.
  if (!d->name.trimmed().isEmpty()) {
    if (const auto refused = nameRefusal(target, dragged, d->name)) {
      ErrorMsg(*refused);
      return false;
    }
  }
  const int id = dragged.id;
  // Dropped on a group, the direction is the group's root; on a root, the root's own id.
  const int direction = toGroup ? t->parent->id : target.id;
  try {
    // In a group the master is the group; on a root the node becomes a group that is its own
    // master.
    const int master = toGroup ? target.id : id;
    exec("update expensetypes set master=:MASTER, INOUT=:INOUT where id=:ID",
         {{"MASTER", master}, {"INOUT", direction}, {"ID", id}});
    // A group's categories follow it to the other side.
    if (!toGroup)
      exec("update expensetypes set INOUT=:INOUT where master=:ID and id<>:ID", {{"INOUT", direction}, {"ID", id}});
  } catch (const db::DbError& e) {
    ErrorMsg(e.text());
    return false;
  }
  Item* from = find(*d->parent);
  // The node leaves its old parent's list before it is linked under the target.
  from->children.erase(std::remove(from->children.begin(), from->children.end(), dragged), from->children.end());
  d = find(dragged);
  d->parent = target;
  d->level = t->level + 1;
  d->direction = direction;
  // Mirrors the second update: each child takes the new direction in the copy too.
  for (const StructureNode child : d->children) find(child)->direction = direction;
  find(target)->children.push_back(dragged);
  return true;
}

}  // namespace sentor
