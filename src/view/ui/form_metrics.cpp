/*
 * Converts twip design geometry to pixels, each axis by its own twips per pixel taken from the
 * logical dpi of the screen the form stands on (15 when there is no screen). Each value is rounded
 * to the nearest pixel: at 15, 5355 twips gives 357.
 */
#include "view/ui/form_metrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

#include "view/layout.h"

namespace tq {

FormMetrics::FormMetrics(const QWidget* form) {
  const QScreen* screen = form && form->screen() ? form->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // The floor of 1 keeps the divisor of x and y from being zero at very high dpi.
  twipsPerPixelX = std::max(1, TwipsPerPixelForDpi(screen->logicalDotsPerInchX()));
  twipsPerPixelY = std::max(1, TwipsPerPixelForDpi(screen->logicalDotsPerInchY()));
}

int FormMetrics::x(int twips) const { return int(std::lround(double(twips) / twipsPerPixelX)); }
int FormMetrics::y(int twips) const { return int(std::lround(double(twips) / twipsPerPixelY)); }

QRect FormMetrics::rect(int left, int top, int width, int height) const {
  return QRect(x(left), y(top), x(width), y(height));
}

QSize FormMetrics::size(int width, int height) const { return QSize(x(width), y(height)); }

}  // namespace tq
