/*
 * Keeps the register's state apart from its window: the accounts, the filtered list of the chosen
 * account and the entry shown in the editor. The list and the stored split lines are read in a
 * read-only transaction; saves go through a second EntryWriter in a writable one. Every operation
 * that leaves an entry first saves it when modified_ is set, then reloads the list and shows a row
 * through showRow, which refills fields_ and clears modified_. Outcomes of chained steps are
 * joined with then(), so the first message wins and any failure makes the whole not ok.
 */
#include "register/RegisterEditor.h"

#include "common/Clock.h"
#include "common/Formats.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace sentor {

namespace {

// The first message of two steps, and ok only when both went through.
RegisterEditor::Outcome then(RegisterEditor::Outcome first, const RegisterEditor::Outcome& second) {
  // Both steps are run by the caller before joining; then() only merges their results, it does not
  // skip the second.
  first.ok = first.ok && second.ok;
  if (first.message.isEmpty()) first.message = second.message;
  return first;
}

int kindOfType(int ttype) {
  // Any type code other than income or expense counts as a transfer.
  return ttype == kindIncome ? kindIncome : ttype == kindExpense ? kindExpense : kindTransfer;
}

}  // namespace

RegisterEditor::RegisterEditor(db::Connection& conn, EntryTables tables, Periods periods)
    : tra_(std::make_unique<db::Transaction>(conn, db::Transaction::Isolation::ReadCommitted,
                                             db::Transaction::Access::ReadOnly)),
      writeTra_(std::make_unique<db::Transaction>(conn, db::Transaction::Isolation::ReadCommitted)),
      writer_(std::make_unique<EntryWriter>(conn, *writeTra_, tables)),
      stored_(std::make_unique<EntryWriter>(conn, *tra_, tables)),
      entries_(std::make_unique<EntryList>(conn, *tra_, std::move(tables))),
      list_(std::make_unique<RegisterModel>()),
      periods_(std::move(periods)) {
  // Leaves the editor blank with today's date before any account is opened.
  clearFields();
}

RegisterEditor::~RegisterEditor() = default;

const char* const RegisterEditor::kNoAccounts = "Palun sisestage enne oma kontod";

const char* const RegisterEditor::kAccountsSql = "SELECT * FROM ACCOUNTS where id>-1 for update";

std::vector<RegisterAccount> RegisterEditor::readAccounts(db::Connection& conn, db::Transaction& tra) {
  db::Query q(conn, tra, kAccountsSql);
  return readAccounts(q);
}

std::vector<RegisterAccount> RegisterEditor::readAccounts(db::Query& q) {
  std::vector<RegisterAccount> out;
  // Closing first lets a query that is already open be read again from its first row.
  q.close();
  try {
    for (q.open(); !q.eof(); q.next())
      out.push_back(
          {static_cast<int>(q.field("ID").asInt()), q.field("NAME").asString(), q.field("BALANCE").asMoney()});
  } catch (...) {
    q.close();
    throw;
  }
  q.close();
  return out;
}

// -1 while no account is chosen, as after opening an empty list.
int RegisterEditor::accountId() const { return account_ >= 0 ? accounts_[static_cast<size_t>(account_)].id : -1; }

QString RegisterEditor::accountName() const {
  return account_ >= 0 ? accounts_[static_cast<size_t>(account_)].name : QString();
}

// ---- Accounts and the list -----------------------------------------------------

RegisterEditor::Outcome RegisterEditor::open(std::vector<RegisterAccount> accounts) {
  accounts_ = std::move(accounts);
  account_ = -1;
  // Without accounts the editor stays at account -1, and everything that needs an account does
  // nothing.
  if (accounts_.empty()) return {false, kNoAccounts};
  account_ = 0;
  fields_.otherAccount = -1;
  modified_ = false;
  return showNewest();
}

RegisterEditor::Outcome RegisterEditor::chooseAccount(int position) {
  if (position < 0 || position >= static_cast<int>(accounts_.size())) return {};
  Outcome out;
  // Saved under the account it was begun on.
  if (modified_) out = save();
  account_ = position;
  return then(out, showNewest());
}

RegisterEditor::Outcome RegisterEditor::showNewest() {
  // Reloads without selecting; the newest row is the last one in the list.
  Outcome out = reload(0);
  if (list_->size() > 0) {
    out = then(out, showRow(list_->size() - 1));
  } else {
    isNew_ = false;
    clearFields();
  }
  modified_ = false;
  return out;
}

RegisterEditor::Outcome RegisterEditor::accountsChanged(std::vector<RegisterAccount> accounts) {
  // Ids and the name are taken before the vector is replaced, because positions may shift; for
  // example account id 7 at position 2 becomes position 1 when an account before it is deleted.
  const int keepId = accountId();
  const QString keepName = accountName();
  const int otherId = fields_.otherAccount >= 0 && fields_.otherAccount < static_cast<int>(accounts_.size())
                          ? accounts_[static_cast<size_t>(fields_.otherAccount)].id
                          : -1;
  accounts_ = std::move(accounts);
  if (accounts_.empty()) {
    account_ = -1;
    return {false, kNoAccounts};
  }
  auto positionOf = [this](int id) {
    for (size_t i = 0; i < accounts_.size(); ++i)
      if (accounts_[i].id == id) return static_cast<int>(i);
    return -1;
  };
  fields_.otherAccount = otherId >= 0 ? positionOf(otherId) : -1;
  const int pos = positionOf(keepId);
  if (pos >= 0) {
    account_ = pos;
    // The shown account survived, so nothing is reloaded and any pending edit stays as it is.
    return {};
  }
  // The account shown is gone: its rows must not stay under another name,
  // and an edit begun on it must not be saved under the next account.
  Outcome out;
  if (modified_) {
    isNew_ = false;
    modified_ = false;
    suggestions_.clear();
    out.message = QString("Konto \"%1\" on kustutatud. Salvestamata muudatused tühistati.").arg(keepName);
  }
  account_ = 0;
  return then(out, showNewest());
}

RegisterEditor::Outcome RegisterEditor::applyFilter(const RegisterFilter& filter) {
  if (modified_) {
    const Outcome left = leaveEntry();
    // When the pending entry cannot be saved, the old filter is kept and the list is left
    // unchanged.
    if (!left.ok) return left;
  }
  filter_ = filter;
  return showNewest();
}

RegisterEditor::Outcome RegisterEditor::rowsChanged(int nearRow) {
  Outcome out = reload(0);
  out = then(out, showNear(nearRow));
  modified_ = false;
  return out;
}

RegisterEditor::Outcome RegisterEditor::showNear(int at) {
  // The row is clamped into the list: asking for row 5 of a 3-row list shows row 2.
  if (list_->size() > 0) return showRow(std::clamp(at, 0, list_->size() - 1));
  isNew_ = false;
  clearFields();
  return {};
}

RegisterEditor::Outcome RegisterEditor::entriesChanged() {
  // Nothing is reloaded while the user has unsaved changes, or before an account is chosen.
  if (modified_ || account_ < 0) return {};
  const int at = row_;
  // The id of the row shown is kept so it can be found again after the reload; 0 selects nothing.
  const qint64 keep = at >= 0 && at < list_->size() ? list_->entry(at).id : 0;
  Outcome out = reload(keep);
  // reload leaves row_ at -1 when the kept row is gone, and then the row nearest its old position
  // is shown.
  if (row_ < 0) out = then(out, showNear(at));
  modified_ = false;
  return out;
}

RegisterEditor::Outcome RegisterEditor::reload(qint64 selectId) {
  // No row is current until one is shown again, even when reading fails.
  row_ = -1;
  if (account_ < 0) return {};
  Outcome out;
  try {
    list_->load(*entries_, accountId(), filter_);
  } catch (const db::DbError& e) {
    // A failed read leaves an empty list and reports the database's text.
    list_->setRows({});
    out = {false, e.text()};
  }
  if (selectId) {
    const int found = list_->findId(selectId);
    if (found >= 0) out = then(out, showRow(found));
  }
  return out;
}

std::optional<BalanceLine> RegisterEditor::readBalance() {
  if (account_ < 0) return std::nullopt;
  const Money sum = entries_->total(accountId(), filter_);
  BalanceLine b;
  b.filtered = !filter_.isEmpty();
  const Money opening = accounts_[static_cast<size_t>(account_)].balance;
  // Unfiltered, the balance is the opening balance plus all rows: opening 100,00 with rows summing
  // -30,00 gives 70,00. Filtered, only the sum of the rows shown.
  b.value = b.filtered ? sum : opening + sum;
  // Conditions on split lines leave no single total to show.
  b.shown = !filter_.hasLineConditions();
  return b;
}

// ---- Following the list ------------------------------------------------------------

RegisterEditor::Outcome RegisterEditor::showRow(int row) {
  if (row < 0 || row >= list_->size()) return {};
  row_ = row;
  const EntryRow r = list_->entry(row);
  // A row without a valid date becomes current but leaves the editor as it was.
  if (!r.date.isValid()) return {};
  isNew_ = false;
  editRowId_ = r.id;
  editPair_ = r.pair;
  // A transfer row with positive money is the receiving leg of its pair.
  editReceiving_ = r.ttype == kindTransfer && r.income > Money();
  // A loaded row starts with no pending split of its own: the split editor
  // must offer this entry's lines, not those of the entry seen before.
  pendingSplit_.clear();
  kind_ = kindOfType(r.ttype);
  fields_.otherAccount = -1;
  if (kind_ == kindTransfer) {
    for (size_t i = 0; i < accounts_.size(); ++i)
      if (accounts_[i].name == r.benName) {
        fields_.otherAccount = static_cast<int>(i);
        break;
      }
  }
  fields_.date = FormatDate(r.date);
  fields_.corresp = r.benName;
  fields_.details = r.details;
  // Signed as its tab counts money, so that a save without a change of
  // amount writes the same money: a refund on the expense tab shows
  // negative. A transfer shows what it moves; its leg is remembered.
  fields_.amount = AmountFieldText(kind_ == kindIncome ? r.income : kind_ == kindExpense ? -r.income : r.income.abs());
  // A period code not among the periods leaves the period position as it was.
  if (r.period) {
    for (size_t i = 0; i < periods_.size(); ++i)
      if (periods_[i].second == *r.period) {
        fields_.period = static_cast<int>(i);
        break;
      }
  }
  Outcome out;
  try {
    const std::vector<SplitLine> lines = stored_->readLines(r.id);
    if (lines.size() == 1) {
      fields_.category = categoryName(kind_, lines.front().expense);
      // A category id whose name the chooser does not know is dropped to 0.
      fields_.categoryId = fields_.category.isEmpty() ? 0 : lines.front().expense;
    } else if (lines.size() > 1) {
      fields_.category = kSplitText;
      fields_.categoryId = 0;
    } else if (kind_ != kindTransfer) {
      // No stale category from the row before.
      fields_.category.clear();
      fields_.categoryId = 0;
    }
  } catch (const db::DbError& e) {
    // A failure to read the lines is reported, but the fields already filled stay.
    out = {false, e.text()};
  }
  modified_ = false;
  return out;
}

QString RegisterEditor::categoryName(int kind, int id) const {
  // Without a name callback, or for an id of 0 or less, there is no name.
  return categoryNames_ && id > 0 ? categoryNames_(kind, id) : QString();
}

void RegisterEditor::clearFields() {
  editRowId_ = 0;
  editPair_ = 0;
  editReceiving_ = false;
  pendingSplit_.clear();
  // The period choice survives clearing, so consecutive entries keep the same period.
  const int period = fields_.period;
  fields_ = EditorFields();
  fields_.date = FormatDate(CurrentDate());
  fields_.period = period;
}

// ---- Leaving, tabs, new entries ------------------------------------------------------

RegisterEditor::Outcome RegisterEditor::leaveEntry() {
  if (!modified_) return {};
  const std::optional<Money> amount = ReadAmount(fields_.amount);
  // Only the amount and the text fields count; a changed date or period alone does not make an
  // entry worth saving.
  const bool entered = (amount && !amount->isZero()) || !fields_.category.isEmpty() || !fields_.corresp.isEmpty() ||
                       !fields_.details.isEmpty();
  if (entered) return save();
  // A begun entry with nothing in it is simply let go.
  isNew_ = false;
  modified_ = false;
  suggestions_.clear();
  return {};
}

RegisterEditor::Outcome RegisterEditor::chooseKind(int kind) {
  Outcome out = leaveEntry();
  if (!out.ok) return out;
  // Set after leaving: the save's reload shows the saved row, whose kind showRow takes; this line
  // then puts the requested tab back.
  kind_ = kind;  // a save shows the saved row, which brings its own kind
  return then(out, beginNew());
}

RegisterEditor::Outcome RegisterEditor::clickKind() {
  Outcome out = leaveEntry();
  // A new entry is begun only once the old one has been left, saved or let go.
  if (!out.ok || modified_) return out;
  return then(out, beginNew());
}

RegisterEditor::Outcome RegisterEditor::beginNew() {
  // Remembered only when a new entry first begins, so repeated beginNew calls still let discard
  // return to the row shown before.
  if (!isNew_) rowBeforeNew_ = row_ >= 0 && row_ < list_->size() ? list_->entry(row_).id : 0;
  isNew_ = true;
  row_ = -1;
  editRowId_ = 0;
  editPair_ = 0;
  editReceiving_ = false;
  // The pending split stays: a new entry begun after a split one offers it.
  const std::vector<SplitLine> split = std::move(pendingSplit_);
  clearFields();
  pendingSplit_ = split;
  if (!periods_.empty()) fields_.period = 0;
  modified_ = true;
  suggestions_.clear();
  // Transfers offer no remembered correspondents.
  if (kind_ == kindTransfer) return {};
  try {
    suggestions_ = stored_->readCorrespondents(kind_);
  } catch (const db::DbError& e) {
    // A failure to read suggestions still leaves the new entry begun; it is reported with ok.
    return {true, e.text()};
  }
  return {};
}

// ---- Saving and discarding ----------------------------------------------------------

EntryDraft RegisterEditor::draft() const {
  EntryDraft d;
  d.kind = kind_;
  // A new entry carries no row id, pair or leg, so the writer stores it as new.
  d.rowId = isNew_ ? 0 : editRowId_;
  d.rowPair = isNew_ ? 0 : editPair_;
  d.receiving = !isNew_ && editReceiving_;
  d.accountId = accountId();
  d.accountName = accountName();
  if (fields_.otherAccount >= 0 && fields_.otherAccount < static_cast<int>(accounts_.size())) {
    d.otherAccountId = accounts_[static_cast<size_t>(fields_.otherAccount)].id;
    d.otherAccountName = accounts_[static_cast<size_t>(fields_.otherAccount)].name;
  }
  d.amountText = fields_.amount;
  d.dateText = fields_.date;
  d.categoryText = fields_.category;
  d.categoryId = fields_.categoryId;
  d.corresp = fields_.corresp;
  d.details = fields_.details;
  // A period goes into the draft only when the tables have a period column and the position is
  // within the periods.
  if (writer_->tables().hasPeriod && fields_.period >= 0 && fields_.period < static_cast<int>(periods_.size()))
    d.period = periods_[static_cast<size_t>(fields_.period)].second;
  d.split = pendingSplit_;
  return d;
}

RegisterEditor::Outcome RegisterEditor::save() {
  EntryDraft d = draft();
  const SaveResult r = writer_->save(d);
  suggestions_.clear();
  // A refused or failed save leaves the fields and modified_ as they were, so the user can correct
  // them.
  if (!r.ok) return {false, r.message};
  pendingSplit_ = d.split;
  isNew_ = false;
  modified_ = false;
  // Read again: a new row gets its place, a transfer's receiving leg leaves the list.
  Outcome out = reload(r.id);
  out.ok = true;  // the entry is stored, whatever the reading says
  return out;
}

RegisterEditor::Outcome RegisterEditor::discard() {
  const bool wasNew = isNew_;
  isNew_ = false;
  modified_ = false;
  suggestions_.clear();
  // A stored row is shown again from the list, which throws away the edited fields.
  if (!wasNew) return showRow(row_);
  // A new entry goes back to the row shown before it began, if that row is still listed, else to
  // the newest row.
  const int back = rowBeforeNew_ ? list_->findId(rowBeforeNew_) : -1;
  if (back >= 0) return showRow(back);
  if (list_->size() > 0) return showRow(list_->size() - 1);
  return {};
}

// ---- Fields -----------------------------------------------------------------------

void RegisterEditor::setDate(const QString& text) {
  fields_.date = text;
  modified_ = true;
}

void RegisterEditor::setCorresp(const QString& text) {
  fields_.corresp = text;
  modified_ = true;
}

void RegisterEditor::setDetails(const QString& text) {
  fields_.details = text;
  modified_ = true;
}

void RegisterEditor::setAmount(const QString& text) {
  fields_.amount = text;
  modified_ = true;
}

void RegisterEditor::setCategory(int id, const QString& shown) {
  fields_.categoryId = id;
  fields_.category = shown;
  modified_ = true;
}

void RegisterEditor::setOtherAccount(int position) {
  fields_.otherAccount = position;
  modified_ = true;
}

void RegisterEditor::setPeriod(int position) {
  fields_.period = position;
  modified_ = true;
}

void RegisterEditor::acceptSuggestion(const Suggestion& c) {
  // Fields the user has already filled are never overwritten.
  if (fields_.details.isEmpty() && !c.details.isEmpty()) setDetails(c.details);
  // An amount counts as empty when it is unreadable or zero.
  const std::optional<Money> amount = ReadAmount(fields_.amount);
  if ((!amount || amount->isZero()) && !c.amount.isZero()) setAmount(AmountFieldText(c.amount));
  if (fields_.category.isEmpty()) {
    const QString name = categoryName(kind_, c.expense);
    // A suggested category the chooser cannot name is ignored.
    if (!name.isEmpty()) setCategory(c.expense, name);
  }
}

void RegisterEditor::categoriesChanged() {
  // Only a chosen category is looked up again; split text or an empty choice is left alone.
  // modified_ is not touched.
  if (fields_.categoryId <= 0) return;
  fields_.category = categoryName(kind_, fields_.categoryId);
  if (fields_.category.isEmpty()) fields_.categoryId = 0;
}

const std::vector<SplitLine>& RegisterEditor::splitToEdit() {
  // Stored lines are read once and kept as the pending split, so later calls return the same
  // lines, including any the split editor changes.
  if (pendingSplit_.empty() && !isNew_ && editRowId_ > 0) pendingSplit_ = stored_->readLines(editRowId_);
  return pendingSplit_;
}

void RegisterEditor::takeSplit(Money total, std::vector<SplitLine> rows) {
  fields_.category = kSplitText;
  fields_.categoryId = 0;
  // The amount field takes the split's total, and the category shows the split text in place of a
  // single name.
  fields_.amount = AmountFieldText(total);
  pendingSplit_ = std::move(rows);
  modified_ = true;
}

void RegisterEditor::close() {
  // Only the window's read-only transaction is ended here; writes are committed as they are made.
  if (tra_->active()) tra_->commit();
}

}  // namespace sentor
