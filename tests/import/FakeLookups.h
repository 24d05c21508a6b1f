#pragma once
// Look-ups of the statement reading without a database: accounts in a list,
// references imported before in a set. Records what was asked. And the
// import lines of a reading as text, for comparing whole readings.

#include <QRegularExpression>
#include <QStringList>

#include <ostream>
#include <set>
#include <vector>

#include "common/Formats.h"
#include "import/BankStatement.h"

// Texts and messages readable in a failed comparison.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace sentor {

inline void PrintTo(const ImportMessage& m, std::ostream* os) {
  *os << (m.kind == MsgKind::Error ? "E " : "I ") << m.text.toStdString();
}

}  // namespace sentor

namespace sentor::test {

class FakeLookups : public ImportLookups {
 public:
  std::vector<AccountRef> accounts;
  std::set<QString> importedBefore;
  QStringList calls;

  void addAccount(qint64 id, const QString& name, const QString& number) { accounts.push_back({id, name, number}); }

  std::optional<AccountRef> accountByNumber(const QString& number) override {
    calls << "number=" + number;
    for (const AccountRef& a : accounts)
      if (a.number == number) return a;
    return std::nullopt;
  }
  std::optional<AccountRef> accountLike(const QString& pattern) override {
    calls << "number like " + pattern;
    QString re;
    for (const QChar c : pattern)
      re += c == QLatin1Char('%')   ? QStringLiteral(".*")
            : c == QLatin1Char('_') ? QStringLiteral(".")
                                    : QRegularExpression::escape(QString(c));
    const QRegularExpression like(QRegularExpression::anchoredPattern(re),
                                  QRegularExpression::DotMatchesEverythingOption);
    for (const AccountRef& a : accounts)
      if (like.match(a.number).hasMatch()) return a;
    return std::nullopt;
  }
  std::optional<AccountRef> accountByCompactNumber(const QString& number) override {
    calls << "compact number=" + number;
    for (const AccountRef& a : accounts)
      if (QString(a.number).remove(QLatin1Char(' ')) == number) return a;
    return std::nullopt;
  }
  bool wasImportedBefore(const QString& reference) override {
    calls << "bref=" + reference;
    return importedBefore.count(reference) > 0;
  }
};

// The name of the bank whose format read the statement; empty when none did.
inline QString BankOf(const StatementImport& r) { return r.bank ? r.bank->name : QString(); }

// One line as "row|State|Kind|date|amount|payee|details|reference|Cash|cash account|cash details|proposal".
inline QString Describe(const ImportLine& l) {
  return QStringList{QString::number(l.LineNo),
                     QString::number(l.State),
                     QString::number(l.Kind),
                     l.DateText,
                     l.Amount.toPlain(),
                     l.Correspondent,
                     l.Details,
                     l.Reference,
                     QString::number(l.Cash),
                     l.CashAccount.number,
                     l.CashDetails,
                     l.ProposalName}
      .join('|');
}
inline QStringList Describe(const StatementImport& r) {
  QStringList out;
  for (const ImportLine& l : r.lines) out << Describe(l);
  return out;
}

}  // namespace sentor::test
