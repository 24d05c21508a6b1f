/*
 * Builds the tree from EXPENSETYPES rows in passes: drop the reserved id and repeated ids, decide
 * each row's group, gather groups with their members, sort the groups, then append nodes root by
 * root in tree order. Labels are made only once all nodes exist, and the id index is filled last.
 * The default constructor goes through fromRows with no rows, which gives just the two roots.
 */
#include "core/CategoryTree.h"

#include "db/FbDatabase.h"

#include <algorithm>
#include <map>
#include <set>

namespace sentor {

namespace {

// Only -1 means expense; 0, 1 or any other INOUT value is income.
int directionOf(int inout) { return inout == -1 ? -1 : 1; }

}  // namespace

CategoryTree::CategoryTree() : CategoryTree(fromRows({})) {}

void CategoryTree::add(CategoryNode node) { nodes_.push_back(std::move(node)); }

bool CategoryTree::sameName(const QString& a, const QString& b) {
  return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString CategoryTree::emptyLabel() { return QStringLiteral("(nimetu)"); }

const char* const CategoryTree::kSql =
    "SELECT ID, MASTER, (select name from expensetypes e where e.id=ex.master) as mname, NAME, INOUT "
    "FROM EXPENSETYPES ex order by inout desc,3,id,name";

CategoryTree CategoryTree::fromRows(const std::vector<CategoryRow>& all) {
  std::vector<const CategoryRow*> rows;
  std::set<int> ids;
  // The first row of a repeated id wins and later ones are ignored, so each id has one node.
  for (const CategoryRow& r : all)
    if (r.id != kReservedId && ids.insert(r.id).second) rows.push_back(&r);

  // Which group each row goes under: the row itself for a group.
  std::map<int, int> groupOf;
  for (const CategoryRow* r : rows)
    if (r->master == r->id) groupOf[r->id] = r->id;
  // A frozen copy holding only the self-mastered rows, so that a row whose master is a category is
  // not taken as going under a group.
  const std::map<int, int> groupRows = groupOf;
  std::vector<const CategoryRow*> rest;
  for (const CategoryRow* r : rows) {
    if (groupRows.count(r->id)) continue;
    if (groupRows.count(r->master)) groupOf[r->id] = r->master;
    else rest.push_back(r);
  }
  // Under a category: beside it. Anything else left has no group to go to
  // and stands as a group of its own, so that it still counts somewhere.
  std::map<int, int> flattened;
  for (const CategoryRow* r : rest) {
    const auto m = groupOf.find(r->master);
    // Example: group 10, category 11 with master 10, row 12 with master 11: groupOf[11] is 10, so
    // 12 goes to 10. A master that is missing, reserved or itself left over has no entry, and the
    // row becomes its own group.
    flattened[r->id] = m != groupOf.end() && m->second != r->master ? m->second : r->id;
  }
  for (const auto& [id, group] : flattened) groupOf[id] = group;

  struct Group {
    const CategoryRow* row = nullptr;
    std::vector<const CategoryRow*> members;
  };
  std::map<int, Group> groups;
  for (const CategoryRow* r : rows)
    if (groupOf[r->id] == r->id) groups[r->id].row = r;
  for (const CategoryRow* r : rows)
    if (groupOf[r->id] != r->id) groups[groupOf[r->id]].members.push_back(r);

  std::vector<Group*> ordered;
  ordered.reserve(groups.size());
  for (auto& [id, g] : groups) ordered.push_back(&g);
  // One list holds the groups of both directions, each direction picking its own below. Names are
  // compared exactly, case included; equal names fall back to the smaller id.
  std::stable_sort(ordered.begin(), ordered.end(), [](const Group* a, const Group* b) {
    const int byName = a->row->name.compare(b->row->name);
    return byName != 0 ? byName < 0 : a->row->id < b->row->id;
  });

  // The Blank constructor starts empty; the public one calls fromRows itself, so using it here
  // would recurse without end.
  CategoryTree t{Blank{}};
  for (const int direction : {1, -1}) {
    CategoryNode root;
    root.id = root.group = direction;
    root.name = root.label = QString::fromUtf8(direction > 0 ? "Sissetulekud" : "Väljaminekud");
    root.direction = direction;
    root.row = direction > 0 ? 0 : 1;
    const int rootIndex = t.size();
    // Example: two income groups with three categories in all put the expense root at index 6,
    // after the income root and its five nodes.
    if (direction < 0) t.expenseRoot_ = rootIndex;
    t.add(root);
    for (Group* g : ordered) {
      if (directionOf(g->row->inout) != direction) continue;
      std::sort(g->members.begin(), g->members.end(),
                [](const CategoryRow* a, const CategoryRow* b) { return a->id < b->id; });
      CategoryNode group;
      group.id = g->row->id;
      group.group = g->row->master;
      group.level = 1;
      group.name = g->row->name;
      group.direction = direction;
      group.parent = rootIndex;
      group.row = static_cast<int>(t.nodes_[rootIndex].children.size());
      const int groupIndex = t.size();
      t.nodes_[rootIndex].children.push_back(groupIndex);
      t.add(group);
      for (const CategoryRow* m : g->members) {
        CategoryNode c;
        c.id = m->id;
        c.group = m->master;
        c.level = 2;
        c.name = m->name;
        c.direction = direction;
        c.parent = groupIndex;
        c.row = static_cast<int>(t.nodes_[groupIndex].children.size());
        t.nodes_[groupIndex].children.push_back(t.size());
        t.add(c);
      }
    }
  }
  // Labels are made per parent, roots included, so groups are told apart only from groups of the
  // same root, and categories only from categories of the same group.
  t.label();
  for (int i = 0; i < t.size(); ++i)
    if (t.nodes_[static_cast<size_t>(i)].level > 0) t.index_.emplace(t.nodes_[static_cast<size_t>(i)].id, i);
  return t;
}

void CategoryTree::label() {
  for (CategoryNode& parent : nodes_) {
    std::vector<QString> seen;
    std::vector<int> times;
    for (const int child : parent.children) {
      CategoryNode& n = nodes_[static_cast<size_t>(child)];
      const bool empty = n.name.trimmed().isEmpty();
      const QString base = empty ? emptyLabel() : n.name;
      int k = 0;
      for (; k < static_cast<int>(seen.size()); ++k)
        if (sameName(seen[static_cast<size_t>(k)], base)) break;
      if (k == static_cast<int>(seen.size())) {
        seen.push_back(base);
        times.push_back(0);
      }
      // Example: siblings "Toit", " toit ", "", "" get "Toit", "toit (2)", "(nimetu)", "(nimetu
      // 2)"; the first keeps its name as stored.
      const int nth = ++times[static_cast<size_t>(k)];
      if (nth == 1) n.label = base;
      else if (empty) n.label = QStringLiteral("(nimetu %1)").arg(nth);
      else n.label = QStringLiteral("%1 (%2)").arg(n.name.trimmed()).arg(nth);
    }
  }
}

CategoryTree CategoryTree::read(db::Query& q) {
  std::vector<CategoryRow> rows;
  for (; !q.eof(); q.next()) {
    rows.push_back({static_cast<int>(q.field("ID").asInt()), static_cast<int>(q.field("MASTER").asInt()),
                    q.field("NAME").asString(), static_cast<int>(q.field("INOUT").asInt())});
  }
  return fromRows(rows);
}

int CategoryTree::indexOf(int id) const {
  const auto it = index_.find(id);
  // -1 both for an unknown id and for the root ids, which are never indexed.
  return it == index_.end() ? -1 : it->second;
}

}  // namespace sentor
