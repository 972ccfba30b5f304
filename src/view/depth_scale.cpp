/*
 * Turns a measurement's data info into the ruler left of the B-mode picture. Row depths come from
 * the model's depth table at round(10·Er) and the display range, and tick rows are looked up in
 * them. Time mode (Er 0) uses fixed row tables instead. The result is a DepthScalePlan that
 * PaintDepthScale draws. The public M30/M50 entry points differ only in sample count, depth table,
 * display rows, slot count and picture height, and DrawDepthScale picks between them by model.
 */
#include "view/depth_scale.h"

#include <QPainter>

#include <array>

#include "systemdata/system_tables.h"
#include "view/coordinates.h"
#include "view/view_fonts.h"

namespace tq {

namespace {

// Any non-zero cover magnification counts as the half picture, which halves the display rows and
// takes every second depth-table entry.
bool IsHalf(const DataInfo& info) { return info.CoverMagnification != 0; }

// Table row of entry i (1-based) by the display range.
int TableRow(int32_t viewRange, int i) {
  // Range 1 skips every third table row (i = 1, 2, 3, 4 gives rows 1, 2, 4, 5), range 2 takes
  // every second row (1, 3, 5), and ranges 0 and -1 fall to default and take rows one to one.
  switch (viewRange % 3) {
    case 1:
      return i + (i - 1) / 2;  // 1, 2, 4, 5, 7, 8, ...
    case 2:
    case -2:
      return 2 * i - 1;
    default:
      return i;
  }
}

template <typename Table>
bool BuildRowDepths(const DataInfo& info, const Table& table, int n, bool m50,
                    std::vector<int32_t>& depthOfRow) {
  // Time mode needs no depths, so depthOfRow is left exactly as the caller passed it and the call
  // still succeeds.
  if (info.Er == 0) return true;
  // Er 2.0 to 20.0 gives k 20 to 200, the only table columns accepted; Er 8.04 rounds to k 80.
  const double k = RoundHalfEven(10.0 * info.Er);
  if (!(k >= 20 && k <= 200)) {
    depthOfRow.clear();
    return false;
  }
  std::vector<int32_t> e(n + 1, 0);
  for (int i = 1; i <= n; ++i) {
    e[i] = int32_t(RoundHalfEven(double(table(int(k), TableRow(info.ViewRange, i)))));
  }
  if (!IsHalf(info)) {
    depthOfRow = std::move(e);
    depthOfRow[0] = 0;
  } else {
    // On the half picture, row j takes entry 2j−1 for M50 and 2j for M30. With n 512, M30 row 1
    // takes e[2] and row 256 takes e[512].
    depthOfRow.assign(n / 2 + 1, 0);
    for (int j = 1; j <= n / 2; ++j) depthOfRow[j] = m50 ? e[2 * j - 1] : e[2 * j];
  }
  return true;
}

int32_t FindDepthRow(const std::vector<int32_t>& depthOfRow, int32_t rows, int32_t depth) {
  // An emptied depthOfRow gives last −1, so nothing is scanned and kNoTickRow comes back.
  const int32_t last = std::min<int32_t>(rows, int32_t(depthOfRow.size()) - 1);
  for (int32_t r = 1; r <= last; ++r) {
    // With depths {0, 30, 60} and a 50 mm target, row 2 is the first as deep, but it is deeper, so
    // row 1 is used. A target of 20 gives row 0.
    if (depthOfRow[r] >= depth) return depthOfRow[r] == depth ? r : r - 1;
  }
  return kNoTickRow;
}

// Fixed rows of the nanosecond ticks by model, cover and base range.
const std::vector<int>& TimeTickRows(bool m50, bool half, int base) {
  static const std::vector<int> kM30[2][3] = {
      {{148, 276, 404, 532},
       {106, 191, 276, 361, 447, 532},
       {84, 148, 212, 276, 340, 404, 468, 532}},
      {{84, 148, 212, 276}, {63, 105, 148, 191, 233, 276}, {52, 84, 116, 148, 180, 212, 244, 276}},
  };
  static const std::vector<int> kM50[2][3] = {
      {{148, 276, 404, 532, 660},
       {106, 191, 276, 361, 447, 532, 617, 702},
       {84, 148, 212, 276, 340, 404, 468, 532, 596, 660, 724}},
      {{84, 148, 212, 276, 340},
       {63, 105, 148, 191, 233, 276, 319, 362},
       {52, 84, 116, 148, 180, 212, 244, 276, 308, 340, 372}},
  };
  // Indexed by half picture first, then by display range reduced to 0..2.
  return (m50 ? kM50 : kM30)[half ? 1 : 0][base];
}

QString DepthLabel(const QString& unit, int tick, bool m50) {
  // Even tick 4 lies at 200 mm and gives step 2, which reads "0.2" in m, "20" in cm and "200" in
  // mm. In inches, tick 4 lies at 4 × 50.8 mm and reads "8".
  const int step = tick / 2;  // ticks 2, 4, ..., 16 -> 1..8
  if (unit == QLatin1String("m")) return QString::number(step / 10.0, 'f', 1);
  if (unit == QLatin1String("cm")) return QString::number(step * 10);
  if (unit == QLatin1String("mm")) return QString::number(step * 100);
  if (unit == QLatin1String("inch")) return QString::number(step * 4);
  if (m50 && unit == QLatin1String("ns")) return QString::number(step);
  return QString();
}

bool PlanDepthScale(const DataInfo& info, std::vector<int32_t>& depthOfRow, DepthScalePlan& plan,
                    bool m50) {
  const bool ok = m50 ? BuildRowDepthsM50(info, depthOfRow) : BuildRowDepthsM30(info, depthOfRow);
  if (!ok) return false;
  const int slotCount = m50 ? 16 : 20;
  // Slots left unfilled keep kNoTickRow (−100), a row above the image, so PaintDepthScale draws
  // them outside it. M30 fills only 16 of its 20 slots in depth mode.
  plan.tickRows.assign(slotCount, kNoTickRow);
  plan.labels.assign(slotCount + 1, QString());
  const bool inch = info.YUnit == QLatin1String("inch");
  if (info.Er != 0) {
    for (int i = 1; i <= 16; ++i) {
      const int32_t target = inch ? int32_t(RoundHalfEven(50.8 * i)) : 50 * i;
      const int32_t row = m50 ? FindDepthRowM50(info, depthOfRow, target)
                              : FindDepthRowM30(info, depthOfRow, target);
      // The +20 (+21 for M50 outside inches) moves picture rows below the header band. A tick with
      // no depth row ends at −80 or −79, which is still above the image.
      plan.tickRows[i - 1] = row + ((m50 && !inch) ? 21 : 20);
      if (i % 2 == 0) plan.labels[i] = DepthLabel(info.YUnit, i, m50);
    }
    plan.labels[0] = inch ? QStringLiteral("(in)") : QStringLiteral("(") + info.YUnit + ')';
  } else {
    // C++ keeps the sign of a negative remainder, so adding 3 maps −1 and −2 to 2 and 1 before the
    // table lookup.
    const int base = ((info.ViewRange % 3) + 3) % 3;
    const std::vector<int>& rows = TimeTickRows(m50, IsHalf(info), base);
    for (size_t i = 0; i < rows.size() && int(i) < slotCount; ++i) {
      plan.tickRows[i] = rows[i];
      const int tick = int(i) + 1;
      if (tick % 2 == 0) plan.labels[tick] = QString::number(tick);
    }
    plan.labels[0] = QStringLiteral("(ns)");
  }
  // The metre and millimetre labels start 6 pixels further left than the other units.
  plan.labelX =
      (info.YUnit == QLatin1String("mm") || info.YUnit == QLatin1String("m")) ? 14 : 20;
  if (info.XScale != 0) {
    plan.distanceHeader = QStringLiteral("(s)");
  } else if (info.XUnit == QLatin1String("inch")) {
    plan.distanceHeader = QStringLiteral("(in)");
  } else {
    plan.distanceHeader = QStringLiteral("(") + info.XUnit + ')';
  }
  return true;
}

}  // namespace

int32_t DisplayRowsM30(const DataInfo& info) { return IsHalf(info) ? 256 : 512; }
int32_t DisplayRowsM50(const DataInfo& info) { return IsHalf(info) ? 384 : 768; }

bool BuildRowDepthsM30(const DataInfo& info, std::vector<int32_t>& depthOfRow) {
  return BuildRowDepths(info, gDepthTableM30, kSamplesM30, false, depthOfRow);
}

bool BuildRowDepthsM50(const DataInfo& info, std::vector<int32_t>& depthOfRow) {
  return BuildRowDepths(info, gDepthTableM50, kSamplesM50, true, depthOfRow);
}

int32_t FindDepthRowM30(const DataInfo& info, const std::vector<int32_t>& depthOfRow,
                        int32_t depth) {
  return FindDepthRow(depthOfRow, DisplayRowsM30(info), depth);
}

int32_t FindDepthRowM50(const DataInfo& info, const std::vector<int32_t>& depthOfRow,
                        int32_t depth) {
  return FindDepthRow(depthOfRow, DisplayRowsM50(info), depth);
}

bool PlanDepthScaleM30(const DataInfo& info, std::vector<int32_t>& depthOfRow,
                       DepthScalePlan& plan) {
  return PlanDepthScale(info, depthOfRow, plan, false);
}

bool PlanDepthScaleM50(const DataInfo& info, std::vector<int32_t>& depthOfRow,
                       DepthScalePlan& plan) {
  return PlanDepthScale(info, depthOfRow, plan, true);
}

void PaintDepthScale(const DepthScalePlan& plan, QImage& scaleImage, int height) {
  // The image is created only when it is null or not kScaleWidth × height, so repeated draws reuse
  // one buffer.
  if (scaleImage.isNull() || scaleImage.size() != QSize(kScaleWidth, height)) {
    scaleImage = QImage(kScaleWidth, height, QImage::Format_RGB32);
  }
  scaleImage.fill(Qt::white);
  QPainter painter(&scaleImage);
  painter.setFont(ArialCellFont(20));
  for (size_t k = 0; k < plan.tickRows.size(); ++k) {
    const int i = int(k) + 1;
    const int y = plan.tickRows[k];
    // Even ticks are 10 pixels long from x 40 and carry their label 15 rows above the tick; odd
    // ticks are 5 pixels long from x 45. Both end at the right edge of the ruler.
    if (i % 2 == 0) {
      painter.fillRect(40, y, 10, 1, Qt::black);
      if (size_t(i) < plan.labels.size()) {
        DrawOpaqueText(painter, plan.labelX, y - 15, plan.labels[i]);
      }
    } else {
      painter.fillRect(45, y, 5, 1, Qt::black);
    }
  }
  if (!plan.labels.empty()) DrawOpaqueText(painter, 10, 20, plan.labels[0]);
  // This line at row 20 separates the distance-unit header above it from the depth scale below.
  painter.fillRect(0, 20, 50, 1, Qt::black);
  DrawOpaqueText(painter, 10, 0, plan.distanceHeader);
}

bool DrawDepthScaleM30(const DataInfo& info, std::vector<int32_t>& depthOfRow, QImage& scaleImage) {
  DepthScalePlan plan;
  // A failed plan returns before painting, so the image is left as it was, though depthOfRow may
  // already have been emptied.
  if (!PlanDepthScaleM30(info, depthOfRow, plan)) return false;
  PaintDepthScale(plan, scaleImage, kScaleHeightM30);
  return true;
}

bool DrawDepthScaleM50(const DataInfo& info, std::vector<int32_t>& depthOfRow, QImage& scaleImage) {
  DepthScalePlan plan;
  if (!PlanDepthScaleM50(info, depthOfRow, plan)) return false;
  PaintDepthScale(plan, scaleImage, kScaleHeightM50);
  return true;
}

bool DrawDepthScale(const Measurement& m, std::vector<int32_t>& depthOfRow, QImage& scaleImage) {
  return m.isM50() ? DrawDepthScaleM50(m.dataInfo, depthOfRow, scaleImage)
                   : DrawDepthScaleM30(m.dataInfo, depthOfRow, scaleImage);
}

}  // namespace tq
