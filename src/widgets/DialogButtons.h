#pragma once
// The row at the foot of a window: OK (the default button), "Katkesta" and
// "&Spikker" at the right, and F1 anywhere in the window doing what
// "Spikker" does. The window connects OK and "Katkesta" itself.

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

DialogButtons MakeDialogButtons(QWidget* window, const char* helpName, const std::function<void()>& help);

// Where a window's row differs from the usual one (the defaults).
struct DialogButtonsLook {
  const char* okName = "BOK";
  const char* cancelName = "BCancel";
  const char* cancelText = "Katkesta";
  const char* helpText = "&Spikker";  // nullptr: no button; F1 still opens the help
  // False: Enter presses OK even while another button has the focus.
  bool autoDefault = true;
  int minimumWidth = 0;
  const char* okTip = nullptr;  // tool tips; nullptr: none
  const char* cancelTip = nullptr;
  const char* helpTip = nullptr;
  // F1 is a key that the focused control passes on to the window, not a
  // shortcut: it then works in a window that is shown but not active.
  bool f1AsKey = false;
};

DialogButtons MakeDialogButtons(QWidget* window, const char* helpName, const std::function<void()>& help,
                                const DialogButtonsLook& look);

}  // namespace sentor
