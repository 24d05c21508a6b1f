#pragma once
// Accounts, categories and standing orders made by SQL for the standing
// orders tests.

#include "common/Clock.h"
#include "core/AppSettings.h"
#include "register/RegisterFixture.h"

#include <QTemporaryDir>

namespace sentor::test {

// Accounts 1 "Arvelduskonto" and 2 "Hoiukonto", the register's categories,
// generators above the ids given by hand.
inline void AddStandingBook(TestDb& db) {
  RaiseGenerators(db);
  AddCategories(db);
  AddAccount(db, 1, "Arvelduskonto");
  AddAccount(db, 2, "Hoiukonto");
}

inline void AddOrder(TestDb& db, int id, int accid, const QDate& due, const QString& name, double income, int ttype,
                     int period, int pair = 0, const QString& details = QString()) {
  db.exec(QString("insert into repeat (id, accid, mdate, benname, details, income, ttype, pair, period) "
                  "values (%1, %2, '%3', '%4', '%5', %6, %7, %8, %9)")
              .arg(id)
              .arg(accid)
              .arg(due.toString("dd.MM.yyyy"), name, details)
              .arg(income, 0, 'f', 2)
              .arg(ttype)
              .arg(pair)
              .arg(period));
}

inline void AddOrderLine(TestDb& db, int id, int master, double amount, int expense) {
  db.exec(QString("insert into repeat_details (id, master_id, amount, expense) values (%1, %2, %3, %4)")
              .arg(id)
              .arg(master)
              .arg(amount, 0, 'f', 2)
              .arg(expense));
}

// A transfer of 100 from account 1 to account 2, legs 30 and 31 tied by PAIR 7.
inline void AddSavingsTransfer(TestDb& db, const QDate& due, int period = 100) {
  AddOrder(db, 30, 1, due, "Hoiukonto", -100, 0, period, 7, "Säästud");
  AddOrder(db, 31, 2, due, "Arvelduskonto", 100, 0, period, 7, "Säästud");
}

// The standing orders book under the windows' tests, with a program folder
// of its own for the settings; the program's day and settings are put back
// after each test.
class StandingWindowTest : public RegisterDbTest {
 protected:
  void SetUp() override {
    AppSettings s;
    s.programDir = programDir.path();
    SetSettings(s);
    AddStandingBook(db);
  }
  void TearDown() override {
    SetCurrentDate(QDate());
    SetSettings(AppSettings());
  }

  QTemporaryDir programDir;
};

}  // namespace sentor::test
