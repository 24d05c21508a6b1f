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
  return PrintJob{[printer](QPrinter* p) { printer.Prepare(p); }, [printer](QPrinter* p) { return printer.Print(p); },
                  [printer](const QString& file) { return printer.PrintToPdf(file); }};
}

}  // namespace

TPrintPreview::TPrintPreview(const GridPrinter& printer, int helpContext, QWidget* parent)
    : TPrintPreview(GridJob(printer), helpContext, parent) {}

TPrintPreview::TPrintPreview(PrintJob job, int helpContext, QWidget* parent)
    : QDialog(parent), job_(std::move(job)), printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      helpContext_(helpContext) {
  setWindowTitle("Eelvaade");
  job_.prepare(printer_.get());

  Preview = new QPrintPreviewWidget(printer_.get(), this);
  connect(Preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { job_.print(p); });
  connect(Preview, &QPrintPreviewWidget::previewChanged, this, &TPrintPreview::ShowPageNumber);

  BPrev = new QPushButton("Eelmine", this);
  BNext = new QPushButton("Järgmine", this);
  PageLabel = new QLabel(this);
  PageLabel->setMinimumWidth(80);
  PageLabel->setAlignment(Qt::AlignCenter);
  BPrint = new QPushButton("Prindi", this);
  BPdf = new QPushButton("PDF-faili...", this);
  BSetup = new QPushButton("Lehe häälestus...", this);
  BClose = new QPushButton("Sulge", this);
  BPrint->setDefault(true);
  connect(BPrev, &QPushButton::clicked, this, [this] {
    Preview->setCurrentPage(CurrentPage() - 1);
    ShowPageNumber();
  });
  connect(BNext, &QPushButton::clicked, this, [this] {
    Preview->setCurrentPage(CurrentPage() + 1);
    ShowPageNumber();
  });
  connect(BPrint, &QPushButton::clicked, this, &TPrintPreview::BPrintClick);
  connect(BPdf, &QPushButton::clicked, this, &TPrintPreview::BPdfClick);
  connect(BSetup, &QPushButton::clicked, this, [this] {
    QPageSetupDialog dlg(printer_.get(), this);
    if (dlg.exec() == QDialog::Accepted) Preview->updatePreview();
  });
  connect(BClose, &QPushButton::clicked, this, &QDialog::reject);

  auto* bar = new QHBoxLayout;
  bar->addWidget(BPrev);
  bar->addWidget(PageLabel);
  bar->addWidget(BNext);
  bar->addSpacing(16);
  bar->addWidget(BPrint);
  bar->addWidget(BPdf);
  bar->addWidget(BSetup);
  bar->addStretch(1);
  bar->addWidget(BClose);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addLayout(bar);
  layout->addWidget(Preview, 1);

  resize(700, 500);
  if (QScreen* s = parent ? parent->screen() : QGuiApplication::primaryScreen()) {
    QRect r = geometry();
    r.moveCenter(s->availableGeometry().center());
    move(r.topLeft());
  }
  Preview->fitInView();
  Preview->updatePreview();
  ShowPageNumber();
}

TPrintPreview::~TPrintPreview() = default;

int TPrintPreview::PageCount() const { return Preview->pageCount(); }
int TPrintPreview::CurrentPage() const { return Preview->currentPage(); }

void TPrintPreview::ShowPageNumber() {
  PageLabel->setText(QString("%1 / %2").arg(CurrentPage()).arg(PageCount()));
  BPrev->setEnabled(CurrentPage() > 1);
  BNext->setEnabled(CurrentPage() < PageCount());
}

void TPrintPreview::BPrintClick() {
  QPrintDialog dlg(printer_.get(), this);
  dlg.setWindowTitle("Prindi");
  if (dlg.exec() != QDialog::Accepted) return;
  PrintPages();
}

bool TPrintPreview::PrintPages() {
  if (job_.print(printer_.get())) return true;
  const QString file = printer_->outputFileName();
  if (!file.isEmpty())
    ErrorMsg(QString("Printimist ei õnnestunud alustada: faili \"%1\" ei saa kirjutada.").arg(file));
  else
    ErrorMsg(QString("Printimist ei õnnestunud alustada: printer \"%1\" ei ole kättesaadav.").arg(printer_->printerName()));
  return false;
}

void TPrintPreview::BPdfClick() {
  QString file = ui().saveFileName("Salvesta PDF-failina", QDir::homePath(), "PDF-failid (*.pdf)");
  if (file.isEmpty()) return;
  if (!file.endsWith(".pdf", Qt::CaseInsensitive)) file += ".pdf";
  if (!job_.printToPdf(file)) ErrorMsg(QString("Faili \"%1\" ei õnnestunud kirjutada.").arg(file));
}

void TPrintPreview::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F1) {
    RunHelp(kHelpBaseName, HELP_CONTEXT, static_cast<unsigned long>(helpContext_));
    return;
  }
  QDialog::keyPressEvent(e);
}

}  // namespace sentor
