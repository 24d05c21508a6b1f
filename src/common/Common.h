#pragma once
// Plain helpers every window uses: messages to the user, help, SQL amount
// literals, and a set of small date, number, string and file-name functions.
//
// Format texts and their arguments are UTF-8. Texts are never cut: the
// formatted result may be of any length.

#include <QDateTime>
#include <QString>

#include <string>

#include "common/TFile.h"
#include "common/UiSeam.h"
#include "common/Version.h"

#if defined(__GNUC__)
#define SENTOR_PRINTF(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define SENTOR_PRINTF(fmt, first)
#endif

namespace sentor {

// ---- Messages -------------------------------------------------------------

// Message box styles of MsgBox.
enum MsgStyle {
  msYesNoCancel = 0,  // confirmation: Yes, No, Cancel
  msYesNo = 1,        // confirmation: Yes, No (every yes/no question)
  msOkCancel = 2,     // information: OK, Cancel
  msAbortRetry = 3,   // information: Abort, Retry
  msOk = 4,           // information: OK (notices)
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

// Modal box of the given MsgStyle; returns the MsgResult of the button pressed
// (6 Yes, 7 No, 1 OK, 2 Cancel, 3 Abort, 4 Retry). An unknown style shows
// "SYSTEM: Wrong MsgBox style" with Abort and Retry instead of the text.
int MsgBox(int style, const char* fmt, ...) SENTOR_PRINTF(2, 3);
int MsgBox(int style, const QString& text);
// The same with the button Enter presses named: a question whose Yes throws
// work away has No as its default, so a hasty Enter keeps the work.
int MsgBox(int style, MsgResult defaultButton, const QString& text);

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

// ---- Small functions with plain C names -----------------------------------

// Takes and returns Baltic code page 1257 bytes, not UTF-8: upper-cases by
// that code page's letter table (the process locale here is UTF-8, so it
// cannot be used), then writes S-caron as "SX", Z-caron as "SY" and O-tilde
// as A-umlaut followed by "A".
std::string ConvertToUpper(const std::string& cp1257);

// When enabled and the formatted text is not empty, appends it and CR LF to
// the log file (created when missing). "Cannot open logfile" on failure.
void LogData(bool enabled, const std::string& logFile, const char* fmt, ...) SENTOR_PRINTF(3, 4);

// Version number of a program file from its FileVersion text: the digits up
// to the third dot, a "0" for the second dot when the third part has one
// digit (2.0.6.0 gives 2006, 1.0.12.3 gives 1012). 0 without a version.
int GetModuleVer(const QString& programFile);
// The same from a version text.
int ModuleVerFromText(const std::string& version);

// Compact date text to a date-time: ten characters YYMMDDhhmm, eight
// YYYYMMDD, otherwise YYMMDD. Two-digit years 80-99 are 19xx, others 20xx.
// Empty text gives a null QDateTime.
QDateTime ConvertDate(const std::string& text);

// Replaces every character with a code from 1 to 31 by a space; returns text.
std::string& StripControl(std::string& text);

// Today as "dd.mm.yyyy".
std::string Today();

// The program's string resource with that number (UTF-8), or
// "SYSTEM: Unknown string ID: <id>".
std::string ResStr(int id);

// Skips everything before the first digit (a minus sign too) and reads the
// decimal number there; 0 without digits. "-12,50 EEK" gives 12.
int ParseNumber(const std::string& text);

// Deletes the files of a folder, recurses into subfolders whose names do not
// begin with ".", then removes the folder. Returns whether it is gone.
bool DeleteFolder(const std::string& folder);

// Splits the next field off the front of text at the separator: field gets
// the part before it, text keeps what follows. Returns 0 when text is empty.
int parseString(std::string& text, std::string& field, char separator);

// Folder + file name. A folder naming the old database file KV7731.GDB is cut
// to the folder that holds it; a separator is added when missing (the
// folder's own kind, else "/"). An empty folder gives the file name.
std::string MakeFileName(const std::string& folder, const std::string& fileName);

// The path up to and including its last "\" or "/"; empty without either.
std::string GetFilePath(const std::string& path);

}  // namespace sentor
