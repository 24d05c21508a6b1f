/*
 * Reads and writes window geometry in an INI file through QSettings, one group per section.
 * RestoreAtFirstShow takes the section from the window key of the widget's class metadata, so each
 * window class shares one saved placement.
 */
#include "widgets/FormPlacement.h"

#include "core/AppSettings.h"
#include "widgets/WindowRegistry.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace sentor {

QString FormsIniFile() {
  // Without a settings folder, forms.ini in the current directory is used.
  return Settings().configFolder().isEmpty() ? QDir::current().filePath("forms.ini") : Settings().formsIni();
}

void RestorePlacement(QWidget* w, const QString& section) {
  QSettings ini(FormsIniFile(), QSettings::IniFormat);
  ini.beginGroup(section);
  // No Width means nothing was saved, and the window is left as it is.
  if (!ini.contains("Width")) return;
  QRect r(ini.value("Left").toInt(), ini.value("Top").toInt(), ini.value("Width").toInt(), ini.value("Height").toInt());
  // A window saved on a screen that is gone comes back onto the primary one.
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect avail = s->availableVirtualGeometry();
    if (!avail.intersects(r)) r.moveTopLeft(avail.topLeft());
  }
  // A zero or negative saved size is not applied, but the maximised flag below still is.
  if (r.width() > 0 && r.height() > 0) w->setGeometry(r);
  if (ini.value("Maximized", false).toBool()) w->setWindowState(w->windowState() | Qt::WindowMaximized);
}

void SavePlacement(const QWidget* w, const QString& section) {
  QSettings ini(FormsIniFile(), QSettings::IniFormat);
  ini.beginGroup(section);
  // A maximised window saves its normal geometry, so restoring returns an unmaximised size.
  const QRect r = w->isMaximized() ? w->normalGeometry() : w->geometry();
  ini.setValue("Left", r.x());
  ini.setValue("Top", r.y());
  ini.setValue("Width", r.width());
  ini.setValue("Height", r.height());
  ini.setValue("Maximized", w->isMaximized());
}

QSize FirstStartSize(const QSize& available) {
  // The rest of the screen stays for the panel and what else is open.
  constexpr double kShare = 0.9;
  // Example: 1920 x 1080 gives 1728 x 972; 800 x 600 bounds least to 800 x 600, which outgrows 720
  // x 540, so the result is 800 x 600.
  const QSize least = QSize(1024, 720).boundedTo(available);
  const QSize most(static_cast<int>(available.width() * kShare), static_cast<int>(available.height() * kShare));
  return most.expandedTo(least);
}

bool RestoreAtFirstShow(QWidget* w, bool& shown) {
  if (shown) return false;
  shown = true;
  RestorePlacement(w, WindowKey(*w->metaObject()));
  return true;
}

}  // namespace sentor
