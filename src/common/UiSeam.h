#pragma once
// The one door through which the program talks to the user: message boxes,
// questions, file dialogs and help. The program installs the Qt dialogs at
// start; tests install scripted answers that record what was shown.

#include <QString>
#include <QStringList>
#include <memory>

namespace sentor {

// The button a message box was answered with; None when it offered none.
enum class Answer { None, Ok, Cancel, Abort, Retry, Yes, No };

enum class MsgKind { Error, Confirmation, Information };

// Buttons offered.
struct MsgButtons {
  bool ok = false, cancel = false, yes = false, no = false, abort = false, retry = false;
  // The button Enter presses; None: the first one offered.
  Answer defaultButton = Answer::None;
};

class UiSeam {
 public:
  virtual ~UiSeam() = default;
  // Shows a modal message box and returns the button pressed.
  virtual Answer message(MsgKind kind, const QString& caption, const QString& text, const MsgButtons& buttons) = 0;
  // File chooser; empty result when cancelled.
  virtual QString openFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
  virtual QString saveFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
  // Shows the help page at the given file (absolute path); false when it cannot be shown.
  virtual bool showHelp(const QString& htmlFile) = 0;
  // Opens a web address in the system's browser; false when it cannot.
  virtual bool openUrl(const QString& url) {
    (void)url;
    return false;
  }
  // Closes the help window, if one is open (the program is ending).
  virtual void closeHelp() {}
};

// The current seam. Until something is installed, a console seam is used that
// prints messages to standard error and answers every question with its first
// button's "no" side (No, Cancel or OK), so a program without windows never blocks.
UiSeam& ui();
// Installs a seam; returns the previous one. Ownership passes to the caller of
// the previous pointer.
std::unique_ptr<UiSeam> setUi(std::unique_ptr<UiSeam> seam);

}  // namespace sentor
