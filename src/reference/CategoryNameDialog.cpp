/*
 * Builds the small name prompt used when a category is added: a labelled line edit limited to the
 * structure's name length, an OK button that refuses a blank name, a Katkesta button that rejects,
 * and F1 help opening the budget structure editor's help context. ask runs it as a modal dialog
 * and returns the trimmed name, or nothing.
 */
#include "reference/CategoryNameDialog.h"

#include "common/Common.h"
#include "widgets/DialogButtons.h"
#include "reference/BudgetStructureDialog.h"
#include "reference/ExpenseStructure.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sentor {

CategoryNameDialog::CategoryNameDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Kulu- või tululiigi lisamine");
  auto* label = new QLabel("Nimetus", this);
  Edit = new QLineEdit(this);
  Edit->setObjectName("Edit");
  Edit->setMaxLength(ExpenseStructure::kNameLength);
  Edit->setMinimumWidth(280);
  label->setBuddy(Edit);
  DialogButtonsLook look;
  look.okName = "OKBtn";
  look.cancelName = "CancelBtn";
  look.cancelText = "Katkesta";
  look.helpText = nullptr;  // F1 only
  const DialogButtons buttons = MakeDialogButtons(
      this, nullptr, [] { RunHelp(kHelpBaseName, HELP_CONTEXT, BudgetStructureDialog::kHelpContext); }, look);
  okButton = buttons.ok;
  cancelButton = buttons.cancel;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(Edit);
  layout->addSpacing(6);
  layout->addLayout(buttons.row);
  connect(okButton, &QPushButton::clicked, this, &CategoryNameDialog::acceptName);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QString CategoryNameDialog::name() const { return Edit->text().trimmed(); }

void CategoryNameDialog::acceptName() {
  // The name is trimmed here the same way as in name(), so an accepted dialog never returns a
  // blank name.
  if (Edit->text().trimmed().isEmpty()) {
    ErrorMsg("Palun sisestage tekst");
    Edit->setFocus();
    return;
  }
  accept();
}

std::optional<QString> CategoryNameDialog::ask(QWidget* parent) {
  CategoryNameDialog form(parent);
  // Any result other than Accepted, the window's close box included, gives no name.
  if (form.exec() != QDialog::Accepted) return std::nullopt;
  return form.name();
}

}  // namespace sentor
