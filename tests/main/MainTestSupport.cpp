/*
 * Swaps in settings loaded from the test's own folder for one scope, then restores the ones in
 * force before.
 */
#include "MainTestSupport.h"

#include <QFile>

namespace sentor::test {

ScopedSettings::ScopedSettings(const QString& iniText) : previous_(Settings()) {
  // Null text leaves the ini file unwritten.
  if (!iniText.isNull()) {
    QFile f(iniFile());
    if (f.open(QIODevice::WriteOnly)) f.write(iniText.toUtf8());
  }
  SetSettings(AppSettings::load(dir(), iniFile()));
}

ScopedSettings::~ScopedSettings() { SetSettings(previous_); }

}  // namespace sentor::test
