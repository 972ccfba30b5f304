/*
 * Builds the clipboard picture of a data window by copying the depth scale and the marked picture,
 * as the window already drew them, into a white RGB32 image. It then writes the caption and the
 * optional date lines into a 60-row block below and draws the frame lines. SaveCopyM30 and
 * SaveCopyM50 share SaveCopy and differ only in whether the speed setting reaches the caption.
 * CopyHeight and CopyWidth fix the image size before anything is drawn.
 */
#include "export/copy_picture.h"

#include <QFontMetrics>
#include <QPainter>

#include "systemdata/language_texts.h"
#include "export/caption_line.h"
#include "view/coordinates.h"

namespace tq {

int32_t CopyHeight(const Measurement& m) {
  const bool half = m.dataInfo.CoverMagnification != 0;
  if (m.isM50()) return half ? 408 : 792;
  return half ? 276 : 532;
}

int32_t CopyWidth(const DataInfo& info) {
  // Wide ranges show two traces per column, so 800 traces give 400 columns plus the 50-column
  // scale, 450 in all.
  if (IsWideRange(info.ViewRange)) return info.TraceCount / 2 + 50;
  // 150 traces give the minimum of 250; 300 traces give 350.
  return info.TraceCount < 201 ? 250 : info.TraceCount + 50;
}

namespace {

std::optional<CopyPicture> SaveCopy(const ComposeSource& src, const CopySettings& s, bool m50) {
  if (!src.measurement) return std::nullopt;
  const Measurement& m = *src.measurement;
  const DataInfo& d = m.dataInfo;
  const int cy = CopyHeight(m);
  const int pw = CopyWidth(d);
  // With 50 or fewer columns there is no column beside the 50-column scale.
  if (pw < 51 || pw > 4 * kMaxTracesM50) return std::nullopt;

  CopyPicture out;
  const std::optional<QString> caption =
      SetTitleText2(m, s.SensPrint, s.UseModelPrint, m50 ? s.UseSpeedPrint : int16_t(0));
  if (!caption) return std::nullopt;
  out.lines << *caption;
  // A null date makes the line show the measurement's own date text.
  if (s.MeasurementDatePrint == 0) out.lines << MeasurementDateLine(d, QDate());
  if (s.CreationDatePrint == 0) out.lines << CreationDateLine(s.today);

  QImage image(pw, cy + 60, QImage::Format_RGB32);
  if (image.isNull()) return std::nullopt;
  image.fill(Qt::white);
  QPainter p(&image);
  // 3, 4. The scale and the marked picture from their top left corners; the last
  // column of the picture stays background.
  auto copy = [&](QPoint dest, const QImage& from, QRect rect) {
    // The source rectangle is clipped to the source image; the offset keeps the clipped part at
    // its place, and what lies outside stays white.
    const QRect inside = rect.intersected(from.rect());
    if (!inside.isEmpty()) p.drawImage(dest + (inside.topLeft() - rect.topLeft()), from, inside);
  };
  copy(QPoint(0, 0), src.scaleImage, QRect(0, 0, 50, cy));
  // Outside the wide ranges, 300 traces give pw 350 and 299 copied columns; below 201 traces it is
  // always 199, clipped to the picture by copy.
  out.copiedColumns = IsWideRange(d.ViewRange) ? d.TraceCount / 2 : pw - 51;
  copy(QPoint(50, 0), src.markImage, QRect(0, 0, out.copiedColumns, cy));
  // 5. Text lines.
  p.setFont(ExportTextFont());
  p.setPen(Qt::black);
  const QFontMetrics fm(p.font());
  int row = 0;
  // Each line has a fixed slot, so the creation-date line stays in the third slot even when the
  // measurement-date line is left out; row only counts which string of lines comes next.
  const int tops[3] = {cy + 3, cy + 22, cy + 41};
  p.drawText(10, tops[row++] + fm.ascent(), out.lines[0]);
  if (s.MeasurementDatePrint == 0) p.drawText(10, tops[1] + fm.ascent(), out.lines[row++]);
  if (s.CreationDatePrint == 0) p.drawText(10, tops[2] + fm.ascent(), out.lines[row++]);
  // 6. Frame lines, each leaving out its end point.
  p.fillRect(QRect(0, 20, pw - 1, 1), Qt::black);
  // std::max keeps the height from going negative for a very small cy.
  p.fillRect(QRect(50, 20, 1, std::max(0, cy - 24)), Qt::black);
  p.fillRect(QRect(0, cy, pw - 1, 1), Qt::black);
  p.end();
  out.image = std::move(image);
  return out;
}

}  // namespace

std::optional<CopyPicture> SaveCopyM30(const ComposeSource& source, const CopySettings& settings) {
  return SaveCopy(source, settings, false);
}

std::optional<CopyPicture> SaveCopyM50(const ComposeSource& source, const CopySettings& settings) {
  return SaveCopy(source, settings, true);
}

}  // namespace tq
