#include "core/Startup.h"

#include "common/Common.h"
#include "core/DModule.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

namespace sentor {

StartOptions ParseArguments(const QStringList& args) {
  StartOptions o;
  o.programDir = QDir::currentPath();
  for (int i = 1; i < args.size(); ++i) {
    const QString& a = args[i];
    if (a == "--dir" && i + 1 < args.size()) {
      o.programDir = QDir(args[++i]).absolutePath();
    } else if (a.startsWith("--dir=")) {
      o.programDir = QDir(a.mid(6)).absolutePath();
    } else {
      o.rest << a;
    }
  }
  return o;
}

StartResult StartDatabase(TDModule& dm, const AppSettings& settings) {
  try {
    return dm.Start(settings.dbParams) ? StartResult::Ok : StartResult::Declined;
  } catch (const db::DbError& e) {
    if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    ErrorMsg(e.text());
    return StartResult::Failed;
  }
}

void EndRun(TDModule& dm) {
  try {
    dm.Trans.commit();
  } catch (const db::DbError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    try {
      dm.Trans.rollback();
    } catch (const db::DbError&) {
    }
  }
}

}  // namespace sentor
