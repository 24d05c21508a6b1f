#pragma once
// The one door through which the program talks to the user: message boxes,
// questions, file dialogs and help. The program installs the Qt dialogs at
// start; tests install scripted answers that record what was shown.

#include <QString>
#include <QStringList>
#include <memory>

namespace sentor {

// Results as the rest of the program tests them (Yes 6, No 7, ...).
enum MsgResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

enum class MsgKind { Error, Confirmation, Information };

// Buttons offered, as a set of MsgResult values.
struct MsgButtons {
  bool ok = false, cancel = false, yes = false, no = false, abort = false, retry = false;
  // The button Enter presses (a MsgResult); mrNone: the first one offered.
  int defaultButton = mrNone;
};

class UiSeam {
 public:
  virtual ~UiSeam() = default;
  // Shows a modal message box and returns the MsgResult of the button pressed.
  virtual int message(MsgKind kind, const QString& caption, const QString& text, const MsgButtons& buttons) = 0;
  // File chooser; empty result when cancelled.
  virtual QString openFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
  virtual QString saveFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
  // Shows the help page at the given file (absolute path); false when it cannot be shown.
  virtual bool showHelp(const QString& htmlFile) = 0;
  // Opens a web address in the system's browser; false when it cannot.
  virtual bool openUrl(const QString& url) { (void)url; return false; }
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
