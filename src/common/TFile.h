#pragma once
// A text file handled line by line, as the bank statement import reads it.
// One object per open file; the destructor closes it.

#include <cstdio>
#include <string>

#if defined(__GNUC__)
#define SENTOR_TFILE_PRINTF(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define SENTOR_TFILE_PRINTF(fmt, first)
#endif

namespace sentor {

class TFile {
 public:
  TFile() = default;
  ~TFile();
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  // Stores the name (UTF-8 path); the object is marked closed.
  void SetName(const std::string& fileName);
  const std::string& Name() const { return name_; }
  bool IsOpen() const { return file_ != nullptr; }

  // Deletes any file of that name, creates it empty and opens it. 0, or -1
  // after "SYSTEM: Error (<reason>) in creating file <name>".
  int Create();
  enum class Access { ReadWrite, ReadOnly };
  // Opens the existing file at its start, for reading and writing unless
  // read-only is asked (a file that is only read may be write-protected). 0
  // when open (or already open), else the system error code (errno); with
  // showErrors the system's reason is shown.
  int Open(bool showErrors, Access access = Access::ReadWrite);
  // Closes the file if open. Always 0.
  int Close();

  // Formats and writes at the current position; bytes written, 0 when closed.
  int Printf(const char* fmt, ...) SENTOR_TFILE_PRINTF(2, 3);

  // Reads the next line of any length. Every delivered line ends with CR LF
  // (a bare LF, or no line end on the last line, becomes CR LF). Returns the
  // line's length counting the CR but not the LF; -1 at end of file, -3 on a
  // read error (-1 and -3 leave line empty).
  int ReadLine(std::string& line);
  // The same into a caller's buffer. A line that does not fit keeps its first
  // capacity-3 bytes and still ends in CR LF and a zero; the result is then
  // the length of what was stored. Nothing is written past capacity; a
  // capacity below 3 gives -3.
  int ReadLine(char* buffer, int capacity);

  // Positions the file (origin SEEK_SET, SEEK_CUR or SEEK_END); the new
  // position, or -1.
  long long Seek(long long offset, int origin);

  // The last line read or the last text written.
  const std::string& LineBuffer() const { return line_; }

 private:
  void switchTo(bool writing);

  std::string name_;
  std::string line_;
  std::FILE* file_ = nullptr;
  bool writing_ = false;  // last access was a write (stdio needs a seek between directions)
};

}  // namespace sentor
