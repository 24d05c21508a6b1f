#pragma once
// Version information carried inside the program file and read back from it,
// the way the about box shows the program's version.
//
// The block is a run of NUL-terminated "key=value" entries after a marker;
// keys are paths as in "\StringFileInfo\042504E9\FileVersion". Every program
// that links the core library carries it.

#include <QByteArray>
#include <QString>

namespace sentor {

class ProjectRCVersion {
 public:
  // Reads the version block of the named file (absent when the file cannot
  // be read or carries none).
  explicit ProjectRCVersion(const QString& fileName);

  bool hasVersionInfo() const { return !block_.isEmpty(); }
  // Key of the first translation, 8 hex digits ("042504E9"); empty without a block.
  QString translation() const { return translation_; }
  // Value of a path such as "\StringFileInfo\042504E9\FileVersion" (the
  // leading backslash is optional); empty when absent.
  QString query(const QString& path) const;
  // Query of "\StringFileInfo\<translation>\<name>".
  QString stringValue(const QString& name) const;
  QString fileVersion() const { return stringValue(QStringLiteral("FileVersion")); }

 private:
  QByteArray block_;
  QString translation_;
};

// fileVersion of a program file, empty when it has none.
QString ProgramFileVersion(const QString& fileName);

// Version of the running program as compiled in ("2.0.6.0").
QString OwnVersion();

}  // namespace sentor
