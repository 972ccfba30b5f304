#include "report/ui/report_widgets.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>

#include "report/marker_grid.h"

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
  // Shrunk once here, not at every paint.
  shown_ = picture.isNull() || inner.isEmpty()
               ? QImage()
               : picture.scaled(inner, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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

int ReportGridView::contentWidth() const {
  int w = 0;
  for (int32_t c = 0; grid_ && c < grid_->Cols(); ++c)
    w += Px(grid_->ColWidth(c) > 0 ? grid_->ColWidth(c) : kDefaultColumnTwips);
  return w;
}

void ReportGridView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!grid_) return;
  QFont font = painter.font();
  font.setPixelSize(9);
  painter.setFont(font);
  const int rowHeight = std::max(8, Px(grid_->RowHeight > 0 ? grid_->RowHeight : kGridRowHeight));
  std::vector<int> left(size_t(grid_->Cols()) + 1, 0);
  for (int32_t c = 0; c < grid_->Cols(); ++c) {
    const int32_t w = grid_->ColWidth(c) > 0 ? grid_->ColWidth(c) : kDefaultColumnTwips;
    left[size_t(c) + 1] = left[size_t(c)] + Px(w);
  }
  for (int32_t c = 0; c < grid_->Cols(); ++c) {
    // Runs of equal texts of a merged column show as one cell.
    std::vector<MarkerGrid::Span> spans = grid_->mergedRuns(c);
    if (spans.empty())
      for (int32_t r = 0; r < grid_->Rows(); ++r) spans.push_back({r, r});
    for (const MarkerGrid::Span& s : spans) {
      const QRect cell(left[size_t(c)], s.firstRow * rowHeight, left[size_t(c) + 1] - left[size_t(c)],
                       (s.lastRow - s.firstRow + 1) * rowHeight);
      painter.fillRect(cell, Qt::white);
      painter.setPen(QColor(192, 192, 192));
      painter.drawRect(cell.adjusted(0, 0, -1, -1));
      painter.setPen(Qt::black);
      painter.drawText(cell.adjusted(1, 0, -1, 0), Qt::AlignCenter, grid_->Text(s.firstRow, c));
    }
  }
}

}  // namespace tq
