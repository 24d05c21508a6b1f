/*
 * Builds the standard OK / Katkesta / help button row for a window and wires F1 to the same help
 * callback as the help button. The buttons are children of the window, and the row is a free
 * layout for the caller to place. F1 is either a window shortcut or, with f1AsKey, an event filter
 * object that catches the key as it reaches the window.
 */
#include "common/DialogButtons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>

namespace sentor {

namespace {

// F1 pressed in the window, or passed on to it by the control with the focus.
class F1Key : public QObject {
 public:
  // Parented to the window, so the filter is destroyed with it and needs no other owner.
  F1Key(QWidget* window, std::function<void()> help) : QObject(window), help_(std::move(help)) {
    window->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
      help_();
      // The press is consumed, so this F1 goes no further in the window's own key handling.
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> help_;
};

}  // namespace

DialogButtons MakeDialogButtons(QWidget* window, const char* helpName, const std::function<void()>& help) {
  return MakeDialogButtons(window, helpName, help, DialogButtonsLook());
}

DialogButtons MakeDialogButtons(QWidget* window, const char* helpName, const std::function<void()>& help,
                                const DialogButtonsLook& look) {
  DialogButtons b;
  b.ok = new QPushButton(QStringLiteral("OK"), window);
  b.ok->setObjectName(QStringLiteral("BOK"));
  b.ok->setDefault(true);
  b.cancel = new QPushButton(QStringLiteral("Katkesta"), window);
  b.cancel->setObjectName(QStringLiteral("BCancel"));
  b.help = new QPushButton(look.helpCaption, window);
  b.help->setObjectName(QString::fromLatin1(helpName));
  if (!look.okTip.isEmpty()) b.ok->setToolTip(look.okTip);
  if (!look.cancelTip.isEmpty()) b.cancel->setToolTip(look.cancelTip);
  if (!look.helpTip.isEmpty()) b.help->setToolTip(look.helpTip);
  if (look.onlyOkDefault) {
    b.cancel->setAutoDefault(false);
    b.help->setAutoDefault(false);
  }
  b.row = new QHBoxLayout;
  b.row->addStretch();
  b.row->addWidget(b.ok);
  b.row->addWidget(b.cancel);
  b.row->addWidget(b.help);
  // The window is the connection's context, so help is no longer called once the window is gone.
  QObject::connect(b.help, &QPushButton::clicked, window, help);
  if (look.f1AsKey) {
    new F1Key(window, help);
  } else {
    // The window hears F1 before any of its controls does.
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F1), window), &QShortcut::activated, window, help);
  }
  return b;
}

}  // namespace sentor
