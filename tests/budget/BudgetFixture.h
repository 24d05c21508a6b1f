#pragma once
// A database with a small category tree and a data module started on it.
//
// Grid rows: 1 Sissetulekud, 2 Palk, 3 Põhipalk, 4 Preemia, 5 Väljaminekud,
// 6 Auto (a group without categories), 7 Kodu, 8 Elekter, 9 Küte, 10 the
// balance row. The reserved row 0 is in the table and has no grid row.

#include "ScriptedUi.h"
#include "TestDb.h"
#include "budget/BudgetSheet.h"
#include "core/AppSettings.h"
#include "core/DModule.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>
#include <ostream>

// Readable failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace sentor::test {

enum Rows { rIncome = 1, rPalk, rPohipalk, rPreemia, rExpense, rAuto, rKodu, rElekter, rKyte, rBalance };
enum Ids { idPalk = 1, idPohipalk = 2, idPreemia = 3, idKodu = 4, idElekter = 5, idAuto = 6, idKyte = 7 };

constexpr int kJan = BudgetSheet::kFirstMonthCol;
constexpr int kFeb = kJan + 1;
constexpr int kMar = kJan + 2;
constexpr int kDec = BudgetSheet::kLastMonthCol;
constexpr int kTotal = BudgetSheet::kTotalCol;

// Whole units to ten-thousandths.
constexpr qint64 A(double v) { return static_cast<qint64>(v * 10000 + (v < 0 ? -0.5 : 0.5)); }

class BudgetFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    AppSettings s;
    s.programDir = programDir.path();
    SetSettings(s);
    for (const char* sql : {"insert into expensetypes (id, master, name, inout) values (1, 1, 'Palk', 1)",
                            "insert into expensetypes (id, master, name, inout) values (2, 1, 'Põhipalk', 1)",
                            "insert into expensetypes (id, master, name, inout) values (3, 1, 'Preemia', 1)",
                            "insert into expensetypes (id, master, name, inout) values (4, 4, 'Kodu', -1)",
                            "insert into expensetypes (id, master, name, inout) values (5, 4, 'Elekter', -1)",
                            "insert into expensetypes (id, master, name, inout) values (6, 6, 'Auto', -1)",
                            "insert into expensetypes (id, master, name, inout) values (7, 4, 'Küte', -1)"}) {
      db.exec(QString::fromUtf8(sql));
    }
    db.disconnect();
    ASSERT_TRUE(dm.start(db.params()));
  }

  // Adds a committed budget row.
  void budget(int year, int expense, int mon, const char* amount) {
    test::ExecCommitted(dm.connection,
                        QString("insert into budget (byear, expense, mon, amount) values (%1, %2, %3, %4)")
                            .arg(year)
                            .arg(expense)
                            .arg(mon)
                            .arg(amount));
  }
  // The stored amount in ten-thousandths, -1 when there is no row.
  qint64 stored(int year, int expense, int mon) {
    const db::SqlValue v = db::QueryValue(
        dm.connection, dm.reader,
        QString("select amount from budget where byear=%1 and expense=%2 and mon=%3").arg(year).arg(expense).arg(mon));
    dm.reader.commit();
    return v.isNull() ? -1 : std::llround(v.asDouble() * 10000);
  }
  qint64 rows(const QString& where) {
    const qint64 n = db::QueryValue(dm.connection, dm.reader, "select count(*) from budget where " + where).asInt();
    dm.reader.commit();
    return n;
  }

  QTemporaryDir programDir;
  TestDb db;
  ScopedScriptedUi ui;
  TDModule dm;
};

}  // namespace sentor::test
