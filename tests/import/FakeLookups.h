#pragma once
// Look-ups of the statement reading without a database: accounts in a list,
// references imported before in a set. Records what was asked.

#include <QRegularExpression>
#include <QStringList>

#include <set>
#include <vector>

#include "import/BankStatement.h"

namespace sentor::test {

class FakeLookups : public ImportLookups {
 public:
  std::vector<AccountRef> accounts;
  std::set<QString> importedBefore;
  QStringList calls;

  void addAccount(qint64 id, const QString& name, const QString& number) { accounts.push_back({id, name, number}); }

  std::optional<AccountRef> AccountByNumber(const QString& number) override {
    calls << "number=" + number;
    for (const AccountRef& a : accounts)
      if (a.number == number) return a;
    return std::nullopt;
  }
  std::optional<AccountRef> AccountLike(const QString& pattern) override {
    calls << "number like " + pattern;
    QString re;
    for (const QChar c : pattern)
      re += c == QLatin1Char('%') ? QStringLiteral(".*")
            : c == QLatin1Char('_') ? QStringLiteral(".")
                                    : QRegularExpression::escape(QString(c));
    const QRegularExpression like(QRegularExpression::anchoredPattern(re),
                                  QRegularExpression::DotMatchesEverythingOption);
    for (const AccountRef& a : accounts)
      if (like.match(a.number).hasMatch()) return a;
    return std::nullopt;
  }
  bool ImportedBefore(const QString& reference) override {
    calls << "bref=" + reference;
    return importedBefore.count(reference) > 0;
  }
};

}  // namespace sentor::test
