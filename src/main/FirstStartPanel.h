#pragma once
// The first-start guide as the main window shows it: over the frame of the
// child windows, while the book has no account and no child window is open.
// It follows the book's announcements of changed accounts.

#include "core/FirstStartGuide.h"

#include <QWidget>

class QMdiArea;

namespace sentor {

class TDModule;

class FirstStartPanel : public QWidget {
  Q_OBJECT
 public:
  FirstStartPanel(TDModule& dm, QMdiArea* area);

  // Reads again whether the guide is wanted, and shows or hides it.
  void refresh();
  // What it says (rich text), naming the menu items by their captions.
  static QString text();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void follow();

  FirstStartGuide guide_;
  QMdiArea* area_;
};

}  // namespace sentor
