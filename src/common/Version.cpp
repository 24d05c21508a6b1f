#include "common/Version.h"

#include <QFile>

#include <cstring>

// The block read back by ProjectRCVersion. extern "C" and "used" so that
// neither the compiler nor the linker drops it; the core library's link
// options name it as undefined so it lands in every program.
extern "C" {
extern const char sentor_version_block[];
__attribute__((used)) const char sentor_version_block[] =
    "\x01SENTOR-VERSIONINFO\x02\0"
    "VarFileInfo\\Translation=042504E9\0"
    "StringFileInfo\\042504E9\\CompanyName=Sentor\0"
    "StringFileInfo\\042504E9\\FileDescription=Sentor - kodune raamatupidamine\0"
    "StringFileInfo\\042504E9\\FileVersion=" SENTOR_FILE_VERSION
    "\0"
    "StringFileInfo\\042504E9\\ProductName=Sentor\0"
    "StringFileInfo\\042504E9\\ProductVersion=" SENTOR_FILE_VERSION
    "\0"
    "\0";
}

namespace sentor {
namespace {

// The marker is the block's own first entry, so the search key in this code
// is the block itself and the marker occurs once in the program file.
QByteArray marker() {
  return QByteArray(sentor_version_block, static_cast<int>(std::strlen(sentor_version_block) + 1));
}

// Entries from after the marker up to the empty entry; empty if malformed.
QByteArray blockAt(const char* data, qint64 size, qint64 from) {
  qint64 end = from;
  while (end < size) {
    const void* zero = std::memchr(data + end, '\0', static_cast<size_t>(size - end));
    if (!zero) return QByteArray();
    const qint64 len = static_cast<const char*>(zero) - (data + end);
    if (len == 0) return QByteArray(data + from, static_cast<int>(end - from));
    if (!std::memchr(data + end, '=', static_cast<size_t>(len))) return QByteArray();
    end += len + 1;
  }
  return QByteArray();
}

}  // namespace

ProjectRCVersion::ProjectRCVersion(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return;
  const qint64 size = file.size();
  const uchar* mapped = size > 0 ? file.map(0, size) : nullptr;
  QByteArray whole;
  const char* data = reinterpret_cast<const char*>(mapped);
  if (!mapped) {
    whole = file.readAll();
    data = whole.constData();
  }
  const QByteArray key = marker();
  const QByteArrayView view(data, static_cast<qsizetype>(mapped ? size : whole.size()));
  for (qsizetype at = view.indexOf(key); at >= 0; at = view.indexOf(key, at + 1)) {
    const QByteArray found = blockAt(data, view.size(), at + key.size());
    if (!found.isEmpty()) {
      block_ = found;
      break;
    }
  }
  if (mapped) file.unmap(const_cast<uchar*>(mapped));
  translation_ = query(QStringLiteral("\\VarFileInfo\\Translation")).left(8);
}

QString ProjectRCVersion::query(const QString& path) const {
  QString key = path;
  while (key.startsWith(QLatin1Char('\\'))) key.remove(0, 1);
  const QByteArray prefix = key.toUtf8() + '=';
  for (const QByteArray& entry : block_.split('\0')) {
    if (entry.startsWith(prefix)) return QString::fromUtf8(entry.mid(prefix.size()));
  }
  return QString();
}

QString ProjectRCVersion::stringValue(const QString& name) const {
  if (translation_.isEmpty()) return QString();
  return query(QStringLiteral("\\StringFileInfo\\%1\\%2").arg(translation_, name));
}

QString ProgramFileVersion(const QString& fileName) { return ProjectRCVersion(fileName).fileVersion(); }

QString OwnVersion() { return QString::fromUtf8(SENTOR_FILE_VERSION); }

}  // namespace sentor
