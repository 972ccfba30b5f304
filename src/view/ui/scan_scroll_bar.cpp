#include "view/ui/scan_scroll_bar.h"

#include <QSignalBlocker>

#include <algorithm>

namespace tq {

ScanScrollBar::ScanScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {}

void ScanScrollBar::SetValue(int32_t value) { QScrollBar::setValue(sign_ * value); }

void ScanScrollBar::SetRange(int32_t min, int32_t max) {
  const int32_t before = Value();
  const int32_t low = std::min(min, max), high = std::max(min, max);
  const int32_t kept = std::clamp(before, low, high);
  {
    // Turning the range round changes the held numbers but not the position: nothing
    // is announced until the position itself is settled.
    const QSignalBlocker quiet(this);
    sign_ = min > max ? -1 : 1;
    if (sign_ > 0) QScrollBar::setRange(low, high);
    else QScrollBar::setRange(-high, -low);
    QScrollBar::setValue(sign_ * kept);
  }
  if (kept != before) emit valueChanged(QScrollBar::value());
}

}  // namespace tq
