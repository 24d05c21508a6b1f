#pragma once
// Money field: a sign, digits and at most two decimals (comma or point), at
// most 15 characters; "0,00" shows while it is empty. The "+-" button opens a
// small calculator whose result goes into the field.

#include "common/Money.h"

#include <QDialog>
#include <QValidator>
#include <QWidget>
#include <optional>

class QLineEdit;
class QToolButton;
class QLabel;

namespace sentor {

class MoneyEdit : public QWidget {
  Q_OBJECT
 public:
  explicit MoneyEdit(QWidget* parent = nullptr);

  QString text() const;
  void setText(const QString& text);
  bool isEmpty() const;
  // The amount as typed; nullopt when the field is empty or cannot be read.
  std::optional<Money> money() const;
  // Two decimals with a comma ("1234,50"); 0 leaves the field empty.
  void setMoney(Money m);
  void clear();
  void setReadOnly(bool readOnly);

  QLineEdit* lineEdit() const { return edit_; }
  QToolButton* calcButton() const { return calc_; }

 signals:
  void changed();  // the text changed, by the user or by code
  void left();     // the user moved out of the field

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openCalculator();
  QLineEdit* edit_;
  QToolButton* calc_;
};

// What the field lets a person type: Acceptable is exactly what the money
// parser reads (or nothing); Intermediate is a beginning that typing on can
// still make readable ("-", "1 23"); anything else is refused.
QValidator::State MoneyTextState(const QString& text);

// Reads an arithmetic expression (+ - * / and brackets, decimal comma or
// point). False when it cannot be read or divides by zero. Worked out in
// doubles, as division needs; the caller rounds the result to the cent once.
bool EvaluateExpression(const QString& text, double& result);

// The calculator behind the "+-" button.
class CalcDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CalcDialog(Money start, QWidget* parent = nullptr);
  Money result() const { return result_; }
  // Works out the expression into the field; false (and a hint) when it cannot.
  bool evaluate();
  // Takes the worked-out value; an expression that cannot be read keeps the dialog open.
  void accept() override;

 private:
  QLineEdit* expr_;  // "Expression"
  QLabel* hint_;
  Money result_;
};

}  // namespace sentor
