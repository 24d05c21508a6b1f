#pragma once
// A test database with a household's accounts, owners and categories, and a
// data module started on it as the program starts it.

#include "Controls.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "widgets/QtUi.h"
#include "core/AppSettings.h"
#include "core/DModule.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace sentor {

// The ways a user ends an editor dialog.
enum Way { OkButton, CancelButton, EscapeKey, CloseBox };

// Ends the dialog that way, answering the cancel question with answer (Answer::None
// when no question is expected), and checks the question was asked just then.
template <class Dialog>
void CloseAndExpectQuestion(Dialog& dlg, Way way, Answer answer, ScriptedUi& ui) {
  const int before = ui.count();
  if (answer != Answer::None) ui.answers.push_back(answer);
  switch (way) {
    case OkButton: test::Control<QPushButton>(dlg, "BOK")->click(); break;
    case CancelButton: test::Control<QPushButton>(dlg, "BCancel")->click(); break;
    case EscapeKey: QTest::keyClick(&dlg, Qt::Key_Escape); break;
    case CloseBox: dlg.close(); break;
  }
  EXPECT_EQ(ui.count() - before, answer != Answer::None ? 1 : 0);
  if (answer != Answer::None) {
    EXPECT_EQ(ui.lastText(), "Kas soovite kõik tehtud muudatused tühistada?");
    EXPECT_EQ(ui.lastMessage()->buttons.defaultButton, Answer::No);  // a hasty Enter keeps the work
  }
}

// Runs action with the program's real message boxes and presses Enter on the
// question it asks, as a hasty user would. Returns the question's text.
inline QString EnterOnTheRealQuestion(const std::function<void()>& action) {
  std::unique_ptr<UiSeam> scripted = setUi(std::make_unique<QtUi>());
  QString asked;
  QTimer enter;  // fires inside the box's own event loop
  enter.setSingleShot(true);
  QObject::connect(&enter, &QTimer::timeout, [&asked] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* box = qobject_cast<QMessageBox*>(w);
      if (!box || !box->isVisible()) continue;
      asked = box->text();
      QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
    }
  });
  enter.start(0);
  action();
  setUi(std::move(scripted));
  return asked;
}

class ReferenceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Window placement goes to a folder of the test's own.
    AppSettings s = Settings();
    saved_ = s;
    s.programDir = programDir_.path();
    SetSettings(s);
  }
  void TearDown() override { SetSettings(saved_); }

  // Owners Mari (10) and Jaan (11); three accounts; an expense on the card.
  void seedAccounts() {
    db.exec("insert into accgroups (id, name) values (10, 'Mari')");
    db.exec("insert into accgroups (id, name) values (11, 'Jaan')");
    db.exec(
        "insert into accounts (id, name, atype, number, balance, groupid) "
        "values (1, 'Swedbank arvelduskonto', 1, 'EE382200221020145685', 1520.40, 0)");
    db.exec("insert into accounts (id, name, atype, number, balance, groupid) values (2, 'Rahakott', 4, '', 85, 11)");
    db.exec(
        "insert into accounts (id, name, atype, number, balance, groupid) "
        "values (3, 'Krediitkaart', 3, '4921 **** 7781', 0, 10)");
    db.exec("insert into expensetypes (id, master, name, inout) values (20, 20, 'Kodu', -1)");
    db.exec("insert into expensetypes (id, master, name, inout) values (21, 20, 'Elekter', -1)");
    db.exec(
        "insert into movements (id, accid, mdate, benname, income, ttype) "
        "values (100, 3, '2024-03-05', 'Eesti Energia', -42.10, -1)");
    db.exec("insert into movement_details (expense, id, master_id, amount) values (21, 101, 100, 42.10)");
    db.exec("set generator ID to 50");
    db.exec("set generator GEN_TRANSFER to 200");
  }

  void start() {
    db.disconnect();
    ASSERT_TRUE(dm.start(db.params()));
  }

  // A value as every other window sees it: committed data only.
  db::SqlValue committed(const QString& sql) {
    db::Transaction t(dm.connection);
    return db::QueryValue(dm.connection, t, sql);
  }
  qint64 committedCount(const QString& sql) { return committed(sql).asInt(); }

  test::TestDb db;
  ScopedScriptedUi ui;
  TDModule dm;

 private:
  QTemporaryDir programDir_;
  AppSettings saved_;
};

}  // namespace sentor
