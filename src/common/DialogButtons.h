#pragma once
// The row at the foot of a window: OK (the default button), "Katkesta" and
// "&Spikker" at the right, and F1 anywhere in the window doing what
// "Spikker" does. The window connects OK and "Katkesta" itself.

#include <QString>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace sentor {

struct DialogButtons {
  QPushButton* ok = nullptr;      // "BOK"
  QPushButton* cancel = nullptr;  // "BCancel"
  QPushButton* help = nullptr;    // named by the caller
  QHBoxLayout* row = nullptr;     // for the caller's layout
};

// Where a window's row differs from the usual one.
struct DialogButtonsLook {
  QString helpCaption = QStringLiteral("&Spikker");
  QString okTip, cancelTip, helpTip;  // tool tips; none when empty
  // Enter stays with OK even when "Katkesta" or "Spikker" has the focus.
  bool onlyOkDefault = false;
  // F1 is a key that the focused control passes on to the window, not a
  // shortcut: it then works in a window that is shown but not active.
  bool f1AsKey = false;
};

DialogButtons MakeDialogButtons(QWidget* window, const char* helpName, const std::function<void()>& help);
DialogButtons MakeDialogButtons(QWidget* window, const char* helpName, const std::function<void()>& help,
                                const DialogButtonsLook& look);

}  // namespace sentor
