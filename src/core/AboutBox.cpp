/*
 * Builds the fixed-size about dialog: the program icon beside a column of product name, version
 * and edition line, above a centred OK button that accepts the dialog. The version shown is read
 * back from the running program file's version block.
 */
#include "core/AboutBox.h"

#include "common/Version.h"
#include "core/Splash.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sentor {

QString ProgramVersionText() {
  const QString v = ProgramFileVersion(QCoreApplication::applicationFilePath());
  // Empty when the running file cannot be read or carries no version block; the compiled-in
  // version is shown then.
  return v.isEmpty() ? OwnVersion() : v;
}

TAboutBox::TAboutBox(int marvik, QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle("Üldandmed");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* icon = new QLabel(this);
  icon->setObjectName("ProgramIcon");
  icon->setPixmap(ProgramPixmap(64));
  icon->setAlignment(Qt::AlignTop);

  QFont bold = font();
  bold.setBold(true);
  // The name is 1.3 times the dialog's font: a 9 pt font gives 11.7 pt.
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  ProductName = new QLabel("Sentor", this);
  ProductName->setObjectName("ProductName");
  ProductName->setFont(bold);
  Version = new QLabel(ProgramVersionText(), this);
  Version->setObjectName("Version");
  Version->setTextInteractionFlags(Qt::TextSelectableByMouse);
  Comments = new QLabel("Marvik senti", this);
  Comments->setObjectName("Comments");
  QFont commentFont = font();
  commentFont.setBold(true);
  Comments->setFont(commentFont);
  // A hidden label takes no room in the vertical layout, so in the plain edition the column has
  // only two lines.
  Comments->setVisible(marvik != 0);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addWidget(ProductName);
  texts->addWidget(Version);
  texts->addWidget(Comments);
  texts->addStretch();

  auto* top = new QHBoxLayout;
  top->setSpacing(16);
  top->addWidget(icon);
  top->addLayout(texts, 1);

  OKButton = new QPushButton("OK", this);
  OKButton->setObjectName("OKButton");
  OKButton->setDefault(true);
  OKButton->setMinimumWidth(88);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(OKButton);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 20, 20, 14);
  layout->setSpacing(14);
  layout->addLayout(top);
  layout->addLayout(buttons);
  // Fixed at the layout's preferred size, widened to at least 300 pixels; the height stays as the
  // content needs.
  setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

}  // namespace sentor
