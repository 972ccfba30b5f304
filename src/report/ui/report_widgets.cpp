#include "report/ui/report_widgets.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "report/marker_grid.h"
#include "report/page_model.h"
#include "report/report_photo.h"

namespace tq {

namespace {
constexpr int kTwipsPerPixel = 15;
int Px(int32_t twips) { return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel; }
constexpr int32_t kDefaultColumnTwips = 610;
}  // namespace

ReportPictureBox::ReportPictureBox(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(2);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, Qt::white);
  setPalette(p);
}

void ReportPictureBox::setPicture(const QImage& picture, const QSize& inner) {
  picture_ = picture;
  inner_ = inner;
  // Shrunk once here, not at every paint; in true colour, so that a picture of a palette
  // keeps its colours.
  shown_ = picture.isNull() || inner.isEmpty()
               ? QImage()
               : TrueColour(picture).scaled(inner, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  update();
}

void ReportPictureBox::clearPicture() {
  picture_ = QImage();
  shown_ = QImage();
  update();
}

void ReportPictureBox::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (shown_.isNull()) return;
  QPainter painter(this);
  painter.drawImage(contentsRect().topLeft(), shown_);
}

ReportGridView::ReportGridView(QWidget* parent) : QWidget(parent) {}

int ReportGridView::rowPixels() { return Px(kCellTwips); }

void ReportGridView::setRowRange(int32_t first, int32_t count) {
  if (first == first_ && count == count_) return;
  first_ = std::max<int32_t>(first, 0);
  count_ = std::max<int32_t>(count, 0);
  update();
}

int ReportGridView::contentWidth() const {
  int w = 0;
  for (int32_t c = 0; grid_ && c < grid_->Cols(); ++c)
    w += Px(grid_->ColWidth(c) > 0 ? grid_->ColWidth(c) : kDefaultColumnTwips);
  return w;
}

void ReportGridView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  if (!grid_ || count_ <= 0) return;
  QFont font = painter.font();
  font.setPixelSize(9);
  painter.setFont(font);
  const int rowHeight = rowPixels();
  // The rows of the range that exist, whole also when only a part of the view is
  // repainted, so that a merged cell keeps its place; the painter clips.
  const int32_t first = first_, last = std::min(first_ + count_ - 1, grid_->Rows() - 1);
  if (last < first) return;
  const int right = event->rect().right();
  int left = 0;
  for (int32_t c = 0; c < grid_->Cols() && left <= right; ++c) {
    const int width = Px(grid_->ColWidth(c) > 0 ? grid_->ColWidth(c) : kDefaultColumnTwips);
    // Runs of equal texts of a merged column show as one cell.
    std::vector<MarkerGrid::Span> spans = grid_->mergedRuns(c, first, last);
    if (spans.empty())
      for (int32_t r = first; r <= last; ++r) spans.push_back({r, r});
    for (const MarkerGrid::Span& s : spans) {
      const QRect cell(left, (s.firstRow - first_) * rowHeight, width, (s.lastRow - s.firstRow + 1) * rowHeight);
      painter.fillRect(cell, Qt::white);
      painter.setPen(QColor(192, 192, 192));
      painter.drawRect(cell.adjusted(0, 0, -1, -1));
      painter.setPen(Qt::black);
      // The blanks after an M50 group label only keep the blocks' labels apart; shown,
      // they would push the label out of its narrow cell.
      QString text = grid_->Text(s.firstRow, c);
      while (text.endsWith(QLatin1Char(' '))) text.chop(1);
      painter.drawText(cell.adjusted(1, 0, -1, 0), Qt::AlignCenter, text);
    }
    left += width;
  }
}

}  // namespace tq
