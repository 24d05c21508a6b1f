#pragma once
// Colours that follow the desktop's palette, so that a dark theme stays as
// readable as a light one: the register's shaded rows, negative amounts, and
// any marking colour put on a background the theme chose.

#include <QColor>
#include <QPalette>

namespace sentor {

// The contrast ratio of two colours as the accessibility guidelines count it:
// 1 for equal colours, 21 for black on white.
double ContrastRatio(const QColor& a, const QColor& b);

// The wanted colour, made lighter or darker in its own hue until it reads on
// the background (ratio 4.5, the guidelines' level for body text).
QColor ReadableOn(const QColor& wanted, const QColor& background);

// Every second register row: the base tinted with a little of the highlight.
QColor ShadedRowColour(const QPalette& palette);

// Text colour of a negative amount on the given background.
QColor NegativeAmountColour(const QColor& background);

}  // namespace sentor
