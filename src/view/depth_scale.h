#pragma once
// The depth or time scale left of the B-mode picture: a 50-pixel-wide ruler as high as
// the picture's visible part (536 rows for M30, 792 for M50). In depth mode (Er not 0)
// it ticks every 50 mm (or every 2 inches) through the depth of each display row; in
// time mode (Er = 0) every nanosecond at fixed rows. Its top band carries the unit of
// the distance axis.

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

#include "measurement/measurement.h"

namespace tq {

constexpr int kScaleWidth = 50;
constexpr int kScaleHeightM30 = 536;
constexpr int kScaleHeightM50 = 792;
constexpr int kNoTickRow = -100;

// Display rows of the picture: 512 / 768, half that at cover magnification 1/2.
int32_t DisplayRowsM30(const DataInfo& info);
int32_t DisplayRowsM50(const DataInfo& info);

// depthOfRow(r), r = 0..R: depth in whole millimetres of display row r (element 0 is 0).
// Does nothing when Er is 0. False, with depthOfRow emptied, when round(10 Er) has no
// depth table.
bool BuildRowDepthsM30(const DataInfo& info, std::vector<int32_t>& depthOfRow);
bool BuildRowDepthsM50(const DataInfo& info, std::vector<int32_t>& depthOfRow);

// The display row at which a tick for depth (mm) is drawn: the row of that depth, or the
// shallower neighbour of a depth between two rows (0 above row 1); kNoTickRow when no
// row is that deep.
int32_t FindDepthRowM30(const DataInfo& info, const std::vector<int32_t>& depthOfRow,
                        int32_t depth);
int32_t FindDepthRowM50(const DataInfo& info, const std::vector<int32_t>& depthOfRow,
                        int32_t depth);

// What the scale shows. Tick i (1-based) lies at scale row tickRows[i - 1]; even ticks are
// long and carry labels[i] with its cell's top-left corner at (labelX, row - 15);
// labels[0] is the axis header at (10, 20).
struct DepthScalePlan {
  std::vector<int> tickRows;    // 20 (M30) or 16 (M50) slots
  std::vector<QString> labels;  // 0..20 or 0..16
  int labelX = 20;
  QString distanceHeader;       // at (10, 0)
};

// Builds the row depths (depth mode) and plans the scale. False when the row depths
// cannot be built.
bool PlanDepthScaleM30(const DataInfo& info, std::vector<int32_t>& depthOfRow,
                       DepthScalePlan& plan);
bool PlanDepthScaleM50(const DataInfo& info, std::vector<int32_t>& depthOfRow,
                       DepthScalePlan& plan);

// Paints the whole scale into scaleImage (created at 50 x 536 / 50 x 792 when null and
// reused afterwards). False, leaving the image as it was, when the plan fails.
bool DrawDepthScaleM30(const DataInfo& info, std::vector<int32_t>& depthOfRow, QImage& scaleImage);
bool DrawDepthScaleM50(const DataInfo& info, std::vector<int32_t>& depthOfRow, QImage& scaleImage);
bool DrawDepthScale(const Measurement& m, std::vector<int32_t>& depthOfRow, QImage& scaleImage);
// Paints a plan into a scale picture of the given height.
void PaintDepthScale(const DepthScalePlan& plan, QImage& scaleImage, int height);

}  // namespace tq
