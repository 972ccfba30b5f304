#pragma once

#include <QScrollBar>

#include <cstdint>

namespace tq {

// The data window's horizontal scroll bar. Its range may run backwards, as the
// platform's bars allow: with Min above Max the left end of the bar stands for Min and
// every arrow and page click still moves the thumb toward the clicked side. Qt's bar
// runs one way only (its mirrored appearance turns the painting round but not the arrow
// and page actions), so a backwards range is held negated underneath: the Qt value is
// -Value, and Qt's arrows, page clicks, drag, wheel and keys work as on a forward bar.
//
// Read and set the position through Value and SetValue; Qt's own value, setValue,
// setRange, minimum and maximum count in the held (possibly negated) numbers and are
// hidden here.
class ScanScrollBar : public QScrollBar {
 public:
  explicit ScanScrollBar(QWidget* parent);

  int32_t Value() const { return sign_ * QScrollBar::value(); }
  int32_t Min() const { return sign_ * QScrollBar::minimum(); }
  int32_t Max() const { return sign_ * QScrollBar::maximum(); }
  bool Backwards() const { return sign_ < 0; }
  // Sets the position, clamped into the range; valueChanged follows when it moved.
  void SetValue(int32_t value);
  // Sets Min and Max (Min may lie above Max). The position is kept where the new range
  // holds it and clamped into it otherwise; valueChanged follows only when it moved.
  void SetRange(int32_t min, int32_t max);
  // The bar's geometry as the style draws it (arrows, grooves, thumb).
  using QScrollBar::initStyleOption;

  int value() const = delete;
  void setValue(int) = delete;
  void setRange(int, int) = delete;
  int minimum() const = delete;
  int maximum() const = delete;
  void setInvertedAppearance(bool) = delete;

 private:
  int sign_ = 1;
};

}  // namespace tq
