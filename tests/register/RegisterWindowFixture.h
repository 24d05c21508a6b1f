#pragma once
// The register window open on a small book, for the tests of the filter, the
// row operations and the export: Pank (opening balance 1000) with an income,
// a split expense, a transfer to Rahakott (opening balance 50) and two plain
// expenses, one of them to a payee with a quote in the name.

#include "ModelTester.h"
#include "RegisterFixture.h"
#include "register/RegisterModel.h"
#include "register/RegisterWindow.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <memory>

namespace sentor::test {

class RegisterWindowTest : public RegisterDbTest {
 protected:
  void SetUp() override {
    RegisterDbTest::SetUp();
    AddCategories(db);
  }
  void TearDown() override {
    RegisterWindow::setDialogRunner(nullptr);
    tester.reset();
    if (w) w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  void addBook() {
    AddSmallBook(db);
    AddEntry(db, 5, 1, QDate(2008, 3, 7), "Kodupood", -20.5, -1, 0, "Leib & piim");
    AddLine(db, 105, 5, 20.5, 21);
    AddEntry(db, 6, 1, QDate(2008, 3, 10), "O''Brien", -10, -1);
    AddLine(db, 106, 6, 10, 12);
  }
  void openWindow() {
    w = new RegisterWindow(*dm);
    w->resize(900, 600);
    w->show();
    tester = TestModel(&model());
  }
  // Shortcuts reach only the active window.
  void activate() {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }
  QString total() const {
    if (!Control<QLineEdit>(*w, "Total")->isVisible()) return "(hidden)";
    return Control<QLabel>(*w, "acLabel1")->text() + " " + Control<QLineEdit>(*w, "Total")->text();
  }
  // The ids of the list's rows, in list order.
  std::vector<qint64> shownIds() const {
    std::vector<qint64> ids;
    for (int r = 0; r < model().size(); ++r) ids.push_back(model().entry(r).id);
    return ids;
  }
  // The list the window shows.
  RegisterModel& model() const { return w->editor().list(); }
  QPointer<RegisterWindow> w;
  std::unique_ptr<QAbstractItemModelTester> tester;
};

}  // namespace sentor::test
