/*
 * Shows a report grid's print settings as a list of page names beside a stack of form pages, with
 * a preview of the first printed page and OK, Cancel and Help buttons below. The constructor
 * builds the pages in list order, each filling its controls from the given settings. It then names
 * the controls, lays them out, wires every control to updatePreview and draws the first preview;
 * these later steps reach into the members the pages created. settings() reads the controls back
 * over a copy of the incoming settings, and updatePreview passes that result to the printer
 * factory and renders page 0. The three fonts live in members that the font and colour dialogs
 * edit in place.
 */
#include "reports/PrintSettingsDialog.h"

#include "common/Common.h"
#include "widgets/DialogButtons.h"
#include "reports/GridPrinter.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace sentor {

namespace {

// Preview size in pixels: updatePreview fits the paper's longer side to it, and buildPreview sizes
// the preview label from it.
constexpr int kPreviewWidth = 320;

// The item index, which is also its data, is the PrintPos value, and settings() casts currentIndex
// back, so the seven names must stay in PrintPos's order.
QComboBox* PosCombo(QWidget* parent, PrintPos value) {
  auto* c = new QComboBox(parent);
  const char* const names[] = {"Ei trüki",    "Üleval vasakul", "Üleval keskel", "Üleval paremal",
                               "All vasakul", "All keskel",     "All paremal"};
  for (int i = 0; i < 7; ++i) c->addItem(QString::fromUtf8(names[i]), i);
  c->setCurrentIndex(static_cast<int>(value));
  return c;
}

// Decimals and range are set before the value, so a value above max shows as max (250 with max 200
// shows 200.0) and 12.34 shows as 12.3.
QDoubleSpinBox* MmSpin(QWidget* parent, double value, double max) {
  auto* s = new QDoubleSpinBox(parent);
  s->setDecimals(1);
  s->setRange(0, max);
  s->setSingleStep(0.5);
  s->setSuffix(" mm");
  s->setValue(value);
  return s;
}

// spin points at the dialog member that receives the created spin box, so one MmRows call can fill
// several members.
struct MmRow {
  const char* label;
  QDoubleSpinBox** spin;
  double value;
  double max;
};

// A page of millimetre fields, one labelled row each.
void MmRows(QFormLayout* f, QWidget* page, std::initializer_list<MmRow> rows) {
  for (const MmRow& r : rows) {
    *r.spin = MmSpin(page, r.value, r.max);
    f->addRow(r.label, *r.spin);
  }
}

// Appends the page to the stack and its title to the list in the same call, so list row i always
// matches stack page i once layOut connects them; form hands the page's layout back to the caller.
QWidget* Page(QListWidget* list, QStackedWidget* pages, const QString& title, QFormLayout*& form) {
  auto* page = new QWidget(pages);
  form = new QFormLayout(page);
  form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  auto* heading = new QLabel(title, page);
  QFont f = heading->font();
  f.setBold(true);
  f.setPointSizeF(f.pointSizeF() + 1);
  heading->setFont(f);
  form->addRow(heading);
  pages->addWidget(page);
  list->addItem(title);
  return page;
}

// A 10-point bold italic font named F reads "F, 10 pt, paks, kaldkiri"; the colour is not in the
// text but is applied by showSample.
QString Describe(const PrintFont& f) {
  QString s = QString("%1, %2 pt").arg(f.name).arg(f.size);
  if (f.bold) s += ", paks";
  if (f.italic) s += ", kaldkiri";
  if (f.underline) s += ", alla joonitud";
  return s;
}

}  // namespace

// base_ keeps the incoming settings so settings() can return the fields no control covers; the
// fonts are copied apart because the font and colour buttons edit them in place.
PrintSettingsDialog::PrintSettingsDialog(const PrintSettings& settings, PrinterFactory makePrinter, int helpContext,
                                         QWidget* parent)
    : QDialog(parent),
      makePrinter_(std::move(makePrinter)),
      base_(settings),
      font_(settings.font),
      headerFont_(settings.headerFont),
      footerFont_(settings.footerFont),
      helpContext_(helpContext) {
  setWindowTitle("Väljatrüki häälestus");
  PageList = new QListWidget(this);
  PageList->setAccessibleName("Lehed");
  Pages = new QStackedWidget(this);
  // Each call appends one list row and one stack page, so this order is the order the user sees.
  addBordersPage(settings);
  addGeneralPage(settings);
  addFontsPage(settings);
  addDateTimePage(settings);
  addTitlePage(settings);
  addPageNumberPage(settings);
  addMarginsPage(settings);
  addSpacingPage(settings);
  addOrientationPage(settings);
  QGroupBox* previewBox = buildPreview();
  // The help callback passes helpContext_ as the help context number.
  const DialogButtons buttons = MakeDialogButtons(this, "BHelp", [this] {
    RunHelp(kHelpBaseName, HELP_CONTEXT, static_cast<unsigned long>(helpContext_));
  });
  connect(buttons.ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(buttons.cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Runs only after every page and the preview exist, since it calls setObjectName through each
  // control member.
  nameControls();
  layOut(previewBox, buttons.row);
  // Every change redraws the preview.
  connectPreview();
  // Nothing has changed yet to trigger a redraw, so the first preview is drawn here.
  updatePreview();
}

void PrintSettingsDialog::addBordersPage(const PrintSettings& s) {
  QFormLayout* f = nullptr;
  QWidget* page = Page(PageList, Pages, "Äärised", f);
  BordersCombo = new QComboBox(page);
  for (const char* n : {"Ilma joonteta", "Kõik jooned", "Rõhtjooned", "Püstjooned", "Ümber", "Ümber ja rõhtjooned",
                        "Ümber ja püstjooned"})
    BordersCombo->addItem(QString::fromUtf8(n));
  // The PrintBorders value is the item index, so the seven names must match that type's order.
  BordersCombo->setCurrentIndex(static_cast<int>(s.borders));
  BorderStyleCombo = new QComboBox(page);
  BorderStyleCombo->addItem("Pidev", static_cast<int>(Qt::SolidLine));
  BorderStyleCombo->addItem("Kriipsjoon", static_cast<int>(Qt::DashLine));
  BorderStyleCombo->addItem("Punktiir", static_cast<int>(Qt::DotLine));
  BorderStyleCombo->addItem("Kriips-punkt", static_cast<int>(Qt::DashDotLine));
  // Each style item carries its Qt::PenStyle; a style not among the four, say Qt::DashDotDotLine,
  // makes findData return -1, which std::max turns into the first, solid item.
  BorderStyleCombo->setCurrentIndex(std::max(0, BorderStyleCombo->findData(static_cast<int>(s.borderStyle))));
  f->addRow("&Jooned:", BordersCombo);
  f->addRow("Joone s&tiil:", BorderStyleCombo);
}

void PrintSettingsDialog::addGeneralPage(const PrintSettings& s) {
  QFormLayout* f = nullptr;
  QWidget* page = Page(PageList, Pages, "Üldine", f);
  CenteredCheck = new QCheckBox("Tabel lehe &keskele", page);
  CenteredCheck->setChecked(s.centered);
  NoAutoSizeCheck = new QCheckBox("Veerud &ekraanil oleva laiusega", page);
  NoAutoSizeCheck->setChecked(s.noAutoSize);
  FitCombo = new QComboBox(page);
  for (const char* n : {"Ei muuda suurust", "Suurenda lehe laiuseks", "Vähenda lehe laiuseks", "Alati lehe laiuseks"})
    FitCombo->addItem(QString::fromUtf8(n));
  // FitCombo's index is the FitToPage value, read back by the same cast in settings().
  FitCombo->setCurrentIndex(static_cast<int>(s.fitToPage));
  RepeatRowsCheck = new QCheckBox("&Päiseread igale lehele", page);
  RepeatRowsCheck->setChecked(s.repeatFixedRows);
  RepeatColsCheck = new QCheckBox("&Nimeveerud igale lehele", page);
  RepeatColsCheck->setChecked(s.repeatFixedCols);
  UseFixedHeightCheck = new QCheckBox("Ühesugune &reakõrgus:", page);
  UseFixedHeightCheck->setChecked(s.useFixedHeight);
  // A uniform row height may reach 100 mm and a uniform column width 300 mm.
  FixedHeightSpin = MmSpin(page, s.fixedHeight, 100);
  UseFixedWidthCheck = new QCheckBox("Ühesugune &veerulaius:", page);
  UseFixedWidthCheck->setChecked(s.useFixedWidth);
  FixedWidthSpin = MmSpin(page, s.fixedWidth, 300);
  f->addRow(CenteredCheck);
  f->addRow(NoAutoSizeCheck);
  f->addRow("Lehe &laiusele:", FitCombo);
  f->addRow(RepeatRowsCheck);
  f->addRow(RepeatColsCheck);
  // A check box stands where the label would: the fields are named apart.
  FixedHeightSpin->setAccessibleName("Reakõrgus");
  FixedWidthSpin->setAccessibleName("Veerulaius");
  f->addRow(UseFixedHeightCheck, FixedHeightSpin);
  f->addRow(UseFixedWidthCheck, FixedWidthSpin);
}

void PrintSettingsDialog::addFontsPage(const PrintSettings& s) {
  QFormLayout* f = nullptr;
  QWidget* page = Page(PageList, Pages, "Kirjad", f);
  UseDisplFontCheck = new QCheckBox("Tabelis &ekraani kiri", page);
  UseDisplFontCheck->setChecked(s.useDisplFont);
  FontSample = new QLabel(page);
  HeaderFontSample = new QLabel(page);
  FooterFontSample = new QLabel(page);
  struct FontRow {
    QLabel* sample;
    PrintFont* font;
    const char* caption;
  };
  // Each row ties a sample label to one of the dialog's own font members; those members live as
  // long as the dialog, so the button lambdas can still edit them through the pointers later.
  for (const FontRow& row : {FontRow{FontSample, &font_, "&Tabel:"}, FontRow{HeaderFontSample, &headerFont_, "&Päis:"},
                             FontRow{FooterFontSample, &footerFont_, "&Jalus:"}}) {
    auto* line = new QWidget(page);
    auto* h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    auto* bFont = new QPushButton("Kiri...", line);
    auto* bColor = new QPushButton("Värv...", line);
    row.sample->setMinimumWidth(220);
    h->addWidget(row.sample, 1);
    h->addWidget(bFont);
    h->addWidget(bColor);
    f->addRow(QString::fromUtf8(row.caption), line);
    // Shows the starting font before any button is pressed.
    showSample(*row.font, row.sample);
    PrintFont* pf = row.font;
    QLabel* sample = row.sample;
    connect(bFont, &QPushButton::clicked, this, [this, pf, sample] { chooseFont(*pf, sample); });
    connect(bColor, &QPushButton::clicked, this, [this, pf, sample] { chooseColor(*pf, sample); });
  }
  f->addRow(UseDisplFontCheck);
}

void PrintSettingsDialog::addDateTimePage(const PrintSettings& s) {
  QFormLayout* f = nullptr;
  QWidget* page = Page(PageList, Pages, "Kuupäev ja kellaaeg", f);
  DateCombo = PosCombo(page, s.date);
  DateFormatEdit = new QLineEdit(s.dateFormat, page);
  DateFormatEdit->setToolTip("d päev, m kuu, yy või yyyy aasta, näiteks dd.mm.yyyy");
  TimeCombo = PosCombo(page, s.time);
  f->addRow("&Kuupäev:", DateCombo);
  f->addRow("Kuupäeva k&uju:", DateFormatEdit);
  f->addRow("K&ellaaeg:", TimeCombo);
}

void PrintSettingsDialog::addTitlePage(const PrintSettings& s) {
  QFormLayout* f = nullptr;
  QWidget* page = Page(PageList, Pages, "Pealkiri", f);
  TitleCombo = PosCombo(page, s.title);
  // The title lines are edited as one text; settings() splits it on newlines, so an empty box
  // comes back as a single empty line.
  TitleEdit = new QPlainTextEdit(s.titleLines.join('\n'), page);
  TitleEdit->setMinimumSize(260, 90);
  f->addRow("&Asukoht:", TitleCombo);
  f->addRow("&Read:", TitleEdit);
}

void PrintSettingsDialog::addPageNumberPage(const PrintSettings& s) {
  QFormLayout* f = nullptr;
  QWidget* page = Page(PageList, Pages, "Leheküljed", f);
  PageNrCombo = PosCombo(page, s.pageNr);
  PagePrefixEdit = new QLineEdit(s.pagePrefix, page);
  PageSuffixEdit = new QLineEdit(s.pageSuffix, page);
  PageNumSepEdit = new QLineEdit(s.pageNumSep, page);
  PageNumSepEdit->setToolTip("Kui see on antud, trükitakse ka lehtede arv, näiteks 2/5");
  f->addRow("Lehekülje &number:", PageNrCombo);
  f->addRow("&Ees:", PagePrefixEdit);
  f->addRow("&Taga:", PageSuffixEdit);
  f->addRow("Lehtede arvu eral&daja:", PageNumSepEdit);
}

void PrintSettingsDialog::addMarginsPage(const PrintSettings& s) {
  QFormLayout* f = nullptr;
  QWidget* page = Page(PageList, Pages, "Veerised", f);
  // Each margin may range from 0 to 200 mm.
  MmRows(f, page,
            {{"Ü&lemine:", &HeaderSpin, s.headerSize, 200},
             {"&Alumine:", &FooterSpin, s.footerSize, 200},
             {"&Vasak:", &LeftSpin, s.leftSize, 200},
             {"&Parem:", &RightSpin, s.rightSize, 200}});
}

void PrintSettingsDialog::addSpacingPage(const PrintSettings& s) {
  QFormLayout* f = nullptr;
  QWidget* page = Page(PageList, Pages, "Vahed", f);
  // Column and row spacing may reach 50 mm, the gap between title and table 100 mm.
  MmRows(f, page,
            {{"&Veergude vahe:", &ColumnSpacingSpin, s.columnSpacing, 50},
             {"&Ridade vahe:", &RowSpacingSpin, s.rowSpacing, 50},
             {"&Pealkirja ja tabeli vahe:", &TitleSpacingSpin, s.titleSpacing, 100}});
}

void PrintSettingsDialog::addOrientationPage(const PrintSettings& s) {
  QFormLayout* f = nullptr;
  QWidget* page = Page(PageList, Pages, "Paigutus", f);
  PortraitRadio = new QRadioButton("&Püstpaigutus", page);
  LandscapeRadio = new QRadioButton("&Rõhtpaigutus", page);
  (s.orientation == QPageLayout::Portrait ? PortraitRadio : LandscapeRadio)->setChecked(true);
  UseDefOrientationCheck = new QCheckBox("Printeri &vaikepaigutus", page);
  UseDefOrientationCheck->setChecked(s.useDefOrientation);
  f->addRow(PortraitRadio);
  f->addRow(LandscapeRadio);
  f->addRow(UseDefOrientationCheck);
}

QGroupBox* PrintSettingsDialog::buildPreview() {
  auto* previewBox = new QGroupBox("Eelvaade", this);
  PreviewLabel = new QLabel(previewBox);
  PreviewLabel->setAlignment(Qt::AlignCenter);
  // Room for a page 320 px wide in A4 proportions plus 4 px on each side: 320 × 297 / 210
  // truncates to 452, so the label is at least 328 × 460.
  PreviewLabel->setMinimumSize(kPreviewWidth + 8, kPreviewWidth * 297 / 210 + 8);
  PreviewLabel->setStyleSheet("background: #8a8f96;");
  PreviewPageLabel = new QLabel(previewBox);
  PreviewPageLabel->setAlignment(Qt::AlignCenter);
  auto* pv = new QVBoxLayout(previewBox);
  pv->addWidget(PreviewLabel, 1);
  pv->addWidget(PreviewPageLabel);
  return previewBox;
}

void PrintSettingsDialog::nameControls() {
  const std::pair<QWidget*, const char*> named[] = {
      {PageList, "PageList"},
      {Pages, "Pages"},
      {BordersCombo, "BordersCombo"},
      {BorderStyleCombo, "BorderStyleCombo"},
      {CenteredCheck, "CenteredCheck"},
      {NoAutoSizeCheck, "NoAutoSizeCheck"},
      {FitCombo, "FitCombo"},
      {RepeatRowsCheck, "RepeatRowsCheck"},
      {RepeatColsCheck, "RepeatColsCheck"},
      {UseFixedHeightCheck, "UseFixedHeightCheck"},
      {FixedHeightSpin, "FixedHeightSpin"},
      {UseFixedWidthCheck, "UseFixedWidthCheck"},
      {FixedWidthSpin, "FixedWidthSpin"},
      {UseDisplFontCheck, "UseDisplFontCheck"},
      {FontSample, "FontSample"},
      {HeaderFontSample, "HeaderFontSample"},
      {FooterFontSample, "FooterFontSample"},
      {DateCombo, "DateCombo"},
      {DateFormatEdit, "DateFormatEdit"},
      {TimeCombo, "TimeCombo"},
      {TitleCombo, "TitleCombo"},
      {TitleEdit, "TitleEdit"},
      {PageNrCombo, "PageNrCombo"},
      {PagePrefixEdit, "PagePrefixEdit"},
      {PageSuffixEdit, "PageSuffixEdit"},
      {PageNumSepEdit, "PageNumSepEdit"},
      {HeaderSpin, "HeaderSpin"},
      {FooterSpin, "FooterSpin"},
      {LeftSpin, "LeftSpin"},
      {RightSpin, "RightSpin"},
      {ColumnSpacingSpin, "ColumnSpacingSpin"},
      {RowSpacingSpin, "RowSpacingSpin"},
      {TitleSpacingSpin, "TitleSpacingSpin"},
      {PortraitRadio, "PortraitRadio"},
      {LandscapeRadio, "LandscapeRadio"},
      {UseDefOrientationCheck, "UseDefOrientationCheck"},
      {PreviewLabel, "PreviewLabel"},
      {PreviewPageLabel, "PreviewPageLabel"},
  };
  // Every pointer in the list must already be set, since setObjectName is called through each one.
  for (const auto& [w, name] : named) w->setObjectName(name);
}

void PrintSettingsDialog::layOut(QGroupBox* previewBox, QLayout* buttonRow) {
  // The list is as wide as its widest page name plus 24 px.
  PageList->setFixedWidth(PageList->sizeHintForColumn(0) + 24);
  connect(PageList, &QListWidget::currentRowChanged, Pages, &QStackedWidget::setCurrentIndex);
  // The connection comes first, so selecting row 0 also shows the first page.
  PageList->setCurrentRow(0);
  auto* top = new QHBoxLayout;
  top->addWidget(PageList);
  top->addWidget(Pages, 1);
  top->addWidget(previewBox);
  auto* main = new QVBoxLayout(this);
  main->addLayout(top, 1);
  main->addLayout(buttonRow);
}

void PrintSettingsDialog::connectPreview() {
  // findChildren reaches the controls on every page, since all of them descend from the dialog.
  for (auto* w : findChildren<QComboBox*>())
    connect(w, &QComboBox::currentIndexChanged, this, &PrintSettingsDialog::updatePreview);
  for (auto* w : findChildren<QCheckBox*>()) connect(w, &QCheckBox::toggled, this, &PrintSettingsDialog::updatePreview);
  for (auto* w : findChildren<QRadioButton*>())
    connect(w, &QRadioButton::toggled, this, &PrintSettingsDialog::updatePreview);
  for (auto* w : findChildren<QDoubleSpinBox*>())
    connect(w, &QDoubleSpinBox::valueChanged, this, &PrintSettingsDialog::updatePreview);
  for (auto* w : findChildren<QLineEdit*>()) {
    // A QDoubleSpinBox holds its own QLineEdit child, whose edits valueChanged already reports, so
    // that editor is skipped.
    if (qobject_cast<QDoubleSpinBox*>(w->parentWidget())) continue;
    connect(w, &QLineEdit::textChanged, this, &PrintSettingsDialog::updatePreview);
  }
  // QPlainTextEdit is not a QLineEdit, so the title editor is wired by hand; the font and colour
  // buttons need no signal here because chooseFont and chooseColor redraw the preview themselves.
  connect(TitleEdit, &QPlainTextEdit::textChanged, this, &PrintSettingsDialog::updatePreview);
}

// Starts from base_ so fields without a control keep their incoming values, then overwrites each
// field the pages show; combos map back by index, except the border style, which is read from its
// item data.
PrintSettings PrintSettingsDialog::settings() const {
  PrintSettings s = base_;
  s.borders = static_cast<PrintBorders>(BordersCombo->currentIndex());
  s.borderStyle = static_cast<Qt::PenStyle>(BorderStyleCombo->currentData().toInt());
  s.centered = CenteredCheck->isChecked();
  s.noAutoSize = NoAutoSizeCheck->isChecked();
  s.fitToPage = static_cast<FitToPage>(FitCombo->currentIndex());
  s.repeatFixedRows = RepeatRowsCheck->isChecked();
  s.repeatFixedCols = RepeatColsCheck->isChecked();
  s.useFixedHeight = UseFixedHeightCheck->isChecked();
  s.fixedHeight = FixedHeightSpin->value();
  s.useFixedWidth = UseFixedWidthCheck->isChecked();
  s.fixedWidth = FixedWidthSpin->value();
  s.useDisplFont = UseDisplFontCheck->isChecked();
  s.font = font_;
  s.headerFont = headerFont_;
  s.footerFont = footerFont_;
  s.date = static_cast<PrintPos>(DateCombo->currentIndex());
  s.dateFormat = DateFormatEdit->text();
  s.time = static_cast<PrintPos>(TimeCombo->currentIndex());
  s.title = static_cast<PrintPos>(TitleCombo->currentIndex());
  s.titleLines = TitleEdit->toPlainText().split('\n');
  s.pageNr = static_cast<PrintPos>(PageNrCombo->currentIndex());
  s.pagePrefix = PagePrefixEdit->text();
  s.pageSuffix = PageSuffixEdit->text();
  s.pageNumSep = PageNumSepEdit->text();
  s.headerSize = HeaderSpin->value();
  s.footerSize = FooterSpin->value();
  s.leftSize = LeftSpin->value();
  s.rightSize = RightSpin->value();
  s.columnSpacing = ColumnSpacingSpin->value();
  s.rowSpacing = RowSpacingSpin->value();
  s.titleSpacing = TitleSpacingSpin->value();
  // Both the radio choice and UseDefOrientationCheck are stored, whichever of them the printer
  // later honours.
  s.orientation = PortraitRadio->isChecked() ? QPageLayout::Portrait : QPageLayout::Landscape;
  s.useDefOrientation = UseDefOrientationCheck->isChecked();
  return s;
}

void PrintSettingsDialog::updatePreview() {
  if (!makePrinter_) return;
  // A new settings copy and printer are built on every control change.
  const GridPrinter printer = makePrinter_(settings());
  // Drawn at twice the size and scaled down, so the small print stays smooth.
  const double dpi = 2.0 * kPreviewWidth / (std::max(printer.paperMm().width(), printer.paperMm().height()) / 25.4);
  const QImage page = printer.renderPage(0, dpi);
  // A null render leaves the last preview and page count on screen.
  if (page.isNull()) return;
  preview_ = page.scaled(page.size() / 2, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  PreviewLabel->setPixmap(QPixmap::fromImage(preview_));
  // The page count is taken at the same dpi as the rendered page.
  PreviewPageLabel->setText(QString("Lehti: %1").arg(printer.pageCount(dpi)));
}

void PrintSettingsDialog::chooseFont(PrintFont& font, QLabel* sample) {
  bool ok = false;
  // Cancelling leaves the font as it was; a new choice keeps the old colour, since QFont carries
  // none.
  const QFont chosen = QFontDialog::getFont(&ok, font.font(), this, "Kiri");
  if (!ok) return;
  font = PrintFont::from(chosen, font.color);
  showSample(font, sample);
  updatePreview();
}

void PrintSettingsDialog::chooseColor(PrintFont& font, QLabel* sample) {
  const QColor c = QColorDialog::getColor(font.color, this, "Kirja värv");
  // QColorDialog returns an invalid colour when cancelled, so the old colour stays.
  if (!c.isValid()) return;
  font.color = c;
  showSample(font, sample);
  updatePreview();
}

void PrintSettingsDialog::showSample(const PrintFont& font, QLabel* sample) {
  sample->setText(Describe(font));
  QPalette p = sample->palette();
  // The label's text colour shows the font's colour.
  p.setColor(QPalette::WindowText, font.color);
  sample->setPalette(p);
}

}  // namespace sentor
