#include "register/StandardIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

namespace sentor {

namespace {

// Answers the small size in the normal mode from the standard pixmap (the
// style's icons hold no pixmaps of their own for the on state, so both states
// show it); everything else from the whole icon, made on first need.
class StandardIconEngine : public QIconEngine {
 public:
  StandardIconEngine(QStyle* style, QStyle::StandardPixmap which)
      : style_(style), which_(which), small_(style->standardPixmap(which)) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    if (isSmall(size, mode)) return small_;
    return whole().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    if (scale <= 1) return pixmap(size, mode, state);
    return whole().pixmap(size / scale, scale, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    if (isSmall(size, mode)) return size;
    return whole().actualSize(size, mode, state);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    if (isSmall(rect.size(), mode)) painter->drawPixmap(rect, small_);
    else whole().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return whole().availableSizes(mode, state);
  }
  bool isNull() override { return small_.isNull() && whole().isNull(); }
  QString key() const override { return QStringLiteral("sentor-standard"); }
  QIconEngine* clone() const override { return new StandardIconEngine(*this); }

 private:
  StandardIconEngine(const StandardIconEngine& other)
      : QIconEngine(other), style_(other.style_), which_(other.which_), small_(other.small_), whole_(other.whole_) {}
  bool isSmall(const QSize& size, QIcon::Mode mode) const {
    return mode == QIcon::Normal && !small_.isNull() && size == small_.deviceIndependentSize().toSize();
  }
  const QIcon& whole() {
    if (whole_.isNull()) whole_ = (style_ ? style_.data() : QApplication::style())->standardIcon(which_);
    return whole_;
  }
  QPointer<QStyle> style_;
  QStyle::StandardPixmap which_;
  QPixmap small_;
  QIcon whole_;
};

}  // namespace

QIcon StandardIcon(QStyle* style, QStyle::StandardPixmap which) {
  // An icon theme's icons are read a size at a time anyway, and the style's
  // pixmap need not be the theme's.
  if (!QIcon::themeName().isEmpty()) return style->standardIcon(which);
  return QIcon(new StandardIconEngine(style, which));
}

}  // namespace sentor
