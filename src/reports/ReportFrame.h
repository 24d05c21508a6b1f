#pragma once
// What every report and chart window has: the data module it reads, its
// caption and help topic (the "&Spikker" button and F1), the account-owner
// list, the tool button "Prindi...", a row of controls above its main
// widget, and a way to close itself after a failure. Grid reports add the
// print settings (GridReportWindow).

#include "reports/ReportData.h"

#include <QWidget>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace sentor {

class TDModule;

class ReportFrame : public QWidget {
  Q_OBJECT
 public:
  // dm: the data module whose database the window reads; nothing is read
  // before the window is first shown.
  ReportFrame(TDModule& dm, const QString& caption, int helpContext, QWidget* parent = nullptr);
  ~ReportFrame() override;

  QString caption() const { return caption_; }
  int helpContext() const { return helpContext_; }
  OwnerRange owners() const;

 protected:
  TDModule& module() const { return dm_; }
  // The owner list ("AccountCombo"); its text names the owners chosen.
  QComboBox* ownerCombo() const { return accountCombo_; }
  // "Prindi..." ("BPrint"); the subclass connects it.
  QToolButton* printButton() const { return print_; }
  // The row of controls: the window's own lists go before the owner list
  // (in the order added, or in front of the others), tool buttons after
  // "Prindi...".
  void addControl(QLabel* label, QWidget* control, bool inFront = false);
  // A switch of the window's own, after the owner list.
  void addAfterOwners(QWidget* control);
  void addToolButton(QToolButton* button);
  // The window's grid or chart, under the controls.
  void setMainWidget(QWidget* w);
  QToolButton* newToolButton(const char* name, const QString& text, const QString& hint);
  // Fills the owner list from the database (an error is shown and leaves
  // "Kõik" alone).
  void loadOwners();
  // Ends the window after a failure it cannot go on from.
  void closeWindow();

 private:
  TDModule& dm_;
  QString caption_;
  int helpContext_;
  OwnerFilter owners_;
  QLabel* accountLabel_;
  QComboBox* accountCombo_;
  QToolButton* print_;
  QPushButton* help_;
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
