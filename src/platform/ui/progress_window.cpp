/*
 * A single top-level progress window held through a QPointer, so instance() builds a new one if
 * the old one was deleted. begin and beginCentred reset it for a new operation. setPercent moves
 * the bar and records each value, and the getters read back what the widgets show.
 */
#include "platform/ui/progress_window.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

namespace tq {

namespace {
QPointer<Frm_ProgressBar> gInstance;
}

Frm_ProgressBar* Frm_ProgressBar::instance() {
  // The QPointer becomes null when the widget is destroyed, so exists() turns false and the next
  // call builds a fresh window.
  if (!gInstance) gInstance = new Frm_ProgressBar;
  return gInstance;
}

bool Frm_ProgressBar::exists() { return !gInstance.isNull(); }

// Has no parent, and CustomizeWindowHint with only the title hint asks for a title bar without the
// default buttons.
Frm_ProgressBar::Frm_ProgressBar() : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("Frm_ProgressBar"));
  auto* layout = new QVBoxLayout(this);
  Label1 = new QLabel(this);
  Label1->setWordWrap(true);
  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setTextVisible(false);
  Label2 = new QLabel(this);
  Label2->setAlignment(Qt::AlignCenter);
  layout->addWidget(Label1);
  layout->addWidget(ProgressBar1);
  layout->addWidget(Label2);
  setMinimumWidth(360);
}

void Frm_ProgressBar::begin(const QString& caption, const QString& task) {
  setWindowTitle(caption);
  Label1->setText(task);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  Label2->clear();
  values_.clear();
}

void Frm_ProgressBar::beginCentred(const QString& caption, const QString& task) {
  begin(caption, task);
  Label2->setText(QStringLiteral("0%"));
  if (const QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect g = s->geometry();
    // Centres the window on the primary screen using its current size; with no screen, the window
    // stays where it is.
    move(g.width() / 2 - width() / 2, g.height() / 2 - height() / 2);
  }
}

void Frm_ProgressBar::setPercent(int percent) {
  // Only the bar is clamped; the text and the recorded values keep the raw number. For example,
  // 130 gives a full bar, shows "130%" and records 130.
  const int p = qBound(0, percent, 100);
  ProgressBar1->setValue(p);
  Label2->setText(QString::number(percent) + QLatin1Char('%'));
  values_ << percent;
  // repaint draws at once rather than waiting for the event loop, so progress still shows while
  // long work blocks that loop.
  ProgressBar1->repaint();
  Label2->repaint();
}

int Frm_ProgressBar::percent() const { return ProgressBar1->value(); }
QString Frm_ProgressBar::percentText() const { return Label2->text(); }
QString Frm_ProgressBar::taskText() const { return Label1->text(); }

}  // namespace tq
