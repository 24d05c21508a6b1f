/*
 * Shows error, question and notice boxes, asks for a file name to write and finds the help pages,
 * all through the ui() seam. Printf-style overloads are formatted by vformat, and every box ends
 * in ui().message with a caption chosen by its kind. AskSaveFileName loops between the seam's file
 * dialog, CheckOutputFile and an overwrite question until it has an acceptable name or the user
 * cancels. HelpFile resolves a help command to a page under HelpDir, and RunHelp hands that page
 * to the seam.
 */
#include "common/Common.h"

#include "common/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdarg>
#include <cstdio>
#include <vector>

#ifndef SENTOR_HELP_DIR
#define SENTOR_HELP_DIR ""
#endif

namespace sentor {

const char* const kErrorCaption = "Viga";
const char* const kConfirmationCaption = "Kinnitus";
const char* const kInformationCaption = "Teade";
const char* const kHelpBaseName = "Sentor";

namespace {

// vsnprintf into a buffer that grows to fit, so no text is ever cut.
std::string vformat(const char* fmt, va_list args) {
  if (!fmt) return std::string();
  char small[512];
  // vsnprintf consumes the va_list, so the first try uses a copy and args stays usable for the
  // second pass.
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (needed < 0) return std::string();
  // needed excludes the terminating null. A 600-character result gives needed 600, which does not
  // fit 512, so a 601-byte buffer is filled and 600 characters are kept.
  if (static_cast<size_t>(needed) < sizeof small) return std::string(small, static_cast<size_t>(needed));
  std::vector<char> big(static_cast<size_t>(needed) + 1);
  std::vsnprintf(big.data(), big.size(), fmt, args);
  return std::string(big.data(), static_cast<size_t>(needed));
}

Answer showBox(Choices choices, const QString& text, Answer defaultButton = Answer::None) {
  MsgButtons b;
  b.defaultButton = defaultButton;
  // Only the yes/no choices are confirmations; kind also picks the caption below.
  MsgKind kind = MsgKind::Information;
  QString shown = text;
  switch (choices) {
    case Choices::YesNoCancel:
      kind = MsgKind::Confirmation;
      b.yes = b.no = b.cancel = true;
      break;
    case Choices::YesNo:
      kind = MsgKind::Confirmation;
      b.yes = b.no = true;
      break;
    case Choices::OkCancel: b.ok = b.cancel = true; break;
    case Choices::AbortRetry: b.abort = b.retry = true; break;
    case Choices::Ok: b.ok = true; break;
    default:
      b.abort = b.retry = true;
      shown = QStringLiteral("SYSTEM: Wrong MsgBox style");
      break;
  }
  const char* caption = kind == MsgKind::Confirmation ? kConfirmationCaption : kInformationCaption;
  return ui().message(kind, QString::fromUtf8(caption), shown, b);
}

QString programDir() {
  // Without an application object, this falls back to the folder of the running executable, read
  // through /proc/self/exe. It is empty when that link cannot be read.
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? QString() : QString::fromStdString(exe.parent_path().string());
}

}  // namespace

// ---- Messages -------------------------------------------------------------

void ErrorMsg(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string text = vformat(fmt, args);
  va_end(args);
  ErrorMsg(QString::fromStdString(text));
}

void ErrorMsg(const QString& text) {
  MsgButtons ok;
  ok.ok = true;
  ui().message(MsgKind::Error, QString::fromUtf8(kErrorCaption), text, ok);
}

void ErrorMsg(const std::string& text) { ErrorMsg(QString::fromStdString(text)); }

Answer Ask(Choices choices, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string text = vformat(fmt, args);
  va_end(args);
  return showBox(choices, QString::fromStdString(text));
}

Answer Ask(Choices choices, const QString& text) { return showBox(choices, text); }

Answer Ask(Choices choices, Answer defaultButton, const QString& text) { return showBox(choices, text, defaultButton); }

void ShowMessage(const QString& text) { showBox(Choices::Ok, text); }

QString AskSaveFileName(const QString& caption, const QString& dir, const QString& filter,
                        const std::function<QString(const QString&)>& complete, const QStringList& keepOff) {
  for (;;) {
    QString file = ui().saveFileName(caption, dir, filter);
    // An empty name means the dialog was cancelled, and it is returned at once.
    if (file.isEmpty()) return file;
    if (complete) file = complete(file);
    try {
      // CheckOutputFile signals a name that may not be written by throwing FileError. The loop
      // shows its text and opens the dialog again.
      CheckOutputFile(file, keepOff);
    } catch (const FileError& e) {
      ErrorMsg(e.text());
      continue;
    }
    if (!QFileInfo::exists(file) ||
        Ask(Choices::YesNo, Answer::No, "Fail on juba olemas. Kas kirjutame üle?") == Answer::Yes)
      return file;
  }
}

// ---- Help -----------------------------------------------------------------

QString HelpDir() {
  const QString beside = programDir();
  if (!beside.isEmpty()) {
    // Beside the program, or where an installed program keeps them.
    for (const char* relative : {"help", "../share/sentor/help"}) {
      // cleanPath resolves the ".." step, so the returned folder has no dot segments. A folder
      // counts only if it holds index.html.
      const QString dir = QDir::cleanPath(QDir(beside).filePath(QString::fromLatin1(relative)));
      if (QFileInfo::exists(QDir(dir).filePath(QStringLiteral("index.html")))) return dir;
    }
  }
  // Last comes the folder compiled in as SENTOR_HELP_DIR, checked with the same index.html test.
  const QString source = QString::fromUtf8(SENTOR_HELP_DIR);
  if (!source.isEmpty() && QFileInfo::exists(QDir(source).filePath(QStringLiteral("index.html")))) return source;
  return QString();
}

QString HelpFile(int command, unsigned long data) {
  const QString dir = HelpDir();
  if (dir.isEmpty()) return QString();
  const QString contents = QDir(dir).filePath(QStringLiteral("index.html"));
  switch (command) {
    case HELP_CONTEXT: {
      // The context number names the page: data 170 looks for 170.html.
      const QString topic = QDir(dir).filePath(QString::number(data) + QStringLiteral(".html"));
      return QFileInfo::exists(topic) ? topic : contents;
    }
    case HELP_HELPONHELP: {
      const QString page = QDir(dir).filePath(QStringLiteral("spikker.html"));
      return QFileInfo::exists(page) ? page : contents;
    }
    case HELP_CONTENTS:
    case HELP_FINDER: return contents;
    // Any other command gives an empty text, so RunHelp shows nothing and returns false.
    default: return QString();
  }
}

bool RunHelp(const char* /*baseName*/, int command, unsigned long data) {
  const QString file = HelpFile(command, data);
  if (file.isEmpty()) return false;
  return ui().showHelp(file);
}

}  // namespace sentor
