/*
 * Builds a window-size limiter from the window's screen measured in twips, keyed by the widget's
 * address. The registry's answer for that key becomes the window's minimum and maximum size.
 */
#include "view/ui/limit_form.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "view/layout.h"

namespace tq {

std::unique_ptr<CLimitForm> MakeLimitForm(QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  const QSize size = screen ? screen->size() : QSize(1600, 1200);
  const double dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
  const double dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
  // At 96 dpi a pixel is 15 twips, so a 1600-pixel screen is 24000 twips wide.
  const double tppX = dpiX > 0 ? 1440.0 / dpiX : 15.0;
  const double tppY = dpiY > 0 ? 1440.0 / dpiY : 15.0;
  auto limiter = std::make_unique<CLimitForm>(size.width() * tppX, size.height() * tppY, tppX, tppY);
  limiter->Initialize(reinterpret_cast<intptr_t>(window));
  return limiter;
}

void ApplyLimits(QWidget* window, const CLimitForm* limiter, int extraWidth) {
  if (!window) return;
  const intptr_t id = reinterpret_cast<intptr_t>(window);
  const auto answer = WindowLimiters().Answer(id);
  if (!limiter || !answer) {
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    return;
  }
  // A zero minimum width stays 0, because extraWidth is added only to a real minimum. The maximums
  // below never fall under the minimums.
  const int minWidth = answer->minWidth > 0 ? answer->minWidth + extraWidth : 0;
  window->setMinimumSize(minWidth, answer->minHeight);
  window->setMaximumSize(qMax(answer->maxWidth, minWidth), qMax(answer->maxHeight, answer->minHeight));
}

}  // namespace tq
