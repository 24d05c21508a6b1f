#include "common/Common.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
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
  va_list copy;
  va_copy(copy, args);
  const int needed = std::vsnprintf(small, sizeof small, fmt, copy);
  va_end(copy);
  if (needed < 0) return std::string();
  if (static_cast<size_t>(needed) < sizeof small) return std::string(small, static_cast<size_t>(needed));
  std::vector<char> big(static_cast<size_t>(needed) + 1);
  std::vsnprintf(big.data(), big.size(), fmt, args);
  return std::string(big.data(), static_cast<size_t>(needed));
}

int showBox(int style, const QString& text, int defaultButton = mrNone) {
  MsgButtons b;
  b.defaultButton = defaultButton;
  MsgKind kind = MsgKind::Information;
  QString shown = text;
  switch (style) {
    case msYesNoCancel:
      kind = MsgKind::Confirmation;
      b.yes = b.no = b.cancel = true;
      break;
    case msYesNo:
      kind = MsgKind::Confirmation;
      b.yes = b.no = true;
      break;
    case msOkCancel:
      b.ok = b.cancel = true;
      break;
    case msAbortRetry:
      b.abort = b.retry = true;
      break;
    case msOk:
      b.ok = true;
      break;
    default:
      b.abort = b.retry = true;
      shown = QStringLiteral("SYSTEM: Wrong MsgBox style");
      break;
  }
  const char* caption = kind == MsgKind::Confirmation ? kConfirmationCaption : kInformationCaption;
  return ui().message(kind, QString::fromUtf8(caption), shown, b);
}

QString programDir() {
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

int MsgBox(int style, const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  const std::string text = vformat(fmt, args);
  va_end(args);
  return showBox(style, QString::fromStdString(text));
}

int MsgBox(int style, const QString& text) { return showBox(style, text); }

int MsgBox(int style, MsgResult defaultButton, const QString& text) { return showBox(style, text, defaultButton); }

// ---- Help -----------------------------------------------------------------

QString HelpDir() {
  const QString beside = programDir();
  if (!beside.isEmpty()) {
    // Beside the program, or where an installed program keeps them.
    for (const char* relative : {"help", "../share/sentor/help"}) {
      const QString dir = QDir::cleanPath(QDir(beside).filePath(QString::fromLatin1(relative)));
      if (QFileInfo::exists(QDir(dir).filePath(QStringLiteral("index.html")))) return dir;
    }
  }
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
      const QString topic = QDir(dir).filePath(QString::number(data) + QStringLiteral(".html"));
      return QFileInfo::exists(topic) ? topic : contents;
    }
    case HELP_HELPONHELP: {
      const QString page = QDir(dir).filePath(QStringLiteral("spikker.html"));
      return QFileInfo::exists(page) ? page : contents;
    }
    case HELP_CONTENTS:
    case HELP_FINDER:
      return contents;
    default:
      return QString();
  }
}

bool RunHelp(const char* /*baseName*/, int command, unsigned long data) {
  const QString file = HelpFile(command, data);
  if (file.isEmpty()) return false;
  return ui().showHelp(file);
}

// ---- Small functions ------------------------------------------------------

std::string ConvertToUpper(const std::string& cp1257) {
  std::string out;
  out.reserve(cp1257.size() + 8);
  for (const char ch : cp1257) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') {
      c = static_cast<unsigned char>(c - 0x20);
    } else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {
      c = static_cast<unsigned char>(c - 0x20);  // the code page's lower half mirrors its upper half
    } else if (c == 0xB8 || c == 0xBA || c == 0xBF) {
      c = static_cast<unsigned char>(c - 0x10);  // o-slash, r-cedilla, ae
    }
    switch (c) {
      case 0xD0: out += "SX"; break;
      case 0xDE: out += "SY"; break;
      case 0xD5: out += "\xC4" "A"; break;
      default: out += static_cast<char>(c); break;
    }
  }
  return out;
}

void LogData(bool enabled, const std::string& logFile, const char* fmt, ...) {
  if (!enabled) return;
  va_list args;
  va_start(args, fmt);
  const std::string text = vformat(fmt, args);
  va_end(args);
  if (text.empty()) return;
  std::FILE* f = std::fopen(logFile.c_str(), "ab");
  if (!f) {
    ErrorMsg("Cannot open logfile");
    return;
  }
  std::fwrite(text.data(), 1, text.size(), f);
  std::fwrite("\r\n", 1, 2, f);
  std::fclose(f);
}

int ModuleVerFromText(const std::string& version) {
  // Parts between the dots; only the first three count.
  std::vector<std::string> parts(1);
  for (const char c : version) {
    if (c == '.') {
      if (parts.size() == 3) break;
      parts.emplace_back();
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      parts.back() += c;
    }
  }
  std::string digits = parts[0];
  if (parts.size() > 1) digits += parts[1];
  if (parts.size() > 2) {
    if (parts[2].size() == 1) digits += '0';
    digits += parts[2];
  }
  long long n = 0;
  for (const char c : digits) {
    n = n * 10 + (c - '0');
    if (n > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(n);
}

int GetModuleVer(const QString& programFile) {
  return ModuleVerFromText(ProgramFileVersion(programFile).toStdString());
}

QDateTime ConvertDate(const std::string& text) {
  if (text.empty()) return QDateTime();
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
  if (text.size() == 10) {
    std::sscanf(text.c_str(), "%2d%2d%2d%2d%2d", &year, &month, &day, &hour, &minute);
  } else if (text.size() == 8) {
    std::sscanf(text.c_str(), "%4d%2d%2d", &year, &month, &day);
    year %= 100;
  } else {
    std::sscanf(text.c_str(), "%2d%2d%2d", &year, &month, &day);
  }
  year += year >= 80 ? 1900 : 2000;
  return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

std::string& StripControl(std::string& text) {
  for (char& c : text) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (u >= 1 && u <= 31) c = ' ';
  }
  return text;
}

std::string Today() {
  const QDate d = QDate::currentDate();
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d.day(), d.month(), d.year());
  return buf;
}

std::string ResStr(int id) {
  struct Entry {
    int id;
    const char* text;
  };
  static const Entry table[] = {
      {1, "Sentor"},
      {2, "Sissetulekud"},
      {3, "Väljaminekud"},
      {4, "Kokku"},
      {5, "Jaotatud"},
      {6, "Kõik"},
      {7, "Kogu pere"},
  };
  for (const Entry& e : table)
    if (e.id == id) return e.text;
  char buf[64];
  std::snprintf(buf, sizeof buf, "SYSTEM: Unknown string ID: %d", id);
  return buf;
}

int ParseNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && !std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  long long n = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    n = n * 10 + (text[i] - '0');
    if (n > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(n);
}

bool DeleteFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) return false;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    const fs::path p = it->path();
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      if (p.filename().string().rfind('.', 0) != 0) DeleteFolder(p.string());
    } else {
      fs::remove(p, ec);
    }
  }
  return fs::remove(folder, ec) && !ec;
}

int parseString(std::string& text, std::string& field, char separator) {
  if (text.empty()) return 0;
  const size_t at = text.find(separator);
  if (at == std::string::npos) {
    field = text;
    text.clear();
  } else {
    field = text.substr(0, at);
    text.erase(0, at + 1);
  }
  return 1;
}

std::string MakeFileName(const std::string& folder, const std::string& fileName) {
  std::string dir = folder;
  std::string upper = dir;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const size_t at = upper.find("KV7731.GDB");
  if (at != std::string::npos) {
    const size_t sep = at == 0 ? std::string::npos : dir.find_last_of("\\/", at - 1);
    dir.resize(sep == std::string::npos ? 0 : sep);
  }
  if (dir.empty()) return fileName;
  const char last = dir.back();
  if (last != '\\' && last != '/') {
    const size_t sep = dir.find_first_of("\\/");
    dir += sep == std::string::npos ? '/' : dir[sep];
  }
  return dir + fileName;
}

std::string GetFilePath(const std::string& path) {
  const size_t at = path.find_last_of("\\/");
  return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

}  // namespace sentor
