/*
 * Builds the B-mode picture of a measurement, the colour bar and the small band icons from the
 * global tables that LoadSystemTables fills. MakeBModeImage first lets PlanRows choose the
 * processed matrix and the sample each data row shows. It then turns the window's gradation into a
 * sample-to-pixel lookup: 65536 entries for M50, 256 levels for M30. DrawTraces writes the data
 * area in blocks of 32 columns, and every column no trace reached is reset to the unpainted
 * colour. Last, PlanDistanceBandM30 or PlanDistanceBandM50 places ticks, labels, flags and the
 * arrow, and PaintDistanceBand renders them into the 20 band rows, shifted one column into the
 * picture.
 */
#include "view/bmode_image.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

#include "systemdata/system_tables.h"
#include "view/coordinates.h"
#include "view/view_fonts.h"

namespace tq {

namespace {

// The longest distance band loop we run: real files have a few hundred ticks; a
// distance correction that packs ticks closer than a pixel is not drawn past this.
constexpr int kMaxBandTicks = 8192;

// Fixed-point text with exactly `decimals` digits after the point, e.g. Fixed(7, 0) gives "7" and
// Fixed(0.7, 1) gives "0.7".
QString Fixed(double v, int decimals) { return QString::number(v, 'f', decimals); }

// Gradations 0..5 read gColorPaletteM30 and get white cursor bars; every other gradation reads the
// grey palette.
bool IsColourGradation(int32_t gradation) { return gradation >= 0 && gradation <= 5; }

}  // namespace

// Integer division drops an odd last trace in the W ranges: 7 traces give 3 columns.
int32_t PictureColumns(const DataInfo& info) {
  return IsWideRange(info.ViewRange) ? info.TraceCount / 2 : info.TraceCount;
}

// ---- colours ------------------------------------------------------------------------

int32_t M50ColorColumn(int32_t gradation) {
  // Maps the window's gradation order, where absolute and offset alternate, to the M50 file order
  // with the absolute tables first: gradation 1 gives column 5 (Color_OffsetTable1) and gradation
  // 8 gives column 4 (Mono_ABSTable2).
  static constexpr int32_t kColumns[12] = {0, 5, 1, 6, 2, 7, 3, 8, 4, 9, 10, 11};
  if (gradation < 0 || gradation > 11) return 0;
  return kColumns[gradation];
}

int32_t GetGradationColorM30(int32_t sample, int32_t gradation) {
  // Samples are quantised 16 to a level, and levels below 1 or above 256 are clamped. So samples
  // 0..31 share level 1, sample 100 gives level 6, and 4096 or more gives level 256.
  if (sample < 0) sample = 0;
  const int32_t level = std::clamp(sample / 16, 1, 256);
  if (!gGradationTableM30.contains(gradation, level)) return 0;
  const int32_t index = gGradationTableM30(gradation, level);
  // A table entry outside the 129-entry palette gives black instead of reading past the array.
  if (index < 0 || index > 128) return 0;
  return IsColourGradation(gradation) ? gColorPaletteM30[index] : gGreyPaletteM30[index];
}

int32_t GetGradationColorM50(int32_t sample, int32_t column) {
  // Clamping makes every int a valid sample index, so contains() only rejects a column outside
  // 0..11.
  sample = std::clamp(sample, -32768, 32767);
  if (!gColorTableM50.contains(column, sample)) return 0;
  return gColorTableM50(column, sample);
}

CursorBarColors CursorBarColorsFor(int32_t gradation) {
  const QRgb red = qRgb(255, 0, 0);
  if (IsColourGradation(gradation)) return {qRgb(255, 255, 255), qRgb(255, 255, 255), red};
  return {red, red, red};
}

ColourBar DrawClrBarM30(int32_t gradation, QRgb background) {
  ColourBar bar;
  bar.image = QImage(kColourBarWidth, kColourBarHeight, QImage::Format_RGB32);
  bar.image.fill(background);
  // Gradations 10 and 11 leave the bar as plain background, though the cursor colours are still
  // set. Pixel column i shows level 2i, so column 1 shows level 2 and column 128 shows level 256;
  // columns 0 and 129..131 keep the background.
  if (gradation >= 0 && gradation <= 9) {
    for (int i = 1; i <= 128; ++i) {
      const int32_t index = gGradationTableM30(gradation, 2 * i);
      int32_t colour = 0;
      if (index >= 0 && index <= 128) {
        colour = IsColourGradation(gradation) ? gColorPaletteM30[index] : gGreyPaletteM30[index];
      }
      const QRgb rgb = ColorRefToRgb(colour);
      for (int y = 0; y < kColourBarHeight; ++y) bar.image.setPixel(i, y, rgb);
    }
  }
  bar.bars = CursorBarColorsFor(gradation);
  return bar;
}

ColourBar DrawClrBarM50(int32_t gradation, QRgb background) {
  ColourBar bar;
  bar.image = QImage(kColourBarWidth, kColourBarHeight, QImage::Format_RGB32);
  bar.image.fill(background);
  const int32_t column = M50ColorColumn(gradation);
  for (int i = 1; i <= 128; ++i) {
    // Samples 128 values evenly across the 16-bit range in steps of 516: i = 1 reads -32768 and i
    // = 128 reads 32764.
    const QRgb rgb = ColorRefToRgb(gColorTableM50(column, 516 * i - 33284));
    for (int y = 0; y < kColourBarHeight; ++y) bar.image.setPixel(i, y, rgb);
  }
  bar.bars = CursorBarColorsFor(gradation);
  return bar;
}

// ---- icons --------------------------------------------------------------------------

QImage MarkFlagIcon() {
  QImage icon(11, 11, QImage::Format_RGB32);
  icon.fill(Qt::white);
  // Row y is filled black from the first to the second x. The span narrows by one pixel on each
  // side every two rows, down to a single pixel at x = 5.
  static constexpr int kSpan[11][2] = {{0, 10}, {0, 10}, {1, 9}, {1, 9}, {2, 8}, {2, 8},
                                       {3, 7},  {3, 7},  {4, 6}, {4, 6}, {5, 5}};
  for (int y = 0; y < 11; ++y) {
    for (int x = kSpan[y][0]; x <= kSpan[y][1]; ++x) icon.setPixel(x, y, qRgb(0, 0, 0));
  }
  return icon;
}

QImage ReferenceArrowIcon() {
  QImage icon(7, 11, QImage::Format_RGB32);
  icon.fill(Qt::white);
  // A three-pixel shaft in columns 2..4 for rows 0..6, then a head that widens to columns 0..6 and
  // narrows to column 3.
  static constexpr int kSpan[11][2] = {{2, 4}, {2, 4}, {2, 4}, {2, 4}, {2, 4}, {2, 4},
                                       {2, 4}, {0, 6}, {1, 5}, {2, 4}, {3, 3}};
  for (int y = 0; y < 11; ++y) {
    for (int x = kSpan[y][0]; x <= kSpan[y][1]; ++x) icon.setPixel(x, y, qRgb(0, 0, 0));
  }
  return icon;
}

// ---- distance band ------------------------------------------------------------------

namespace {

// Label of a distance tick whose value is m tenths of a metre (or 2m seconds).
QString TickLabel(const DataInfo& info, double m) {
  // With XScale set, the label is 2m with one decimal. Otherwise it is converted from tenths of a
  // metre: m = 7 gives "0.7" for m, "70" for cm and "700" for mm. Any other unit gives an empty
  // label.
  if (info.XScale != 0) return Fixed(2 * m, 1);
  if (info.XUnit == QLatin1String("m")) return Fixed(m / 10, 1);
  if (info.XUnit == QLatin1String("cm")) return Fixed(m / 10 * 100, 0);
  if (info.XUnit == QLatin1String("mm")) return Fixed(m / 10 * 1000, 0);
  return QString();
}

bool InchTicks(const DataInfo& info) {
  // Inch ticks are used only without XScale; an inch file with XScale set gets the decimal ticks
  // with their 2m labels.
  return info.XUnit == QLatin1String("inch") && info.XScale == 0;
}

// Picture column of trace t (before clipping), as the data loop places it.
int TraceColumn(int counter, bool mirrored, int start) {
  return mirrored ? start - counter : counter;
}

void PlanFlagsAndArrow(const Measurement& m, const TraceMatrix& stored, bool m50,
                       DistanceBandPlan& plan) {
  const DataInfo& d = m.dataInfo;
  const int n = d.TraceCount;
  const bool wide = IsWideRange(d.ViewRange);
  const bool mirrored = d.Direction == 1;
  // The mirrored direction counts columns down from the last one, e.g. n = 10 gives start 4 in a W
  // range and 9 otherwise.
  const int start = mirrored ? (wide ? (n - 1) / 2 : n - 1) : 0;
  auto marked = [&](int t) {
    // The mark flag sits in sample column 0 of the trace: value 1 for M50, 48 or 32 for M30.
    const int32_t flag = stored.value(t, 0);
    return m50 ? flag == 1 : (flag == 48 || flag == 32);
  };
  if (!wide) {
    for (int t = 1; t <= n; ++t) {
      // Subtracting 5 centres the 11-pixel-wide flag on the trace's column.
      if (marked(t)) plan.flags.push_back(TraceColumn(t, mirrored, start) - 5);
    }
  } else {
    int k = 1;
    // In a W range the traces i and i + 1 share column k, so a marked pair puts two flags at the
    // same x.
    for (int i = 1; i < n - 1; i += 2, ++k) {
      const int x = TraceColumn(k, mirrored, start) - 5;
      if (marked(i)) plan.flags.push_back(x);
      if (marked(i + 1)) plan.flags.push_back(x);
    }
  }
  const int pl = d.ProcessingLine;
  // A ProcessingLine below 1 means no arrow. Example: narrow, direction 0, pl = 100 gives arrowX
  // 96; M50, mirrored, narrow, n = 500 gives 500 - 100 - 2 = 398.
  if (pl >= 1) {
    plan.hasArrow = true;
    const int back = m50 ? 2 : 1;
    if (!wide) {
      plan.arrowX = mirrored ? n - pl - back : pl - 4;
    } else {
      plan.arrowX = mirrored ? (n - pl) / 2 - back : pl / 2 - (m50 ? 5 : 4);
    }
  }
}

}  // namespace

DistanceBandPlan PlanDistanceBandM30(const Measurement& m) {
  const DataInfo& d = m.dataInfo;
  DistanceBandPlan plan;
  const int n = d.TraceCount;
  const bool wide = IsWideRange(d.ViewRange);
  const bool mirrored = d.Direction == 1;
  plan.width = PictureColumns(d);
  plan.shift = mirrored ? -1 : 1;
  plan.fontHeight = wide ? 12 : 15;

  // Origin.
  QString origin;
  // The origin is "0.0" for time or metres and "0" for cm, mm or inch; any other unit leaves it
  // empty.
  if (d.XScale != 0 || d.XUnit == QLatin1String("m")) {
    origin = QStringLiteral("0.0");
  } else if (d.XUnit == QLatin1String("cm") || d.XUnit == QLatin1String("mm") ||
             d.XUnit == QLatin1String("inch")) {
    origin = QStringLiteral("0");
  }
  if (mirrored) {
    // Mirrored, the origin is at the right end and its label starts 15 columns left of it.
    // PaintDistanceBand still pulls a label back inside the band if it would run past the edge.
    const int x0 = wide ? n / 2 : n;
    plan.ticks.push_back(x0);
    plan.labels.push_back({x0 - 15, origin});
  } else {
    plan.ticks.push_back(0);
    plan.labels.push_back({0, origin});
  }

  // Turns the 1-based trace position p into a band column, e.g. narrow, direction 0: p = 41 gives
  // tick and label at 40.
  auto place = [&](int p, const QString& label, bool inch) {
    if (!wide) {
      if (mirrored) {
        plan.ticks.push_back(n - p + 2);
        plan.labels.push_back({n - p - (inch ? 15 : 14), label});
      } else {
        plan.ticks.push_back(p - 1);
        plan.labels.push_back({p - 1, label});
      }
    } else if (mirrored) {
      const int e = (n - p + 1) / 2;
      plan.ticks.push_back(e + 2);
      plan.labels.push_back({e - 15, label});
    } else {
      const int e = (p - 1) / 2;
      plan.ticks.push_back(e);
      plan.labels.push_back({e, label});
    }
  };

  // A distance correction of -100 % or less has no distance past the origin.
  const double adjust = d.XAdjust + 100.0;
  // XAdjust is a percentage correction: 0 gives adjust 100, and -100 or less gives no ticks at
  // all.
  if (adjust <= 0) return plan;
  if (!InchTicks(d)) {
    // s is the trace count per tenth of a metre: 40 at no correction (2.5 mm per trace) and 20 at
    // XAdjust 100. Tick k lands at trace round(k * s), and the loop stops at the first tick past
    // n.
    const double s = 4000.0 / adjust;
    for (int k = 1; k <= kMaxBandTicks; ++k) {
      const double p = RoundHalfEven(k * s);
      if (p > n) break;
      place(int(p), TickLabel(d, k), false);
    }
  } else {
    const int step = wide ? 10 : 5;
    // Ticks fall every 5 inches, or every 10 in a W range. The position is k inches at 2.5 mm per
    // trace, scaled by 100 / adjust: k = 5 at adjust 100 gives 127 / 2.5 = 50.8, rounded to 51.
    // The loop bound uses the uncorrected length n * 2.5 mm.
    for (int k = step; k * 25.4 <= n * 2.5 && k / step <= kMaxBandTicks; k += step) {
      const double p = RoundHalfEven(k * 25.4 * 100 / adjust / 2.5);
      place(int(p), Fixed(k, 0), true);
    }
  }
  PlanFlagsAndArrow(m, m.processed512M30, false, plan);
  return plan;
}

DistanceBandPlan PlanDistanceBandM50(const Measurement& m) {
  const DataInfo& d = m.dataInfo;
  DistanceBandPlan plan;
  const int n = d.TraceCount;
  const bool wide = IsWideRange(d.ViewRange);
  const bool mirrored = d.Direction == 1;
  const int stepW = wide ? 2 : 1;
  // A ring file holds more traces (XDataSize) than the measurement keeps. Its ticks are shifted by
  // the phase XDataSize % r, and its labels count on past the dropped traces.
  const bool ring = m.traceCapacity < d.XDataSize;
  plan.width = PictureColumns(d);
  plan.shift = mirrored ? -1 : 1;
  plan.fontHeight = wide ? 12 : 15;

  const double adjust = d.XAdjust + 100.0;
  if (adjust > 0) {
    if (!InchTicks(d)) {
      const double s = 4000.0 / adjust;
      const int64_t r = int64_t(RoundHalfEven(s));
      // Without a whole trace per tenth of a metre a ring file has no tick grid.
      if (!ring || r > 0) {
        for (int k = 0; k <= kMaxBandTicks; ++k) {
          int64_t p;
          double value;
          if (!ring) {
            // Example, not ring: k = 0 gives p = 1, which lands at column 0.
            p = int64_t(RoundHalfEven(k * s)) + 1;
            value = k;
          } else {
            // Example: s = r = 40, XDataSize 1010, capacity 890. Then k = 1 gives p = 40 - 10 = 30
            // and value 1 + 120 / 40 = 4, so the label reads "0.4" for metres.
            p = int64_t(RoundHalfEven(k * s)) - d.XDataSize % r;
            value = k + (d.XDataSize - m.traceCapacity) / r;
          }
          if (p > n) break;
          int x;
          if (mirrored) {
            x = int((n - p + 1) / stepW);
            plan.labels.push_back({x - 11, TickLabel(d, value)});
          } else {
            x = int((ring ? p : p - 1) / stepW);
            plan.labels.push_back({x, TickLabel(d, value)});
          }
          plan.ticks.push_back(x);
        }
      }
    } else {
      // t is the trace count per label step of 5 inches (10 in a W range): at adjust 100, 1016 /
      // 100 = 10.16 traces per inch, times 5, gives 50.8.
      const double t = 1016.0 / adjust * 5 * stepW;
      const int64_t rt = int64_t(RoundHalfEven(t));
      if (!ring || rt > 0) {
        for (int k = 0; k <= kMaxBandTicks; ++k) {
          int64_t p;
          double value;
          if (!ring) {
            p = int64_t(RoundHalfEven(k * t));
            value = 5.0 * stepW * k;
          } else {
            p = int64_t(RoundHalfEven(k * t)) + d.XDataSize % rt;
            // Ring labels start at the first whole step after the dropped traces.
            value = (k + std::ceil((d.XDataSize - m.traceCapacity) / t)) * 5 * stepW;
          }
          if (p > n) break;
          if (mirrored) {
            const int x0 = int((n - p + 3) / stepW);
            plan.ticks.push_back(wide ? x0 - 2 : x0 - 3);
            plan.labels.push_back({x0 - 15, Fixed(value, 0)});
          } else {
            const int x0 = int((p - 1) / stepW);
            plan.ticks.push_back(x0 + 1);
            plan.labels.push_back({x0 - 15, Fixed(value, 0)});
          }
        }
      }
    }
  }
  PlanFlagsAndArrow(m, m.processed768M50, true, plan);
  return plan;
}

int BandLabelX(int x, int textWidth, int left, int right) {
  // The result is clamped into left .. right - textWidth, with left winning: x = 95, width 20,
  // right 100 gives 80. A label wider than the band gives left.
  return std::max(left, std::min(x, right - textWidth));
}

QImage PaintDistanceBand(const DistanceBandPlan& plan) {
  if (plan.width <= 0) return QImage();
  QImage band(plan.width, kBandRows, QImage::Format_RGB32);
  band.fill(Qt::white);
  QPainter painter(&band);
  painter.setFont(ArialCellFont(plan.fontHeight));
  const QFontMetrics metrics(painter.font());
  // The columns of the band the picture shows once the band is shifted into it.
  const int left = std::max(0, -plan.shift), right = plan.width - std::max(0, plan.shift);
  // Ticks and labels are drawn in one pass, since their counts can differ.
  const size_t count = std::max(plan.ticks.size(), plan.labels.size());
  for (size_t i = 0; i < count; ++i) {
    // A tick is one pixel wide and covers rows 12..19.
    if (i < plan.ticks.size()) painter.fillRect(plan.ticks[i], 12, 1, 8, Qt::black);
    if (i < plan.labels.size()) {
      const BandLabel& label = plan.labels[i];
      const int x = BandLabelX(label.x, metrics.horizontalAdvance(label.text), left, right);
      DrawOpaqueText(painter, x, 0, label.text);
    }
  }
  if (!plan.flags.empty()) {
    const QImage flag = MarkFlagIcon();
    // Flags and the arrow are drawn after the labels, so they lie over any text.
    for (int x : plan.flags) painter.drawImage(x, 0, flag);
  }
  if (plan.hasArrow) painter.drawImage(plan.arrowX, 0, ReferenceArrowIcon());
  painter.end();
  return band;
}

// ---- the picture --------------------------------------------------------------------

namespace {

struct SourcePlan {
  const TraceMatrix* matrix = nullptr;
  // The entries are 1-based indices into a trace's row and never decrease, so the last entry is
  // the deepest sample read.
  std::vector<int32_t> sampleOfRow;  // data-picture row y -> column of the source trace
};

// Which source array and sample every data-picture row shows.
SourcePlan PlanRows(const Measurement& m, bool m50) {
  const DataInfo& d = m.dataInfo;
  SourcePlan plan;
  // A non-zero CoverMagnification halves the rows by taking every second sample.
  const bool half = d.CoverMagnification != 0;
  const int full = m50 ? 768 : 512;
  const int base = BaseRange(d.ViewRange);
  // Base ranges ±2 read the 512- or 768-sample matrix; all other ranges read the doubled 1024- or
  // 1536-sample one.
  if (base == 2 || base == -2) {
    plan.matrix = m50 ? &m.processed768M50 : &m.processed512M30;
  } else {
    plan.matrix = m50 ? &m.processed1536M50 : &m.processed1024M30;
  }
  // Base ranges ±1 repeat each sample on two rows, stepping 3 samples (6 when halved): rows 0 and
  // 1 show sample 1, rows 2 and 3 show sample 4. For M30 at full size that gives 514 rows up to
  // sample 772.
  if (base == 1 || base == -1) {
    const int lastPairStart = half ? full / 2 : full;
    for (int y = 0; y <= lastPairStart + 1; ++y) {
      plan.sampleOfRow.push_back((half ? 6 : 3) * (y / 2) + 1);
    }
  } else {
    const int rows = half ? full / 2 : full;
    // One row per sample; when halved, the rows show samples 1, 3, 5 and so on.
    for (int y = 0; y < rows; ++y) plan.sampleOfRow.push_back(half ? 2 * y + 1 : y + 1);
  }
  return plan;
}

// Fills the data area of the picture. lut maps a sample to its pixel.
template <typename Lut>
bool DrawTraces(const Measurement& m, const SourcePlan& plan, QImage& image, Lut&& lut,
                ImageProgress* progress, std::vector<char>& drawnColumns) {
  const DataInfo& d = m.dataInfo;
  const int n = d.TraceCount;
  const int width = image.width();
  const bool wide = IsWideRange(d.ViewRange);
  const bool mirrored = d.Direction == 1;
  const int start = mirrored ? (wide ? (n - 1) / 2 : n - 1) : 0;
  const int traceStep = wide ? 2 : 1;
  const TraceMatrix& src = *plan.matrix;
  const int32_t needCol = plan.sampleOfRow.empty() ? 0 : plan.sampleOfRow.back();
  // Every trace and the deepest sample must exist before any pixel is written. With n = 0 the
  // check is skipped and nothing is drawn.
  if (n > 0 && (!src.hasRow(1) || !src.hasRow(n) || src.lastCol() < needCol)) return false;

  const int rows = int(plan.sampleOfRow.size());
  const int32_t* sampleOfRow = plan.sampleOfRow.data();
  // The stride is counted in pixels, since RGB32 uses 4 bytes per pixel.
  const qsizetype stride = image.bytesPerLine() / 4;
  QRgb* top = reinterpret_cast<QRgb*>(image.scanLine(kDataTopRow));

  // Traces are drawn in blocks of neighbouring columns so that each picture row is
  // written in short runs instead of one pixel per row stride.
  constexpr int kBlock = 32;
  // In a W range counter k draws trace 2k - 1, the first of its pair; n = 7 gives 4 counters.
  const int counters = (n + traceStep - 1) / traceStep;
  std::array<const int32_t*, kBlock> sources{};
  std::array<int, kBlock> columns{};
  for (int first = 1; first <= counters; first += kBlock) {
    int count = 0;
    for (int k = first; k < first + kBlock && k <= counters; ++k) {
      const int t = wide ? 2 * k - 1 : k;
      // Progress advances for every counter, including those whose column falls outside the
      // picture.
      if (progress) progress->advanceImageProgress(t);
      const int col = mirrored ? start - k : k;
      if (col < 0 || col >= width) continue;
      // Records written columns so MakeBModeImage can reset the rest afterwards.
      drawnColumns[col] = 1;
      sources[count] = src.row(t);
      columns[count] = col;
      ++count;
    }
    if (count == 0) continue;
    for (int y = 0; y < rows; ++y) {
      QRgb* line = top + y * stride;
      const int32_t s = sampleOfRow[y];
      // Writes one picture row for all columns of the block before moving to the next row.
      for (int i = 0; i < count; ++i) line[columns[i]] = lut(sources[i][s]);
    }
  }
  return true;
}

bool MakeBModeImage(const Measurement& m, QImage& baseImage, bool m50, ImageProgress* progress) {
  baseImage = QImage();
  const DataInfo& d = m.dataInfo;
  if (m50 && progress) progress->setProgress(77);
  const int width = PictureColumns(d);
  // Rejects a negative or oversized trace count before any allocation.
  if (d.TraceCount < 0 || d.TraceCount > kMaxTracesM50 * 4) return false;
  const SourcePlan plan = PlanRows(m, m50);
  // baseImage is already null here, so this true result carries a null image.
  if (width <= 0) {
    // Nothing to show; walk the traces for the progress all the same.
    if (m50 && progress) {
      for (int t = 1; t <= d.TraceCount; t += IsWideRange(d.ViewRange) ? 2 : 1) {
        progress->advanceImageProgress(t);
      }
    }
    return true;
  }
  QImage image(width, m50 ? kBModeHeightM50 : kBModeHeightM30, QImage::Format_RGB32);
  if (image.isNull()) return false;
  // Only what no step paints gets the colour of a fresh bitmap: the band and its gap,
  // the rows below the filled ones and the columns no trace lands in.
  const int filledRows = int(plan.sampleOfRow.size());
  const QRgb unpainted = kUnpaintedColor;
  auto fillRows = [&](int from, int to) {
    for (int y = from; y < to; ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
      std::fill(line, line + width, unpainted);
    }
  };
  // Only the band rows, the gap row and the rows below the data get the unpainted colour here. The
  // data rows are left to DrawTraces and the column pass after it.
  fillRows(0, kDataTopRow);
  fillRows(kDataTopRow + filledRows, image.height());
  std::vector<char> drawnColumns(size_t(width), 0);

  bool drawn;
  if (m50) {
    const int32_t column = M50ColorColumn(d.Color);
    std::vector<QRgb> lut(65536);
    const int32_t* colours = gColorTableM50.row(column);
    // The lookup is built once per picture. Offsetting by 32768 lets a signed sample index it
    // directly: v = -32768 reads lut[0].
    for (int i = 0; i < 65536; ++i) lut[i] = ColorRefToRgb(colours[i]);
    const QRgb* l = lut.data() + 32768;
    drawn = DrawTraces(
        m, plan, image, [l](int32_t v) { return l[std::clamp(v, -32768, 32767)]; }, progress,
        drawnColumns);
  } else {
    std::array<QRgb, 257> levels{};
    for (int level = 1; level <= 256; ++level) {
      // level * 16 is the lowest sample of each level, so this asks for exactly that level's
      // colour. levels[0] is never read, since the lookup clamps to level 1.
      levels[level] = ColorRefToRgb(GetGradationColorM30(level * 16, d.Color));
    }
    const QRgb* l = levels.data();
    drawn = DrawTraces(
        m, plan, image,
        [l](int32_t v) { return l[std::clamp((v < 0 ? 0 : v) / 16, 1, 256)]; }, nullptr,
        drawnColumns);
  }
  if (!drawn) return false;
  // Columns no trace reached, such as clipped or beyond a W range's last pair, get the unpainted
  // colour in the data rows only.
  for (int x = 0; x < width; ++x) {
    if (drawnColumns[size_t(x)]) continue;
    for (int y = kDataTopRow; y < kDataTopRow + filledRows; ++y) {
      reinterpret_cast<QRgb*>(image.scanLine(y))[x] = unpainted;
    }
  }

  const DistanceBandPlan band = m50 ? PlanDistanceBandM50(m) : PlanDistanceBandM30(m);
  const QImage bandImage = PaintDistanceBand(band);
  {
    QPainter painter(&image);
    // Source mode copies the band's white pixels as they are instead of blending them onto the
    // picture.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(band.shift, 0, bandImage);
  }
  // Every false return before this point leaves baseImage null, since it was reset on entry.
  baseImage = std::move(image);
  return true;
}

}  // namespace

bool MakeBModeImageM30(const Measurement& m, QImage& baseImage) {
  return MakeBModeImage(m, baseImage, false, nullptr);
}

bool MakeBModeImageM50(const Measurement& m, QImage& baseImage, ImageProgress* progress) {
  return MakeBModeImage(m, baseImage, true, progress);
}

bool MakeBModeImage(const Measurement& m, QImage& baseImage, ImageProgress* progress) {
  // Dispatches by device model; only the M50 path reports progress.
  return m.isM50() ? MakeBModeImageM50(m, baseImage, progress) : MakeBModeImageM30(m, baseImage);
}

}  // namespace tq
