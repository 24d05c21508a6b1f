#include "ReferenceFixture.h"
#include "core/WindowRegistry.h"
#include "reference/Accountgroups.h"
#include "reference/Accounts.h"
#include "reference/Expensetypes.h"
#include "reference/Reference.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

using namespace sentor;

class ReferenceWindows : public ReferenceTest {
 protected:
  void SetUp() override {
    ReferenceTest::SetUp();
    start();
  }
};

TEST_F(ReferenceWindows, RegisteredForTheMenuWithTheirHelp) {
  RegisterReferenceWindows();
  struct Case {
    const char* className;
    std::function<QDialog*()> make;
    QString help;  // page of the help context
  };
  const Case cases[] = {
      {"TFAndmeloend", [] { return new TFAndmeloend; }, "30.html"},
      {"TFAccountGroups", [] { return new TFAccountGroups; }, "150.html"},
      {"TFExpenseTypes", [] { return new TFExpenseTypes; }, "10.html"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.className);
    EXPECT_TRUE(static_cast<bool>(FindDialogRunner(c.className)));
    std::unique_ptr<QDialog> dlg(c.make());
    EXPECT_TRUE(dlg->inherits(c.className));
    dlg->show();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    ui->calls.clear();
    QTest::keyClick(dlg.get(), Qt::Key_F1);
    for (QPushButton* b : dlg->findChildren<QPushButton*>())
      if (b->text() == "&Spikker") b->click();
    ASSERT_EQ(ui->helpFiles().size(), 2);
    for (const QString& page : ui->helpFiles()) EXPECT_TRUE(page.endsWith("/" + c.help)) << page.toStdString();
    dlg->close();
  }
}

TEST_F(ReferenceWindows, GridBarsCarryTheirTooltips) {
  TFAndmeloend dlg;
  QStringList tips;
  for (QToolButton* b : {dlg.BFirst, dlg.BPrior, dlg.BNext, dlg.BLast, dlg.BInsert, dlg.BDeleteRow, dlg.BEdit,
                         dlg.BPost, dlg.BCancelRow, dlg.BRefresh})
    tips << b->toolTip();
  EXPECT_EQ(tips, (QStringList{"Esimene rida", "Eelmine rida", "Järgmine rida", "Viimane rida", "Lisa uus rida",
                               "Kustuta rida", "Muuda", "Salvesta", "Katkesta", "Värskenda andmeid"}));
  EXPECT_EQ(dlg.BOK->text(), "OK");
  EXPECT_TRUE(dlg.BOK->isDefault());
  EXPECT_EQ(dlg.BCancel->text(), "Katkesta");
}
