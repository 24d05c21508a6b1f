#pragma once
// "Kulu- või tululiigi lisamine": asks the budget structure editor for the
// name of a new group or category.

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

namespace sentor {

class CategoryNameDialog : public QDialog {
  Q_OBJECT
 public:
  explicit CategoryNameDialog(QWidget* parent = nullptr);

  // The name typed, without the blanks around it.
  QString name() const;
  // OK: an empty name is refused with a message and the dialog stays open.
  void acceptName();

  // Shows the dialog; the name, or none when cancelled.
  static std::optional<QString> ask(QWidget* parent);

 private:
  QLineEdit* Edit;
  QPushButton* okButton;
  QPushButton* cancelButton;
};

}  // namespace sentor
