#include "core/AppSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace sentor {

AppSettings AppSettings::Load(const QString& programDir, const QString& iniFile) {
  AppSettings s;
  s.programDir = QDir(programDir).absolutePath();
  s.configDir = s.programDir;
  s.iniFile = iniFile;
  QSettings ini(iniFile, QSettings::IniFormat);
  s.marvik = ini.value("Type/Marvik", 0).toInt();
  s.dbParams.server = ini.value("Database/Server").toString().trimmed();
  QString path = ini.value("Database/Path", "DATA/sentor.fdb").toString().trimmed();
  if (path.isEmpty()) path = "DATA/sentor.fdb";
  if (QFileInfo(path).isRelative()) path = QDir(s.programDir).absoluteFilePath(path);
  s.dbParams.path = QDir::cleanPath(path);
  s.dbParams.user = ini.value("Database/User", "SYSDBA").toString();
  s.dbParams.password = ini.value("Database/Password", "masterkey").toString();
  s.backupKeep = ini.value("Backup/Keep", 10).toInt();
  s.importCurrency = ini.value("Import/Currency").toString().trimmed().toUpper();
  return s;
}

bool InstalledProgram() {
  const QString app = QCoreApplication::applicationDirPath();
  return !app.isEmpty() && QFileInfo::exists(app + "/../share/sentor/help/index.html");
}

DefaultPlaces DefaultProgramPlaces(bool installed) {
  if (!installed) return {QDir::currentPath(), QDir::currentPath()};
  return {QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/sentor",
          QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/sentor"};
}

AppSettings LoadProgramSettings(const QString& dir, bool installed) {
  if (!dir.isEmpty() || !installed) {
    const QString programDir = dir.isEmpty() ? QDir::currentPath() : dir;
    return AppSettings::Load(programDir, installed ? QDir(programDir).filePath("sentor.ini")
                                                   : QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() +
                                                         "/sentor.ini");
  }
  const DefaultPlaces places = DefaultProgramPlaces(true);
  QDir().mkpath(places.programDir);
  QDir().mkpath(places.configDir);
  const QDir before(places.programDir);
  const QDir now(places.configDir);
  for (const char* name : {"forms.ini", "print.ini"})
    if (!now.exists(name) && before.exists(name)) QFile::copy(before.filePath(name), now.filePath(name));
  const bool iniBefore = !now.exists("sentor.ini") && before.exists("sentor.ini");
  AppSettings s = AppSettings::Load(places.programDir, (iniBefore ? before : now).filePath("sentor.ini"));
  s.configDir = QDir(places.configDir).absolutePath();
  return s;
}

namespace {
AppSettings& current() {
  static AppSettings s;
  return s;
}
}  // namespace

const AppSettings& Settings() { return current(); }
void SetSettings(const AppSettings& s) { current() = s; }

}  // namespace sentor
