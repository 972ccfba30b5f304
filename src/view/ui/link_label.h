#pragma once
// A label whose underline always shows: the text stands at the top of the label with its
// baseline at most three rows above the label's bottom, and an underlined font gets its
// line one row below the baseline, drawn by the label itself. A plain label lets a CJK
// fallback font push the line below the 15 rows the data window gives its labels.

#include <QLabel>

namespace tq {

class LinkLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tq
