#pragma once
// The labels of the data window, drawn as the window's form draws its labels: the text on
// one line, left-aligned or centred, inside the label's design height (14 or 15 pixels
// at 96 dpi). A plain QLabel centres the line box of the fonts it uses, and a CJK
// fallback font's tall line box pushes the glyphs, and an underline, out of such a low
// label; here the baseline is placed so that the glyphs' ink (0.88 em above the baseline,
// 0.12 em below) is centred in the label, and an underlined font gets its line one row
// below the baseline, drawn by the label itself.

#include <QLabel>

namespace tq {

class FormLabel : public QLabel {
  Q_OBJECT
 public:
  using QLabel::QLabel;

  // The baseline's row in a label whose text area is `height` rows tall, for a font of
  // emPixels pixels.
  static int BaselineRow(int height, int emPixels);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace tq
