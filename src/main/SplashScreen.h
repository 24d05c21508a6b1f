#pragma once
// The splash screens shown at start and the program's icon, drawn by the
// program itself.

#include <QPixmap>
#include <QWidget>

namespace sentor {

// The program's icon at the given size.
QPixmap ProgramPixmap(int size);

// A splash screen: on top of other windows, without a frame, hidden by a
// mouse click. The object name is "Splash", or "Splash4" for the Marvik
// edition.
class SplashScreen : public QWidget {
  Q_OBJECT
 public:
  explicit SplashScreen(bool marvik, QWidget* parent = nullptr);

  // Shows the splash and returns after timeoutMs or at a mouse click,
  // whichever comes first; the splash is hidden then.
  void showBlocking(int timeoutMs = 3000);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  bool marvik_;
};

}  // namespace sentor
