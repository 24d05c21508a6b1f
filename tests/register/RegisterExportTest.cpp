// The register's export read back from the workbook: the rows shown (account
// and filter), captions, dates and amounts a spreadsheet can count with, the
// question before overwriting, and a file that cannot be written.
#include "ChildRun.h"
#include "RegisterWindowFixture.h"
#include "XlsxRead.h"
#include "common/SafeFile.h"
#include "core/AppSettings.h"
#include "register/RegisterExport.h"

#include <QCryptographicHash>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QToolButton>

using namespace sentor;
using namespace sentor::test;

namespace {

class RegisterExportTest : public RegisterWindowTest {
 protected:
  QString file(const QString& name) const { return QDir(files.path()).filePath(name); }
  QTemporaryDir files;
};

TEST_F(RegisterExportTest, TheShownRowsWithTheFilterApplied) {
  addBook();
  start();
  openWindow();
  RegisterFilter f;
  f.from = QDate(2008, 3, 3);
  f.to = QDate(2008, 3, 31);
  f.amountMode = AmountMode::Greater;
  f.amount1 = Cents(1500);
  w->applyFilter(f);
  ASSERT_EQ(shownIds(), (std::vector<qint64>{2, 5}));
  ui->fileNames.push_back(file("märts"));  // no extension: the workbook's is added
  Control<QToolButton>(*w, "BExport")->click();
  ASSERT_EQ(ui->texts(), QStringList{"Eksport lõppes edukalt."});
  const UiCall& dialog = ui->calls.front();
  EXPECT_EQ(dialog.kind, UiCall::SaveFile);
  EXPECT_EQ(dialog.filter, "Exceli failid|*.xlsx|Kõik failid|*");

  const XlsxSheet s = ReadXlsx(file("märts.xlsx"));
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.name, "Pank");  // the account's
  EXPECT_EQ(s.footer, "&CLehekülg &P / &N");
  ASSERT_EQ(s.rows.size(), 3u);
  const QStringList captions{"Kuupäev", "Maksja/saaja", "Selgitus", "Summa"};
  for (size_t c = 0; c < 4; ++c) {
    EXPECT_EQ(s.at(0, c).value, captions[static_cast<int>(c)]);
    EXPECT_TRUE(s.at(0, c).bold) << c;
  }
  // Dates as dates, amounts as numbers with two decimals.
  EXPECT_TRUE(s.at(1, 0).number);
  EXPECT_EQ(s.at(1, 0).value.toInt(), XlsxDateSerial(2008, 3, 3));
  EXPECT_EQ(s.at(1, 0).format, "dd.mm.yyyy");
  EXPECT_EQ(s.at(1, 1).value, "Selver");
  EXPECT_EQ(s.at(1, 2).value, "Toit ja elekter");
  EXPECT_TRUE(s.at(1, 3).number);
  EXPECT_EQ(s.at(1, 3).value.toDouble(), -100);
  EXPECT_EQ(s.at(1, 3).format, "#,##0.00");
  EXPECT_FALSE(s.at(1, 3).bold);
  EXPECT_EQ(s.at(2, 0).value.toInt(), XlsxDateSerial(2008, 3, 7));
  EXPECT_EQ(s.at(2, 2).value, "Leib & piim");
  EXPECT_EQ(s.at(2, 3).value.toDouble(), -20.5);
  // The list is as it was.
  EXPECT_EQ(shownIds(), (std::vector<qint64>{2, 5}));
}

TEST_F(RegisterExportTest, AnExistingFileIsOverwrittenOnlyAfterYes) {
  addBook();
  start();
  openWindow();
  const QString old = file("konto.xlsx");
  {
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("vana");
  }
  // No: the file dialog again; cancelled there, nothing is written.
  ui->fileNames.push_back(old);
  ui->answers.push_back(Answer::No);
  Control<QToolButton>(*w, "BExport")->click();
  EXPECT_EQ(ui->texts(), QStringList{"Fail on juba olemas. Kas kirjutame üle?"});
  EXPECT_EQ(ui->lastMessage()->buttons.defaultButton, Answer::No);  // the old file is safe from a hasty Enter
  int dialogs = 0;
  for (const UiCall& c : ui->calls) dialogs += c.kind == UiCall::SaveFile;
  EXPECT_EQ(dialogs, 2);
  EXPECT_FALSE(ReadXlsx(old).ok);

  // Yes: written over; the next dialog starts in the same folder.
  ui->calls.clear();
  ui->fileNames.push_back(old);
  ui->answers.push_back(Answer::Yes);
  Control<QToolButton>(*w, "BExport")->click();
  EXPECT_EQ(ui->texts(), (QStringList{"Fail on juba olemas. Kas kirjutame üle?", "Eksport lõppes edukalt."}));
  const XlsxSheet s = ReadXlsx(old);
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.rows.size(), 6u);  // captions and Pank's five rows
  EXPECT_EQ(s.at(5, 1).value, "O'Brien");
  ui->calls.clear();
  Control<QToolButton>(*w, "BExport")->click();
  ASSERT_FALSE(ui->calls.empty());
  EXPECT_EQ(QDir(ui->calls.front().text), QDir(files.path()));
}

TEST_F(RegisterExportTest, AFileThatCannotBeWritten) {
  addBook();
  start();
  openWindow();
  // A folder that is not there is refused in the dialog's loop, with its name.
  ui->fileNames.push_back(file("puudub/konto.xlsx"));
  Control<QToolButton>(*w, "BExport")->click();
  EXPECT_EQ(ui->texts(), QStringList{QString::fromUtf8("Faili \"%1\" ei saa kirjutada: kausta \"%2\" ei ole.")
                                         .arg(file("puudub/konto.xlsx"), file("puudub"))});
  EXPECT_EQ(model().size(), 5);
}

// The book itself (also through links) and files that are not regular are
// refused in the dialog's loop, before the question about overwriting; the
// dialog comes again and the book stays as it was.
TEST_F(RegisterExportTest, TheBookAndSpecialFilesAreRefusedAndAskedAgain) {
  if (OnServer()) GTEST_SKIP() << "the book is the server's file";
  addBook();
  start();
  openWindow();
  AppSettings settings;
  settings.dbParams = db.params();
  const AppSettings before = Settings();
  SetSettings(settings);
  const QString book = db.path();
  ASSERT_EQ(::symlink(QFile::encodeName(book).constData(), QFile::encodeName(file("viit.xlsx")).constData()), 0);
  ASSERT_EQ(::link(QFile::encodeName(book).constData(), QFile::encodeName(db.dir() + "/kova.xlsx").constData()), 0);
  auto sum = [&] {
    QFile f(book);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
  };
  ASSERT_EQ(::symlink("/dev/full", QFile::encodeName(file("seade.xlsx")).constData()), 0);
  ASSERT_TRUE(QDir(files.path()).mkdir("kaust.xlsx"));
  const QByteArray was = sum();
  const struct {
    QString file;
    const char* reason;
  } cases[] = {
      {book, "see on andmebaas ise"},
      {file("viit.xlsx"), "see on andmebaas ise"},
      {db.dir() + "/kova.xlsx", "see on andmebaas ise"},
      {file("seade.xlsx"), "ei ole tavaline fail"},  // a link to a device
      {file("kaust.xlsx"), "ei ole tavaline fail"},
  };
  for (const auto& c : cases) {
    ui->calls.clear();
    ui->fileNames.push_back(c.file);
    ui->fileNames.push_back(QString());  // the dialog again: cancelled
    Control<QToolButton>(*w, "BExport")->click();
    const QStringList texts = ui->texts();
    ASSERT_EQ(texts.size(), 1) << c.file.toStdString();
    EXPECT_TRUE(texts.front().contains(QString::fromUtf8(c.reason))) << texts.front().toStdString();
    EXPECT_EQ(ui->calls.back().kind, UiCall::SaveFile);
  }
  SetSettings(before);
  EXPECT_EQ(sum(), was);
  EXPECT_TRUE(QFileInfo(file("viit.xlsx")).isSymLink());
  EXPECT_EQ(QDir(files.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
            (QStringList{"kaust.xlsx", "seade.xlsx", "viit.xlsx"}));
}

// On a full file system the export fails with its reason and leaves neither
// a part of the workbook nor a temporary file; an earlier file stays.
TEST(RegisterWorkbook, AFullDiskLeavesNothingBehind) {
  QTemporaryDir dir;
  const QString name = dir.filePath("konto.xlsx");
  {
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the earlier export");
  }
  std::vector<EntryRow> rows(20000);
  for (size_t i = 0; i < rows.size(); ++i) {
    rows[i].date = QDate(2008, 1, 1).addDays(static_cast<int>(i % 366));
    rows[i].benName = QString("Saaja %1").arg(i);
    rows[i].details = QString("Selgitus number %1, pikk ja igav").arg(i * 7919);
    rows[i].income = Cents(static_cast<qint64>(i) * 101);
  }
  const int status = RunInChild(
      [&] {
        try {
          WriteRegisterWorkbook(name, rows);
          return 0;
        } catch (const FileError& e) {
          return e.text().startsWith(QString::fromUtf8("Faili \"") + name + "\" ei saanud kirjutada") ? 10 : 11;
        }
      },
      {RLIMIT_FSIZE, 64 * 1024});
  EXPECT_EQ(status, 10);
  QFile f(name);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("the earlier export"));
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"konto.xlsx"});
}

TEST(RegisterWorkbook, ValuesKeepTheirCents) {
  QTemporaryDir dir;
  const QString name = dir.filePath("read.xlsx");
  std::vector<EntryRow> rows(3);
  rows[0].date = QDate(1999, 12, 31);
  rows[0].benName = "Õunapuu <OÜ>";
  rows[0].income = Cents(123456789);
  rows[1].income = Cents(-10);  // a row without a date or names keeps its place
  rows[2].date = QDate(2008, 2, 29);
  rows[2].details = "\"jutumärgid\"";
  rows[2].income = Cents(29);
  WriteRegisterWorkbook(name, rows);
  const XlsxSheet s = ReadXlsx(name);
  ASSERT_TRUE(s.ok);
  ASSERT_EQ(s.rows.size(), 4u);
  EXPECT_EQ(s.at(1, 0).value.toInt(), XlsxDateSerial(1999, 12, 31));
  EXPECT_EQ(s.at(1, 1).value, "Õunapuu <OÜ>");
  EXPECT_EQ(s.at(1, 3).value, "1234567.89");
  EXPECT_TRUE(s.at(2, 0).value.isEmpty());
  EXPECT_EQ(s.at(2, 3).value, "-0.1");
  EXPECT_EQ(s.at(3, 0).value.toInt(), XlsxDateSerial(2008, 2, 29));
  EXPECT_EQ(s.at(3, 2).value, "\"jutumärgid\"");
  EXPECT_EQ(s.at(3, 3).value, "0.29");
  EXPECT_EQ(WithWorkbookSuffix("/a/konto"), "/a/konto.xlsx");
  EXPECT_EQ(WithWorkbookSuffix("/a/konto.xls"), "/a/konto.xls");
}

// Texts that XML must escape or would trim, in the sheet's name and in cells,
// come back as written; a text used twice is still the same text.
TEST(RegisterWorkbook, TextsComeBackAsWritten) {
  QTemporaryDir dir;
  const QString name = dir.filePath("tekstid.xlsx");
  std::vector<EntryRow> rows(3);
  rows[0].benName = "  Mari & Jaan  ";
  rows[0].details = "a < b > c \"d\" 'e'";
  rows[1].benName = "  Mari & Jaan  ";
  rows[1].details = "rida\nteine\ttab";
  rows[2].date = QDate(1900, 3, 1);  // after the spreadsheet's 29 February 1900
  WriteRegisterWorkbook(name, rows, {}, "Mari & Jaan \"<kodu>\"");
  const XlsxSheet s = ReadXlsx(name);
  ASSERT_TRUE(s.ok);
  EXPECT_EQ(s.name, "Mari & Jaan \"<kodu>\"");
  ASSERT_EQ(s.rows.size(), 4u);
  EXPECT_EQ(s.at(1, 1).value, "  Mari & Jaan  ");
  EXPECT_EQ(s.at(1, 2).value, "a < b > c \"d\" 'e'");
  EXPECT_EQ(s.at(2, 1).value, "  Mari & Jaan  ");
  EXPECT_EQ(s.at(2, 2).value, "rida\nteine\ttab");
  EXPECT_EQ(s.at(3, 0).value, "61");
  EXPECT_EQ(s.at(3, 3).value, "0");
}

}  // namespace

// A spreadsheet refuses some characters and long names in a sheet's name.
TEST(WorkbookSheetName, IsTheAccountsNameAsASpreadsheetTakesIt) {
  const struct {
    const char* account;
    const char* sheet;
  } cases[] = {
      {"Pank", "Pank"},
      {"Arve: LHV [EUR] 1/2", "Arve_ LHV _EUR_ 1_2"},
      {"Kulud*? \\ kodu", "Kulud__ _ kodu"},
      {"'Õie' konto'", "Õie' konto"},
      {"Väga pikk kontonimi, mis ei mahu lehe nimeks ära", "Väga pikk kontonimi, mis ei mah"},
      {"   ", "Konto"},
      {"''", "Konto"},
  };
  for (const auto& c : cases) EXPECT_EQ(WorkbookSheetName(QString::fromUtf8(c.account)), QString::fromUtf8(c.sheet)) << c.account;
}
