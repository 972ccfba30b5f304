/*
 * Counts nested hourglass requests and pairs each with a Qt override cursor, which Qt stacks; the
 * count keeps RestorePointer from restoring more cursors than were set.
 */
#include "platform/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace tq {

namespace {
int gDepth = 0;
}

void ShowHourglass() {
  ++gDepth;
  // Without a GUI application the count still moves, but no cursor is touched.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void RestorePointer() {
  if (gDepth == 0) return;
  --gDepth;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) QGuiApplication::restoreOverrideCursor();
}

int HourglassDepth() { return gDepth; }

}  // namespace tq
