#pragma once
// "Eelvaade": the pages of a report grid or a chart as they will be printed,
// with "Eelmine", "Järgmine", "Prindi", a PDF file, the printer's page set-up
// and "Sulge". It stays open after printing.

#include "reports/GridPrinter.h"

#include <QDialog>
#include <QPrinter>
#include <functional>
#include <memory>

class QLabel;
class QPrintPreviewWidget;
class QPushButton;

namespace sentor {

// What the preview prints: the printer made ready (orientation, job name),
// the pages painted on it, and a PDF file written apart from the printer.
struct PrintJob {
  std::function<void(QPrinter*)> prepare;
  std::function<bool(QPrinter*)> print;  // false when printing cannot start
  std::function<bool(const QString& fileName)> printToPdf;
};

// Its buttons: "BPrev", "BNext", "BPrint", "BPdf", "BSetup" and "BClose".
class PrintPreview : public QDialog {
  Q_OBJECT
 public:
  PrintPreview(const GridPrinter& printer, int helpContext, QWidget* parent = nullptr);
  PrintPreview(PrintJob job, int helpContext, QWidget* parent = nullptr);
  ~PrintPreview() override;

  int pageCount() const;
  int currentPage() const;
  // Asks for a file name and writes the pages there as PDF.
  void saveAsPdf();
  // The printer dialog, then printing.
  void choosePrinterAndPrint();
  // Prints on the printer as chosen; a printer or file that cannot be opened
  // is reported. Returns whether the pages went out.
  bool printPages();
  QPrinter* printer() const { return printer_.get(); }

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void showPageNumber();
  QPrintPreviewWidget* preview_;
  QLabel* pageLabel_;
  QPushButton* prev_;
  QPushButton* next_;
  PrintJob job_;
  std::unique_ptr<QPrinter> printer_;
  int helpContext_;
};

}  // namespace sentor
