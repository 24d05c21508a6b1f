#include "common/DialogButtons.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace sentor {

DialogButtons MakeDialogButtons(QWidget* window, const char* helpName, const std::function<void()>& help) {
  return MakeDialogButtons(window, helpName, help, DialogButtonsLook());
}

DialogButtons MakeDialogButtons(QWidget* window, const char* helpName, const std::function<void()>& help,
                                const DialogButtonsLook& look) {
  auto button = [&](const char* text, const char* name) {
    auto* b = new QPushButton(QString::fromUtf8(text), window);
    b->setObjectName(QString::fromLatin1(name));
    if (!look.autoDefault) b->setAutoDefault(false);
    if (look.minimumWidth > 0) b->setMinimumWidth(look.minimumWidth);
    return b;
  };
  DialogButtons b;
  b.ok = button("OK", look.okName);
  b.ok->setDefault(true);
  b.cancel = button(look.cancelText, look.cancelName);
  if (look.helpText) b.help = button(look.helpText, helpName);
  b.row = new QHBoxLayout;
  b.row->addStretch();
  b.row->addWidget(b.ok);
  b.row->addWidget(b.cancel);
  if (b.help) {
    b.row->addWidget(b.help);
    QObject::connect(b.help, &QPushButton::clicked, window, help);
  }
  // The window hears F1 before any of its controls does.
  QObject::connect(new QShortcut(QKeySequence(Qt::Key_F1), window), &QShortcut::activated, window, help);
  return b;
}

}  // namespace sentor
