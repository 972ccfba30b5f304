#include "app/ui/frm_about.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "app/frame_startup.h"
#include "app/frame_state.h"
#include "systemdata/language_texts.h"
#include "app/ui/frm_splash.h"
#include "platform/shell_open.h"

namespace tq {

namespace {
int Px(int twips) { return twips / 15; }
}

frmAbout::frmAbout(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("frmAbout"));
  setModal(true);
  setFixedSize(Px(5250) + 20, Px(1515) + 16);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(224, 224, 224));
  setPalette(pal);
  setAutoFillBackground(true);

  picIcon = new QLabel(this);
  picIcon->setGeometry(Px(240), Px(240), 32, 32);
  picIcon->setPixmap(ProgramLogo(32));

  setWindowTitle(gLanguageTexts.WindowTitle);
  lblTitle = new QLabel(gLanguageTexts.WindowTitle, this);
  lblTitle->setGeometry(Px(1050), Px(240), Px(3885), Px(480));
  QFont ft = lblTitle->font();
  ft.setPointSizeF(15.75);
  ft.setBold(true);
  lblTitle->setFont(ft);

  lblVersion = new QLabel(AboutVersionText(), this);
  lblVersion->setGeometry(Px(1050), Px(810), Px(1935), Px(225));
  lblVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

  lblHP = new QLabel(MessageText(37), this);
  lblHP->setGeometry(Px(540), Px(1140), Px(3075), Px(180) + 4);
  lblHP->setAlignment(Qt::AlignCenter);
  QFont fh = lblHP->font();
  fh.setPointSize(9);
  fh.setBold(true);
  fh.setUnderline(true);
  lblHP->setFont(fh);
  lblHP->setStyleSheet(QStringLiteral("color: blue"));
  lblHP->setCursor(Qt::PointingHandCursor);
  lblHP->installEventFilter(this);

  cmdOK = new QPushButton(QStringLiteral("OK"), this);
  cmdOK->setGeometry(Px(3675), Px(960), Px(1380), Px(345));
  cmdOK->setDefault(true);
  cmdOK->setAutoDefault(true);
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAbout::lblHPClick() { OpenWebAddress(HomePageAddress()); }

bool frmAbout::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblHP && event->type() == QEvent::MouseButtonRelease) {
    lblHPClick();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace tq
