/*
 * Reads one statement file and keeps every importable line written as a provisional entry in the
 * session's transaction `tra_`, which `guard_` holds open from construction until `confirm`
 * commits or `cancel` rolls it back. `readFile` reads and interprets the file, reserves all entry
 * and pair keys at once, then writes each line through `writeLine` into `batch_` and keeps it in
 * `rows_`. `applySplit` rewrites one entry's split and carries the first category to the same
 * payee's uncategorised rows. `confirm` removes unchosen entries, records payee categories through
 * `learn_` and `moreUses_`, and commits. `taken_` and `confirmed_` allow only one file read and
 * one confirm.
 */
#include "import/ImportSession.h"

#include "core/AppSettings.h"

#include <QHash>
#include <QPair>

#include <algorithm>

namespace sentor {

// Category text that `writeLine` shows on a cash withdrawal written as a pair of transfer legs.
const char* const kTransferText = "Ülekanne";

namespace {

// The information message that `confirm` returns at most once, when any row is dropped.
const char* const kNoCategory = "Ilma kulujaotiseta ridu ei impordita";
// Progress is asked every 250 rows, starting at row 0, so a cancel is seen before the first write.
constexpr int kProgressStep = 250;

}  // namespace

ImportSession::ImportSession(db::Connection& conn, ImportOptions options)
    : conn_(conn),
      options_(std::move(options)),
      tra_(conn, db::Transaction::Isolation::ReadCommitted),
      entries_(conn, tra_, EntryTables::movements()),
      batch_(entries_),
      learn_(std::make_unique<db::Query>(conn_, tra_, PayeeLearning::kRecordSql)) {
  // The guard holds the session's single write; destroying or resetting it without a commit rolls
  // back everything written since.
  guard_.emplace(tra_);
}

// The guard rolls back whatever was not confirmed.
ImportSession::~ImportSession() = default;

QString ImportSession::cashChoiceMessage() { return QStringLiteral("Sularaha väljavõtul ei ole kulujaotust"); }

// No callback means go on; a callback returning false means cancel.
bool ImportSession::report(const Progress& progress, int done, int total) const {
  return !progress || progress(done, total);
}

// Clears only the listed state; it neither rolls back nor touches `confirmed_`, so callers reset
// `guard_` first when writes must go.
void ImportSession::reset() {
  rows_.clear();
  account_ = AccountRef();
  taken_ = false;
}

ImportSession::ReadResult ImportSession::readFile(const QString& fileName, const Progress& progress) {
  ReadResult result;
  // A second file, a confirmed session or an ended transaction gives the default result: Refused,
  // with no messages.
  if (taken_ || confirmed_ || !tra_.active()) return result;
  StatementFile file = ReadStatementFile(fileName, {{Settings().dbParams.path}, Settings().importMaxBytes});
  result.table = file.table;
  result.messages = file.messages;
  if (!file.ok) {
    result.formatRefused = true;
    return result;
  }

  PayeeLearning learning;
  learning.load(conn_, tra_);
  const qint64 boundary = DbImportLookups::takeBoundary(conn_, tra_);
  DbImportLookups lookups(conn_, tra_, boundary);
  StatementImport read = InterpretStatement(file, lookups, &learning, options_);
  result.messages.insert(result.messages.end(), read.messages.begin(), read.messages.end());
  // Nothing was written yet and `taken_` stays false, so another file may be read.
  if (read.outcome == StatementImport::Outcome::Refused) return result;

  // Keys for the whole file at once: one generator call instead of one per row.
  int entries = 0, pairs = 0;
  for (const ImportLine& l : read.lines) {
    if (l.State != 1) continue;
    // Example: an importable cash withdrawal with a found cash account takes 2 ids and 1 pair; a
    // line with a proposal takes 2 ids (entry and split line); a plain line takes 1. Those three
    // give `entries` 5 and `pairs` 1.
    entries += 1 + (l.Cash && l.CashAccount.id ? 1 : 0) + (l.ProposalId ? 1 : 0);
    pairs += l.Cash && l.CashAccount.id ? 1 : 0;
  }
  // The keys come back consecutive from `nextId`; the loop below must draw them in exactly the
  // order counted above.
  qint64 nextId = entries_.takeIds(entries);
  qint64 nextPair = entries_.takePairs(pairs);

  account_ = read.account;
  rows_.reserve(read.lines.size());
  const int total = static_cast<int>(read.lines.size());
  try {
    for (int i = 0; i < total; ++i) {
      if (i % kProgressStep == 0 && !report(progress, i, total)) {
        // Undone at once; the next file is read in a write of its own.
        guard_.reset();
        guard_.emplace(tra_);
        reset();
        result.outcome = ReadOutcome::Cancelled;
        return result;
      }
      Row row;
      row.line = std::move(read.lines[static_cast<size_t>(i)]);
      if (row.line.State == 1) {
        // The cash leg's entry uses `EntryId` + 1, which `writeLine` relies on; the skip below
        // keeps that id reserved.
        row.line.EntryId = nextId++;
        if (row.line.Cash && row.line.CashAccount.id) {
          row.pair = nextPair++;
          nextId++;  // the cash leg's
        }
        // The split line's id is drawn after the cash leg's, so it matches the count above.
        writeLine(row, row.line.ProposalId ? nextId++ : 0);
      } else {
        // Lines that cannot be imported are listed unchecked with `EntryId` 0, so no later step
        // touches an entry for them.
        row.line.Import = false;
      }
      rows_.push_back(std::move(row));
    }
  } catch (...) {
    // A row half written is not listed; what came before stays, as after a stop.
    taken_ = true;
    // The rows before the failing one stay listed and written, and no other file may be read.
    throw;
  }
  report(progress, total, total);
  taken_ = true;
  // Stopped means the file had an unreadable line and only the lines before it were taken.
  result.outcome = read.outcome == StatementImport::Outcome::Stopped ? ReadOutcome::Stopped : ReadOutcome::Read;
  return result;
}

// A plain line becomes one entry plus, when a category was learned, one split line with id
// `lineId`; a cash withdrawal becomes two transfer legs sharing `row.pair`.
void ImportSession::writeLine(Row& row, qint64 lineId) {
  ImportLine& l = row.line;
  const bool transfer = row.pair != 0;
  auto insert = [&](qint64 id, int accid, const QString& benName, const QString& details, Money income, int ttype) {
    batch_.insert({id, accid, l.Date, benName, details, income, ttype, row.pair, std::nullopt}, l.Reference);
  };
  if (!transfer) {
    insert(l.EntryId, account_.id, l.Correspondent, l.Details, l.Amount, l.Kind);
    if (l.ProposalId && l.Cash == 0) {
      // Split amounts are stored without sign; the entry's sign carries the direction.
      batch_.insertLine(lineId, l.EntryId, {l.ProposalId, l.Amount.abs()});
      l.CategoryText = l.ProposalName;
      l.CategoryId = l.ProposalId;
    }
    return;
  }
  // Each leg names the other account, as transfers entered in the register
  // do, so that the register can save either leg again.
  insert(l.EntryId, account_.id, l.CashAccount.name, l.CashDetails, l.Amount, kindTransfer);
  // The second leg is on the cash account with the amount negated, so the two legs sum to zero.
  insert(l.EntryId + 1, l.CashAccount.id, account_.name, l.CashDetails, -l.Amount, kindTransfer);
  l.CategoryText = QString::fromUtf8(kTransferText);
  l.CategoryId = 0;
}

ImportSession::Choice ImportSession::canChoose(int row) const {
  const ImportLine& l = line(row);
  // Checked before `Cash`, so a cash row of unknown direction is ignored without a message.
  if (l.Kind == 0 || l.EntryId == 0) return Choice::Ignored;
  if (l.Cash) return Choice::Cash;
  return Choice::Allowed;
}

std::vector<SplitLine> ImportSession::currentSplit(int row) {
  std::vector<SplitLine> out;
  // Read inside the session's own transaction, so it sees the uncommitted split lines written
  // earlier.
  db::Query q(conn_, tra_,
              "SELECT ID, MASTER_ID, AMOUNT, EXPENSE FROM MOVEMENT_DETAILS where master_id=:ID order by ID");
  q.setParam("ID", line(row).EntryId);
  for (q.open(); !q.eof(); q.next())
    out.push_back({static_cast<int>(q.field("EXPENSE").asInt()), q.field("AMOUNT").asMoney()});
  q.close();
  return out;
}

QString ImportSession::categoryName(int id) {
  return db::QueryValue(conn_, tra_, "select name from expensetypes where id=:ID", {{"ID", id}}).asString();
}

void ImportSession::applySplit(int index, Money total, const std::vector<SplitLine>& chosen) {
  if (canChoose(index) != Choice::Allowed) return;
  Row& row = rows_.at(static_cast<size_t>(index));
  ImportLine& l = row.line;

  std::vector<SplitLine> written;
  // Zero-amount rows are not stored, but they still count toward `chosen.size()` for the row's
  // text below.
  for (const SplitLine& s : chosen)
    if (!s.amount.isZero()) written.push_back(s);
  const QString firstName = chosen.empty() ? QString() : categoryName(chosen.front().expense);

  // The sign comes from `Kind`, whatever the total's sign: a total of 12.50 on a line with `Kind`
  // -1 stores -12.50.
  const Money income = total.abs() * l.Kind;
  entries_.setIncome(l.EntryId, account_.id, income);
  l.Amount = income;
  batch_.storeLines(l.EntryId, account_.id, written);
  l.CategoryText = chosen.size() >= 2 ? QString::fromUtf8(kSplitText) : firstName;
  l.CategoryId = written.empty() ? 0 : written.front().expense;

  // An empty choice leaves the line without a category and carries nothing to other rows.
  if (chosen.empty()) return;
  const int carried = l.CategoryId;
  // Learning by key carries the choice to every shop of the chain.
  auto samePayee = [&l](const ImportLine& o) {
    return l.Key.isEmpty() ? o.Correspondent == l.Correspondent : o.Key == l.Key;
  };
  for (size_t i = 0; i < rows_.size(); ++i) {
    Row& other = rows_[i];
    ImportLine& o = other.line;
    // A cash withdrawal or a line of unknown direction never takes a category.
    if (static_cast<int>(i) == index || o.State != 1 || !o.CategoryText.isEmpty() || !samePayee(o) ||
        canChoose(static_cast<int>(i)) != Choice::Allowed)
      continue;
    // Each carried row gets a single split line of its own absolute amount in the first written
    // category.
    batch_.storeLines(o.EntryId, account_.id, {{carried, o.Amount.abs()}});
    o.CategoryText = firstName;
    o.CategoryId = carried;
  }
}

bool ImportSession::canToggle(int row) const { return line(row).State == 1; }

void ImportSession::setImport(int row, bool on) {
  if (canToggle(row)) rows_.at(static_cast<size_t>(row)).line.Import = on;
}

std::vector<ImportMessage> ImportSession::confirm(const Progress& progress) {
  std::vector<ImportMessage> messages;
  if (confirmed_ || !tra_.active()) return messages;
  // A statement names the same shops hundreds of times: each payee and
  // category is recorded once, with the count of its lines. A pair's key is
  // rewritten by each of its lines, so the last line's stays.
  struct Learned {
    const ImportLine* first;
    const ImportLine* last;
    int uses;
  };
  std::vector<Learned> learned;
  // Key: the payee's stored name and the category id; the value is that pair's index in `learned`.
  QHash<QPair<QString, int>, size_t> learnedAt;
  const int total = rowCount();
  for (int i = 0; i < total; ++i) {
    if (i % kProgressStep == 0 && !report(progress, i, total)) {
      cancel();
      return {};
    }
    const Row& row = rows_[static_cast<size_t>(i)];
    const ImportLine& l = row.line;
    if (!l.Import || l.CategoryText.isEmpty()) {
      // Removes the entry, and for a cash withdrawal both legs; rows never written have `EntryId`
      // 0 and are skipped.
      if (l.EntryId) batch_.remove(l.EntryId, account_.id, row.pair, l.CashAccount.id);
      if (messages.empty()) messages.push_back({MsgKind::Information, QString::fromUtf8(kNoCategory)});
      continue;
    }
    // Transfer legs have `CategoryId` 0, so cash withdrawals teach nothing.
    if (l.CategoryId > 0 && !l.Correspondent.isEmpty()) {
      const auto key = qMakePair(PayeeLearning::storedName(l.Correspondent), l.CategoryId);
      const auto at = learnedAt.constFind(key);
      if (at == learnedAt.constEnd()) {
        learnedAt.insert(key, learned.size());
        learned.push_back({&l, &l, 1});
      } else {
        // Example: the same payee and category on 3 rows gives one record call, then one more-uses
        // call with count 2.
        learned[*at].last = &l;
        ++learned[*at].uses;
      }
    }
  }
  for (const Learned& p : learned) {
    PayeeLearning::setRecordParams(*learn_, p.first->Correspondent, p.first->CategoryId);
    learn_->execute();
    if (p.uses == 1) continue;
    // Prepared only when some payee and category pair occurs more than once.
    if (!moreUses_) moreUses_ = std::make_unique<db::Query>(conn_, tra_, PayeeLearning::kMoreUsesSql);
    PayeeLearning::setMoreUsesParams(*moreUses_, p.last->Correspondent, p.last->CategoryId, p.uses - 1);
    moreUses_->execute();
  }
  report(progress, total, total);
  // Resetting the guard after the commit keeps its destruction from rolling back; `confirmed_`
  // then blocks another confirm or read.
  guard_->commit();
  guard_.reset();
  confirmed_ = true;
  return messages;
}

void ImportSession::cancel() {
  // Rolls back every provisional entry; no new guard is opened, so the session ends here.
  guard_.reset();
  reset();
}

}  // namespace sentor
