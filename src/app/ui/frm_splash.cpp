/*
 * Builds the splash dialog on a grey background of fixed size, with a frame holding the bold
 * italic title, the drawn logo, and the version, product name and maker texts. Every position and
 * size goes through FormMetrics, from form units to pixels. The constructor starts a 100 ms timer.
 * Each tick moves the logo 15 pixels left and counts. Once interval times ticks passes 1800, the
 * timer stops and the dialog accepts itself, which ends a modal exec.
 */
#include "app/ui/frm_splash.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include "program/frame_startup.h"
#include "systemdata/language_texts.h"
#include "view/ui/form_metrics.h"

namespace tq {

// Paints on a transparent square: a blue tile whose corners round at 18 % of the size, a yellow
// curve drawn with a pen a fourteenth of the size but never thinner than 1 pixel, and a filled
// yellow dot of radius 7 % of the width above the curve's middle.
QPixmap ProgramLogo(int size) {
  QPixmap pm(size, size);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(20, 60, 140));
  p.setPen(Qt::NoPen);
  p.drawRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
  QPen pen(QColor(250, 200, 40), qMax(1.0, size / 14.0));
  p.setPen(pen);
  p.setBrush(Qt::NoBrush);
  // A reflection hyperbola over a rebar, the picture the device is made for.
  QPainterPath path;
  const double w = size, h = size;
  path.moveTo(w * 0.12, h * 0.85);
  path.cubicTo(w * 0.35, h * 0.30, w * 0.65, h * 0.30, w * 0.88, h * 0.85);
  p.drawPath(path);
  p.setBrush(QColor(250, 200, 40));
  p.drawEllipse(QPointF(w * 0.5, h * 0.45), w * 0.07, w * 0.07);
  return pm;
}

frmSplash::frmSplash(QWidget* owner) : QDialog(owner, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("frmSplash"));
  setModal(true);
  const FormMetrics fm(this);
  setFixedSize(fm.size(6720, 3075));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(128, 128, 128));
  setPalette(pal);
  setAutoFillBackground(true);

  auto* frame = new QFrame(this);
  frame->setGeometry(fm.rect(60, 60, 6510, 2940));
  frame->setFrameShape(QFrame::NoFrame);

  Label1 = new QLabel(QStringLiteral("ZND"), frame);
  Label1->setGeometry(fm.rect(300, 540, 945 + 300, 435));
  QFont f1 = Label1->font();
  f1.setBold(true);
  f1.setItalic(true);
  f1.setPointSize(16);
  Label1->setFont(f1);
  Label1->setStyleSheet(QStringLiteral("color: blue"));

  imgLogo = new QLabel(frame);
  imgLogo->setGeometry(fm.rect(5550, 285, 735, 705));
  imgLogo->setScaledContents(true);
  imgLogo->setPixmap(ProgramLogo(96));

  QFont system = font();
  system.setBold(true);

  // Splash load.
  lblVersion = new QLabel(SplashVersionText(), frame);
  lblVersion->setFont(system);
  lblVersion->setAlignment(Qt::AlignRight);
  lblVersion->adjustSize();
  lblVersion->move(fm.x(2160), fm.y(2520));

  lblProductName = new QLabel(gLanguageTexts.WindowTitle, frame);
  QFont big = font();
  big.setBold(true);
  big.setPointSize(20);
  lblProductName->setFont(big);
  lblProductName->setAlignment(Qt::AlignCenter);
  lblProductName->adjustSize();
  // Centres the name over the frame's 6510-unit width; a name wider than the frame starts at x = 0
  // instead of a negative x.
  lblProductName->move(qMax(0, (fm.x(6510) - lblProductName->width()) / 2), fm.y(1680));

  lblCompanyProduct = new QLabel(gLanguageTexts.Cpn, frame);
  lblCompanyProduct->setFont(system);
  lblCompanyProduct->setAlignment(Qt::AlignCenter);
  // The height comes from the size hint after the bold font is set, so the bold text is what gets
  // measured; the width spans 6420 units of the frame.
  lblCompanyProduct->setGeometry(fm.x(60), fm.y(1185), fm.x(6420), lblCompanyProduct->sizeHint().height());

  ticks_ = 0;
  Tmr1 = new QTimer(this);
  Tmr1->setInterval(100);
  connect(Tmr1, &QTimer::timeout, this, &frmSplash::Tmr1Timer);
  Tmr1->start();
}

void frmSplash::Tmr1Timer() {
  imgLogo->move(imgLogo->x() - 15, imgLogo->y());
  ++ticks_;
  // With the 100 ms interval the 18th tick gives exactly 1800, which is not above the limit, so
  // the 19th tick closes the dialog; the move comes before the check, so by then the logo has
  // moved 19 × 15 = 285 pixels left.
  if (Tmr1->interval() * ticks_ > 1800) {
    Tmr1->stop();
    accept();
  }
}

}  // namespace tq
