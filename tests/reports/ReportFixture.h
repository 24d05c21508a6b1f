#pragma once
// A test database with a small category tree, accounts of two owners and
// helpers that write entries and budget rows directly.
//
// Rows of the report grids for this tree (the reserved row 0 has none):
//  1 Sissetulekud           5 Väljaminekud
//  2   Palk (10)            6   Auto (30)     no categories
//  3     Põhipalk (11)      7   Kodu (20)
//  4     Preemia (12)       8     Elekter (21)
//                           9     Vesi (22)
//                          10 Kokku

#include "Controls.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "core/AppSettings.h"
#include "core/DModule.h"
#include "widgets/ReportGrid.h"

#include <QApplication>
#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <ostream>
#include <utility>
#include <vector>

// Readable texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace sentor::test {

// A report window's grid.
inline ReportGrid* GridOf(QObject& window) { return Control<ReportGrid>(window, "Grid"); }

// Runs f on the modal dialog of type D once it is open.
template <typename D, typename F>
void WhenOpen(F f) {
  QTimer::singleShot(0, [f] {
    auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
    ASSERT_NE(d, nullptr);
    f(d);
  });
}

// The text of a PDF file as pdftotext reads it.
inline QString PdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {"-layout", file, "-"});
  p.waitForFinished(30000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

constexpr int kIncome = 1, kPalk = 2, kPohipalk = 3, kPreemia = 4, kExpense = 5, kAuto = 6, kKodu = 7, kElekter = 8,
              kVesi = 9, kTotal = 10;
// Accounts: the family's bank account, Mari's card, Jaan's cash.
constexpr int kFamilyAcc = 1, kMariAcc = 2, kJaanAcc = 3;

class ReportDb : public ::testing::Test {
 protected:
  ReportDb() {
    AppSettings s;
    s.programDir = dir.path();
    SetSettings(s);
    db.exec("insert into expensetypes (id, master, name, inout) values (10, 10, 'Palk', 1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (11, 10, 'Põhipalk', 1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (12, 10, 'Preemia', 1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (20, 20, 'Kodu', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (21, 20, 'Elekter', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (22, 20, 'Vesi', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (30, 30, 'Auto', -1)");
    db.exec("insert into accounts (id, name, atype, balance, groupid) values (1, 'Pangakonto', 1, 0, 0)");
    db.exec("insert into accounts (id, name, atype, balance, groupid) values (2, 'Mari kaart', 2, 0, 0)");
    db.exec("insert into accounts (id, name, atype, balance, groupid) values (3, 'Jaani sularaha', 4, 0, 0)");
  }

  // Two owners: Mari (1) holds account 2, Jaan (2) account 3.
  void addOwners() {
    db.exec("insert into accgroups (id, name) values (1, 'Mari')");
    db.exec("insert into accgroups (id, name) values (2, 'Jaan')");
    db.exec("update accounts set groupid=1 where id=2");
    db.exec("update accounts set groupid=2 where id=3");
  }

  // One income (ttype 1) or expense (-1) with its split lines.
  void entry(int acc, const QDate& date, const QString& name, const QString& details, int ttype,
             const std::vector<std::pair<int, double>>& lines) {
    const int id = ++lastId_;
    double total = 0;
    for (const auto& l : lines) total += l.second;
    db.exec(QString("insert into movements (id, accid, mdate, benname, details, income, ttype, pair) "
                    "values (%1, %2, '%3', '%4', '%5', %6, %7, 0)")
                .arg(id)
                .arg(acc)
                .arg(date.toString("yyyy-MM-dd"), name, details)
                .arg(ttype * total, 0, 'f', 2)
                .arg(ttype));
    for (const auto& [expense, amount] : lines)
      db.exec(QString("insert into movement_details (expense, id, master_id, amount) values (%1, %2, %3, %4)")
                  .arg(expense)
                  .arg(++lastId_)
                  .arg(id)
                  .arg(amount, 0, 'f', 2));
  }
  void expense(int acc, const QDate& date, int category, double amount, const QString& name = "Pood") {
    entry(acc, date, name, "", -1, {{category, amount}});
  }
  void income(int acc, const QDate& date, int category, double amount, const QString& name = "Tööandja") {
    entry(acc, date, name, "", 1, {{category, amount}});
  }
  void budget(int year, int month, int category, double amount) {
    db.exec(QString("insert into budget (byear, mon, expense, amount) values (%1, %2, %3, %4)")
                .arg(year)
                .arg(month)
                .arg(category)
                .arg(amount, 0, 'f', 4));
  }

  // Hands the database to a data module, as the program does at start.
  void start() {
    db.disconnect();
    ASSERT_TRUE(dm.start(db.params()));
  }

  // A year the reports' year list offers.
  const int year = QDate::currentDate().year() - 1;

  QTemporaryDir dir;
  TestDb db;
  ScopedScriptedUi ui;
  TDModule dm;

 private:
  int lastId_ = 1000;
};

}  // namespace sentor::test
