// The import window driven offscreen: reading through the file dialog, a
// refused file, choosing categories through the split editor, the bank
// buttons, OK and Katkesta.
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>

#include "Announcements.h"
#include "Controls.h"
#include "ModelTester.h"
#include "widgets/WindowRegistry.h"
#include "import/ImportWindow.h"
#include "register/RegisterFixture.h"
#include "register/SplitDialog.h"

using namespace sentor;
using namespace sentor::test;

namespace {

class ImportWindowTest : public RegisterDbTest {
 protected:
  void SetUp() override {
    RegisterDbTest::SetUp();
    AddCategories(db);
    db.exec("insert into accounts (id, name, atype, number) values (1, 'Hansa', 1, '221012345678')");
    db.exec("insert into accounts (id, name, atype, number) values (2, 'Rahakott', 4, '4921123412341234')");
    db.exec("insert into accounts (id, name, atype, number) values (3, 'LHV', 1, 'EE597700771000123456')");
    start();
  }
  QString file(const QByteArray& text) {
    const QString name = dir.filePath("valjavote.csv");
    QFile f(name);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
    return name;
  }
  // Rows: 0 Rimi 20, 1 Rimi 30, 2 cash withdrawal 100.
  QString statement() {
    return file(
        "Konto;Tyyp;Kuupaev;Saaja;Selgitus;Summa;Valuuta;DK;Viide;Liik\n"
        "221012345678;20;04.01.2008;Rimi;Ost;20,00;EEK;D;R1;MK\n"
        "221012345678;20;05.01.2008;Rimi;Ost 2;30,00;EEK;D;R2;MK\n"
        "221012345678;20;06.01.2008;;K4921123412341234 06.01 12:30 ATM;100,00;EEK;D;R3;K\n");
  }
  QString cell(ImportWindow& f, int row, int col) {
    return f.model()->data(f.model()->index(row, col), Qt::DisplayRole).toString();
  }
  void open(ImportWindow& f) {
    ui->fileNames.push_back(statement());
    importButton(f)->click();
  }
  static QPushButton* importButton(ImportWindow& f) { return Control<QPushButton>(f, "BImport"); }
  static QWidget* panel(ImportWindow& f) { return Control<QWidget>(f, "BottomPanel"); }

  QTemporaryDir dir;
};

TEST_F(ImportWindowTest, ReadsTheChosenFileIntoTheListAndTakesOneFileOnly) {
  ImportWindow f(*dm);
  const auto modelCheck = TestModel(f.model());  // every reset and row change keeps Qt's rules
  EXPECT_EQ(f.windowTitle(), "Pangatehingute import");
  QStringList captions;
  for (int c = 0; c < colCount; ++c) captions << f.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  EXPECT_EQ(captions.join(','), "Konto,Kuupäev,Kellele/Kellelt,Selgitus,Summa,Jaotus,Import");

  importButton(f)->click();  // the dialog cancelled: nothing happens
  EXPECT_EQ(f.model()->rowCount(), 0);
  EXPECT_TRUE(importButton(f)->isEnabled());

  open(f);
  const UiCall& dialog = ui->calls.at(0);
  EXPECT_EQ(dialog.kind, UiCall::OpenFile);
  EXPECT_EQ(dialog.caption, "Importfail");
  EXPECT_EQ(dialog.filter, kStatementFileFilter);
  ASSERT_EQ(f.model()->rowCount(), 3);
  EXPECT_EQ(cell(f, 0, colAccount), "Hansa");
  EXPECT_EQ(cell(f, 1, colAmount), "-30,00");
  EXPECT_EQ(cell(f, 2, colCategory), "Ülekanne");
  EXPECT_EQ(f.model()->data(f.model()->index(0, colImport), Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_FALSE(importButton(f)->isEnabled());
  EXPECT_FALSE(panel(f)->isVisibleTo(&f));
}

TEST_F(ImportWindowTest, ARefusedFileShowsTheTableAsReadAndLeavesImportAvailable) {
  ImportWindow f(*dm);
  ui->fileNames.push_back(file("a;b;c\n1;2;3\n"));
  importButton(f)->click();
  EXPECT_EQ(ui->lastText(), "Importfaili töötlemine ei õnnestu. Kontrollige formaati.");
  EXPECT_TRUE(panel(f)->isVisibleTo(&f));
  EXPECT_EQ(panel(f)->height(), ImportWindow::kPanelHeight);
  auto* table = Control<QTableWidget>(f, "StatementGrid");
  EXPECT_EQ(table->rowCount(), 2);
  ASSERT_TRUE(table->item(1, 0));
  EXPECT_TRUE(table->item(1, 0)->text().startsWith("1"));
  EXPECT_TRUE(importButton(f)->isEnabled());

  open(f);  // another file is read after all
  EXPECT_EQ(f.model()->rowCount(), 3);
  EXPECT_FALSE(panel(f)->isVisibleTo(&f));
}

// Banks write their dates each in their own way; the list shows them as the
// register does.
TEST_F(ImportWindowTest, DatesAreShownAsTheRegisterShowsThem) {
  const struct {
    const char* file;
    const char* firstDate;
  } cases[] = {{"hansapank.csv", "03.01.2008"}, {"lhv.csv", "02.03.2024"}, {"camt053.xml", "03.03.2024"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const QString name = dir.filePath(c.file);
    ASSERT_TRUE(QFile::copy(QString(SENTOR_SOURCE_DIR "/tests/import/data/") + c.file, name));
    ImportWindow f(*dm);
    ui->fileNames.push_back(name);
    importButton(f)->click();
    ASSERT_GT(f.model()->rowCount(), 0);
    EXPECT_EQ(cell(f, 0, colDate), c.firstDate);
  }
}

TEST_F(ImportWindowTest, ACategoryIsChosenInTheSplitEditorAndKeptWithOk) {
  ImportWindow f(*dm);
  const auto modelCheck = TestModel(f.model());  // every reset and row change keeps Qt's rules
  open(f);
  int shown = 0;
  f.setSplitRunner([&](SplitDialog& split) {
    ++shown;
    EXPECT_EQ(split.totalAmount(), Cents(2000));
    EXPECT_EQ(split.inOut(), -1);
    split.addRow(21, Cents(2000));
    return true;
  });
  f.chooseCategory(0);
  EXPECT_EQ(cell(f, 0, colCategory), "Pood");
  EXPECT_EQ(cell(f, 1, colCategory), "Pood");  // same payee, carried over

  f.chooseCategory(2);  // a cash withdrawal has no categories
  EXPECT_EQ(ui->lastText(), "Sularaha väljavõtul ei ole kulujaotust");
  EXPECT_EQ(shown, 1);

  // Unchecking through the list's box.
  EXPECT_TRUE(f.model()->setData(f.model()->index(1, colImport), Qt::Unchecked, Qt::CheckStateRole));
  AppSettings settings;
  settings.programDir = dir.path();
  SetSettings(settings);
  test::Announcements announced(dm->connection);
  f.importLines();
  SetSettings(AppSettings());
  // The entries' index statistics follow the grown book.
  EXPECT_TRUE(QFile::exists(settings.statisticsStamp()));
  EXPECT_GT(value("select rdb$statistics from rdb$indices where rdb$index_name='MOVEMENTS_PK'").asDouble(), 0.0);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  // Open registers of the account read their rows again.
  ASSERT_EQ(announced.seen.size(), 1u);
  EXPECT_EQ(announced.seen[0].accounts(), (std::set<int>{1, 2}));  // the withdrawal's other leg is the cash account's
  EXPECT_EQ(count("movements", "accid not in (1, 2)"), 0);
  EXPECT_EQ(ui->lastText(), "Ilma kulujaotiseta ridu ei impordita");
  EXPECT_EQ(count("movements", "bref='R1'"), 1);
  EXPECT_EQ(count("movements", "bref='R2'"), 0);
  EXPECT_EQ(count("movements", "bref='R3'"), 2);
  EXPECT_EQ(value("select used from importcompanies where name='Rimi' and expense=21").asInt(), 1);
}

// Card payees of today: the list shows the shop's name, its street and town
// in the explanation, the category learned for another shop of the chain,
// and a choice for one shop fills the chain's other shops.
TEST_F(ImportWindowTest, ShopsOfAChainTakeTheChainsCategory) {
  {
    db::Transaction t(dm->connection);
    db::ExecSql(dm->connection, t, "EXECUTE PROCEDURE ADD_IMPCORRESP 'KRISTIINE SELVER', 20, 'SELVER'");
    t.commit();
  }
  ImportWindow f(*dm);
  ui->fileNames.push_back(
      file("Konto;Tyyp;Kuupaev;Saaja;Selgitus;Summa;Valuuta;DK;Viide;Liik\n"
           "221012345678;20;04.01.2008;MUSTAMAE SELVERI ISETEEN\\SOPRUSE PST 201  \\TALLINN;Ost;20,00;EEK;D;R1;K\n"
           "221012345678;20;05.01.2008;LIDL 612 TARTU RAATUSE\\RAATUSE TN 20;Ost;30,00;EEK;D;R2;K\n"
           "221012345678;20;06.01.2008;LIDL 603 TALLINN\\PAE 2;Ost;5,00;EEK;D;R3;K\n"
           "221012345678;20;06.01.2008;LINDA LIDLE;Kingitus;7,00;EEK;D;R4;MK\n"));
  importButton(f)->click();
  ASSERT_EQ(f.model()->rowCount(), 4);
  EXPECT_EQ(cell(f, 0, colPayee), "MUSTAMAE SELVERI ISETEEN");
  EXPECT_EQ(cell(f, 0, colDetails), "Ost SOPRUSE PST 201, TALLINN");
  EXPECT_EQ(cell(f, 0, colCategory), "Toit");  // learned for another shop of Selver
  EXPECT_EQ(cell(f, 1, colCategory), "");
  f.setSplitRunner([](SplitDialog& split) {
    split.addRow(21, Cents(3000));
    return true;
  });
  f.chooseCategory(1);
  EXPECT_EQ(cell(f, 1, colCategory), "Pood");
  EXPECT_EQ(cell(f, 2, colCategory), "Pood");  // another shop of Lidl
  EXPECT_EQ(cell(f, 3, colCategory), "");      // not a shop of Lidl
  EXPECT_EQ(cell(f, 0, colCategory), "Toit");
}

TEST_F(ImportWindowTest, KatkestaAndClosingLeaveNothing) {
  for (bool close : {false, true}) {
    test::Announcements announced(dm->connection);
    ImportWindow f(*dm);
    open(f);
    f.setSplitRunner([](SplitDialog& split) {
      split.addRow(21, Cents(2000));
      return true;
    });
    f.chooseCategory(0);
    if (close) f.reject();
    else Control<QPushButton>(f, "BCancel")->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    EXPECT_TRUE(announced.seen.empty()) << close;
    EXPECT_EQ(count("movements"), 0) << close;
    EXPECT_EQ(count("movement_details"), 0) << close;
    EXPECT_EQ(count("importcompanies"), 0) << close;
  }
}

TEST_F(ImportWindowTest, BankButtonsOpenTheirPagesThroughTheSeam) {
  ImportWindow f(*dm);
  QStringList captions;
  for (int i = 0; i < 4; ++i) {
    QPushButton* b = Control<QPushButton>(f, QString("BBank%1").arg(i));
    ASSERT_TRUE(b);
    captions << b->text();
    b->click();
  }
  EXPECT_FALSE(f.findChild<QPushButton*>("BBank4"));
  // The common foot, where Enter confirms nothing: an import is written only by a click.
  for (const char* name : {"BOK", "BCancel", "BHelp"}) {
    QPushButton* b = Control<QPushButton>(f, name);
    ASSERT_TRUE(b);
    EXPECT_FALSE(b->isDefault() || b->autoDefault()) << name;
  }
  EXPECT_EQ(Control<QPushButton>(f, "BHelp")->text(), "&Spikker");
  EXPECT_EQ(captions.join(','), "S&wedbank,SE&B,Lu&minor,&LHV");
  ASSERT_EQ(ui->urls().size(), 4);
  for (const QString& url : ui->urls()) EXPECT_TRUE(url.startsWith("https://")) << url.toStdString();
  EXPECT_EQ(ui->count(), 0);
}

// The main menu enables "Toimingute &import" when the window is registered, by its old key.
TEST_F(ImportWindowTest, TheWindowIsRegisteredForTheMainMenu) {
  RegisterDialog(ImportWindow::staticMetaObject, nullptr);
  RegisterImportWindows();
  EXPECT_TRUE(FindDialogRunner("TFImportForm"));
  RegisterDialog(ImportWindow::staticMetaObject, nullptr);
}

TEST(BankPagesTest, SettingsReplaceTheDefaultPages) {
  QTemporaryDir dir;
  const QString ini = dir.filePath("sentor.ini");
  QFile f(ini);
  f.open(QIODevice::WriteOnly);
  f.write("[Import]\nSebUrl=https://example.ee/seb\nLhvUrl=  \n");
  f.close();
  const auto set = BankPages(ini);
  const auto none = BankPages(QString());
  ASSERT_EQ(set.size(), none.size());
  for (size_t i = 0; i < set.size(); ++i) {
    EXPECT_EQ(none[i].url, none[i].defaultUrl);
    EXPECT_EQ(set[i].url, set[i].key == "SebUrl" ? QString("https://example.ee/seb") : set[i].defaultUrl)
        << set[i].key.toStdString();
  }
}

}  // namespace
