/*
 * A print preview dialog that works through a PrintJob. GridJob turns a GridPrinter into such a
 * job. The constructor prepares its own high-resolution printer once, and the preview widget
 * repaints by calling the job's print whenever it asks for pages. The page buttons move the
 * widget's current page, and showPageNumber keeps the label and the buttons' enabled state in
 * step, including after each previewChanged. Printing and page set-up use the same printer, so
 * what is chosen in their dialogs carries into later prints.
 */
#include "reports/PrintPreview.h"

#include "common/Common.h"

#include <QDir>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace sentor {

namespace {

PrintJob GridJob(const GridPrinter& printer) {
  // Each lambda captures its own copy of printer by value, so the job does not depend on the
  // GridPrinter that was passed in staying alive.
  return PrintJob{[printer](QPrinter* p) { printer.prepare(p); }, [printer](QPrinter* p) { return printer.print(p); },
                  [printer](const QString& file) { return printer.printToPdf(file); }};
}

}  // namespace

PrintPreview::PrintPreview(const GridPrinter& printer, int helpContext, QWidget* parent)
    : PrintPreview(GridJob(printer), helpContext, parent) {}

PrintPreview::PrintPreview(PrintJob job, int helpContext, QWidget* parent)
    : QDialog(parent),
      job_(std::move(job)),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      helpContext_(helpContext) {
  setWindowTitle("Eelvaade");
  // Runs before the preview widget exists, so the first layout already has the job's orientation
  // and job name.
  job_.prepare(printer_.get());

  preview_ = new QPrintPreviewWidget(printer_.get(), this);
  // Called on every updatePreview; the pages are painted from the job each time rather than kept.
  connect(preview_, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { job_.print(p); });
  connect(preview_, &QPrintPreviewWidget::previewChanged, this, &PrintPreview::showPageNumber);

  auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    return b;
  };
  prev_ = button("BPrev", "Eelmine");
  next_ = button("BNext", "Järgmine");
  pageLabel_ = new QLabel(this);
  pageLabel_->setMinimumWidth(80);
  pageLabel_->setAlignment(Qt::AlignCenter);
  QPushButton* printButton = button("BPrint", "Prindi");
  QPushButton* pdfButton = button("BPdf", "PDF-faili...");
  QPushButton* setupButton = button("BSetup", "Lehe häälestus...");
  QPushButton* closeButton = button("BClose", "Sulge");
  printButton->setDefault(true);
  connect(prev_, &QPushButton::clicked, this, [this] {
    // showPageNumber disables the buttons at the first and last page, so these steps stay within 1
    // to pageCount.
    preview_->setCurrentPage(currentPage() - 1);
    showPageNumber();
  });
  connect(next_, &QPushButton::clicked, this, [this] {
    preview_->setCurrentPage(currentPage() + 1);
    showPageNumber();
  });
  connect(printButton, &QPushButton::clicked, this, &PrintPreview::choosePrinterAndPrint);
  connect(pdfButton, &QPushButton::clicked, this, &PrintPreview::saveAsPdf);
  connect(setupButton, &QPushButton::clicked, this, [this] {
    QPageSetupDialog dlg(printer_.get(), this);
    // Only an accepted set-up repaints the preview; a cancelled dialog leaves it as it was.
    if (dlg.exec() == QDialog::Accepted) preview_->updatePreview();
  });
  connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

  auto* bar = new QHBoxLayout;
  bar->addWidget(prev_);
  bar->addWidget(pageLabel_);
  bar->addWidget(next_);
  bar->addSpacing(16);
  bar->addWidget(printButton);
  bar->addWidget(pdfButton);
  bar->addWidget(setupButton);
  bar->addStretch(1);
  bar->addWidget(closeButton);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(bar);
  layout->addWidget(preview_, 1);

  resize(700, 500);
  // Centred on the parent's screen, or on the primary screen without a parent; with no screen at
  // all the dialog stays where it was placed.
  if (QScreen* s = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
    QRect r = geometry();
    r.moveCenter(s->availableGeometry().center());
    move(r.topLeft());
  }
  preview_->fitInView();
  preview_->updatePreview();
  // Comes after updatePreview so the label shows the page count of the painted pages.
  showPageNumber();
}

PrintPreview::~PrintPreview() = default;

int PrintPreview::pageCount() const { return preview_->pageCount(); }
int PrintPreview::currentPage() const { return preview_->currentPage(); }

void PrintPreview::showPageNumber() {
  pageLabel_->setText(QString("%1 / %2").arg(currentPage()).arg(pageCount()));
  // Pages are counted from 1.
  prev_->setEnabled(currentPage() > 1);
  next_->setEnabled(currentPage() < pageCount());
}

void PrintPreview::choosePrinterAndPrint() {
  QPrintDialog dlg(printer_.get(), this);
  dlg.setWindowTitle("Prindi");
  // A cancelled printer dialog prints nothing.
  if (dlg.exec() != QDialog::Accepted) return;
  printPages();
}

bool PrintPreview::printPages() {
  if (job_.print(printer_.get())) return true;
  // A non-empty output file name means printing to a file was chosen, so the message names the
  // file instead of the printer.
  const QString file = printer_->outputFileName();
  if (!file.isEmpty()) ErrorMsg(QString("Printimist ei õnnestunud alustada: faili \"%1\" ei saa kirjutada.").arg(file));
  else
    ErrorMsg(
        QString("Printimist ei õnnestunud alustada: printer \"%1\" ei ole kättesaadav.").arg(printer_->printerName()));
  return false;
}

void PrintPreview::saveAsPdf() {
  const QString file =
      AskSaveFileName("Salvesta PDF-failina", QDir::homePath(), "PDF-failid (*.pdf)",
                      [](const QString& f) { return f.endsWith(".pdf", Qt::CaseInsensitive) ? f : f + ".pdf"; });
  if (file.isEmpty()) return;
  // Written through the job's own PDF call rather than printer_, so the printer chosen for
  // printing is left untouched.
  if (!job_.printToPdf(file)) ErrorMsg(QString("Faili \"%1\" ei õnnestunud kirjutada.").arg(file));
}

void PrintPreview::keyPressEvent(QKeyEvent* e) {
  // F1 opens help at the context given to the constructor; every other key goes to QDialog, where
  // Esc rejects the dialog.
  if (e->key() == Qt::Key_F1) {
    RunHelp(kHelpBaseName, HELP_CONTEXT, static_cast<unsigned long>(helpContext_));
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace sentor
