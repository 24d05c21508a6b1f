#pragma once
// The print settings of a report grid, page by page (borders, general,
// fonts, date and time, title, pages, margins, spacing, orientation; sizes in
// millimetres), with a preview of the first page as the settings stand.

#include "reports/PrintSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace sentor {

class TReportGrid;

class PrintSettingsDialog : public QDialog {
  Q_OBJECT
 public:
  // repeatColumns: the name columns the grid printer repeats (GridPrinter).
  PrintSettingsDialog(const TReportGrid* grid, const PrintSettings& settings, int repeatColumns, int helpContext,
                      QWidget* parent = nullptr);

  // The settings as the controls stand.
  PrintSettings Settings() const;
  // The preview as last drawn.
  QImage PreviewImage() const { return preview_; }

  QTabWidget* Pages;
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
  QPushButton* BOK;
  QPushButton* BCancel;
  QPushButton* BHelp;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void UpdatePreview();
  void ChooseFont(PrintFont& font, QLabel* sample);
  void ChooseColor(PrintFont& font, QLabel* sample);
  void ShowSample(const PrintFont& font, QLabel* sample);

  const TReportGrid* grid_;
  PrintSettings base_;  // what the dialog does not show (job name, title text)
  PrintFont font_, headerFont_, footerFont_;
  int repeatColumns_;
  int helpContext_;
  QImage preview_;
};

}  // namespace sentor
