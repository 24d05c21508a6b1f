#pragma once
// Accounts, categories and entries made by SQL, and a data module started on
// the test database, for the register tests.

#include "Controls.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "core/DModule.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace sentor::test {

// Categories used throughout: income group Palk (1) with Põhipalk (2) and
// Preemia (3); expense group Kodu (10) with Elekter (11) and Üür (12), group
// Toit (20) with Pood (21).
inline void AddCategories(TestDb& db) {
  db.exec("insert into expensetypes (id, master, name, inout) values (1, 1, 'Palk', 1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (2, 1, 'Põhipalk', 1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (3, 1, 'Preemia', 1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (10, 10, 'Kodu', -1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (11, 10, 'Elekter', -1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (12, 10, 'Üür', -1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (20, 20, 'Toit', -1)");
  db.exec("insert into expensetypes (id, master, name, inout) values (21, 20, 'Pood', -1)");
}

inline void AddAccount(TestDb& db, int id, const QString& name, double balance = 0) {
  db.exec(QString("insert into accounts (id, name, atype, number, balance) values (%1, '%2', 1, '', %3)")
              .arg(id)
              .arg(name)
              .arg(balance, 0, 'f', 2));
}

inline void AddEntry(TestDb& db, int id, int accid, const QDate& date, const QString& name, double income, int ttype,
                     int pair = 0, const QString& details = QString()) {
  db.exec(QString("insert into movements (id, accid, mdate, benname, details, income, ttype, pair) "
                  "values (%1, %2, '%3', '%4', '%5', %6, %7, %8)")
              .arg(id)
              .arg(accid)
              .arg(date.toString("dd.MM.yyyy"), name, details)
              .arg(income, 0, 'f', 2)
              .arg(ttype)
              .arg(pair));
}

inline void AddLine(TestDb& db, int id, int master, double amount, int expense) {
  db.exec(QString("insert into movement_details (id, master_id, amount, expense) values (%1, %2, %3, %4)")
              .arg(id)
              .arg(master)
              .arg(amount, 0, 'f', 2)
              .arg(expense));
}

// Pank (id 1) and Rahakott (2) with an income, an expense
// split over two categories and a transfer of 200 from Pank to Rahakott.
inline void AddSmallBook(TestDb& db, double pankBalance = 1000, double walletBalance = 50) {
  AddAccount(db, 1, "Pank", pankBalance);
  AddAccount(db, 2, "Rahakott", walletBalance);
  AddEntry(db, 1, 1, QDate(2008, 3, 1), "Tööandja", 1500, 1, 0, "Märtsi palk");
  AddLine(db, 101, 1, 1500, 2);
  AddEntry(db, 2, 1, QDate(2008, 3, 3), "Selver", -100, -1, 0, "Toit ja elekter");
  AddLine(db, 102, 2, 60, 21);
  AddLine(db, 103, 2, 40, 11);
  AddEntry(db, 3, 1, QDate(2008, 3, 5), "Rahakott", -200, 0, 7);
  AddEntry(db, 4, 2, QDate(2008, 3, 5), "Pank", 200, 0, 7);
}

// A control of a split editor's row, by its name ("Trees0", "Amounts1", ...).
template <class T>
T* SplitRow(const QObject& split, const char* column, int row) {
  return Control<T>(split, QString::fromLatin1(column) + QString::number(row));
}

// Keeps generated ids clear of the ids the tests give by hand.
inline void RaiseGenerators(TestDb& db) {
  db.exec("set generator GEN_TRANSFER to 1000");
  db.exec("set generator ID to 500");
}

// A data module on the test database, as the program has it at start.
class RegisterDbTest : public ::testing::Test {
 protected:
  void SetUp() override { RaiseGenerators(db); }
  void start() {
    db.disconnect();
    dm = std::make_unique<TDModule>();
    ASSERT_TRUE(dm->start(db.params()));
  }
  // Reads through the data module's connection in a transaction of its own,
  // so the result is what another window would see.
  db::SqlValue value(const QString& sql) {
    db::Transaction t(dm->connection);
    db::SqlValue v = db::QueryValue(dm->connection, t, sql);
    t.commit();
    return v;
  }
  qint64 count(const QString& table, const QString& where = QString()) {
    return value("select count(*) from " + table + (where.isEmpty() ? QString() : " where " + where)).asInt();
  }

  TestDb db;
  ScopedScriptedUi ui;
  std::unique_ptr<TDModule> dm;
};

}  // namespace sentor::test
