/*
 * Builds the fixed-size "Üldandmed" dialog: the program icon on the left, with product name,
 * version and an optional edition line stacked beside it, and a centred OK button that accepts the
 * dialog. The version text is read from the running program file, falling back to the compiled-in
 * one.
 */
#include "main/AboutBox.h"

#include "common/Version.h"
#include "main/SplashScreen.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sentor {

QString ProgramVersionText() {
  const QString v = ProgramFileVersion(QCoreApplication::applicationFilePath());
  // An empty result from the program file means it carries no version, so OwnVersion() is shown
  // instead.
  return v.isEmpty() ? OwnVersion() : v;
}

AboutBox::AboutBox(int marvik, QWidget* parent) : QDialog(parent) {
  setObjectName("AboutBox");
  setWindowTitle("Üldandmed");
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

  auto* icon = new QLabel(this);
  icon->setObjectName("ProgramIcon");
  icon->setPixmap(ProgramPixmap(64));
  icon->setAlignment(Qt::AlignTop);

  QFont bold = font();
  bold.setBold(true);
  // The name is 1.3 times the dialog font, e.g. 9 pt becomes 11.7 pt.
  bold.setPointSizeF(bold.pointSizeF() * 1.3);
  auto* product = new QLabel("Sentor", this);
  product->setObjectName("ProductName");
  product->setFont(bold);
  auto* version = new QLabel(ProgramVersionText(), this);
  version->setObjectName("Version");
  version->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* comments = new QLabel("Marvik senti", this);
  comments->setObjectName("Comments");
  QFont commentFont = font();
  commentFont.setBold(true);
  comments->setFont(commentFont);
  // With marvik 0 the label is hidden, and a hidden widget takes no room in the layout.
  comments->setVisible(marvik != 0);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addWidget(product);
  texts->addWidget(version);
  texts->addWidget(comments);
  // The stretch keeps the texts at the top when the 64-pixel icon is taller than they are.
  texts->addStretch();

  auto* top = new QHBoxLayout;
  top->setSpacing(16);
  top->addWidget(icon);
  top->addLayout(texts, 1);

  auto* ok = new QPushButton("OK", this);
  ok->setObjectName("OKButton");
  ok->setDefault(true);
  ok->setMinimumWidth(88);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addStretch();

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(20, 20, 20, 14);
  layout->setSpacing(14);
  layout->addLayout(top);
  layout->addLayout(buttons);
  // The dialog is fixed at its layout's size, but at least 300 wide: a hint of 260×140 becomes
  // 300×140.
  setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}

}  // namespace sentor
