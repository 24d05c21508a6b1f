/*
 * Builds the row at a window's foot: OK as the default button, the cancel button, an optional help
 * button and an F1 route to the help callback, all shaped by a DialogButtonsLook. F1 reaches the
 * callback either through an event filter on the window or through a window shortcut, as
 * look.f1AsKey chooses. The caller puts the returned row into its own layout and connects OK and
 * cancel itself.
 */
#include "widgets/DialogButtons.h"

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
  F1Key(QWidget* window, std::function<void()> help) : QObject(window), help_(std::move(help)) {
    window->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    // F1 is consumed here so nothing else handles it; every other event goes on to the base
    // filter.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
      help_();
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
  // Each button is a child of the window, which owns it; autoDefault is changed only when the look
  // turns it off, and the width only when it is positive.
  auto button = [&](const char* text, const char* name, const char* tip) {
    auto* b = new QPushButton(QString::fromUtf8(text), window);
    b->setObjectName(QString::fromLatin1(name));
    if (tip) b->setToolTip(QString::fromUtf8(tip));
    if (!look.autoDefault) b->setAutoDefault(false);
    if (look.minimumWidth > 0) b->setMinimumWidth(look.minimumWidth);
    return b;
  };
  DialogButtons b;
  b.ok = button("OK", look.okName, look.okTip);
  b.ok->setDefault(true);
  b.cancel = button(look.cancelText, look.cancelName, look.cancelTip);
  // Without help text there is no help button, but F1 below still calls help.
  if (look.helpText) b.help = button(look.helpText, helpName, look.helpTip);
  b.row = new QHBoxLayout;
  b.row->addStretch();
  b.row->addWidget(b.ok);
  b.row->addWidget(b.cancel);
  if (b.help) {
    b.row->addWidget(b.help);
    // The window is the connection's context, so the connection ends with the window.
    QObject::connect(b.help, &QPushButton::clicked, window, help);
  }
  if (look.f1AsKey) {
    // The filter's parent is the window, so it lives exactly as long as the window does.
    new F1Key(window, help);
  } else {
    // The window hears F1 before any of its controls does.
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F1), window), &QShortcut::activated, window, help);
  }
  return b;
}

}  // namespace sentor
