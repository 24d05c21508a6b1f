#include "common/DialogButtons.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace sentor {

DialogButtons MakeDialogButtons(QWidget* window, const char* helpName, const std::function<void()>& help) {
  DialogButtons b;
  b.ok = new QPushButton(QStringLiteral("OK"), window);
  b.ok->setObjectName(QStringLiteral("BOK"));
  b.ok->setDefault(true);
  b.cancel = new QPushButton(QStringLiteral("Katkesta"), window);
  b.cancel->setObjectName(QStringLiteral("BCancel"));
  b.help = new QPushButton(QStringLiteral("&Spikker"), window);
  b.help->setObjectName(QString::fromLatin1(helpName));
  b.row = new QHBoxLayout;
  b.row->addStretch();
  b.row->addWidget(b.ok);
  b.row->addWidget(b.cancel);
  b.row->addWidget(b.help);
  QObject::connect(b.help, &QPushButton::clicked, window, help);
  // The window hears F1 before any of its controls does.
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_F1), window), &QShortcut::activated, window, help);
  return b;
}

}  // namespace sentor
