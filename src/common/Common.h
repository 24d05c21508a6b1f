#pragma once
// Plain helpers every window uses: messages to the user and help.
//
// Format texts and their arguments are UTF-8. Texts are never cut: the
// formatted result may be of any length.

#include <QDateTime>
#include <QString>

#include <functional>
#include <string>

#include "common/UiSeam.h"
#include "common/Version.h"

#if defined(__GNUC__)
#define SENTOR_PRINTF(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define SENTOR_PRINTF(fmt, first)
#endif

namespace sentor {

// ---- Messages -------------------------------------------------------------

// The buttons a box of Ask offers.
enum class Choices {
  YesNoCancel,  // confirmation: Yes, No, Cancel
  YesNo,        // confirmation: Yes, No (every yes/no question)
  OkCancel,     // information: OK, Cancel
  AbortRetry,   // information: Abort, Retry
  Ok,           // information: OK (notices)
};

// Captions of the boxes, by kind.
extern const char* const kErrorCaption;         // "Viga"
extern const char* const kConfirmationCaption;  // "Kinnitus"
extern const char* const kInformationCaption;   // "Teade"

// Error box with one OK button. Text that is not a format (an exception's
// message, user data) belongs in the QString overload or behind "%s".
void ErrorMsg(const char* fmt, ...) SENTOR_PRINTF(1, 2);
void ErrorMsg(const QString& text);
void ErrorMsg(const std::string& text);

// Modal box offering the given choices; returns the button pressed. A value
// outside Choices shows "SYSTEM: Wrong MsgBox style" with Abort and Retry
// instead of the text.
Answer Ask(Choices choices, const char* fmt, ...) SENTOR_PRINTF(2, 3);
Answer Ask(Choices choices, const QString& text);
// The same with the button Enter presses named: a question whose Yes throws
// work away has No as its default, so a hasty Enter keeps the work.
Answer Ask(Choices choices, Answer defaultButton, const QString& text);
// A notice with one OK button.
void ShowMessage(const QString& text);

// Name of a file to write, chosen through the seam. `complete` gives the
// chosen name its suffix. A name that may not be written (one of `keepOff`,
// such as the book, or no regular file) is refused with its reason; an
// existing file is asked about once, here: the file dialog itself does not
// ask. A refusal or No, the default, opens the dialog again. Empty when
// cancelled.
QString AskSaveFileName(const QString& caption, const QString& dir, const QString& filter,
                        const std::function<QString(const QString&)>& complete, const QStringList& keepOff = {});

// ---- Help -----------------------------------------------------------------

// Classic help commands that RunHelp understands.
enum HelpCommand {
  HELP_CONTEXT = 1,     // topic with the context number in data
  HELP_CONTENTS = 3,    // contents page
  HELP_HELPONHELP = 4,  // how to use the help
  HELP_FINDER = 11,     // contents page
};

// Help base name of the program.
extern const char* const kHelpBaseName;  // "Sentor"

// Shows help through the seam: topics are help/<context>.html, the contents
// help/index.html and help on help help/spikker.html. A missing topic falls
// back to the contents page. The base name is kept for the callers' sake; the
// program has one set of help pages. Returns whether something was shown.
bool RunHelp(const char* baseName, int command, unsigned long data);

// The page RunHelp would show, or an empty text when there is none (unknown
// command, help folder not found).
QString HelpFile(int command, unsigned long data);

// Folder of the help pages: help/ beside the program, else the source tree's.
// Empty when neither exists.
QString HelpDir();

}  // namespace sentor
