#pragma once
// The design geometry of the program's fixed forms is given in twips; a form places its
// controls in pixels of the screen it stands on, with the program's twips per pixel,
// round(1440 / logical dpi), so a form and its font grow together at 120 or 144 dpi.
// The sizes a form is given are those of its inside (client area): its title bar and
// borders come on top.

#include <QRect>
#include <QSize>

class QWidget;

namespace tq {

class FormMetrics {
 public:
  // The metrics of the screen `form` stands on (its parent's, before it is shown).
  explicit FormMetrics(const QWidget* form);
  int x(int twips) const;
  int y(int twips) const;
  QRect rect(int left, int top, int width, int height) const;
  QSize size(int width, int height) const;

  int twipsPerPixelX = 15;
  int twipsPerPixelY = 15;
};

}  // namespace tq
