/*
 * Reads the program's settings file, chooses where a run keeps its book and settings files, and
 * holds the settings of the run in one process-wide object. LoadProgramSettings picks the folders
 * and the settings file, load() parses it after first narrowing its permissions, and SetSettings
 * stores the result that Settings() then returns.
 */
#include "core/AppSettings.h"

#include "common/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace sentor {

bool ProtectSettingsFile(const QString& iniFile) {
  const QByteArray name = QFile::encodeName(iniFile);
  struct stat st;
  // Nothing changes when the file cannot be examined, belongs to another user, or already grants
  // group and others nothing: mode 0644 goes on, 0600 stops here.
  if (::stat(name.constData(), &st) != 0 || st.st_uid != ::geteuid() || (st.st_mode & (S_IRWXG | S_IRWXO)) == 0)
    return false;
  if (!QSettings(iniFile, QSettings::IniFormat).contains("Database/Password")) return false;
  // Sets exactly 0600, so any execute bit the owner had is dropped as well.
  return ::chmod(name.constData(), S_IRUSR | S_IWUSR) == 0;
}

AppSettings AppSettings::load(const QString& programDir, const QString& iniFile) {
  // The server's password is no one else's to read.
  if (ProtectSettingsFile(iniFile))
    LogError(QStringLiteral("settings"),
             QStringLiteral("%1 holds a password: made readable by its owner only").arg(iniFile));
  AppSettings s;
  s.programDir = QDir(programDir).absolutePath();
  s.configDir = s.programDir;
  s.iniFile = iniFile;
  QSettings ini(iniFile, QSettings::IniFormat);
  s.marvik = ini.value("Type/Marvik", 0).toInt();
  s.dbParams.server = ini.value("Database/Server").toString().trimmed();
  QString path = ini.value("Database/Path", "DATA/sentor.fdb").toString().trimmed();
  // A blank Path gives the default too. A relative path resolves against programDir:
  // DATA/sentor.fdb in /srv/sentor becomes /srv/sentor/DATA/sentor.fdb.
  if (path.isEmpty()) path = "DATA/sentor.fdb";
  if (QFileInfo(path).isRelative()) path = QDir(s.programDir).absoluteFilePath(path);
  s.dbParams.path = QDir::cleanPath(path);
  s.dbParams.user = ini.value("Database/User", "SYSDBA").toString();
  s.dbParams.password = ini.value("Database/Password", "masterkey").toString();
  s.backupKeep = ini.value("Backup/Keep", 10).toInt();
  s.importCurrency = ini.value("Import/Currency").toString().trimmed().toUpper();
  const qint64 maxMiB = ini.value("Import/MaxFileSize", 0).toLongLong();
  // Only 1 to 2^32-1 MiB replaces the built-in limit; 64 gives 67108864 bytes, and the upper bound
  // keeps the product well inside qint64.
  if (maxMiB > 0 && maxMiB < (qint64(1) << 32)) s.importMaxBytes = maxMiB * 1024 * 1024;
  s.importCleanPayees = ini.value("Import/CleanPayees", 1).toInt() != 0;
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
  // With --dir or in a portable run everything stays in one folder; sentor.ini is read from that
  // folder when installed, otherwise from beside the executable.
  if (!dir.isEmpty() || !installed) {
    const QString programDir = dir.isEmpty() ? QDir::currentPath() : dir;
    return AppSettings::load(programDir, installed ? QDir(programDir).filePath("sentor.ini")
                                                   : QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() +
                                                         "/sentor.ini");
  }
  const DefaultPlaces places = DefaultProgramPlaces(true);
  QDir().mkpath(places.programDir);
  QDir().mkpath(places.configDir);
  const QDir before(places.programDir);
  const QDir now(places.configDir);
  // A file is copied only while the settings folder lacks it, so nothing there is ever
  // overwritten.
  for (const char* name : {"forms.ini", "print.ini"})
    if (!now.exists(name) && before.exists(name)) QFile::copy(before.filePath(name), now.filePath(name));
  // sentor.ini is read from the old place while the settings folder has none, but is not copied.
  const bool iniBefore = !now.exists("sentor.ini") && before.exists("sentor.ini");
  AppSettings s = AppSettings::load(places.programDir, (iniBefore ? before : now).filePath("sentor.ini"));
  // load() set configDir to programDir; the installed run's settings folder replaces it.
  s.configDir = QDir(places.configDir).absolutePath();
  return s;
}

namespace {
AppSettings& current() {
  // Until SetSettings is called this holds the defaults of AppSettings.
  static AppSettings s;
  return s;
}
}  // namespace

const AppSettings& Settings() { return current(); }
void SetSettings(const AppSettings& s) { current() = s; }

}  // namespace sentor
