#pragma once
// What every report and chart window has: its caption and help topic (the
// "&Spikker" button and F1), the account-owner list, the tool button
// "Prindi...", a row of controls above its main widget, and a way to close
// itself after a failure. Grid reports add the print settings (TGridReport).

#include "reports/ReportData.h"

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace sentor {

class TReportFrame : public QWidget {
  Q_OBJECT
 public:
  TReportFrame(const QString& caption, int helpContext, QWidget* parent = nullptr);
  ~TReportFrame() override;

  QString Caption() const { return caption_; }
  int HelpContext() const { return helpContext_; }
  OwnerRange Owners() const;

  QLabel* AccountLabel;
  QComboBox* AccountCombo;
  QToolButton* BPrint;
  QPushButton* BHelp;

 protected:
  // The row of controls: the window's own lists go before the owner list
  // (in the order added, or in front of the others), tool buttons after
  // "Prindi...".
  void AddControl(QLabel* label, QWidget* control, bool inFront = false);
  // A switch of the window's own, after the owner list.
  void AddAfterOwners(QWidget* control);
  void AddToolButton(QToolButton* button);
  // The window's grid or chart, under the controls.
  void SetMainWidget(QWidget* w);
  QToolButton* NewToolButton(const char* name, const QString& text, const QString& hint);
  // Fills the owner list from the database (an error is shown and leaves
  // "Kõik" alone).
  void LoadOwners();
  // Ends the window after a failure it cannot go on from.
  void CloseWindow();

 private:
  QString caption_;
  int helpContext_;
  OwnerFilter owners_;
  QHBoxLayout* controls_;
  QVBoxLayout* layout_;
  int controlsBefore_ = 0;  // where the next window control goes
  int toolsBefore_ = 0;     // where the next tool button goes
};

// Month and year lists as the reports fill them: "Jaanuar" to "Detsember"
// starting at this month; this year down to 20 years back.
void FillMonthCombo(QComboBox* combo);
void FillYearCombo(QComboBox* combo);

}  // namespace sentor
