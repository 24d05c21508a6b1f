// Printing of report grids: settings in print.ini, the page layout, the
// settings dialog and the preview of the report windows, and a real PDF.
#include "ReportFixture.h"
#include "widgets/ReportGrid.h"
#include "reports/MonthlyReportWindow.h"
#include "reports/AnnualReportWindow.h"
#include "reports/GridPrinter.h"
#include "reports/PayeeListWindow.h"
#include "reports/PrintPreview.h"
#include "reports/PrintSettingsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QListWidget>
#include <QStackedWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <QTimer>

#include <functional>
#include <numeric>

using namespace sentor;
using namespace sentor::test;

namespace {

// Resolution shared by the image device and the page-height conversion, so 1 mm is 100 / 25.4 ≈
// 3.94 device units; expected positions below convert millimetres with the same factor.
constexpr double kDpi = 100;

// A report-like grid: heading, a root over three columns, groups over two,
// then rows enough for several pages; column 3 hidden.
void FillGrid(ReportGrid& g, int rows) {
  // Row 0 is the heading, row 1 the root and rows 2..rows the data, so the grid has rows + 1 rows;
  // setCell and mergeCells take the column first, then the row.
  g.setNumCols(6);
  g.setNumRows(rows + 1);
  g.setCell(0, 0, "Tulu/kulu");
  // The heading text spans columns 0–2, as the root in row 1 does.
  g.mergeCells(0, 0, 3);
  g.setCell(3, 0, "hidden");
  g.setCell(4, 0, "Eelarve");
  g.setCell(5, 0, "Märts, 2009");
  // Column 3 holds each row's number but is hidden, so layout tests can check that no printed cell
  // comes from it.
  g.setColumnHidden(3, true);
  g.setColumnWidth(0, 14);  // indents, as the report windows size them
  g.setColumnWidth(1, 14);
  g.setCell(0, 1, "Väljaminekud");
  g.mergeCells(0, 1, 3);
  // Rows where r % 5 == 2 (2, 7, 12, …) are groups spanning columns 1–2; every other row is a
  // category in column 2, with the empty indent columns 0–1 merged.
  for (int r = 2; r <= rows; ++r) {
    if (r % 5 == 2) {
      g.setCell(1, r, QString("Grupp %1").arg(r));
      g.mergeCells(1, r, 2);
    } else {
      g.setCell(2, r, QString("Kategooria %1").arg(r));
      g.mergeCells(0, r, 2);
    }
    g.setCell(3, r, QString::number(r));
    g.setCell(4, r, "1 234,56");
    g.setCell(5, r, QString("%1,00").arg(r));
  }
}

QImage Device() {
  QImage img(1, 1, QImage::Format_RGB32);
  img.setDotsPerMeterX(static_cast<int>(kDpi / 0.0254));
  img.setDotsPerMeterY(static_cast<int>(kDpi / 0.0254));
  return img;
}

// Converts paperMm() from millimetres to device units at kDpi before laying out; for example, 210
// becomes 210 / 25.4 × 100 ≈ 826.8.
std::vector<PrintPage> Pages(const GridPrinter& p) {
  QImage dev = Device();
  return p.reportLayout(&dev, p.paperMm() / 25.4 * kDpi);
}

}  // namespace

// Round-trips a changed value of each field through one section of print.ini, then checks the raw
// key names and how unreadable values are handled.
TEST(PrintSettingsFile, EveryKeySurvivesTheIniFile) {
  QTemporaryDir dir;
  const QString ini = dir.path() + "/print.ini";
  PrintSettings defaults = PrintSettings::defaults(QFont("DejaVu Sans", 9));
  EXPECT_FALSE(defaults.load(ini, "MONTHPRINTSETTINGS"));  // no file: built-in defaults stay

  // Fields are set away from their defaults where possible, so a field that is not written or not
  // read back makes the comparison with s fail.
  PrintSettings s = defaults;
  s.columnSpacing = 3.5;
  s.rowSpacing = 0.5;
  s.titleSpacing = 7;
  s.fixedHeight = 8;
  s.fixedWidth = 30;
  s.useFixedHeight = s.useFixedWidth = s.centered = s.noAutoSize = s.useDisplFont = s.useDefOrientation = true;
  s.repeatFixedRows = s.repeatFixedCols = false;
  s.borders = PrintBorders::AroundVertical;
  s.borderStyle = Qt::DotLine;
  s.date = PrintPos::BottomLeft;
  s.pageNr = PrintPos::TopRight;
  s.title = PrintPos::TopLeft;
  s.time = PrintPos::BottomRight;
  s.dateFormat = "d.m.yy";
  s.titleText = "Aruanne";
  // The empty middle line and the leading blanks of the last line must come back exactly.
  s.titleLines = {"Kulud, tulud", "", "  taandega"};
  s.headerSize = 12;
  s.footerSize = 14;
  s.leftSize = 21;
  s.rightSize = 9;
  s.fitToPage = FitToPage::Never;
  s.font.size = 11;
  s.font.italic = true;
  s.headerFont.color = QColor("#336699");
  s.footerFont.bold = true;
  s.pageNumSep = "/";
  s.pagePrefix = "Lk ";
  s.pageSuffix = " ";
  s.orientation = QPageLayout::Portrait;
  s.save(ini, "MONTHPRINTSETTINGS");

  PrintSettings back = defaults;
  ASSERT_TRUE(back.load(ini, "MONTHPRINTSETTINGS"));
  EXPECT_TRUE(back == s);
  PrintSettings other = defaults;
  // load returns true here although only MONTHPRINTSETTINGS was written, so its result tracks
  // whether the file was read; fields with no key keep the values they had.
  ASSERT_TRUE(other.load(ini, "PRINTSETTINGS"));  // another window's section is untouched
  EXPECT_TRUE(other == defaults);

  // Reads the file directly, so this list pins the key names that are stored; renaming a key in
  // save or load breaks it.
  QSettings raw(ini, QSettings::IniFormat);
  raw.beginGroup("MONTHPRINTSETTINGS");
  for (const char* key : {"ColumnSpacing",
                          "RowSpacing",
                          "TitleSpacing",
                          "FixedHeight",
                          "FixedWidth",
                          "Centered",
                          "NoAutoSize",
                          "UseFixedHeight",
                          "UseFixedWidth",
                          "RepeatFixedRows",
                          "RepeatFixedCols",
                          "UseDisplFont",
                          "UseDefOrientation",
                          "Borders",
                          "BorderStyle",
                          "Date",
                          "PageNr",
                          "Title",
                          "Time",
                          "DateFormat",
                          "TitleText",
                          "FooterSize",
                          "HeaderSize",
                          "LeftSize",
                          "RightSize",
                          "FitToPage",
                          "FontName",
                          "FontSize",
                          "FontStyle",
                          "FontColor",
                          "HeaderFontName",
                          "HeaderFontColor",
                          "FooterFontName",
                          "FooterFontStyle",
                          "PageNumSep",
                          "PageSuffix",
                          "PagePrefix",
                          "Orientation",
                          "TitleLines"})
    EXPECT_TRUE(raw.contains(key)) << key;

  // Nonsense in the file keeps the values it cannot be read as.
  raw.setValue("LeftSize", "lai");
  // A position name that matches no value is rejected in the same way as the non-numeric LeftSize.
  raw.setValue("Date", "Kuskil");
  // A size of zero is also refused, so the default font size stays.
  raw.setValue("FontSize", 0);
  raw.sync();
  PrintSettings odd = defaults;
  odd.load(ini, "MONTHPRINTSETTINGS");
  EXPECT_EQ(odd.leftSize, defaults.leftSize);
  EXPECT_EQ(odd.date, defaults.date);
  EXPECT_EQ(odd.font.size, defaults.font.size);
}

// With the default format, the date is zero-padded as day, month and four-digit year; in "d.m.yy",
// m stands for the month, giving 7.3.09. Without a separator the page count is left out of the
// page text.
TEST(PrintSettingsFile, DateAndPageTexts) {
  PrintSettings s;
  EXPECT_EQ(s.formatDate(QDate(2009, 3, 7)), "07.03.2009");
  s.dateFormat = "d.m.yy";
  EXPECT_EQ(s.formatDate(QDate(2009, 3, 7)), "7.3.09");
  EXPECT_EQ(s.pageText(2, 5), "- 2 -");
  s.pageNumSep = "/";
  EXPECT_EQ(s.pageText(2, 5), "- 2/5 -");
}

// 120 data rows at the default font need at least three pages; setNow fixes the clock so the date
// text can be compared.
TEST(GridPrinterLayout, PagesWithTitleDateNumbersAndRepeatedHeadings) {
  ReportGrid grid;
  FillGrid(grid, 120);
  PrintSettings s = PrintSettings::defaults(QFont("DejaVu Sans", 9));
  GridPrinter printer(&grid, s);
  printer.setNow(QDateTime(QDate(2009, 3, 7), QTime(14, 5)));
  const std::vector<PrintPage> pages = Pages(printer);
  ASSERT_GE(pages.size(), 3u);
  const QSizeF paper = pages[0].paper;
  // The default orientation is landscape.
  EXPECT_GT(paper.width(), paper.height());  // landscape

  std::vector<int> printed;
  for (size_t i = 0; i < pages.size(); ++i) {
    SCOPED_TRACE(i);
    const PrintPage& p = pages[i];
    // Title lines at the top centre, the date at the top right, on the title's first line.
    const auto titles = p.itemsWithRole(PrintItem::Title);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0]->text, "Nimekiri");
    EXPECT_TRUE(titles[0]->flags & Qt::AlignHCenter);
    // The title is centred between a 15 mm left margin and a 10 mm right one; for a 297 mm wide
    // page that is (15 + 287) / 2 = 151 mm, or about 594.5 units at kDpi.
    EXPECT_NEAR(titles[0]->rect.center().x(), (15 + (paper.width() / kDpi * 25.4 - 10)) / 2 / 25.4 * kDpi, 1);
    const auto dates = p.itemsWithRole(PrintItem::Date);
    ASSERT_EQ(dates.size(), 1u);
    EXPECT_EQ(dates[0]->text, "07.03.2009");
    EXPECT_TRUE(dates[0]->flags & Qt::AlignRight);
    // The date shares the top line of the title, within half a unit.
    EXPECT_NEAR(dates[0]->rect.top(), titles[0]->rect.top(), 0.5);
    // The date ends at the 10 mm right margin, which is about 39.4 units from the paper edge.
    EXPECT_NEAR(dates[0]->rect.right(), paper.width() - 10 / 25.4 * kDpi, 1);
    EXPECT_EQ(dates[0]->color, QColor(Qt::blue));
    // The page number at the bottom centre.
    const auto numbers = p.itemsWithRole(PrintItem::PageNumber);
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0]->text, QString("- %1 -").arg(i + 1));
    EXPECT_TRUE(numbers[0]->flags & Qt::AlignHCenter);
    // The page number sits in the bottom tenth of the paper.
    EXPECT_GT(numbers[0]->rect.top(), paper.height() * 0.9);
    // The heading row on every page, in the header font's blue, above the rows.
    EXPECT_EQ(p.rows().front(), 0);
    EXPECT_EQ(p.rowTexts(0), (QStringList{"Tulu/kulu", "Eelarve", "Märts, 2009"}));
    for (const PrintItem* h : p.itemsWithRole(PrintItem::Heading)) EXPECT_EQ(h->color, QColor(Qt::blue));
    // All cells fall between the title and the page number, so the header and footer bands never
    // overlap the grid.
    EXPECT_GT(p.itemsWithRole(PrintItem::Cell).front()->rect.top(), titles[0]->rect.bottom());
    EXPECT_LT(p.itemsWithRole(PrintItem::Cell).back()->rect.bottom(), numbers[0]->rect.top());
    // No borders by default, nothing of the hidden column.
    EXPECT_TRUE(p.itemsWithRole(PrintItem::Border).empty());
    for (const PrintItem* c : p.itemsWithRole(PrintItem::Cell)) EXPECT_NE(c->col, 3);
    // Collects the data rows from all pages so the check below finds any row that is dropped or
    // duplicated at a page break.
    for (int r : p.rows())
      if (r > 0) printed.push_back(r);
  }
  // Every row once, in order.
  std::vector<int> all(120);
  // The expected rows are 1 to 120; row 0 is left out because it is repeated on each page.
  std::iota(all.begin(), all.end(), 1);
  EXPECT_EQ(printed, all);

  // Merged names as on the screen: a root over three columns, a group over two.
  const PrintPage& first = pages[0];
  // Searches only the first page, where the root, the first group and the first category all
  // appear.
  auto cellOf = [&](int col, int row) -> const PrintItem* {
    for (const PrintItem* c : first.itemsWithRole(PrintItem::Cell))
      if (c->col == col && c->row == row) return c;
    return nullptr;
  };
  const PrintItem* root = cellOf(0, 1);
  const PrintItem* group = cellOf(1, 2);
  const PrintItem* category = cellOf(2, 3);
  const PrintItem* budget = cellOf(4, 3);
  ASSERT_TRUE(root && group && category && budget);
  // A merged cell reaches the right edge of the last column it spans, so the root (over three
  // columns) and the group (over two) both end where the category in column 2 ends.
  EXPECT_NEAR(root->rect.right(), category->rect.right(), 0.5);
  EXPECT_NEAR(group->rect.right(), category->rect.right(), 0.5);
  // Left edges step right by the 14-wide indent columns 0 and 1.
  EXPECT_LT(root->rect.left(), group->rect.left());
  EXPECT_LT(group->rect.left(), category->rect.left());
  EXPECT_LT(category->rect.right(), budget->rect.left());
}

// Each case starts from a copy of the defaults, changes it and checks the pages;
// setRepeatColumns(3) makes columns 0–2 print again on each page that continues to the right.
TEST(GridPrinterLayout, SettingsChangeTheLayout) {
  ReportGrid grid;
  FillGrid(grid, 20);
  const PrintSettings base = PrintSettings::defaults(QFont("DejaVu Sans", 9));
  struct Case {
    const char* what;
    std::function<void(PrintSettings&)> change;
    std::function<void(const std::vector<PrintPage>&)> check;
  };
  const Case cases[] = {
      {"borders on every cell", [](PrintSettings& s) { s.borders = PrintBorders::Single; },
       [](const std::vector<PrintPage>& p) { EXPECT_GT(p[0].itemsWithRole(PrintItem::Border).size(), 40u); }},
      {"portrait", [](PrintSettings& s) { s.orientation = QPageLayout::Portrait; },
       [](const std::vector<PrintPage>& p) { EXPECT_LT(p[0].paper.width(), p[0].paper.height()); }},
      {"no date, page numbers with their count at the top left",
       [](PrintSettings& s) {
         s.date = PrintPos::None;
         s.pageNr = PrintPos::TopLeft;
         s.pageNumSep = "/";
       },
       [](const std::vector<PrintPage>& p) {
         EXPECT_TRUE(p[0].itemsWithRole(PrintItem::Date).empty());
         ASSERT_EQ(p[0].itemsWithRole(PrintItem::PageNumber).size(), 1u);
         // The 20-row grid fits on one page, so the count after the separator is 1.
         EXPECT_EQ(p[0].itemsWithRole(PrintItem::PageNumber)[0]->text, "- 1/1 -");
         EXPECT_TRUE(p[0].itemsWithRole(PrintItem::PageNumber)[0]->flags & Qt::AlignLeft);
       }},
      {"headings on the first page only",
       [](PrintSettings& s) {
         s.repeatFixedRows = false;
         // A 40-point font that may not shrink forces the rows onto a second page, and the last
         // page then has no heading row.
         s.font.size = 40;
         s.fitToPage = FitToPage::Never;
       },
       [](const std::vector<PrintPage>& p) {
         ASSERT_GE(p.size(), 2u);
         EXPECT_EQ(p[0].rows().front(), 0);
         EXPECT_NE(p.back().rows().front(), 0);
       }},
      {"a wide grid shrinks to the page", [](PrintSettings& s) { s.font.size = 60; },
       [](const std::vector<PrintPage>& p) {
         double right = 0;
         for (const PrintItem* c : p[0].itemsWithRole(PrintItem::Cell)) right = std::max(right, c->rect.right());
         EXPECT_LE(right, p[0].paper.width() - 10 / 25.4 * kDpi + 1);
         EXPECT_LT(p[0].itemsWithRole(PrintItem::Cell)[0]->font.pointSizeF(), 60);
       }},
      {"a wide grid that may not shrink continues on further pages, names repeated",
       [](PrintSettings& s) {
         // At 50 points with no shrinking, the columns split across pages: page 1 ends before
         // column 5, and page 2 repeats columns 0–2 before it.
         s.font.size = 50;
         s.fitToPage = FitToPage::Never;
       },
       [](const std::vector<PrintPage>& p) {
         ASSERT_GE(p.size(), 2u);
         EXPECT_TRUE(p[0].rowTexts(2).contains("Grupp 2"));
         EXPECT_TRUE(p[1].rowTexts(2).contains("Grupp 2"));
         EXPECT_TRUE(p[1].rowTexts(2).contains("2,00"));
         // The amount in column 5 of row 2 appears only on the continuation page.
         EXPECT_FALSE(p[0].rowTexts(2).contains("2,00"));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrintSettings s = base;
    c.change(s);
    GridPrinter printer(&grid, s);
    printer.setRepeatColumns(3);
    c.check(Pages(printer));
  }
}

// Prints a 150-row grid to a real PDF and reads it back through pdftotext, so the test is skipped
// where that tool is absent.
TEST(GridPrinterPdf, PrintedPdfHoldsTitleDateAndPageNumbers) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  ReportGrid grid;
  FillGrid(grid, 150);
  PrintSettings s = PrintSettings::defaults(QFont("DejaVu Sans", 9));
  // The second, empty title line must not stop the first one from being printed.
  s.titleLines = {"Kuu kokkuvõte", ""};
  GridPrinter printer(&grid, s);
  QTemporaryDir dir;
  const QString file = dir.path() + "/aruanne.pdf";
  ASSERT_TRUE(printer.printToPdf(file));
  const QString text = PdfText(file);
  EXPECT_TRUE(text.contains("Kuu kokkuvõte"));
  // setNow is not called here, so the date printed is the current one.
  EXPECT_TRUE(text.contains(QDate::currentDate().toString("dd.MM.yyyy")));
  // pdftotext closes up the blanks around the number.
  EXPECT_TRUE(text.contains(QRegularExpression("-\\s*1\\s*-"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QRegularExpression("-\\s*5\\s*-")));
  // The last row reaches the PDF, so every page was written.
  EXPECT_TRUE(text.contains("Kategooria 150"));
  EXPECT_TRUE(text.contains("Märts, 2009"));
}

using ReportPrinting = ReportDb;

// Drives the settings dialog twice: a cancelled edit must change nothing and write no file, while
// an accepted one is saved to MONTHPRINTSETTINGS and read again by a new window.
TEST_F(ReportPrinting, SettingsFromTheDialogSurviveAReopen) {
  start();
  PrintSettings chosen;
  {
    std::unique_ptr<MonthlyReportWindow> w(new MonthlyReportWindow(dm));
    w->loadContents();
    const PrintSettings before = w->printSetup();
    // The button row, and help from "&Spikker" and F1 on the report's topic;
    // Katkesta changes nothing.
    WhenOpen<PrintSettingsDialog>([this](PrintSettingsDialog* d) {
      QStringList captions;
      for (const char* name : {"BOK", "BCancel", "BHelp"}) captions << Control<QPushButton>(*d, name)->text();
      EXPECT_EQ(captions, (QStringList{"OK", "Katkesta", "&Spikker"}));
      EXPECT_TRUE(Control<QPushButton>(*d, "BOK")->isDefault());
      // Clears the recorded calls so helpFiles() counts only the two requests that follow: the
      // button and F1 pressed in the title editor.
      ui->calls.clear();
      Control<QPushButton>(*d, "BHelp")->click();
      d->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(d));
      QTest::keyClick(Control<QPlainTextEdit>(*d, "TitleEdit"), Qt::Key_F1);
      EXPECT_EQ(ui->helpFiles().size(), 2);
      for (const QString& f : ui->helpFiles()) EXPECT_TRUE(f.endsWith("/110.html")) << f.toStdString();
      Control<QDoubleSpinBox>(*d, "LeftSpin")->setValue(40);
      // LeftSpin is changed before the cancel, so the checks below show that the cancel discards
      // edits.
      Control<QPushButton>(*d, "BCancel")->click();
    });
    w->editPrintSettings();
    EXPECT_TRUE(w->printSetup() == before);
    EXPECT_FALSE(QFile::exists(dir.path() + "/print.ini"));

    WhenOpen<PrintSettingsDialog>([](PrintSettingsDialog* d) {
      QStringList pages;
      const QListWidget* list = Control<QListWidget>(*d, "PageList");
      for (int i = 0; i < list->count(); ++i) pages << list->item(i)->text();
      EXPECT_EQ(pages, (QStringList{"Äärised", "Üldine", "Kirjad", "Kuupäev ja kellaaeg", "Pealkiri", "Leheküljed",
                                    "Veerised", "Vahed", "Paigutus"}));
      EXPECT_EQ(Control<QStackedWidget>(*d, "Pages")->count(), 9);
      // The default titleLines {"Nimekiri", ""} are shown joined by newlines, which leaves a
      // trailing line break.
      EXPECT_EQ(Control<QPlainTextEdit>(*d, "TitleEdit")->toPlainText(), "Nimekiri\n");
      EXPECT_FALSE(d->previewImage().isNull());
      Control<QPlainTextEdit>(*d, "TitleEdit")->setPlainText("Kodu kulud\nmärts");
      Control<QRadioButton>(*d, "PortraitRadio")->setChecked(true);
      Control<QDoubleSpinBox>(*d, "LeftSpin")->setValue(25);
      // The combo's index follows the order of the PrintBorders values.
      Control<QComboBox>(*d, "BordersCombo")->setCurrentIndex(static_cast<int>(PrintBorders::Horizontal));
      Control<QCheckBox>(*d, "RepeatRowsCheck")->setChecked(false);
      Control<QPushButton>(*d, "BOK")->click();
    });
    w->editPrintSettings();
    chosen = w->printSetup();
    EXPECT_EQ(chosen.titleLines, (QStringList{"Kodu kulud", "märts"}));
    EXPECT_EQ(chosen.orientation, QPageLayout::Portrait);
  }
  // Read after the block has destroyed the window, so the values come from what was saved, not
  // from a window still open.
  QSettings ini(dir.path() + "/print.ini", QSettings::IniFormat);
  // The orientation is stored as text, not as a number.
  EXPECT_EQ(ini.value("MONTHPRINTSETTINGS/Orientation").toString(), "Portrait");
  EXPECT_EQ(ini.value("MONTHPRINTSETTINGS/LeftSize").toDouble(), 25.0);

  std::unique_ptr<MonthlyReportWindow> again(new MonthlyReportWindow(dm));
  again->loadContents();
  EXPECT_TRUE(again->printSetup() == chosen);
  // The annual window reads PRINTSETTINGS, which the monthly window never wrote, so it keeps the
  // built-in defaults.
  std::unique_ptr<AnnualReportWindow> annual(new AnnualReportWindow(dm));  // its own section, still the defaults
  annual->loadContents();
  EXPECT_EQ(annual->printSetup().titleLines, (QStringList{"Nimekiri", ""}));
  EXPECT_EQ(annual->printSetup().orientation, QPageLayout::Landscape);
}

// What the printer dialog chose is printed; one that cannot be opened is said.
TEST_F(ReportPrinting, PreviewSaysWhenPrintingCannotStart) {
  // Runs the preview twice: once with a writable PDF path, and once with a path inside a folder
  // that is never created.
  start();
  std::unique_ptr<MonthlyReportWindow> w(new MonthlyReportWindow(dm));
  w->loadContents();
  struct Case {
    const char* file;  // inside the test's folder
    bool printed;
  };
  for (const Case c : {Case{"aruanne.pdf", true}, Case{"puudub/aruanne.pdf", false}}) {
    const QString file = dir.path() + "/" + c.file;
    WhenOpen<PrintPreview>([&](PrintPreview* p) {
      p->printer()->setOutputFormat(QPrinter::PdfFormat);
      p->printer()->setOutputFileName(file);
      const int before = ui->count();
      // printPages reports failure instead of throwing; exactly one message is added for the
      // failure and none for success, and the preview stays open in both cases.
      EXPECT_EQ(p->printPages(), c.printed) << c.file;
      EXPECT_EQ(ui->count() - before, c.printed ? 0 : 1) << c.file;
      EXPECT_EQ(QFile::exists(file), c.printed) << c.file;
      EXPECT_TRUE(p->isVisible());
      Control<QPushButton>(*p, "BClose")->click();
    });
    w->printReport();
  }
  // The error names the full path that could not be written.
  EXPECT_EQ(
      ui->lastText(),
      QString("Printimist ei õnnestunud alustada: faili \"%1/puudub/aruanne.pdf\" ei saa kirjutada.").arg(dir.path()));
  EXPECT_EQ(ui->lastMessage()->msgKind, MsgKind::Error);
}

// One March expense of 1234.5 must reach the printed PDF, formatted with a blank thousands
// separator and a decimal comma.
TEST_F(ReportPrinting, PreviewPrintsThePdfOfTheReport) {
  if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext (poppler-utils) missing";
  expense(kFamilyAcc, QDate(year, 3, 15), 21, 1234.5);
  start();
  std::unique_ptr<MonthlyReportWindow> w(new MonthlyReportWindow(dm));
  // Index 2 of MonthCombo is March, which the check on the report caption expects.
  Control<QComboBox>(*w, "MonthCombo")->setCurrentIndex(2);
  w->loadContents();
  Control<QComboBox>(*w, "YearCombo")->setCurrentText(QString::number(year));
  const QString pdf = dir.path() + "/kuu";
  QStringList buttons;
  QString title;
  int pages = 0;
  WhenOpen<PrintPreview>([&](PrintPreview* p) {
    title = p->windowTitle();
    for (const char* name : {"BPrev", "BNext", "BPrint", "BClose"}) buttons << Control<QPushButton>(*p, name)->text();
    pages = p->pageCount();
    // The queued name has no extension, and the check below expects the saved file under that name
    // plus ".pdf".
    ui->fileNames.push_back(pdf);
    Control<QPushButton>(*p, "BPdf")->click();
    EXPECT_TRUE(p->isVisible());  // stays open after printing
    Control<QPushButton>(*p, "BClose")->click();
  });
  w->printReport();
  EXPECT_EQ(title, "Eelvaade");
  EXPECT_EQ(buttons, (QStringList{"Eelmine", "Järgmine", "Prindi", "Sulge"}));
  // A single expense fits on one page.
  EXPECT_EQ(pages, 1);
  ASSERT_TRUE(QFile::exists(pdf + ".pdf"));
  const QString text = PdfText(pdf + ".pdf");
  EXPECT_TRUE(text.contains("Nimekiri"));
  EXPECT_TRUE(text.contains(QString("Kuu kokkuvõte: Märts %1, Kõik").arg(year)));
  EXPECT_TRUE(text.contains(QDate::currentDate().toString("dd.MM.yyyy")));
  EXPECT_TRUE(text.contains(QRegularExpression("-\\s*1\\s*-")));
  EXPECT_TRUE(text.contains("1 234,50"));
  EXPECT_TRUE(text.contains("Elekter"));
}

// Each report grid keeps its settings in the print.ini section it has always
// had, so that settings saved by earlier versions are found again.
TEST_F(ReportPrinting, EachWindowInItsOwnSectionOfPrintIni) {
  // Removing the file before each window is opened means the saved sections of earlier cases
  // cannot satisfy the check; each window must write exactly one group, its own.
  start();
  struct Case {
    std::function<GridReportWindow*()> make;
    const char* section;
  };
  const Case cases[] = {
      {[this] { return new MonthlyReportWindow(dm); }, "MONTHPRINTSETTINGS"},
      {[this] { return new AnnualReportWindow(dm); }, "PRINTSETTINGS"},
      {[this] { return new PayeeListWindow(dm); }, "COMPANYPRINTSETTINGS"},
      {[this] { return new PayerListWindow(dm); }, "COMPANYINCOMEPRINTSETTINGS"},
  };
  const QString file = dir.path() + "/print.ini";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    QFile::remove(file);
    std::unique_ptr<GridReportWindow> w(c.make());
    // Accepting the dialog without changes still writes the section.
    WhenOpen<PrintSettingsDialog>([](PrintSettingsDialog* d) { Control<QPushButton>(*d, "BOK")->click(); });
    w->editPrintSettings();
    EXPECT_EQ(QSettings(file, QSettings::IniFormat).childGroups(), QStringList{c.section});
  }
}

// The desktop's print key prints the report whose window has the focus, and
// its hint names the key.
TEST_F(ReportPrinting, PrintKeyPrintsTheReportInFront) {
  // The window is made active and focus is given to a combo box, so the print key has to reach the
  // report through the focused window, not through a button.
  start();
  std::unique_ptr<MonthlyReportWindow> w(new MonthlyReportWindow(dm));
  w->loadContents();
  w->show();
  QApplication::setActiveWindow(w.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  QWidget* month = Control<QComboBox>(*w, "MonthCombo");
  month->setFocus();
  bool previewed = false;
  WhenOpen<PrintPreview>([&](PrintPreview* p) {
    previewed = true;
    Control<QPushButton>(*p, "BClose")->click();
  });
  QTest::keySequence(month, QKeySequence(QKeySequence::Print));
  EXPECT_TRUE(previewed);
  // NativeText gives the key as the platform shows it; an empty text would mean the platform binds
  // no print key, and the tooltip could not be checked.
  const QString key = QKeySequence(QKeySequence::Print).toString(QKeySequence::NativeText);
  ASSERT_FALSE(key.isEmpty());
  EXPECT_EQ(Control<QToolButton>(*w, "BPrint")->toolTip(), "Päringu väljatrükk (" + key + ")");
}
