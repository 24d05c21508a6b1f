#pragma once
// The line edit of an in-place editor. Enter ends the edit there and goes no
// further: it must not also press the dialog's default button.

#include <QKeyEvent>
#include <QLineEdit>

namespace sentor {

class EnterLineEdit : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) event->accept();
  }
};

}  // namespace sentor
