#pragma once
// Window position and size kept in forms.ini in the settings folder, one
// section per window class.

#include <QSize>
#include <QString>

class QWidget;

namespace sentor {

// Restores the window's saved geometry (nothing when none is saved).
void RestorePlacement(QWidget* w, const QString& section);
// Saves the window's geometry (and whether it was maximised).
void SavePlacement(const QWidget* w, const QString& section);
// At a window's first show only: restores its geometry from the section of
// its window key, sets `shown` and returns true (then the window reads its
// data); false at every later show.
bool RestoreAtFirstShow(QWidget* w, bool& shown);
// The main window's size before anything is saved: most of the screen's free
// area, so that a year's report shows all its months, at least 1024 x 720
// where the screen has that much, never more than it has.
QSize FirstStartSize(const QSize& available);
// The file used; forms.ini of the settings folder.
QString FormsIniFile();

}  // namespace sentor
