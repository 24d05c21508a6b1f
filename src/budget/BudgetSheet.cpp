#include "budget/BudgetSheet.h"

#include "common/Common.h"
#include "core/DModule.h"
#include "reports/ReportQuery.h"

#include <QHash>
#include <QRegularExpression>

namespace sentor {

namespace {

constexpr int kCellCount = BudgetSheet::kColCount - BudgetSheet::kFirstMonthCol;  // 12 months and "Kokku"
constexpr int kTotalIndex = kCellCount - 1;

const char* const kNotAnAmount = "Sisestatud tekst ei ole summa. Kirjutage lahtrisse arv, näiteks 1 234,50.";
const char* const kTooLarge = "Summa on liiga suur. Suurim lubatud summa on 999 999 999,99.";
const char* const kCopyEmpty = "Sisestage enne ühte lahtrisse kopeeritav summa.";
const char* const kSpreadEmpty = "Sisestage enne ühte lahtrisse jaotatav summa.";

}  // namespace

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
    const bool digits = s.contains(QRegularExpression(QStringLiteral("[0-9]")));
    return digits && number.match(s).hasMatch() ? AmountParse::TooLarge : AmountParse::NotANumber;
  }
  if (v->abs() > kBudgetMax) return AmountParse::TooLarge;
  out = *v;
  return AmountParse::Ok;
}

BudgetLayout LayoutFromTree(const CategoryTree& tree) {
  BudgetLayout l;
  l.expenseRootRow = tree.ExpenseRoot() + 1;
  l.balanceRow = tree.Size() + 1;
  l.rows.resize(static_cast<size_t>(l.balanceRow + 1));
  for (int i = 0; i < tree.Size(); ++i) {
    const CategoryNode& n = tree.Node(i);
    BudgetRowInfo& info = l.rows[static_cast<size_t>(i + 1)];
    info.level = n.level;
    info.name = n.label;
    info.id = n.level == 0 ? -1 : n.id;
    info.childCount = static_cast<int>(n.children.size());
  }
  BudgetRowInfo& balance = l.rows[static_cast<size_t>(l.balanceRow)];
  balance.name = QString::fromUtf8("Jääk");
  balance.childCount = 1;
  return l;
}

BudgetSheet::BudgetSheet(TDModule& dm)
    : BTrans(dm.connection, db::Transaction::Isolation::Snapshot),
      SQLDelete(dm.connection, BTrans, "delete from budget where byear=:year"),
      SQLAdd(dm.connection, BTrans, "insert into budget(mon,expense,amount,byear) values(:MON,:EXPENSE,:AMOUNT,:YEAR)"),
      CopyProc(dm.connection, BTrans, "EXECUTE PROCEDURE COPY_BUDGET ?OYEAR"),
      CBudget(dm.connection, dm.reader, kBudgetSql),
      dm_(dm) {}

BudgetSheet::~BudgetSheet() = default;

bool BudgetSheet::IsSummary(int row) const {
  if (row < 1 || row > layout_.balanceRow || row >= RowCount()) return false;
  // A root without groups is still a sum (of nothing), never an entry.
  return layout_.rows[row].level == 0 || layout_.rows[row].childCount != 0;
}

bool BudgetSheet::IsEntryRow(int row) const {
  return row >= 1 && row < layout_.balanceRow && !IsSummary(row);
}

bool BudgetSheet::CanEdit(int col, int row) const {
  return Loaded() && IsEntryRow(row) && col >= kFirstMonthCol && col <= kLastMonthCol;
}

std::optional<BudgetMoney> BudgetSheet::Value(int col, int row) const {
  if (row < 1 || row >= RowCount() || col < kFirstMonthCol || col > kTotalCol) return std::nullopt;
  return cells_[row][col - kFirstMonthCol];
}

QString BudgetSheet::DisplayText(int col, int row) const {
  const auto v = Value(col, row);
  return v ? v->toText() : QString();
}

QString BudgetSheet::EditText(int col, int row) const {
  const auto v = Value(col, row);
  return v ? v->toEditText() : QString();
}

int BudgetSheet::FirstEntryRow() const {
  if (!Loaded()) return -1;
  for (int r = 1; r < layout_.balanceRow; ++r) {
    if (IsEntryRow(r)) return r;
  }
  return -1;
}

bool BudgetSheet::EnterText(int col, int row, const QString& text) {
  if (!CanEdit(col, row)) return false;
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
    RecalcTotals();
  }
  return true;
}

bool BudgetSheet::checkedFigure(int col, int row, const char* emptyMessage, BudgetMoney& v) {
  if (!Loaded() || !IsEntryRow(row)) return false;
  v = Value(col, row).value_or(BudgetMoney());
  if (v.abs() < ToBudgetMoney(Cents(1))) {
    ErrorMsg(emptyMessage);
    return false;
  }
  return true;
}

bool BudgetSheet::CopyToMonths(int col, int row) {
  BudgetMoney v;
  if (!checkedFigure(col, row, kCopyEmpty, v)) return false;
  Cells& c = cells(row);
  for (int m = 0; m < 12; ++m) c[m] = ToBudgetMoney(RoundToMoney(v));
  RecalcTotals();
  changed_ = true;
  return true;
}

bool BudgetSheet::SpreadOverMonths(int col, int row) {
  BudgetMoney v;
  if (!checkedFigure(col, row, kSpreadEmpty, v)) return false;
  // A twelfth rounded to cents; no remainder is carried, so the year may
  // come out a few cents short (100,00 gives 12 x 8,33 = 99,96).
  const qint64 cents = (v.abs().units() + 600) / 1200;
  const BudgetMoney share = ToBudgetMoney(Cents(v.isNegative() ? -cents : cents));
  Cells& c = cells(row);
  for (int m = 0; m < 12; ++m) c[m] = share;
  RecalcTotals();
  changed_ = true;
  return true;
}

void BudgetSheet::RecalcTotals() {
  const int bal = layout_.balanceRow;
  if (bal <= 0) return;
  for (int r = 1; r < bal; ++r) {
    if (!IsEntryRow(r)) continue;
    BudgetMoney sum;
    for (int m = 0; m < 12; ++m) sum += cells_[r][m].value_or(BudgetMoney());
    cells_[r][kTotalIndex] = sum;
  }
  // Groups with categories: the sum of the category rows that follow them.
  for (int r = 1; r < bal; ++r) {
    if (layout_.rows[r].level != 1 || layout_.rows[r].childCount == 0) continue;
    for (int k = 0; k < kCellCount; ++k) {
      BudgetMoney sum;
      for (int q = r + 1; q < bal && layout_.rows[q].level == 2; ++q) sum += cells_[q][k].value_or(BudgetMoney());
      cells_[r][k] = sum;
    }
  }
  // Roots: the sum of their groups, with or without categories.
  auto rootSum = [&](int root, int end) {
    for (int k = 0; k < kCellCount; ++k) {
      BudgetMoney sum;
      for (int q = root + 1; q < end; ++q) {
        if (layout_.rows[q].level == 1) sum += cells_[q][k].value_or(BudgetMoney());
      }
      cells_[root][k] = sum;
    }
  };
  const int expenseRoot = layout_.expenseRootRow;
  rootSum(kIncomeRootRow, expenseRoot);
  rootSum(expenseRoot, bal);
  for (int k = 0; k < kCellCount; ++k) {
    cells_[bal][k] = *cells_[kIncomeRootRow][k] - *cells_[expenseRoot][k];
  }
}

int BudgetSheet::NextSelectableRow(int requested, int previous) const {
  const int bal = layout_.balanceRow;
  if (requested < 0 || requested > bal) return -1;
  if (IsEntryRow(requested)) return requested;
  if (requested > previous && requested < bal) {
    for (int r = requested + 1; r < bal; ++r) {
      if (IsEntryRow(r)) return r;
    }
    return -1;
  }
  for (int r = requested - 1; r >= 1; --r) {
    if (IsEntryRow(r)) return r;
  }
  return -1;
}

bool BudgetSheet::LoadBudget(int year) {
  ++loads_;
  try {
    tree_ = dm_.Categories();
    layout_ = LayoutFromTree(tree_);
    cells_.assign(layout_.rows.size(), Cells{});
    loadedYear_ = year;
    QHash<int, int> rowOfId;
    for (int r = 1; r < layout_.balanceRow; ++r) {
      const int id = layout_.rows[r].id;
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
    cells_.assign(layout_.rows.size(), Cells{});
    loadedYear_ = 0;
    ErrorMsg(e.text());
  }
  RecalcTotals();
  changed_ = false;
  return loadedYear_ != 0;
}

bool BudgetSheet::SaveBudget() {
  if (loadedYear_ == 0) return true;
  try {
    // A fresh snapshot (each write ends its own), so the year is written
    // against what is there now.
    db::TransactionGuard guard(BTrans);
    guard.changed(db::BookPart::Budget);
    SQLDelete.setParam("YEAR", loadedYear_);
    SQLDelete.execute();
    for (int r = 1; r < RowCount(); ++r) {
      const int id = layout_.rows[r].id;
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

bool BudgetSheet::ChangeYear(int year) {
  if (changed_ && Ask(Choices::YesNo, "Kas soovite jooksva aasta muudatused salvestada?") == Answer::Yes) {
    if (!SaveBudget()) return false;
  }
  return LoadBudget(year);
}

bool BudgetSheet::runAndReload(const std::function<void()>& write) {
  try {
    db::TransactionGuard guard(BTrans);
    guard.changed(db::BookPart::Budget);
    write();
    guard.commit();
  } catch (const db::DbError& e) {
    return writeFailed(e);
  }
  return LoadBudget(loadedYear_);
}

bool BudgetSheet::writeFailed(const db::DbError& e) {
  // The guard has rolled the write back.
  ErrorMsg(e.text());
  return false;
}

bool BudgetSheet::ImportPreviousYear() {
  if (loadedYear_ == 0) return false;
  if (Ask(Choices::YesNo, Answer::No, "Kas soovite kõik praegused eelarve numbrid eelmise aasta omadega asendada?") != Answer::Yes) {
    return false;
  }
  return runAndReload([&] {
    CopyProc.setParam("OYEAR", loadedYear_ - 1);
    CopyProc.execute();
  });
}

bool BudgetSheet::DeleteYear() {
  if (loadedYear_ == 0) return false;
  if (Ask(Choices::YesNo, Answer::No, "Kas soovite selle aasta eelarve kustutada?") != Answer::Yes) return false;
  return runAndReload([&] {
    SQLDelete.setParam("YEAR", loadedYear_);
    SQLDelete.execute();
  });
}

bool BudgetSheet::ConfirmOk() {
  if (SaveBudget()) return true;
  return Ask(Choices::YesNo, Answer::No, "Kas soovite kõik tehtud muudatused tühistada?") == Answer::Yes;
}

bool BudgetSheet::ConfirmCancel() {
  if (!changed_) return true;
  if (Ask(Choices::YesNo, Answer::No, "Kas soovite viimati tehtud muudatused tühistada?") != Answer::Yes) return false;
  changed_ = false;
  return true;
}

bool BudgetSheet::ConfirmClose() {
  if (!changed_) return true;
  if (Ask(Choices::YesNo, Answer::No, "Kas soovite kõik tehtud muudatused tühistada?") == Answer::Yes) return true;
  return ConfirmOk();
}

}  // namespace sentor
