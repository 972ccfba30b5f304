#pragma once
// The report window's own controls: a picture box that paints its picture shrunk into
// its inside (a fixed single border around it), and a view of a marker grid. The report
// windows show and close themselves in the frame's work area through mdi_windows.h.

#include <QFrame>
#include <QImage>
#include <QWidget>

#include "platform/ui/mdi_windows.h"

namespace tq {

class MarkerGrid;

class ReportPictureBox : public QFrame {
  Q_OBJECT
 public:
  explicit ReportPictureBox(QWidget* parent = nullptr);
  // The picture painted at (0, 0) of the inside with size `inner` (pixels); a null
  // picture leaves the inside blank.
  void setPicture(const QImage& picture, const QSize& inner);
  void clearPicture();
  const QImage& picture() const { return picture_; }
  QSize innerSize() const { return inner_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  QImage shown_;  // the picture at its inside size
  QSize inner_;
};

// A marker grid as a page of the report shows it: the grid rows firstRow() onwards, one
// row of the page (a cell, 210 twips) each, as the workbook writes every grid row into one
// sheet row. A table that runs over a page end shows in one view per page, each holding
// the rows of its page; only those rows are painted, however long the grid.
class ReportGridView : public QWidget {
  Q_OBJECT
 public:
  explicit ReportGridView(QWidget* parent = nullptr);
  void setGrid(const MarkerGrid* grid) { grid_ = grid; update(); }
  const MarkerGrid* grid() const { return grid_; }
  // The width of the grid's columns in pixels.
  int contentWidth() const;
  // The grid rows first .. first + count - 1 from the top of the view.
  void setRowRange(int32_t first, int32_t count);
  int32_t firstRow() const { return first_; }
  int32_t rowCount() const { return count_; }
  // The height of one row in pixels.
  static int rowPixels();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const MarkerGrid* grid_ = nullptr;
  int32_t first_ = 0, count_ = 0;
};

}  // namespace tq
