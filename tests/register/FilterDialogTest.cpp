// The filter dialog on the register window: period choices and manual dates,
// the amount line, clearing, refusals that leave the register as it was, and
// what OK does to the list and the balance line.
#include "RegisterWindowFixture.h"
#include "register/CategoryCombo.h"
#include "register/CorrespEdit.h"
#include "register/FilterDialog.h"
#include "register/OptionalDateEdit.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>

using namespace sentor;
using namespace sentor::test;

namespace {

class FilterDialogTest : public RegisterWindowTest {
 protected:
  // Opens the filter as the button does, lets fill set the fields and then
  // presses OK; true when the dialog closed with OK.
  bool filter(const std::function<void(FilterDialog&)>& fill, bool pressOk = true) {
    bool accepted = false;
    RegisterWindow::setDialogRunner([&](QDialog& d) {
      auto* f = qobject_cast<FilterDialog*>(&d);
      EXPECT_NE(f, nullptr);
      if (!f) return int(QDialog::Rejected);
      f->setResult(QDialog::Rejected);
      f->show();
      fill(*f);
      if (pressOk) Control<QPushButton>(*f, "BOK")->click();
      accepted = f->result() == QDialog::Accepted;
      if (f->isVisible()) Control<QPushButton>(*f, "BCancel")->click();
      return f->result();
    });
    Control<QToolButton>(*w, "BFilter")->click();
    return accepted;
  }
};

TEST_F(FilterDialogTest, PeriodChoicesAndManualDates) {
  addBook();
  start();
  openWindow();
  filter(
      [](FilterDialog& f) {
        EXPECT_EQ(f.windowTitle(), "Filter");
        EXPECT_EQ(Control<QComboBox>(f, "CBenName")->currentText(), "Täpselt");
        EXPECT_EQ(Control<QComboBox>(f, "CDetails")->currentText(), "Täpselt");
        EXPECT_EQ(Control<QComboBox>(f, "Period")->currentIndex(), -1);
        EXPECT_EQ(Control<QComboBox>(f, "CAmount")->currentIndex(), -1);
        EXPECT_FALSE(Control<QLineEdit>(f, "Amount2")->isVisible());
        f.setToday(QDate(2008, 3, 12));
        Control<QComboBox>(f, "Period")->setCurrentText("Eelmine kuu");
        EXPECT_EQ(Control<OptionalDateEdit>(f, "Date1")->text(), "01.02.2008");
        EXPECT_EQ(Control<OptionalDateEdit>(f, "Date2")->text(), "29.02.2008");
        Control<QComboBox>(f, "Period")->setCurrentText("Jooksev kuu");
        EXPECT_EQ(Control<OptionalDateEdit>(f, "Date1")->text(), "01.03.2008");
        EXPECT_EQ(Control<OptionalDateEdit>(f, "Date2")->text(), "12.03.2008");
        // A date changed by hand makes the period "Vaba"; the dates stay.
        Control<OptionalDateEdit>(f, "Date2")->lineEdit()->setText("10.03.2008");
        EXPECT_EQ(Control<QComboBox>(f, "Period")->currentText(), "Vaba");
        EXPECT_EQ(Control<OptionalDateEdit>(f, "Date1")->text(), "01.03.2008");
        EXPECT_EQ(Control<OptionalDateEdit>(f, "Date2")->text(), "10.03.2008");
        // Choosing a category does it too.
        Control<QComboBox>(f, "Period")->setCurrentText("Eile");
        EXPECT_EQ(Control<OptionalDateEdit>(f, "Date1")->text(), "11.03.2008");
        Control<CategoryCombo>(f, "Tree1")->selectId(21);
        EXPECT_EQ(Control<QComboBox>(f, "Period")->currentText(), "Vaba");
        EXPECT_EQ(Control<OptionalDateEdit>(f, "Date1")->text(), "11.03.2008");
        // A new text mode sets the dates again from a period choice.
        Control<QComboBox>(f, "Period")->setCurrentText("Eile");
        f.setToday(QDate(2008, 3, 17));  // a Monday
        Control<QComboBox>(f, "CBenName")->setCurrentText("Algab");
        EXPECT_EQ(Control<OptionalDateEdit>(f, "Date1")->text(), "14.03.2008");
        // The amount line shows its second field for an interval only.
        Control<QComboBox>(f, "CAmount")->setCurrentText("Vahemikus");
        EXPECT_TRUE(Control<QLineEdit>(f, "Amount2")->isVisible());
        Control<QComboBox>(f, "CAmount")->setCurrentText("Võrdne");
        EXPECT_FALSE(Control<QLineEdit>(f, "Amount2")->isVisible());
      },
      false);
}

TEST_F(FilterDialogTest, TextAndDatesShowTheSumOfTheShownRows) {
  addBook();
  start();
  openWindow();
  EXPECT_TRUE(filter([](FilterDialog& f) {
    Control<QComboBox>(f, "CBenName")->setCurrentText("Sisaldab");
    Control<QLineEdit>(f, "BenName")->setText("o");
    Control<OptionalDateEdit>(f, "Date1")->setText("03.03.2008");
    Control<OptionalDateEdit>(f, "Date2")->setText("10.03.2008");
  }));
  EXPECT_EQ(shownIds(), (std::vector<qint64>{3, 5}));  // Rahakott, Kodupood; case counts
  EXPECT_EQ(total(), "Kokku: -220,50");
  EXPECT_EQ(w->currentRow(), 1);  // the newest row shown

  // A quote is a letter like any other.
  EXPECT_TRUE(filter([](FilterDialog& f) {
    Control<QToolButton>(f, "BClear")->click();
    Control<QComboBox>(f, "CBenName")->setCurrentText("Täpselt");
    Control<QLineEdit>(f, "BenName")->setText("O'Brien");
  }));
  EXPECT_EQ(shownIds(), (std::vector<qint64>{6}));
  EXPECT_EQ(total(), "Kokku: -10,00");

  // Nothing passes: an empty list, a zero sum and an empty editor.
  EXPECT_TRUE(filter([](FilterDialog& f) { Control<QLineEdit>(f, "BenName")->setText("Keegi"); }));
  EXPECT_EQ(model().size(), 0);
  EXPECT_EQ(total(), "Kokku: 0,00");
  EXPECT_EQ(w->editedRowId(), 0);
  EXPECT_TRUE(Control<CorrespEdit>(*w, "Corresp1")->text().isEmpty());
}

TEST_F(FilterDialogTest, AmountAndCategoryHideTheBalanceLine) {
  addBook();
  start();
  openWindow();
  EXPECT_TRUE(filter([](FilterDialog& f) {
    Control<QComboBox>(f, "CAmount")->setCurrentText("Vahemikus");
    Control<QLineEdit>(f, "Amount1")->setText("10");
    Control<QLineEdit>(f, "Amount2")->setText("20,5");
  }));
  EXPECT_EQ(shownIds(), (std::vector<qint64>{5, 6}));
  EXPECT_EQ(total(), "(hidden)");

  // Only that exact category; its group's other categories and the transfer stay out.
  EXPECT_TRUE(filter([](FilterDialog& f) {
    Control<QToolButton>(f, "BClear")->click();
    EXPECT_TRUE(Control<CategoryCombo>(f, "Tree1")->selectId(21));
  }));
  EXPECT_EQ(shownIds(), (std::vector<qint64>{2, 5}));
  EXPECT_EQ(total(), "(hidden)");

  // A root of the tree stands for no category: every row.
  EXPECT_TRUE(filter([](FilterDialog& f) {
    QTreeView* tree = Control<CategoryCombo>(f, "Tree1")->tree();
    const QModelIndex root = tree->model()->index(1, 0, tree->rootIndex());
    ASSERT_TRUE(root.isValid());
    emit Control<CategoryCombo>(f, "Tree1")->tree()->clicked(root);
    EXPECT_EQ(Control<CategoryCombo>(f, "Tree1")->text(), "Väljaminekud");
  }));
  EXPECT_EQ(model().size(), 5);
  EXPECT_EQ(total(), "Jääk: 2 169,50");
}

TEST_F(FilterDialogTest, RefusalsKeepTheDialogOpenAndTheRegisterAsItWas) {
  addBook();
  start();
  openWindow();
  ASSERT_TRUE(filter([](FilterDialog& f) { Control<QLineEdit>(f, "BenName")->setText("Selver"); }));
  ASSERT_EQ(shownIds(), std::vector<qint64>{2});

  struct Case {
    const char* what;
    std::function<void(FilterDialog&)> fill;
    QString message;
    QString focus;
  };
  const std::vector<Case> cases = {
      {"dates reversed",
       [](FilterDialog& f) {
         Control<OptionalDateEdit>(f, "Date1")->setText("06.03.2008");
         Control<OptionalDateEdit>(f, "Date2")->setText("05.03.2008");
       },
       "Periood on vigane.", "Date1"},
      {"amount not a number",
       [](FilterDialog& f) {
         Control<QComboBox>(f, "CAmount")->setCurrentText("Suurem kui");
         Control<QLineEdit>(f, "Amount1")->setText("1,2,3");
       },
       "Summa peab olema arv, näiteks 12,50.", "Amount1"},
  };
  for (const Case& c : cases) {
    ui->calls.clear();
    QString focused;
    const bool accepted = filter(
        [&](FilterDialog& f) {
          Control<QToolButton>(f, "BClear")->click();
          Control<QComboBox>(f, "CBenName")->setCurrentText("Sisaldab");
          Control<QLineEdit>(f, "BenName")->setText("o");
          c.fill(f);
          Control<QPushButton>(f, "BOK")->click();
          EXPECT_TRUE(f.isVisible()) << c.what;
          QWidget* focus = f.focusWidget();
          while (focus && focus->parentWidget() != &f) focus = focus->parentWidget();
          focused = focus ? focus->objectName() : QString();
        },
        false);
    EXPECT_FALSE(accepted) << c.what;
    EXPECT_EQ(ui->texts(), QStringList{c.message}) << c.what;
    EXPECT_EQ(focused, c.focus) << c.what;
    // Katkesta after the refusal: the register keeps its filter and rows.
    EXPECT_EQ(w->currentFilter().payee.text, "Selver") << c.what;
    EXPECT_EQ(shownIds(), std::vector<qint64>{2}) << c.what;
    EXPECT_EQ(total(), "Kokku: -100,00") << c.what;
  }
}

TEST_F(FilterDialogTest, ClearedFilterShowsEveryRowAndTheBalance) {
  addBook();
  start();
  openWindow();
  // Made on the first use, not with the window.
  EXPECT_EQ(w->findChild<FilterDialog*>("TFFilter"), nullptr);
  ASSERT_TRUE(filter([](FilterDialog& f) {
    Control<QComboBox>(f, "CDetails")->setCurrentText("Algab");
    Control<QLineEdit>(f, "Details")->setText("Toit");
  }));
  ASSERT_EQ(shownIds(), std::vector<qint64>{2});
  FilterDialog* dialog = w->findChild<FilterDialog*>("TFFilter");
  ASSERT_NE(dialog, nullptr);
  // The same dialog, with the settings left in it; clearing alone changes nothing.
  filter(
      [&](FilterDialog& f) {
        EXPECT_EQ(&f, dialog);
        EXPECT_EQ(Control<QLineEdit>(f, "Details")->text(), "Toit");
        EXPECT_EQ(Control<QComboBox>(f, "CDetails")->currentText(), "Algab");
        Control<QToolButton>(f, "BClear")->click();
        EXPECT_TRUE(Control<QLineEdit>(f, "Details")->text().isEmpty());
        EXPECT_EQ(Control<QComboBox>(f, "CBenName")->currentIndex(), -1);
        EXPECT_EQ(Control<QComboBox>(f, "CDetails")->currentIndex(), -1);
        EXPECT_EQ(Control<QComboBox>(f, "Period")->currentIndex(), -1);
        EXPECT_EQ(Control<QComboBox>(f, "CAmount")->currentIndex(), -1);
        EXPECT_TRUE(Control<OptionalDateEdit>(f, "Date1")->text().isEmpty());
        EXPECT_TRUE(Control<CategoryCombo>(f, "Tree1")->text().isEmpty());
      },
      false);
  EXPECT_EQ(shownIds(), std::vector<qint64>{2});
  // OK with everything empty.
  EXPECT_TRUE(filter([](FilterDialog& f) { Control<QToolButton>(f, "BClear")->click(); }));
  EXPECT_TRUE(w->currentFilter().isEmpty());
  EXPECT_EQ(model().size(), 5);
  EXPECT_EQ(total(), "Jääk: 2 169,50");
}

TEST_F(FilterDialogTest, Help) {
  addBook();
  start();
  openWindow();
  filter(
      [](FilterDialog& f) {
        Control<QPushButton>(f, "BHelp")->click();
        QTest::keyClick(&f, Qt::Key_F1);
      },
      false);
  ASSERT_EQ(ui->helpFiles().size(), 2);
  EXPECT_TRUE(ui->helpFiles()[0].endsWith("/40.html"));
}

}  // namespace
