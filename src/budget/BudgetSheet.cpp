/*
 * Keeps one year of budget figures in memory and writes them back. Each row has 12 month cells and
 * a total, each optional so that an empty cell differs from zero. loadBudget builds the rows from
 * the current category tree and fills them from the budget query. Every edit is checked by canEdit
 * and followed by recalcTotals, which rebuilds the totals, group sums, root sums and balance.
 * Writes run in the snapshot transaction BTrans under a guard and replace the whole year; import
 * and delete reload afterwards. loads_ counts load attempts for the window, and loadedYear_ 0
 * marks a failed load, which blocks saving, import and delete.
 */
#include "budget/BudgetSheet.h"

#include "common/Common.h"
#include "core/DModule.h"
#include "reports/ReportQuery.h"

#include <QHash>
#include <QRegularExpression>

namespace sentor {

namespace {

constexpr int kCellCount = BudgetSheet::kColCount - BudgetSheet::kFirstMonthCol;  // 12 months and "Kokku"
// The total is the last cell, index 12.
constexpr int kTotalIndex = kCellCount - 1;

const char* const kNotAnAmount = "Sisestatud tekst ei ole summa. Kirjutage lahtrisse arv, näiteks 1 234,50.";
const char* const kTooLarge = "Summa on liiga suur. Suurim lubatud summa on 999 999 999,99.";
const char* const kCopyEmpty = "Sisestage enne ühte lahtrisse kopeeritav summa.";
const char* const kSpreadEmpty = "Sisestage enne ühte lahtrisse jaotatav summa.";

}  // namespace

// Text is normalised before parsing: the typographic minus becomes '-' and all blanks go, so "1
// 234,50" with a no-break space is parsed as "1234,50". Nothing left means an emptied cell. out is
// written only on Ok.
AmountParse ParseBudgetAmount(const QString& text, BudgetMoney& out) {
  QString s;
  for (QChar c : text) {
    if (c == QChar(0x2212)) s += QLatin1Char('-');
    else if (!c.isSpace()) s += c;  // plain, no-break and narrow no-break blanks between digits
  }
  if (s.isEmpty()) return AmountParse::Empty;
  const std::optional<BudgetMoney> v = BudgetMoney::parse(s, ExtraDecimals::Round);
  if (!v) {
    // Digits the parser cannot hold are still a number, only too large.
    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]*(?:[.,][0-9]*)?$"));
    // Requiring a digit keeps "-" or "," alone, which the pattern matches, counted as not a
    // number; "12a" fails the pattern, and a long run of digits counts as too large.
    const bool digits = s.contains(QRegularExpression(QStringLiteral("[0-9]")));
    return digits && number.match(s).hasMatch() ? AmountParse::TooLarge : AmountParse::NotANumber;
  }
  if (v->abs() > kBudgetMax) return AmountParse::TooLarge;
  out = *v;
  return AmountParse::Ok;
}

// The delete, insert and copy statements share BTrans; the budget query reads through the module's
// reader.
BudgetSheet::BudgetSheet(TDModule& dm)
    : BTrans(dm.connection, db::Transaction::Isolation::Snapshot),
      SQLDelete(dm.connection, BTrans, "delete from budget where byear=:year"),
      SQLAdd(dm.connection, BTrans, "insert into budget(mon,expense,amount,byear) values(:MON,:EXPENSE,:AMOUNT,:YEAR)"),
      CopyProc(dm.connection, BTrans, "EXECUTE PROCEDURE COPY_BUDGET ?OYEAR"),
      CBudget(dm.connection, dm.reader, kBudgetSql),
      dm_(dm) {}

BudgetSheet::~BudgetSheet() = default;

bool BudgetSheet::isSummary(int row) const {
  if (row < 1 || row > layout_.total() || row >= numRows()) return false;
  // A root without groups is still a sum (of nothing), never an entry.
  return layout_.row(row).level == 0 || layout_.row(row).children != 0;
}

// Row 0, the balance row (total()) and every sum are excluded.
bool BudgetSheet::isEntryRow(int row) const { return row >= 1 && row < layout_.total() && !isSummary(row); }

bool BudgetSheet::canEdit(int col, int row) const {
  // Only month columns, never the total, and nothing at all after a failed load.
  return loaded() && isEntryRow(row) && col >= kFirstMonthCol && col <= kLastMonthCol;
}

std::optional<BudgetMoney> BudgetSheet::value(int col, int row) const {
  // Out of range gives nullopt, just as an empty cell does.
  if (row < 1 || row >= numRows() || col < kFirstMonthCol || col > kTotalCol) return std::nullopt;
  return cells_[row][col - kFirstMonthCol];
}

QString BudgetSheet::displayText(int col, int row) const {
  const auto v = value(col, row);
  return v ? v->toText() : QString();
}

QString BudgetSheet::editText(int col, int row) const {
  const auto v = value(col, row);
  return v ? v->toEditText() : QString();
}

int BudgetSheet::firstEntryRow() const {
  if (!loaded()) return -1;
  for (int r = 1; r < layout_.total(); ++r) {
    if (isEntryRow(r)) return r;
  }
  return -1;
}

// Empty text clears the cell; refused text shows a message and leaves it. A value equal to the old
// one marks nothing as changed.
bool BudgetSheet::enterText(int col, int row, const QString& text) {
  if (!canEdit(col, row)) return false;
  BudgetMoney v;
  std::optional<BudgetMoney> value;
  switch (ParseBudgetAmount(text, v)) {
    case AmountParse::Ok: value = v; break;
    case AmountParse::Empty: break;
    case AmountParse::NotANumber: ErrorMsg(kNotAnAmount); return false;
    case AmountParse::TooLarge: ErrorMsg(kTooLarge); return false;
  }
  auto& cell = cells(row)[col - kFirstMonthCol];
  if (cell != value) {
    cell = value;
    changed_ = true;
    recalcTotals();
  }
  return true;
}

// Reads the cell under the cursor, which may be the year total: a total of 1200,00 copies 1200,00
// into every month. Anything under one cent, or a column out of range, counts as empty and shows
// the message.
bool BudgetSheet::checkedFigure(int col, int row, const char* emptyMessage, BudgetMoney& v) {
  if (!loaded() || !isEntryRow(row)) return false;
  v = value(col, row).value_or(BudgetMoney());
  if (v.abs() < ToBudgetMoney(Cents(1))) {
    ErrorMsg(QString::fromUtf8(emptyMessage));
    return false;
  }
  return true;
}

bool BudgetSheet::copyToMonths(int col, int row) {
  BudgetMoney v;
  if (!checkedFigure(col, row, kCopyEmpty, v)) return false;
  Cells& c = cells(row);
  for (int m = 0; m < 12; ++m) c[m] = ToBudgetMoney(RoundToMoney(v));
  recalcTotals();
  changed_ = true;
  return true;
}

bool BudgetSheet::spreadOverMonths(int col, int row) {
  BudgetMoney v;
  if (!checkedFigure(col, row, kSpreadEmpty, v)) return false;
  // A twelfth rounded to cents; no remainder is carried, so the year may
  // come out a few cents short (100,00 gives 12 x 8,33 = 99,96).
  const qint64 cents = (v.abs().units() + 600) / 1200;
  const BudgetMoney share = ToBudgetMoney(Cents(v.isNegative() ? -cents : cents));
  Cells& c = cells(row);
  for (int m = 0; m < 12; ++m) c[m] = share;
  recalcTotals();
  changed_ = true;
  return true;
}

// Order matters: entry-row totals, then groups from their categories, then roots from their level
// 1 rows, then the balance. The roots always get a value, so the balance can take them unchecked.
void BudgetSheet::recalcTotals() {
  const int bal = layout_.total();
  if (bal <= 0) return;
  for (int r = 1; r < bal; ++r) {
    if (!isEntryRow(r)) continue;
    BudgetMoney sum;
    for (int m = 0; m < 12; ++m) sum += cells_[r][m].value_or(BudgetMoney());
    cells_[r][kTotalIndex] = sum;
  }
  // Groups with categories: the sum of the category rows that follow them.
  for (int r = 1; r < bal; ++r) {
    if (layout_.row(r).level != 1 || layout_.row(r).children == 0) continue;
    for (int k = 0; k < kCellCount; ++k) {
      BudgetMoney sum;
      // A group's categories are the level 2 rows right after it, up to the first row of another
      // level.
      for (int q = r + 1; q < bal && layout_.row(q).level == 2; ++q) sum += cells_[q][k].value_or(BudgetMoney());
      cells_[r][k] = sum;
    }
  }
  // Roots: the sum of their groups, with or without categories.
  auto rootSum = [&](int root, int end) {
    for (int k = 0; k < kCellCount; ++k) {
      BudgetMoney sum;
      for (int q = root + 1; q < end; ++q) {
        if (layout_.row(q).level == 1) sum += cells_[q][k].value_or(BudgetMoney());
      }
      cells_[root][k] = sum;
    }
  };
  const int expenseRoot = layout_.expenseRoot();
  rootSum(kIncomeRootRow, expenseRoot);
  rootSum(expenseRoot, bal);
  for (int k = 0; k < kCellCount; ++k) {
    cells_[bal][k] = *cells_[kIncomeRootRow][k] - *cells_[expenseRoot][k];
  }
}

// Down (requested above previous) searches below, stopping before the balance; anything else
// searches upward to row 1. A click on the balance row therefore lands on the last entry row above
// it, and the header row finds nothing.
int BudgetSheet::nextSelectableRow(int requested, int previous) const {
  const int bal = layout_.total();
  if (requested < 0 || requested > bal) return -1;
  if (isEntryRow(requested)) return requested;
  if (requested > previous && requested < bal) {
    for (int r = requested + 1; r < bal; ++r) {
      if (isEntryRow(r)) return r;
    }
    return -1;
  }
  for (int r = requested - 1; r >= 1; --r) {
    if (isEntryRow(r)) return r;
  }
  return -1;
}

bool BudgetSheet::loadBudget(int year) {
  // Counted before anything can fail, so every attempt tells the window to rebuild.
  ++loads_;
  try {
    tree_ = dm_.categories();
    layout_ = CategoryRows::fromTree(tree_, QString::fromUtf8("Jääk"));
    cells_.assign(static_cast<size_t>(layout_.numRows()), Cells{});
    loadedYear_ = year;
    QHash<int, int> rowOfId;
    for (int r = 1; r < layout_.total(); ++r) {
      const int id = layout_.row(r).id;
      // The first row of a category id wins.
      if (id > 0 && !rowOfId.contains(id)) rowOfId.insert(id, r);
    }
    db::Query& c = CBudget;
    c.close();
    c.setParam("YEAR", year);
    c.open();
    for (; !c.eof(); c.next()) {
      // Rows of categories that are gone have no grid row and are left out.
      const auto found = rowOfId.constFind(static_cast<int>(c.field("EXPENSE").asInt()));
      const int mon = static_cast<int>(c.field("MON").asInt());
      if (found == rowOfId.constEnd() || mon < 1 || mon > 12) continue;
      cells_[*found][mon - 1] = c.field("AMOUNT").asBudgetMoney();
    }
    c.close();
  } catch (const db::DbError& e) {
    CBudget.close();
    // Nothing trustworthy is on screen: saving must not overwrite the year.
    cells_.assign(static_cast<size_t>(layout_.numRows()), Cells{});
    loadedYear_ = 0;
    ErrorMsg(e.text());
  }
  // Runs after a failure too, so the empty sheet still gets zero sums and a zero balance.
  recalcTotals();
  changed_ = false;
  return loadedYear_ != 0;
}

bool BudgetSheet::saveBudget() {
  // Nothing loaded: nothing to save, and no failure.
  if (loadedYear_ == 0) return true;
  try {
    // A fresh snapshot (each write ends its own), so the year is written
    // against what is there now.
    db::TransactionGuard guard(BTrans);
    guard.changed(db::BookPart::Budget);
    SQLDelete.setParam("YEAR", loadedYear_);
    SQLDelete.execute();
    // The year is rewritten in full: only cells that hold a value get a row, so emptied cells
    // disappear from the database.
    for (int r = 1; r < numRows(); ++r) {
      const int id = layout_.row(r).id;
      if (id <= 0) continue;  // roots and the balance row
      for (int m = 0; m < 12; ++m) {
        const auto& v = cells_[r][m];
        if (!v) continue;
        SQLAdd.setParam("MON", m + 1);
        SQLAdd.setParam("EXPENSE", id);
        SQLAdd.setParam("AMOUNT", *v);
        SQLAdd.setParam("YEAR", loadedYear_);
        SQLAdd.execute();
      }
    }
    guard.commit();
  } catch (const db::DbError& e) {
    return writeFailed(e);
  }
  changed_ = false;
  return true;
}

// A failed save loads nothing and returns false; "No" drops the edits by loading the new year.
bool BudgetSheet::changeYear(int year) {
  if (changed_ && Ask(Choices::YesNo, "Kas soovite jooksva aasta muudatused salvestada?") == Answer::Yes) {
    if (!saveBudget()) return false;
  }
  return loadBudget(year);
}

// The write runs in its own guarded transaction, then the same year is reloaded so the sheet shows
// what was stored. A failure skips the reload, so loads_ stays as it was.
bool BudgetSheet::runAndReload(const std::function<void()>& write) {
  try {
    db::TransactionGuard guard(BTrans);
    guard.changed(db::BookPart::Budget);
    write();
    guard.commit();
  } catch (const db::DbError& e) {
    return writeFailed(e);
  }
  return loadBudget(loadedYear_);
}

bool BudgetSheet::writeFailed(const db::DbError& e) {
  // The guard has rolled the write back.
  ErrorMsg(e.text());
  return false;
}

bool BudgetSheet::importPreviousYear() {
  if (loadedYear_ == 0) return false;
  // The question defaults to No, as it does for delete.
  if (Ask(Choices::YesNo, Answer::No, "Kas soovite kõik praegused eelarve numbrid eelmise aasta omadega asendada?") !=
      Answer::Yes) {
    return false;
  }
  return runAndReload([&] {
    // The procedure is given the year before the loaded one.
    CopyProc.setParam("OYEAR", loadedYear_ - 1);
    CopyProc.execute();
  });
}

bool BudgetSheet::deleteYear() {
  if (loadedYear_ == 0) return false;
  if (Ask(Choices::YesNo, Answer::No, "Kas soovite selle aasta eelarve kustutada?") != Answer::Yes) return false;
  return runAndReload([&] {
    SQLDelete.setParam("YEAR", loadedYear_);
    SQLDelete.execute();
  });
}

bool BudgetSheet::confirmOk() {
  if (saveBudget()) return true;
  // A failed save asks whether to drop the changes; Yes closes without them.
  return Ask(Choices::YesNo, Answer::No, "Kas soovite kõik tehtud muudatused tühistada?") == Answer::Yes;
}

bool BudgetSheet::confirmCancel() {
  if (!changed_) return true;
  if (Ask(Choices::YesNo, Answer::No, "Kas soovite viimati tehtud muudatused tühistada?") != Answer::Yes) return false;
  changed_ = false;
  return true;
}

bool BudgetSheet::confirmClose() {
  if (!changed_) return true;
  if (Ask(Choices::YesNo, Answer::No, "Kas soovite kõik tehtud muudatused tühistada?") == Answer::Yes) return true;
  // Declining to drop the changes saves them, exactly as OK does.
  return confirmOk();
}

}  // namespace sentor
