/*
 * Paints the program icon and the start-up splash with QPainter instead of image files. themeFor
 * picks the colours of an edition. drawCoin draws the round "S" mark that both use, and
 * ProgramPixmap always uses the plain edition's theme. The splash widget repaints itself from its
 * marvik_ flag. showBlocking runs a local event loop until a single-shot timer or the clicked
 * signal ends it.
 */
#include "main/SplashScreen.h"

#include "common/Version.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace sentor {

namespace {

// Colours of the two editions.
struct Theme {
  // top and bottom are the gradient ends, accent fills the coin and the bars, text colours the
  // lettering.
  QColor top, bottom, accent, text;
};
Theme themeFor(bool marvik) {
  if (marvik) return {QColor(0x5a, 0x2d, 0x0c), QColor(0xb3, 0x6b, 0x1d), QColor(0xf5, 0xc5, 0x42), Qt::white};
  return {QColor(0x0f, 0x3d, 0x5c), QColor(0x2d, 0x7d, 0x9a), QColor(0x9b, 0xd7, 0x6a), Qt::white};
}

void drawCoin(QPainter& p, const QRectF& r, const Theme& t) {
  // Pen width and inset scale with the rectangle. For a 64-pixel icon the coin rectangle is 48.64
  // wide, so the outline is about 2 px and the ellipse is inset about 3 px on each side.
  p.setPen(QPen(t.top.darker(130), r.width() / 24));
  p.setBrush(t.accent);
  p.drawEllipse(r.adjusted(r.width() / 16, r.height() / 16, -r.width() / 16, -r.height() / 16));
  QFont f("Sans Serif");
  f.setBold(true);
  // The letter is 55% of the rectangle's height; for the splash's 84-pixel coin that is 46 pixels.
  f.setPixelSize(static_cast<int>(r.height() * 0.55));
  p.setFont(f);
  p.setPen(t.top);
  p.drawText(r, Qt::AlignCenter, "S");
}

}  // namespace

QPixmap ProgramPixmap(int size) {
  QPixmap pm(size, size);
  // A transparent start leaves the corners outside the rounded box see-through.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const Theme t = themeFor(false);
  QPainterPath box;
  // Corner radius is a fifth of the size, e.g. 12.8 for a 64-pixel icon.
  box.addRoundedRect(QRectF(0, 0, size, size), size / 5.0, size / 5.0);
  QLinearGradient g(0, 0, 0, size);
  g.setColorAt(0, t.top);
  g.setColorAt(1, t.bottom);
  p.fillPath(box, g);
  // The coin covers the middle 76% of the icon, with a 12% margin on each side.
  drawCoin(p, QRectF(size * 0.12, size * 0.12, size * 0.76, size * 0.76), t);
  return pm;
}

SplashScreen::SplashScreen(bool marvik, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), marvik_(marvik) {
  setObjectName(marvik ? "Splash4" : "Splash");
  // Translucent background, so the area outside the rounded frame painted in paintEvent shows what
  // lies behind.
  setAttribute(Qt::WA_TranslucentBackground);
  setFixedSize(460, 270);
  // Centred on the primary screen's available area; without a screen the widget keeps its default
  // position.
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void SplashScreen::showBlocking(int timeoutMs) {
  QEventLoop loop;
  bool done = false;
  auto finish = [&] {
    done = true;
    loop.quit();
  };
  QTimer timer;
  timer.setSingleShot(true);
  connect(&timer, &QTimer::timeout, &loop, finish);
  // The handle is kept so that disconnecting before return ends the link between later clicks and
  // this call's locals.
  const QMetaObject::Connection click = connect(this, &SplashScreen::clicked, &loop, finish);
  timer.start(timeoutMs);
  show();
  raise();
  // Showing may already deliver the click; quitting a loop not yet running
  // would be lost.
  if (!done) loop.exec();
  disconnect(click);
  hide();
}

void SplashScreen::mousePressEvent(QMouseEvent*) { emit clicked(); }

void SplashScreen::paintEvent(QPaintEvent*) {
  const Theme t = themeFor(marvik_);
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF r = rect();
  QPainterPath frame;
  // Half-pixel inset keeps the antialiased frame edge inside the widget.
  frame.addRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
  QLinearGradient g(r.topLeft(), r.bottomRight());
  g.setColorAt(0, t.top);
  g.setColorAt(1, t.bottom);
  p.fillPath(frame, g);

  // A few rising bars, as in a budget chart.
  p.setPen(Qt::NoPen);
  QColor bar = t.accent;
  bar.setAlpha(60);
  p.setBrush(bar);
  // With the 270-pixel height the base is at 240, and bar heights run from 30 to 140. Bars start
  // 190 pixels from the right, 28 apart, so the last ends 32 pixels from the edge.
  const double base = r.height() - 30;
  for (int i = 0; i < 6; ++i) {
    const double h = 30 + i * 22;
    p.drawRoundedRect(QRectF(r.width() - 190 + i * 28, base - h, 18, h), 3, 3);
  }

  drawCoin(p, QRectF(32, 40, 84, 84), t);

  QFont title("Sans Serif");
  title.setBold(true);
  title.setPixelSize(46);
  p.setFont(title);
  p.setPen(t.text);
  p.drawText(QRectF(134, 44, r.width() - 150, 60), Qt::AlignLeft | Qt::AlignVCenter, "Sentor");

  QFont sub("Sans Serif");
  sub.setPixelSize(17);
  p.setFont(sub);
  p.drawText(QRectF(136, 100, r.width() - 150, 26), Qt::AlignLeft | Qt::AlignVCenter, "Kodune raamatupidamine");

  QFont small("Sans Serif");
  small.setPixelSize(13);
  p.setFont(small);
  QColor dim = t.text;
  dim.setAlpha(210);
  p.setPen(dim);
  p.drawText(QRectF(32, r.height() - 64, 260, 20), Qt::AlignLeft | Qt::AlignVCenter,
             QString("Versioon %1").arg(OwnVersion()));
  // Only the Marvik edition gets the bold edition line in the accent colour; the other shows its
  // tagline in the dimmed text colour.
  if (marvik_) {
    QFont edition = small;
    edition.setBold(true);
    p.setFont(edition);
    p.setPen(t.accent);
    p.drawText(QRectF(32, r.height() - 42, 260, 20), Qt::AlignLeft | Qt::AlignVCenter, "Marvik senti");
  } else {
    p.drawText(QRectF(32, r.height() - 42, 260, 20), Qt::AlignLeft | Qt::AlignVCenter, "Pere rahaasjad ühes kohas");
  }
}

}  // namespace sentor
