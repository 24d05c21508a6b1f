#pragma once
// The payment window of due standing orders: a thin view over RepeatPayoff,
// which writes and decides.

#include "standing/StandingPayment.h"

#include <QDialog>
#include <functional>
#include <memory>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace sentor {
class TDModule;
class TFSplit;
}

// Outside the namespace, so that its meta-object class name is the plain
// "TFRepeatPayoff" that the window registry uses.
class TFRepeatPayoff : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kHelpContext = 60;
  enum Column { cPay, cDate, cName, cDetails, cAmount, cLater };

  // Opens the payment on the connection: the due orders are read and their
  // entries written. Throws db::DbError.
  TFRepeatPayoff(sentor::db::Connection& conn, const QDate& today, QWidget* owner = nullptr);
  ~TFRepeatPayoff() override;

  // What the menu item and the start-up check do; true when a payment was
  // committed. An order held by another window or program is told to the
  // user; other errors are thrown.
  static bool Run(sentor::TDModule& dm, QWidget* owner);

  sentor::RepeatPayoff& Payoff() { return *payoff_; }

  // Cell edits as the table delivers them; a refused edit shows its message
  // and puts the cell back.
  void SetPayCell(int row, bool pay);
  void EditLaterCell(int row, const QString& text);
  void EditAmountCell(int row, const QString& text);
  // A click on the amount of an income or expense: the split editor.
  void SplitAmount(int row);

  void BOKClick();
  void BCancelClick();
  void BHelpClick();

  // Runs the split editor; tests answer it without showing it.
  std::function<int(sentor::TFSplit&)> ExecSplit;

  QTableWidget* Grid = nullptr;
  QPushButton* BOK = nullptr;
  QPushButton* BCancel = nullptr;
  QPushButton* BHelp = nullptr;

 protected:
  void reject() override;  // Escape and the close box roll back too

 private:
  void fill();
  void fillRow(int row);
  void cellChanged(QTableWidgetItem* item);
  void cellClicked(int row, int column);

  std::unique_ptr<sentor::RepeatPayoff> payoff_;
  bool filling_ = false;
};

namespace sentor {
// Registers the standing orders window and TFRepeatPayoff with the window registry.
void RegisterStandingWindows();
}  // namespace sentor
