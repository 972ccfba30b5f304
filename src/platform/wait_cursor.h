#pragma once
// The hourglass pointer: shown while an object lives (nesting allowed), or switched
// explicitly where a loop restores the pointer before it has finished.

namespace tq {

void ShowHourglass();
void RestorePointer();  // undoes one ShowHourglass; does nothing when none is shown
int HourglassDepth();

class WaitCursor {
 public:
  WaitCursor() { ShowHourglass(); }
  ~WaitCursor() { RestorePointer(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

}  // namespace tq
