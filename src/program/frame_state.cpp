/*
 * Holds the program-wide frame state and the slot array of data windows. A window's slot index is
 * its identity: appends reserve slot 0, clears empty a slot without shifting the others, and only
 * a trailing drop shrinks the array. The QPointer slots go null by themselves when their window is
 * destroyed.
 */
#include "program/frame_state.h"

#include <QCoreApplication>
#include <QDir>

namespace tq {

std::vector<QPointer<QObject>> gDataWindows;
QStringList gOpenList;
int16_t gOpenForReport = 0;
FrameServices* gMdiFrame = nullptr;
int16_t gSettingsClosed = 0;

namespace {
QString gSystemDataDir;
}

QString SystemDataDir() {
  // A directory set by SetSystemDataDir comes first, then the environment variable, then the
  // folder beside the program.
  if (!gSystemDataDir.isEmpty()) return gSystemDataDir;
  const QString chosen = qEnvironmentVariable("TQ_SYSTEM_DATA");
  if (!chosen.isEmpty()) return chosen;
  return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("SystemData"));
}

void SetSystemDataDir(const QString& dir) { gSystemDataDir = dir; }

QString HomePageAddress() { return QStringLiteral("https://tessaline.example.org/"); }

int AppendDataWindowSlot(QObject* window) {
  // Slot 0 is reserved, so the first window gets index 1.
  if (gDataWindows.empty()) gDataWindows.emplace_back();
  gDataWindows.emplace_back(window);
  return int(gDataWindows.size()) - 1;
}

void DropDataWindowSlot(int index) {
  if (index < 0 || index >= int(gDataWindows.size())) return;
  gDataWindows[size_t(index)] = nullptr;
  // Only the last slot is removed, so the indexes of the other windows stay valid. Slot 0 is never
  // removed.
  if (index > 0 && index == int(gDataWindows.size()) - 1) gDataWindows.pop_back();
}

void ClearDataWindowSlotByTag(const QString& tag) {
  bool ok = false;
  // A tag that is not an integer, or that names no slot, does nothing.
  const int index = tag.trimmed().toInt(&ok);
  if (!ok || index < 0 || index >= int(gDataWindows.size())) return;
  gDataWindows[size_t(index)] = nullptr;
}

void ClearDataWindowSlotOf(const QObject* window) {
  for (auto& w : gDataWindows)
    if (w == window) w = nullptr;
}

int OpenDataWindowCount() {
  int n = 0;
  // QPointer becomes null when its window is destroyed, so destroyed windows are not counted.
  for (const auto& w : gDataWindows)
    if (w) ++n;
  return n;
}

}  // namespace tq
