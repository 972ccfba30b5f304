/*
 * Renders the exported picture of a data window into an RGB32 image. From left to right it holds
 * the depth scale, the cut of the marked picture and, optionally, an A-scope with a colour bar; a
 * cross cursor, a distance band with marks and up to three text lines follow. Compose paints these
 * steps in order, each over the last, so later steps such as the band's white fill cover parts of
 * earlier ones. A failed lookup (caption table, A-scope sample, gradation index) or an unusable
 * range returns nullopt, never a partial picture.
 */
#include "export/compose.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "systemdata/language_texts.h"
#include "systemdata/system_tables.h"
#include "export/caption_line.h"
#include "view/bmode_image.h"
#include "view/coordinates.h"
#include "view/line_rule.h"
#include "view/view_fonts.h"
#include "view/view_text.h"

namespace tq {

namespace {

// D is the depth-scale width where the cut starts, A is the width of the A-scope panel counted
// back from the right edge, and P is the width an A-scope adds to the picture.
constexpr int D = kComposeScaleWidth;
constexpr int A = kComposeAScopeWidth;
constexpr int P = kComposeAScopeOuter;
// More ticks than any band can show legibly: a distance correction that packs them
// closer than a pixel stops here instead of counting on for billions of steps.
constexpr int kMaxBandSteps = 100000;

const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);

// Text with its character cell's top-left corner at (x, y), in the painter's pen.
void DrawTextAt(QPainter& painter, int x, int y, const QString& text) {
  // drawText takes a baseline, so y is moved down by the font's ascent; empty text paints nothing.
  if (text.isEmpty()) return;
  const QFontMetrics fm(painter.font());
  painter.drawText(x, y + fm.ascent(), text);
}

// A line from (x0, y) to (x1, y) or (x, y0) to (x, y1), both ends included.
void HLine(QPainter& p, int x0, int x1, int y, const QColor& c) {
  // The ends may come in either order, and fillRect of a 1-pixel-wide rectangle paints exactly
  // these pixels whatever the painter's pen.
  if (x1 < x0) std::swap(x0, x1);
  p.fillRect(QRect(x0, y, x1 - x0 + 1, 1), c);
}
void VLine(QPainter& p, int x, int y0, int y1, const QColor& c) {
  if (y1 < y0) std::swap(y0, y1);
  p.fillRect(QRect(x, y0, 1, y1 - y0 + 1), c);
}

// Copies src rectangle of image to dest, clipped to the image: parts of the rectangle
// that lie outside the source keep what the picture has there.
void CopyClipped(QPainter& p, QPoint dest, const QImage& image, QRect src) {
  // The destination moves by the offset of the clipped part inside src, so a source rectangle
  // starting at x = -3 puts its first real column 3 pixels right of dest.
  const QRect inside = src.intersected(image.rect());
  if (inside.isEmpty()) return;
  p.drawImage(dest + (inside.topLeft() - src.topLeft()), image, inside);
}

struct Model {
  bool m50;
  int R;
};

// The sample of the fine or coarse matrix that A-scope point i shows.
struct AScopeSample {
  const TraceMatrix* matrix;
  int sample;
};
// Maps A-scope row i to a sample, counted from 1. Range 0 and the coarse ranges read every sample,
// or every second one when the cover magnification is on. Range 1 gives two rows one sample and
// steps 3 (or 6) samples per pair, so i = 4 reads sample 7 (or 13).
AScopeSample AScopeSampleOf(const Measurement& m, bool m50, int i) {
  const DataInfo& d = m.dataInfo;
  const TraceMatrix& fine = m50 ? m.processed1536M50 : m.processed1024M30;
  const TraceMatrix& coarse = m50 ? m.processed768M50 : m.processed512M30;
  const bool half = d.CoverMagnification != 0;
  switch (BaseRange(d.ViewRange)) {
    case 0: return {&fine, half ? 2 * i + 1 : i + 1};
    case 1: return {&fine, (half ? 6 : 3) * (i / 2) + 1};
    default: return {&coarse, half ? 2 * i + 1 : i + 1};
  }
}

QString OriginLabel(const DataInfo& d) {
  // A nonzero XScale or metres give a one-decimal origin, centimetres and millimetres an integer
  // one, and any other unit no label.
  if (d.XScale != 0 || d.XUnit == QLatin1String("m")) return QStringLiteral("0.0");
  if (d.XUnit == QLatin1String("cm") || d.XUnit == QLatin1String("mm")) return QStringLiteral("0");
  return QString();
}

QString MetricLabel(const DataInfo& d, int k) {
  // Step k is a tenth of a metre, or 2.0 per step when XScale is set; k = 3 gives 0.3 m, 30 cm or
  // 300 mm.
  if (d.XScale != 0) return FormatFixed(2.0 * k, 1);
  if (d.XUnit == QLatin1String("m")) return FormatFixed(k / 10.0, 1);
  if (d.XUnit == QLatin1String("cm")) return FormatFixed(k / 10.0 * 100, 0);
  if (d.XUnit == QLatin1String("mm")) return FormatFixed(k / 10.0 * 1000, 0);
  return QString();
}

struct BandContext {
  const Measurement& m;
  const Model& model;
  int SL, EL, Wc, Wb, s0;
  bool wide, mirrored;
};

// A label of the band drawn anew, whole within the columns D .. D + Wb - 1.
void DrawBandLabel(QPainter& p, const BandContext& b, int64_t x, const QString& label) {
  // Labels go at row 0, above the tick rows.
  if (label.isEmpty()) return;
  const int width = QFontMetrics(p.font()).horizontalAdvance(label);
  DrawTextAt(p, BandLabelX(int(x), width, D, D + b.Wb), 0, label);
}

// Each tick is 1 pixel wide and covers rows 12 to 19 at column D + pos.
void DrawTick(QPainter& p, int pos) { p.fillRect(QRect(D + pos, 12, 1, 8), kBlack); }

// Tick and label of a step whose position in traces from the start of the cut is x.
// extraBack moves the mirrored position one further left (the M50 inch band).
void PlaceStep(QPainter& p, const BandContext& b, int64_t x, int extraBack, const QString& label) {
  // In a wide range x counts traces, two per column, so the span is twice the cut and the position
  // is halved afterwards. Unmirrored, step x sits at column x - 1, and mirrored at span - x less
  // extraBack. With wide Wc = 100 and x = 40 unmirrored, the tick lands at 19. A mirrored label
  // starts 15 pixels left of its tick.
  const int64_t span = b.wide ? 2 * int64_t(b.Wc) : b.Wc;
  int64_t pos = b.mirrored ? span - x - extraBack : x - 1;
  if (b.wide) pos /= 2;  // toward zero
  const int64_t labelX = b.mirrored ? pos - 15 : pos;
  DrawTick(p, int(pos));
  p.setPen(kBlack);
  DrawBandLabel(p, b, D + labelX, label);
}

void DrawMetricBand(QPainter& p, const BandContext& b) {
  const DataInfo& d = b.m.dataInfo;
  p.setPen(kBlack);
  if (b.mirrored) {
    DrawTick(p, b.Wc - 1);
    DrawBandLabel(p, b, D + b.Wc - 15, OriginLabel(d));
  } else {
    DrawTick(p, 0);
    DrawBandLabel(p, b, D, OriginLabel(d));
  }
  // A correction of -100 % or less leaves no distance past the origin.
  const int adjust = d.XAdjust + 100;
  if (adjust <= 0) return;
  // One step spans 4000 / (XAdjust + 100) traces: 40 at no correction, 20 at +100.
  const float s = 4000.0f / float(adjust);
  const int64_t span = b.wide ? 2 * int64_t(b.Wc) : b.Wc;
  for (int k = 1; k <= kMaxBandSteps; ++k) {
    // Each step's position is rounded from k times s, not added to the last one, so rounding
    // errors do not pile up; the first step past the span ends the loop.
    const int64_t xk = int64_t(RoundHalfEven(double(k) * double(s)));
    if (xk > span) break;
    PlaceStep(p, b, xk, 0, MetricLabel(d, k));
  }
}

void DrawInchBand(QPainter& p, const BandContext& b) {
  const DataInfo& d = b.m.dataInfo;
  // Steps of 5 inches, or 10 in a wide range, at 1016 / (XAdjust + 100) traces per inch: with no
  // correction, step 5 falls at 50.8, rounded to 51.
  const int step = b.wide ? 10 : 5;
  const int adjust = d.XAdjust + 100;
  const int64_t span = b.wide ? 2 * int64_t(b.Wc) : b.Wc;
  const float spacing = adjust > 0 ? float(step * 1016.0 / adjust) : 0.0f;
  for (int q = 0; q <= kMaxBandSteps; ++q) {
    const int j = q * step;
    int64_t x;
    // M50 multiplies q by a spacing held in a float, while M30 computes j × 1016 / adjust in
    // double for each step.
    if (b.model.m50) {
      x = int64_t(RoundHalfEven(double(q) * double(spacing)));
    } else {
      x = adjust > 0 ? int64_t(RoundHalfEven(j * 1016.0 / adjust)) : 0;
    }
    if (x > span) break;
    PlaceStep(p, b, x, b.model.m50 ? 1 : 0, FormatFixed(j, 0));
    // Without a positive correction every x is 0, so only the origin step is placed.
    if (adjust <= 0) break;  // only the origin
  }
}

// 48 carries both a flag and an arrow, 32 a flag alone, 16 an arrow alone.
bool IsFlag(int32_t f) { return f == 48 || f == 32; }
bool IsArrow(int32_t f) { return f == 48 || f == 16; }

void DrawMarks(QPainter& p, const BandContext& b) {
  const Measurement& m = b.m;
  const DataInfo& d = m.dataInfo;
  const TraceMatrix& flags = b.model.m50 ? m.processed768M50 : m.processed512M30;
  const QImage flagIcon = MarkFlagIcon();
  const QImage arrowIcon = ReferenceArrowIcon();
  const int pl = d.ProcessingLine;
  if (!b.wide) {
    // In a narrow range, trace t (0-based) goes at its distance from the cut's first trace, or
    // from its last when mirrored, so trace SL - 1 unmirrored lands at column 0; flag icons shift
    // 4 pixels left and arrows 2.
    const int s = b.mirrored ? b.EL - 1 : b.SL - 1;
    for (int t = b.SL - 1; t <= b.EL - 1; ++t) {
      const int x = std::abs(s - t);
      const int32_t f = flags.value(t, 0);
      if (IsFlag(f)) p.drawImage(D + x - 4, 0, flagIcon);
      if (IsArrow(f)) p.drawImage(D + x - 2, 0, arrowIcon);
    }
    // The processing line's trace gets an arrow; 0, or a line at or past EL, draws none.
    if (pl > 0 && pl < b.EL) {
      const int x = b.mirrored ? D + b.EL - pl - (b.model.m50 ? 2 : 3)
                               : D + pl - b.SL - (b.model.m50 ? 2 : 4);
      p.drawImage(x, 0, arrowIcon);
    }
    return;
  }
  // Two traces per column: a column bears a mark when either of its traces does, and
  // the mark stands over the column of the cut that shows it.
  const int n = d.TraceCount;
  // In a wide range, column pc holds pair k, whose traces are 2k - 1 and 2k in the flag matrix.
  // Mirrored, pairs count back from start = (n - 1) / 2, so with n = 9 column 0 shows pair 4,
  // traces 7 and 8.
  const int start = (n - 1) / 2;
  auto columnOfPair = [&](int k) { return b.mirrored ? start - k : k; };  // picture column
  for (int c = 0; c < b.Wc; ++c) {
    const int pc = b.s0 + c;
    const int k = b.mirrored ? start - pc : pc;
    const int32_t f1 = flags.value(2 * k - 1, 0);
    const int32_t f2 = flags.value(2 * k, 0);
    if (IsFlag(f1) || IsFlag(f2)) p.drawImage(D + c - 5, 0, flagIcon);
    if (IsArrow(f1) || IsArrow(f2)) p.drawImage(D + c - 3, 0, arrowIcon);
  }
  if (pl > 0) {
    // The processing line lies in pair (pl + 1) / 2, so pl = 5 is in pair 3; its arrow appears
    // only if that pair's column is inside the cut.
    const int c = columnOfPair((pl + 1) / 2) - b.s0;
    if (c >= 0 && c < b.Wc) p.drawImage(D + c - 3, 0, arrowIcon);
  }
}

std::optional<ComposeResult> Compose(const ComposeSource& src, const ExportOptions& o, bool m50) {
  if (!src.measurement) return std::nullopt;
  const Measurement& m = *src.measurement;
  const DataInfo& d = m.dataInfo;
  const bool half = d.CoverMagnification != 0;
  // R is the number of picture rows: 768 for M50 and 512 for M30, halved when the cover
  // magnification is on.
  const Model model{m50, m50 ? (half ? 384 : 768) : (half ? 256 : 512)};
  const int R = model.R;
  const int Y0 = R + 24;
  const bool wide = IsWideRange(d.ViewRange);
  // Traces per picture column: 2 in a wide range.
  const int p = wide ? 2 : 1;
  const int n = d.TraceCount;

  // 1. Prepare.
  const AdjustedRange range = AdjustExportRange(d, o.SL, o.EL, o.MjD);
  ComposeResult out;
  out.SL = range.SL;
  out.EL = range.EL;
  out.MjD = range.MjD;
  const int SL = range.SL, EL = range.EL;
  const int64_t wc64 = int64_t(EL) - SL + 1;
  // The cut must start at trace 1 or later and hold 1 to 4 × kMaxTracesM50 columns; the int64
  // keeps EL - SL + 1 from overflowing.
  if (SL < 1 || wc64 < 1 || wc64 > 4 * int64_t(kMaxTracesM50)) return std::nullopt;
  const int Wc = int(wc64);
  // The band keeps at least kComposeMinCutWidth columns, so a shorter cut leaves the white fill on
  // its right.
  const int Wb = std::max(Wc, kComposeMinCutWidth);
  // Each option is 0 when its line is shown, and every line adds 20 rows: all three give Hi = R +
  // 80.
  const int L = (o.UsedCom == 0) + (o.MjDChk == 0) + (o.MkDChk == 0);
  const int Wi = D + Wb + (o.AChk == 0 ? P : 0);
  const int Hi = R + 20 + 20 * L;
  // The A-scope occupies the picture's last A columns.
  const int XA = Wi - A;
  const bool mirrored = d.Direction == 1;

  std::optional<QString> caption;
  if (o.UsedCom == 0) {
    // The caption is built before any painting, so a table failure paints nothing; an M30 always
    // passes 0 for speed, which SetTitleText2 reads only for M50.
    caption = SetTitleText2(m, o.SensPrint, o.UseModelPrint, m50 ? o.UseSpeedPrint : int16_t(0));
    if (!caption) return std::nullopt;
  }

  QImage image(Wi, Hi, QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  image.fill(kWhite);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, false);

  // 2. A-scope and colour bar.
  if (o.AChk == 0) {
    // The cursor column times traces per column gives the trace, which must lie in 1..TraceCount:
    // column 40 in a wide range is trace 80.
    const int64_t trace = int64_t(src.cursorX) * p;
    if (trace < 1 || trace > n) return std::nullopt;
    QPolygon points(R);
    for (int i = 0; i < R; ++i) {
      const AScopeSample s = AScopeSampleOf(m, m50, i);
      if (!s.matrix->contains(int(trace), s.sample)) return std::nullopt;
      const int32_t v = s.matrix->at(int(trace), s.sample);
      // For M50 a sample moves x by 1/512 of its value from the axis at XA + 64, and for M30 by
      // 1/32 from XA.
      const int x = m50 ? XA + 64 + v / 512 : XA + v / 32;
      points[i] = QPoint(x, (m50 ? 21 : 20) + i);
    }
    // Point to point, each segment leaving out its end point.
    painter.setPen(QPen(kBlack, 0));
    painter.drawPoints(PolylinePixels(points));
    HLine(painter, XA, XA + 127, 20, kBlack);
    VLine(painter, XA + 64, 20, R + 19, kBlack);
    if (m50) {
      // For M50, whitening the area left of XA over the picture rows erases A-scope points that
      // strayed left of the panel before the scale and cut are copied there.
      painter.fillRect(QRect(0, 20, XA, R + 1), kWhite);
      VLine(painter, XA - 1, 20, R + 20, kBlack);
    }
    for (int i = 1; i <= 128; ++i) {
      int32_t colour = 0;
      if (m50) {
        // The M50 bar samples its colour column at 128 values from -32768 in steps of 516. The M30
        // bar reads every second gradation entry and requires an index in 0..128; Color 5 or below
        // uses the colour palette, above 5 the grey one.
        colour = gColorTableM50(M50ColorColumn(d.Color), -32768 + 516 * (i - 1));
      } else {
        if (!gGradationTableM30.contains(d.Color, 2 * i)) return std::nullopt;
        const int32_t index = gGradationTableM30(d.Color, 2 * i);
        if (index < 0 || index > 128) return std::nullopt;
        colour = (d.Color <= 5) ? gColorPaletteM30[size_t(index)] : gGreyPaletteM30[size_t(index)];
      }
      VLine(painter, XA + i, 0, 20, QColor(ColorRefToRgb(colour)));
    }
  }

  // 3. Depth scale.
  painter.setPen(Qt::NoPen);
  // The scale image is placed one pixel in from the left edge, covering the top 20 rows and the
  // picture rows.
  CopyClipped(painter, QPoint(1, 0), src.scaleImage, QRect(0, 0, D, R + 20));

  // 4. The cut of the marked picture.
  int s0;
  // s0 is the cut's first column in the marked image: SL - 1, or when mirrored counted back from
  // its end (n, or n / 2 in a wide range), so n = 600 and EL = 500 give s0 = 99.
  if (!mirrored) s0 = SL - 1;
  else s0 = (p == 1 ? n : n / 2) - EL - 1;
  CopyClipped(painter, QPoint(D, 0), src.markImage, QRect(s0, 0, Wc, R + 20));

  // 5. Cross cursor.
  if (o.CursorPrint == 0) {
    // The cursor is white over the colour gradations (M50 Color 0..3, M30 Color 0..5) and red over
    // the others.
    const bool colourGradation = m50 ? (d.Color >= 0 && d.Color <= 3) : (d.Color >= 0 && d.Color <= 5);
    const QColor c = colourGradation ? kWhite : kRed;
    const int yc = src.cursorY + (m50 ? 20 : 19);
    // Across the cut the line stops 4 pixels short of the A-scope, or reaches the right edge when
    // there is none; within the A-scope it is always red.
    HLine(painter, D, o.AChk != 0 ? Wi : XA - 4, yc, c);
    // The vertical line follows the cut's mirroring: unmirrored, cursor x = SL lands at D + 1.
    const int xc = mirrored ? D + EL - src.cursorX + (m50 ? 1 : 2) : D + src.cursorX - SL + 1;
    VLine(painter, xc, 20, R + 20, c);
    if (o.AChk == 0) {
      HLine(painter, XA - 4, Wi, yc, kRed);
      if (!m50) VLine(painter, XA - 4, 20, R + 20, kBlack);
    }
  }

  // 6. Distance band counted from the start of the cut.
  if (SL > 1 && o.DChk == 0) {
    painter.fillRect(QRect(D, 0, Wb + 1, 21), kWhite);
    const bool inch = d.XUnit == QLatin1String("inch") && d.XScale == 0;
    if (m50) painter.setFont(ArialCellFont(wide ? 12 : 15));
    else painter.setFont(inch ? ArialCellFont(15) : ExportTextFont());
    const BandContext band{m, model, SL, EL, Wc, Wb, s0, wide, mirrored};
    if (inch) DrawInchBand(painter, band);
    else DrawMetricBand(painter, band);
    DrawMarks(painter, band);
  }

  // 7. Text lines. The caption's band reaches to the next line's top, or to the bottom of
  // the picture when it is the only line.
  painter.setPen(kBlack);
  if (o.UsedCom == 0) {
    painter.setFont(CaptionLineFont(L > 1 ? 19 : Hi - (Y0 + 3)));
    DrawTextAt(painter, 10, Y0 + 3, *caption);
  }
  painter.setFont(ExportTextFont());
  if (o.MjDChk == 0) {
    DrawTextAt(painter, 10, Y0 + 22, MeasurementDateLine(d, out.MjD));
  }
  if (o.MkDChk == 0) {
    // The creation line moves up into the measurement line's place when that line is hidden.
    DrawTextAt(painter, 10, o.MjDChk == 0 ? Y0 + 41 : Y0 + 22, CreationDateLine(o.MkD));
  }

  // 8. Frame lines.
  HLine(painter, 0, Wi - 1, 20, kBlack);
  VLine(painter, 50, 20, R + 19, kBlack);
  HLine(painter, 0, Wi - 1, R + 20, kBlack);
  painter.end();
  out.image = std::move(image);
  return out;
}

}  // namespace

AdjustedRange AdjustExportRange(const DataInfo& info, int32_t SL, int32_t EL, const QDate& MjD) {
  AdjustedRange r;
  r.SL = SL;
  r.EL = EL;
  const bool wide = IsWideRange(info.ViewRange);
  // EL = 0 means the whole measurement: every trace, or half of them in a wide range. A given wide
  // range is halved into columns, with SL kept at least 1, so SL 3 and EL 401 become 1 and 200.
  if (EL == 0) {
    r.EL = wide ? info.TraceCount / 2 : info.TraceCount;
  } else if (wide) {
    r.SL = std::max<int32_t>(1, SL / 2);
    r.EL = EL / 2;
  }
  // A null date falls back to the measurement's own date.
  r.MjD = MjD.isNull() ? MeasurementDate(info) : MjD;
  return r;
}

QString MeasurementDateLine(const DataInfo& info, const QDate& MjD) {
  // A null date prints the stored date text in short form.
  const QString date = MjD.isNull() ? MeasurementDateText(info.Date, DateForm::Short) : ShortDateText(MjD);
  return gLanguageTexts.Jpeg[9] + QStringLiteral("：") + date + QStringLiteral(" No：") + QString::number(info.DataNo);
}

QString CreationDateLine(const QDate& MkD) {
  return gLanguageTexts.Jpeg[8] + QStringLiteral("：") + ShortDateText(MkD);
}

QFont ExportTextFont() {
  // Noto Sans CJK JP comes first, with Liberation Sans as the fallback; a pixel size keeps the
  // 12-row text independent of screen DPI.
  QFont font(QStringLiteral("Noto Sans CJK JP"));
  font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Liberation Sans")});
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(12);
  return font;
}

QFont CaptionLineFont(int rows) {
  QFont font = ExportTextFont();
  // Shrinks one pixel at a time from 12 until ascent plus descent fit the rows, stopping at 7
  // pixels whether it fits or not.
  for (int size = font.pixelSize(); size > 6; --size) {
    font.setPixelSize(size);
    const QFontMetrics fm(font);
    if (fm.ascent() + fm.descent() <= rows) break;
  }
  return font;
}

std::optional<ComposeResult> MakeJPGM30(const ComposeSource& source, const ExportOptions& options) {
  return Compose(source, options, false);
}

std::optional<ComposeResult> MakeJPGM50(const ComposeSource& source, const ExportOptions& options) {
  return Compose(source, options, true);
}

std::optional<ComposeResult> MakeJPG(const ComposeSource& source, const ExportOptions& options) {
  if (!source.measurement) return std::nullopt;
  // No measurement gives nullopt; otherwise the measurement's model picks the M50 or the M30
  // layout.
  return source.measurement->isM50() ? MakeJPGM50(source, options) : MakeJPGM30(source, options);
}

}  // namespace tq
