#pragma once
// The payment window of due standing orders: a thin view over StandingPayment,
// which writes and decides.

#include "standing/StandingPayment.h"

#include <QDialog>
#include <functional>
#include <memory>

class QTableWidget;
class QTableWidgetItem;

namespace sentor {

class SplitDialog;
class TDModule;

// "Püsimaksete tasumine"; the menu and forms.ini know it by its old key.
class StandingPaymentDialog : public QDialog {
  Q_OBJECT
  Q_CLASSINFO("WindowKey", "TFRepeatPayoff")
 public:
  static constexpr int kHelpContext = 60;
  enum Column { cPay, cDate, cName, cDetails, cAmount, cLater };

  // Opens the payment on the module's database: the due orders are read and
  // their entries written. Throws db::DbError.
  StandingPaymentDialog(TDModule& dm, const QDate& today, QWidget* owner = nullptr);
  ~StandingPaymentDialog() override;

  // What the menu item and the start-up check do; true when a payment was
  // committed. An order held by another window or program is told to the
  // user; other errors are thrown.
  static bool run(TDModule& dm, QWidget* owner);

  StandingPayment& payoff() { return *payoff_; }

  // Cell edits as the table delivers them; a refused edit shows its message
  // and puts the cell back.
  void setPayCell(int row, bool pay);
  void editLaterCell(int row, const QString& text);
  void editAmountCell(int row, const QString& text);
  // A click on the amount of an income or expense: the split editor.
  void splitAmount(int row);

  void confirmPayment();
  void cancelPayment();
  void showHelp();

  // Runs the split editor; tests answer it without showing it.
  std::function<int(SplitDialog&)> ExecSplit;

 protected:
  void reject() override;  // Escape and the close box roll back too

 private:
  void fill();
  void fillRow(int row);
  void cellChanged(QTableWidgetItem* item);
  void cellClicked(int row, int column);

  TDModule& dm_;
  std::unique_ptr<StandingPayment> payoff_;
  bool filling_ = false;
  QTableWidget* Grid = nullptr;  // tests find it by its name
};

// Registers the standing orders window and the payment with the window registry.
void RegisterStandingWindows();

}  // namespace sentor
