/*
 * Builds the about dialog with every control placed in form units that FormMetrics converts to
 * pixels. The dialog has a grey background, the logo, the title, the version and a home-page
 * label. That label works as a link through an event filter, because a QLabel has no click signal.
 * OK accepts the dialog.
 */
#include "app/ui/frm_about.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "program/frame_startup.h"
#include "program/frame_state.h"
#include "systemdata/language_texts.h"
#include "app/ui/frm_splash.h"
#include "view/ui/form_metrics.h"
#include "platform/shell_open.h"

namespace tq {

frmAbout::frmAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setModal(true);
  const FormMetrics fm(this);
  // The content extent plus margins, converted by FormMetrics and fixed, so the dialog cannot be
  // resized.
  setFixedSize(fm.size(5250 + 300, 1515 + 240));
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(224, 224, 224));
  setPalette(pal);
  setAutoFillBackground(true);

  picIcon = new QLabel(this);
  picIcon->setGeometry(fm.rect(240, 240, 480, 480));
  // The logo is requested at the label's converted width, so it fills the square label.
  picIcon->setPixmap(ProgramLogo(picIcon->width()));

  setWindowTitle(gLanguageTexts.WindowTitle);
  lblTitle = new QLabel(gLanguageTexts.WindowTitle, this);
  lblTitle->setGeometry(fm.rect(1050, 240, 3885, 480));
  QFont ft = lblTitle->font();
  ft.setPointSizeF(15.75);
  ft.setBold(true);
  lblTitle->setFont(ft);

  lblVersion = new QLabel(AboutVersionText(), this);
  lblVersion->setGeometry(fm.rect(1050, 810, 1935, 225));
  lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  lblHP = new QLabel(MessageText(37), this);
  lblHP->setGeometry(fm.rect(540, 1140, 3075, 240));
  lblHP->setAlignment(Qt::AlignCenter);
  QFont fh = lblHP->font();
  fh.setPointSize(9);
  fh.setBold(true);
  fh.setUnderline(true);
  lblHP->setFont(fh);
  lblHP->setStyleSheet(QStringLiteral("color: blue"));
  lblHP->setCursor(Qt::PointingHandCursor);
  // Mouse events on the label go to eventFilter first, which turns a release into lblHPClick.
  lblHP->installEventFilter(this);

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setGeometry(fm.rect(3675, 960, 1380, 345));
  cmdOK->setDefault(true);
  cmdOK->setAutoDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAbout::lblHPClick() { OpenWebAddressOrTell(HomePageAddress()); }

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  // Only a button release on lblHP is handled. It is consumed by returning true; every other event
  // goes on to QDialog.
  if (watched == lblHP && event->type() == QEvent::MouseButtonRelease) {
    lblHPClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tq
