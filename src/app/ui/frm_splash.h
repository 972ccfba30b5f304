#pragma once
// The splash window of a start without files: title, maker, version and the logo, which
// drifts left while a 100 ms timer counts; it closes itself after more than 1800 ms.

#include <QDialog>

class QLabel;
class QTimer;

namespace tq {

class frmSplash : public QDialog {
  Q_OBJECT
 public:
  explicit frmSplash(QWidget* owner = nullptr);

  // One timer tick (public so tests can drive the timer).
  void Tmr1Timer();
  int ticks() const { return ticks_; }

  QLabel* Label1 = nullptr;
  QLabel* imgLogo = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblProductName = nullptr;
  QLabel* lblCompanyProduct = nullptr;
  QTimer* Tmr1 = nullptr;

 private:
  int ticks_ = 0;
};

// The program's logo, drawn (used by the splash and the about box).
QPixmap ProgramLogo(int size);

}  // namespace tq
