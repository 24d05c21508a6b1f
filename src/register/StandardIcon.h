#pragma once
// The style's standard icons for buttons and tabs. QStyle::standardIcon
// decodes every size of an icon (up to 128 pixels) when it is made; a window
// shows them at the small size, which the style's standard pixmap gives alone.

#include <QIcon>
#include <QStyle>

namespace sentor {

// The icon style->standardIcon(which) gives, the same in every size, mode and
// state; without an icon theme its other sizes are read when first asked for.
QIcon StandardIcon(QStyle* style, QStyle::StandardPixmap which);

}  // namespace sentor
