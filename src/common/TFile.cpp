/*
 * Wraps a C stdio stream for one named file, with formatted writes and reads of whole lines whose
 * endings are made CR LF. writing_ records the last direction, so switchTo can insert the seek the
 * C standard requires between reading and writing on an update stream. Each call returns early
 * while no file is open. line_ keeps the last line read or written.
 */
#include "common/TFile.h"

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/Common.h"

namespace sentor {

TFile::~TFile() { Close(); }

void TFile::SetName(const std::string& fileName) {
  Close();
  name_ = fileName;
}

int TFile::Create() {
  Close();
  // Any existing file is removed first, so the new one never inherits its contents.
  std::remove(name_.c_str());
  file_ = std::fopen(name_.c_str(), "w+b");
  if (!file_) {
    const std::string reason = std::strerror(errno);
    ErrorMsg("SYSTEM: Error (%s) in creating file %s", reason.c_str(), name_.c_str());
    return -1;
  }
  writing_ = false;
  return 0;
}

int TFile::Open(bool showErrors, Access access) {
  // A file that is already open is kept as it is, whatever access is asked for.
  if (file_) return 0;
  file_ = std::fopen(name_.c_str(), access == Access::ReadOnly ? "rb" : "r+b");
  if (!file_) {
    // A failure without errno is reported as EIO.
    const int code = errno ? errno : EIO;
    if (showErrors) ErrorMsg(QString::fromLocal8Bit(std::strerror(code)));
    return code;
  }
  writing_ = false;
  return 0;
}

int TFile::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  return 0;
}

void TFile::switchTo(bool writing) {
  // Switching direction on a stream opened for update needs a positioning call in between; seeking
  // by 0 from the current position changes nothing else.
  if (writing_ != writing) std::fseek(file_, 0, SEEK_CUR);
  writing_ = writing;
}

int TFile::Printf(const char* fmt, ...) {
  if (!file_ || !fmt) return 0;
  va_list args;
  va_start(args, fmt);
  va_list copy;
  va_copy(copy, args);
  // The first pass on a copy of the arguments measures the text, so the buffer fits any length.
  const int needed = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  if (needed < 0) {
    va_end(args);
    return 0;
  }
  std::vector<char> buf(static_cast<size_t>(needed) + 1);
  std::vsnprintf(buf.data(), buf.size(), fmt, args);
  va_end(args);
  line_.assign(buf.data(), static_cast<size_t>(needed));
  switchTo(true);
  return static_cast<int>(std::fwrite(line_.data(), 1, line_.size(), file_));
}

int TFile::ReadLine(std::string& line) {
  line.clear();
  if (!file_) return -3;
  switchTo(false);
  char* raw = nullptr;
  size_t cap = 0;
  const ssize_t n = ::getline(&raw, &cap, file_);  // any length, zero bytes kept
  if (n > 0) line.assign(raw, static_cast<size_t>(n));
  std::free(raw);
  // On a read error the stream's error flag is cleared, so later reads can try again.
  if (n < 0 && std::ferror(file_)) {
    std::clearerr(file_);
    return -3;
  }
  const bool any = n > 0;
  const bool ended = any && line.back() == '\n';
  if (!any) return -1;
  if (ended) line.pop_back();
  // Both LF and CR LF endings, and a last line with no newline, come out as CR LF: "abc\n" gives
  // "abc\r\n" and returns 4.
  if (!line.empty() && line.back() == '\r') line.pop_back();
  line += "\r\n";
  line_ = line;
  return static_cast<int>(line.size()) - 1;
}

int TFile::ReadLine(char* buffer, int capacity) {
  if (!buffer || capacity < 3) {
    if (buffer && capacity > 0) buffer[0] = '\0';
    return -3;
  }
  std::string line;
  const int length = ReadLine(line);
  if (length < 0) {
    buffer[0] = '\0';
    return length;
  }
  // Room for the text is capacity less 3 (CR, LF and the NUL), so a long line is cut. The return
  // value, text plus 1, matches the string overload's length less one.
  const size_t room = static_cast<size_t>(capacity) - 3;
  size_t text = line.size() - 2;  // without CR LF
  if (text > room) text = room;
  std::memcpy(buffer, line.data(), text);
  std::memcpy(buffer + text, "\r\n", 3);
  return static_cast<int>(text) + 1;
}

long long TFile::Seek(long long offset, int origin) {
  if (!file_) return -1;
  if (fseeko(file_, static_cast<off_t>(offset), origin) != 0) return -1;
  // fseeko already allows either direction next, so no extra seek is needed before the next read
  // or write.
  writing_ = false;
  return static_cast<long long>(ftello(file_));
}

}  // namespace sentor
