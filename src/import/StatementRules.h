#pragma once
// The rules every statement format shares once a line's fields are known:
// the home currency, the account by IBAN, lines imported before, what stops
// the reading, cash accounts and learned proposals; and the messages of one
// reading, some of them at most once.

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "import/BankStatement.h"

namespace sentor {

class PayeeLearning;

namespace statement_text {
extern const QString kUnknownBank;
extern const QString kUnknownAccount;  // %1 the number as read
extern const QString kBadIban;         // %1 the number as read
extern const QString kNoLines;
extern const QString kOneAccount;
extern const QString kCurrency;
}  // namespace statement_text

bool ParseStatementDate(const QString& text, DateForm form, QDate& out);

// A field's text quoted in a message: a junk field can be a megabyte long.
QString ShownField(const QString& text);

// The account of an IBAN: NUMBER equal to it or, for an Estonian one, to the
// domestic number inside it; blanks in NUMBER do not count.
std::optional<AccountRef> FindAccountByIban(ImportLookups& lookups, const QString& iban);

class StatementRules {
 public:
  enum Once { OneAccount, Currency, CashAccount, ImportedBefore, Count };

  StatementRules(StatementImport& result, ImportLookups& lookups, const PayeeLearning* learning,
                 const ImportOptions& options)
      : r_(result), lookups_(lookups), learning_(learning), options_(options) {}

  void message(MsgKind kind, const QString& text) { r_.messages.push_back({kind, text}); }
  void once(Once which, MsgKind kind, const QString& text);

  // A line in another currency is skipped; true after its message.
  bool skippedAsForeign(const QString& currency, const QDate& date, const QString& message);

  // A line as read, in either format, goes onto the list: locked when an
  // older entry carries its reference; else it must have a date and an
  // amount that can be stored (false after the message: the reading stops at
  // it), and is then importable, with `cash` deciding whether it is a cash
  // withdrawal and a payee's learned category proposed.
  bool add(ImportLine line, bool dateRead, const QString& badAmount, DateForm form,
           const std::function<void(ImportLine&)>& cash);

  // A cash withdrawal: Cash 1, its key, the account found by the key and the
  // message when none is found. An empty key is not looked up: it would
  // match any account.
  enum class KeyMatch { Exact, Like, Compact };
  void findCashAccount(ImportLine& line, const QString& key, KeyMatch match, bool emptyKey);

 private:
  bool listedAsImportedBefore(ImportLine& line);
  bool writable(const ImportLine& line, bool dateRead, const QString& badAmount, DateForm form);
  // A card payee cut to the shop's name; its street and town go to the
  // explanation.
  static void cleanPayee(ImportLine& line);
  void propose(ImportLine& line) const;

  StatementImport& r_;
  ImportLookups& lookups_;
  const PayeeLearning* learning_;
  const ImportOptions& options_;
  std::array<bool, Count> shown_{};
};

}  // namespace sentor
