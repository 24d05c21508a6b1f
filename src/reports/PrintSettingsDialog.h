#pragma once
// The print settings of a report grid, page by page (borders, general,
// fonts, date and time, title, pages, margins, spacing, orientation; sizes in
// millimetres), with a preview of the first page as the settings stand.

#include "reports/GridPrinter.h"
#include "reports/PrintSettings.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QStackedWidget;

namespace sentor {

// The printer of the grid with the given settings, as the window prints it.
using PrinterFactory = std::function<GridPrinter(const PrintSettings&)>;

class PrintSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  PrintSettingsDialog(const PrintSettings& settings, PrinterFactory makePrinter, int helpContext,
                      QWidget* parent = nullptr);

  // The settings as the controls stand.
  PrintSettings settings() const;
  // The preview as last drawn.
  QImage previewImage() const { return preview_; }

 private:
  // Each control's object name is its member's name; the buttons are
  // "BOK", "BCancel" and "BHelp".
  QListWidget* PageList;  // the page names; choosing one shows its page
  QStackedWidget* Pages;
  // Äärised
  QComboBox* BordersCombo;
  QComboBox* BorderStyleCombo;
  // Üldine
  QCheckBox* CenteredCheck;
  QCheckBox* NoAutoSizeCheck;
  QComboBox* FitCombo;
  QCheckBox* RepeatRowsCheck;
  QCheckBox* RepeatColsCheck;
  QCheckBox* UseFixedHeightCheck;
  QDoubleSpinBox* FixedHeightSpin;
  QCheckBox* UseFixedWidthCheck;
  QDoubleSpinBox* FixedWidthSpin;
  // Kirjad
  QCheckBox* UseDisplFontCheck;
  QLabel* FontSample;
  QLabel* HeaderFontSample;
  QLabel* FooterFontSample;
  // Kuupäev ja kellaaeg
  QComboBox* DateCombo;
  QLineEdit* DateFormatEdit;
  QComboBox* TimeCombo;
  // Pealkiri
  QComboBox* TitleCombo;
  QPlainTextEdit* TitleEdit;
  // Leheküljed
  QComboBox* PageNrCombo;
  QLineEdit* PagePrefixEdit;
  QLineEdit* PageSuffixEdit;
  QLineEdit* PageNumSepEdit;
  // Veerised
  QDoubleSpinBox* HeaderSpin;
  QDoubleSpinBox* FooterSpin;
  QDoubleSpinBox* LeftSpin;
  QDoubleSpinBox* RightSpin;
  // Vahed
  QDoubleSpinBox* ColumnSpacingSpin;
  QDoubleSpinBox* RowSpacingSpin;
  QDoubleSpinBox* TitleSpacingSpin;
  // Paigutus
  QRadioButton* PortraitRadio;
  QRadioButton* LandscapeRadio;
  QCheckBox* UseDefOrientationCheck;

  QLabel* PreviewLabel;
  QLabel* PreviewPageLabel;

  // One page of the list each, in the list's order.
  void addBordersPage(const PrintSettings& s);
  void addGeneralPage(const PrintSettings& s);
  void addFontsPage(const PrintSettings& s);
  void addDateTimePage(const PrintSettings& s);
  void addTitlePage(const PrintSettings& s);
  void addPageNumberPage(const PrintSettings& s);
  void addMarginsPage(const PrintSettings& s);
  void addSpacingPage(const PrintSettings& s);
  void addOrientationPage(const PrintSettings& s);
  QGroupBox* buildPreview();
  void nameControls();
  void layOut(QGroupBox* previewBox, QLayout* buttonRow);
  void connectPreview();

  void updatePreview();
  void chooseFont(PrintFont& font, QLabel* sample);
  void chooseColor(PrintFont& font, QLabel* sample);
  void showSample(const PrintFont& font, QLabel* sample);

  PrinterFactory makePrinter_;
  PrintSettings base_;  // what the dialog does not show (job name, title text)
  PrintFont font_, headerFont_, footerFont_;
  int helpContext_;
  QImage preview_;
};

}  // namespace sentor
