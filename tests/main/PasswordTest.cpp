#include "Controls.h"
#include "MainTestSupport.h"
#include "ScriptedUi.h"
#include "TestDb.h"
#include "core/DModule.h"
#include "main/MainWindow.h"
#include "main/Password.h"
#include "main/PasswordDialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace sentor;
using sentor::test::Control;
using sentor::test::whenModal;

namespace {

// The tests here check what is hashed, when and where it is kept, not the
// library's strength: hashes made by this program cost the least.
const bool kCheapHashes = (SetPasswordHashCost(PasswordHashCost::Least), true);

// What the user does in the login dialog; nullopt: it must not appear.
struct LoginAnswer {
  QString typed;
  bool ok;
};

// Starts a data module with the program's login check on the test database,
// answering the login dialog as given; returns whether start-up went on and
// whether the dialog showed.
std::pair<bool, bool> startWithLogin(test::TestDb& db, const std::optional<LoginAnswer>& answer) {
  db.disconnect();
  auto shown = whenModal<LoginDialog>([answer](LoginDialog* d) {
    if (!answer) return d->reject();
    Control<QLineEdit>(*d, "Password")->setText(answer->typed);
    QTest::mouseClick(Control<QPushButton>(*d, answer->ok ? "OKBtn" : "CancelBtn"), Qt::LeftButton);
  });
  bool started = false;
  {
    TDModule dm;
    dm.loginCheck = PasswordLoginCheck;
    started = dm.start(db.params());
    dm.reader.rollback();  // the program ends without its closing commit
  }
  db.reconnect();
  return {started, *shown};
}

void store(test::TestDb& db, const QString& passw) { db.exec(QString("update version set passw='%1'").arg(passw)); }

}  // namespace

TEST(PasswordHash, SaltedAndVerified) {
  ASSERT_TRUE(kCheapHashes);
  // The program's own cost; a hash of another cost still opens.
  SetPasswordHashCost(PasswordHashCost::Interactive);
  const QString strong = HashPassword("Salasõna");
  SetPasswordHashCost(PasswordHashCost::Least);
  EXPECT_TRUE(strong.startsWith("$argon2id$v=19$m=65536,t=2,")) << strong.toStdString();
  EXPECT_TRUE(PasswordMatches(strong, "Salasõna"));

  const QString a = HashPassword("Salasõna");
  const QString b = HashPassword("Salasõna");
  EXPECT_NE(a, b);  // a new salt each time
  EXPECT_TRUE(a.startsWith("$argon2id$"));
  EXPECT_FALSE(a.contains("Salasõna"));
  EXPECT_LE(a.size(), 255);  // fits the widened column
  EXPECT_TRUE(IsPasswordHash(a));
  EXPECT_TRUE(PasswordMatches(a, "Salasõna"));
  EXPECT_TRUE(PasswordMatches(b, "Salasõna"));
  EXPECT_FALSE(PasswordMatches(a, "salasõna"));
  EXPECT_FALSE(PasswordMatches(a, ""));
  // Old plain values: exact comparison, even one that looks like a hash's start.
  EXPECT_FALSE(IsPasswordHash("$argon2id$"));
  EXPECT_TRUE(PasswordMatches("$argon2id$", "$argon2id$"));
  EXPECT_TRUE(PasswordMatches("Vana", "Vana"));
  EXPECT_FALSE(PasswordMatches("Vana", "vana"));
  EXPECT_TRUE(PasswordMatches("", ""));
  EXPECT_FALSE(PasswordMatches("", "midagi"));
}

TEST(Login, AcceptedRefusedCancelled) {
  test::TestDb db;
  ScopedScriptedUi ui;
  const QString hash = HashPassword("Salasõna");
  struct Case {
    const char* what;
    QString stored;
    std::optional<LoginAnswer> answer;
    bool started;
    bool dialog;
    bool hashedAfter;  // the stored value is a hash after the start
  };
  const Case cases[] = {
      {"no password: nothing asked", "", std::nullopt, true, false, false},
      {"right password", hash, LoginAnswer{"Salasõna", true}, true, true, true},
      {"other letter case", hash, LoginAnswer{"salasõna", true}, false, true, true},
      {"wrong password", hash, LoginAnswer{"Salasona", true}, false, true, true},
      {"right password, but Katkesta", hash, LoginAnswer{"Salasõna", false}, false, true, true},
      {"closed without an answer", hash, std::nullopt, false, true, true},
      {"old plain value: replaced by its hash", "Vana", LoginAnswer{"Vana", true}, true, true, true},
      {"old plain value, other case", "Vana", LoginAnswer{"VANA", true}, false, true, false},
      {"old plain value, Katkesta", "Vana", LoginAnswer{"Vana", false}, false, true, false},
  };
  for (const Case& c : cases) {
    store(db, c.stored);
    const auto [started, shown] = startWithLogin(db, c.dialog ? c.answer : std::nullopt);
    EXPECT_EQ(started, c.started) << c.what;
    EXPECT_EQ(shown, c.dialog) << c.what;
    // Read from the file after the program's connection is gone: kept at once.
    const QString after = db.value("select first 1 passw from version").asString();
    EXPECT_EQ(IsPasswordHash(after), c.hashedAfter) << c.what;
    if (!c.stored.isEmpty()) {
      EXPECT_TRUE(PasswordMatches(after, IsPasswordHash(c.stored) ? "Salasõna" : "Vana")) << c.what;
    }
    EXPECT_EQ(db.count("version", "passw is distinct from (select first 1 passw from version)"), 0) << c.what;
  }
  EXPECT_EQ(ui->count(), 0);  // a refused login says nothing
}

// The buttons each dialog has always had, and F1 opening the password help.
TEST(PasswordDialogs, ButtonsAndHelp) {
  ScopedScriptedUi ui;
  TDModule dm;  // not started: the dialogs read nothing until OK
  struct Case {
    std::function<QDialog*()> make;
    std::vector<std::pair<const char*, QString>> buttons;  // name, caption; the first is the default
  };
  const Case cases[] = {
      {[] { return new LoginDialog; }, {{"OKBtn", "OK"}, {"CancelBtn", "Katkesta"}}},
      {[&dm] { return new PasswordChangeDialog(dm); },
       {{"BOk", "OK"}, {"BCancel", "Katkesta"}, {"Button1", "Spikker"}}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QDialog> dlg(c.make());
    SCOPED_TRACE(dlg->objectName().toStdString());
    QStringList captions, expected;
    for (const auto& [name, caption] : c.buttons) {
      captions << Control<QPushButton>(*dlg, name)->text();
      expected << caption;
    }
    EXPECT_EQ(captions, expected);
    EXPECT_EQ(dlg->findChildren<QPushButton*>().size(), static_cast<qsizetype>(c.buttons.size()));
    EXPECT_TRUE(Control<QPushButton>(*dlg, c.buttons.front().first)->isDefault());
    dlg->show();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    ui->calls.clear();
    QTest::keyClick(dlg.get(), Qt::Key_F1);
    ASSERT_EQ(ui->helpFiles().size(), 1);
    EXPECT_TRUE(ui->helpFiles().at(0).endsWith("/140.html")) << ui->helpFiles().at(0).toStdString();
  }
}

class PasswordChange : public ::testing::Test {
 protected:
  void SetUp() override {
    db.disconnect();
    ASSERT_TRUE(dm.start(db.params()));
  }
  // The stored value as the program reads it inside its own transaction.
  QString stored() { return dm.storedPassword(); }
  test::TestDb db;
  ScopedScriptedUi ui;
  TDModule dm;
};

TEST_F(PasswordChange, ChecksInOrderAndWhatIsWritten) {
  struct Case {
    const char* what;
    QString before;  // "#abc": the hash of abc
    QString old, passw, passw2;
    QString error;
    QString opensAfter;  // what opens the stored value afterwards
  };
  const Case cases[] = {
      {"add", "", "", "uus", "uus", "", "uus"},
      {"nothing set, all empty", "", "", "", "", "", ""},
      {"mismatch reported before a wrong old one", "#abc", "vale", "x", "y", "Paroolid ei ole sarnased", "abc"},
      {"wrong old one", "#abc", "vale", "x", "x", "Vana parool ei ole õige", "abc"},
      {"old one in other case", "#abc", "ABC", "x", "x", "Vana parool ei ole õige", "abc"},
      {"old one needed when set", "#abc", "", "x", "x", "Vana parool ei ole õige", "abc"},
      {"change", "#abc", "abc", "Uus2", "Uus2", "", "Uus2"},
      {"remove", "#abc", "abc", "", "", "", ""},
      {"old plain value replaced by a hash", "vana", "vana", "uus", "uus", "", "uus"},
      {"longer than 10", "", "", "12345678901", "12345678901", "Parooli pikkus võib olla kuni 10 sümbolit", ""},
  };
  for (const Case& c : cases) {
    const QString before = c.before.startsWith('#') ? HashPassword(c.before.mid(1)) : c.before;
    test::ExecCommitted(dm.connection, QString("update version set passw='%1'").arg(before));

    EXPECT_EQ(PasswordKeeper(dm).change(c.old, c.passw, c.passw2), c.error) << c.what;
    const QString after = stored();
    if (!c.error.isEmpty()) {
      EXPECT_EQ(after, before) << c.what << ": nothing written";
    }
    EXPECT_TRUE(PasswordMatches(after, c.opensAfter)) << c.what;
    if (!c.passw.isEmpty() && c.error.isEmpty()) {
      EXPECT_TRUE(IsPasswordHash(after)) << c.what;
      EXPECT_FALSE(after.contains(c.passw)) << c.what;
    }
    // Every VERSION row carries the same value.
    EXPECT_EQ(
        db::QueryValue(dm.connection, dm.reader, "select count(distinct coalesce(passw, '')) from version").asInt(), 1)
        << c.what;
  }
}

TEST_F(PasswordChange, DialogKeepsFieldsOnErrorAndClosesOnSuccess) {
  PasswordChangeDialog dlg(dm);
  QLineEdit* old = Control<QLineEdit>(dlg, "Old");
  QLineEdit* passw = Control<QLineEdit>(dlg, "Passw");
  QLineEdit* passw2 = Control<QLineEdit>(dlg, "Passw2");
  QPushButton* ok = Control<QPushButton>(dlg, "BOk");
  for (QLineEdit* e : {old, passw, passw2}) {
    EXPECT_EQ(e->maxLength(), 10);
    EXPECT_EQ(e->echoMode(), QLineEdit::Password);
  }
  dlg.show();
  dlg.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
  QTest::keyClick(&dlg, Qt::Key_F1);
  QTest::mouseClick(Control<QPushButton>(dlg, "Button1"), Qt::LeftButton);
  ASSERT_EQ(ui->helpFiles().size(), 2);
  for (const QString& page : ui->helpFiles()) EXPECT_TRUE(page.endsWith("140.html")) << page.toStdString();
  ui->calls.clear();

  QTest::keyClicks(old, "vale");
  passw->setText("üks");
  passw2->setText("kaks");
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(ui->lastText(), "Paroolid ei ole sarnased");
  EXPECT_TRUE(dlg.isVisible());
  EXPECT_EQ(old->text() + "|" + passw->text() + "|" + passw2->text(), "vale|üks|kaks");

  passw2->setText("üks");
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(ui->lastText(), "Vana parool ei ole õige");
  EXPECT_TRUE(dlg.isVisible());

  old->clear();
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(ui->count(), 2);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The whole way: the menu's dialog, the main window's close, the next start.
TEST(PasswordLifecycle, ChangeFromTheMenuIsKeptOverARestart) {
  test::TestDb db;
  test::ScopedSettings settings;
  ScopedScriptedUi ui;
  RegisterMainWindows();
  db.disconnect();
  {
    TDModule dm;
    ASSERT_TRUE(dm.start(db.params()));
    MainWindow main(dm);
    auto filled = whenModal<PasswordChangeDialog>([](PasswordChangeDialog* d) {
      QTest::keyClicks(Control<QLineEdit>(*d, "Passw"), "Kodu2024");
      QTest::keyClicks(Control<QLineEdit>(*d, "Passw2"), "Kodu2024");
      QTest::mouseClick(Control<QPushButton>(*d, "BOk"), Qt::LeftButton);
    });
    QAction* item = main.menuAction("P&arool...");
    ASSERT_TRUE(item && item->isEnabled());
    item->trigger();
    EXPECT_TRUE(*filled);
    EXPECT_TRUE(main.close());  // commits the shared transaction
  }
  db.reconnect();
  const QString stored = db.value("select first 1 passw from version").asString();
  EXPECT_TRUE(IsPasswordHash(stored));
  EXPECT_FALSE(stored.contains("Kodu2024"));
  EXPECT_EQ(startWithLogin(db, LoginAnswer{"Kodu2024", true}), std::make_pair(true, true));
  EXPECT_EQ(startWithLogin(db, LoginAnswer{"kodu2024", true}), std::make_pair(false, true));
  EXPECT_EQ(ui->count(), 0);
}

TEST(PasswordLifecycle, ChangeKeptWithoutTheClosingCommit) {
  test::TestDb db;
  ScopedScriptedUi ui;
  db.disconnect();
  {
    TDModule dm;
    ASSERT_TRUE(dm.start(db.params()));
    EXPECT_EQ(PasswordKeeper(dm).change("", "uus", "uus"), "");
    dm.reader.rollback();  // the program died before the main window closed
  }
  db.reconnect();
  EXPECT_EQ(db.count("version", "passw is null or passw=''"), 0);
  EXPECT_TRUE(PasswordMatches(db.value("select first 1 passw from version").asString(), "uus"));
}
