// The data pictures of the report as a delivery keeps them and a save writes them: an
// image of any size up to that of the widest scan, of a few or of thousands of colours,
// delivered on each sheet (and on a sheet text the program does not know), and then
// saved on another sheet.
//
// At delivery the slot keeps the image shrunk to 300 dpi of the largest data box of its
// sheet, aspect kept and never enlarged (an image that fits is kept as it is); a shrunk
// image of at most 4096 colours holds only colours of the image it was made from; the
// stored PNG decodes to exactly the pixels kept, and the same image gives the same bytes
// again. At the save the worksheet holds that PNG while it fits the largest box of the
// sheet saved, else the picture shrunk to that box in its own colours, placed by the size
// the image was composed at.
//
// Input: sheet at delivery, sheet at the save (each one byte: A4L, A4W, A3W, or an
// unknown text), image width (two bytes, the top bit for widths past 1024) and height
// (two bytes; at most kMostPixels in all), pixel format, the number of colours (two
// bytes, up to 6000), then the bytes that pattern the pixels.
#include <QByteArray>
#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <unordered_set>
#include <vector>

#include "report_fuzz_input.h"
#include "report/layout_engine.h"
#include "report/layout_file.h"
#include "report/page_model.h"
#include "report/pagination.h"
#include "report/report_workbook.h"
#include "workbooks/xlsx_sheet.h"

namespace {

using namespace tq;

const QString kUnknownSheet = QStringLiteral("B5");
// The widest image a delivery composes: the widest scan (8000 traces) with its depth
// scale and A-scope panel; and the tallest.
constexpr int kWidest = 8400;
constexpr int kTallest = 1200;
constexpr int kMostColours = 6000;
// The most pixels an input's image has: shrinking into the image's own colours takes
// up to a few seconds a million pixels under the sanitizers, and the widest and tallest
// scan has ten million. The widest scan still comes at its full width (124 pixels tall),
// an image up to 873 pixels wide at its full height.
constexpr int64_t kMostPixels = int64_t(1) << 20;
// A picture whose PNG is made a second time to compare its bytes has at most these pixels.
constexpr int64_t kSecondEncodingPixels = 1 << 20;

using fuzz::Bytes;
using fuzz::Fail;

QString SheetOf(uint8_t code) {
  switch (code % 4) {
    case 0: return QStringLiteral("A4L");
    case 1: return QStringLiteral("A4W");
    case 2: return QStringLiteral("A3W");
    default: return kUnknownSheet;
  }
}

// The largest data box of a sheet at 300 dpi, in pixels: the data item's columns (14.25
// points each: 30 on A4L, 48 on A4W, 72 on A3W, in whole points) by 22 image rows of
// 13.33 points. Nothing for an unknown sheet text.
std::optional<QSize> LargestBoxPixels(const QString& sheet) {
  if (sheet == QLatin1String("A4L")) return QSize(1780, 1222);
  if (sheet == QLatin1String("A4W")) return QSize(2850, 1222);
  if (sheet == QLatin1String("A3W")) return QSize(4275, 1222);
  return std::nullopt;
}

// The boxes a picture may be kept for on a sheet: its own, or for an unknown sheet text
// that of the sheet the window falls back to.
std::vector<std::optional<QSize>> KeptBoxes(const QString& sheet) {
  if (const std::optional<QSize> box = LargestBoxPixels(sheet)) return {box};
  return {LargestBoxPixels(QStringLiteral("A4L"))};
}

// Whether kept is `size` fitted into box: size itself when it fits, else no larger than
// the box and the size, as large as the box allows on one side and of the same aspect
// within the rounding of the other side.
bool FitsAsKept(const QSize& size, const std::optional<QSize>& box, const QSize& kept) {
  if (!box || (size.width() <= box->width() && size.height() <= box->height())) return kept == size;
  if (kept.width() < 1 || kept.height() < 1 || kept.width() > box->width() || kept.height() > box->height() ||
      kept.width() > size.width() || kept.height() > size.height())
    return false;
  if (kept.width() != box->width() && kept.height() != box->height()) return false;
  const int64_t skew = std::abs(int64_t(kept.width()) * size.height() - int64_t(kept.height()) * size.width());
  return skew <= std::max(size.width(), size.height());
}

// The opaque colours of an image, up to `most` + 1 of them.
std::unordered_set<QRgb> Colours(const QImage& image, size_t most) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  std::unordered_set<QRgb> seen;
  for (int y = 0; y < rgb.height() && seen.size() <= most; ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x) seen.insert(line[x] | 0xFF000000u);
  }
  return seen;
}

// The first pixel (opaque) where a and b differ, or nothing.
std::optional<QPoint> FirstDifference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return QPoint(-1, -1);
  const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
  for (int r = 0; r < x.height(); ++r) {
    const QRgb* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
    const QRgb* q = reinterpret_cast<const QRgb*>(y.constScanLine(r));
    for (int c = 0; c < x.width(); ++c)
      if ((p[c] | 0xFF000000u) != (q[c] | 0xFF000000u)) return QPoint(c, r);
  }
  return std::nullopt;
}

// Every pixel of image is one of colours.
void CheckInColours(const char* what, const QImage& image, const std::unordered_set<QRgb>& colours) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < rgb.height(); ++y) {
    const QRgb* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    for (int x = 0; x < rgb.width(); ++x)
      if (!colours.count(line[x] | 0xFF000000u))
        Fail(what, QStringLiteral("pixel %1,%2 is #%3, a colour of neither image")
                       .arg(x).arg(y).arg(line[x] & 0xFFFFFF, 6, 16, QLatin1Char('0')));
  }
}

// The pixels a PNG decodes to, by the PNG reader of the image library; a null image when
// it does not decode, or decodes to another size than width x height.
QImage Decoded(const QByteArray& png, int width, int height) {
  QImage image;
  if (!image.loadFromData(png, "PNG") || image.width() != width || image.height() != height) return QImage();
  return image;
}

// An image of width x height in `colours` colours (a palette drawn from the pattern
// bytes), laid out by the pattern: bands, stripes and runs as in a measurement image, or
// every pixel of its own colour.
QImage PatternImage(int width, int height, QImage::Format format, int colours, const uint8_t* pattern, size_t n) {
  const auto at = [&](size_t i) -> uint32_t { return n == 0 ? uint32_t(i * 2654435761u >> 13) : pattern[i % n]; };
  std::vector<QRgb> palette(static_cast<size_t>(colours));
  for (size_t i = 0; i < palette.size(); ++i) {
    const uint32_t h = uint32_t(i) * 2654435761u ^ (at(i) << 16 | at(i + 1) << 8 | at(i + 2));
    palette[i] = qRgb(int(h >> 16) & 0xFF, int(h >> 8) & 0xFF, int(h) & 0xFF);
  }
  const uint32_t mode = at(3) % 4;
  QImage image(width, height, QImage::Format_RGB32);
  for (int y = 0; y < height; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      uint64_t k = 0;
      switch (mode) {
        case 0: k = uint64_t(y) * uint64_t(width) + uint64_t(x); break;   // every pixel its own colour
        case 1: k = at(size_t(y) % 61 + 4) + uint64_t(x / 7); break;      // columns of runs
        case 2: k = at(size_t(x) % 97 + 4) ^ uint64_t(y / 3); break;      // traces
        default: k = uint64_t(at(size_t(x + y) % 131 + 4)) * uint64_t(x ^ y); break;
      }
      line[x] = palette[size_t(k % uint64_t(colours))];
    }
  }
  return image.convertToFormat(format);
}

// The data picture of slot 0 on a one-item report on `sheet`, as the save makes it; the
// largest box of that sheet is left in *box.
SheetPicture SavedPicture(const ReportPictures& pictures, const QString& sheet) {
  ClearReportModel();
  SetReportLayoutDefaults();
  gSheet = sheet;
  gPhotoNum = 0;
  gDataNum = 1;
  gPageBreak = 0;
  ReportWorkState w;
  LoadReportModel(w);
  PaginateReport(w);
  WorkbookError error;
  const std::optional<SheetContent> content = ReportWorkbookSheet(pictures, &error, {}, w.pageCount * w.rowsPerPage);
  if (!content) Fail("save", error.description);
  const DataItem& d = gDataItems[0];
  for (const SheetPicture& p : content->pictures)
    if (p.firstRow == d.Row + d.ImageRow && p.moveAndSizeWithCells) return p;
  Fail("save", QStringLiteral("no data picture on row %1").arg(d.Row + d.ImageRow));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  const QString delivered = SheetOf(in.u8()), saved = SheetOf(in.u8());
  // Half the widths up to 1024 pixels, the other half up to the widest: an image that
  // wide takes seconds under the sanitizers. A wide image is only as tall as keeps it
  // within kMostPixels.
  const int32_t widthBytes = in.u16();
  const int width = 1 + (widthBytes & 0x7FFF) % ((widthBytes & 0x8000) != 0 ? kWidest : 1024);
  const int height = 1 + in.u16() % std::min(kTallest, int(kMostPixels / width));
  static const QImage::Format kFormats[] = {QImage::Format_RGB32, QImage::Format_RGB888, QImage::Format_ARGB32};
  const QImage::Format format = kFormats[in.u8() % 3];
  const int colours = 1 + in.u16() % kMostColours;
  const QImage original = PatternImage(width, height, format, colours, in.rest(), in.restSize());
  const std::unordered_set<QRgb> own = Colours(original, 4096);
  const bool fewColours = own.size() <= 4096;

  // The delivery, into a report laid out on its sheet.
  gSheet = delivered;
  ReportWorkState layout;
  ApplySheetGeometry(layout, delivered);
  ReportPictures pictures;
  pictures.dataImages[0] = original;
  EncodeReportDataImage(pictures, 0);
  const QImage kept = pictures.dataImages[0];
  const QString where = QStringLiteral("%1x%2 in %3 colours on %4 kept at %5x%6")
                            .arg(width).arg(height).arg(fewColours ? QString::number(own.size()) : QStringLiteral(">4096"))
                            .arg(delivered).arg(kept.width()).arg(kept.height());
  if (ReportDataImageSize(pictures, 0) != original.size()) Fail("delivery", where + QStringLiteral(": composed size lost"));
  const std::vector<std::optional<QSize>> boxes = KeptBoxes(delivered);
  if (std::none_of(boxes.begin(), boxes.end(), [&](const auto& box) { return FitsAsKept(original.size(), box, kept.size()); }))
    Fail("delivery", where);
  if (kept.size() == original.size()) {
    if (const std::optional<QPoint> d = FirstDifference(kept, original))
      Fail("delivery", where + QStringLiteral(": an image that fits changed at %1,%2").arg(d->x()).arg(d->y()));
  } else if (fewColours) {
    CheckInColours("delivery", kept, own);
  }
  const EncodedPicture& encoded = pictures.dataPictures[0];
  if (!encoded.picture || encoded.picture->pixelWidth != kept.width() || encoded.picture->pixelHeight != kept.height())
    Fail("delivery", where + QStringLiteral(": no picture of the kept size"));
  const QImage stored = Decoded(encoded.picture->png, kept.width(), kept.height());
  if (stored.isNull()) Fail("delivery", where + QStringLiteral(": the PNG does not decode to the kept size"));
  if (const std::optional<QPoint> d = FirstDifference(stored, kept))
    Fail("delivery", where + QStringLiteral(": the PNG differs from the kept image at %1,%2").arg(d->x()).arg(d->y()));
  if (int64_t(width) * height <= kSecondEncodingPixels) {
    ReportPictures again;
    again.dataImages[0] = original;
    EncodeReportDataImage(again, 0);
    if (!again.dataPictures[0].picture || again.dataPictures[0].picture->png != encoded.picture->png)
      Fail("delivery", where + QStringLiteral(": another PNG the second time"));
  }

  // The save on another sheet (or the same).
  const SheetPicture p = SavedPicture(pictures, saved);
  const QString at = where + QStringLiteral(", saved on %1 at %2x%3").arg(saved).arg(p.pixelWidth).arg(p.pixelHeight);
  const std::vector<std::optional<QSize>> savedBoxes = KeptBoxes(saved);
  const bool fitsEvery = std::all_of(savedBoxes.begin(), savedBoxes.end(), [&](const std::optional<QSize>& box) {
    return !box || (kept.width() <= box->width() && kept.height() <= box->height());
  });
  if (fitsEvery) {
    if (p.png != encoded.picture->png) Fail("save", at + QStringLiteral(": the delivered PNG was not used"));
  } else {
    if (std::none_of(savedBoxes.begin(), savedBoxes.end(),
                     [&](const auto& box) { return FitsAsKept(kept.size(), box, QSize(p.pixelWidth, p.pixelHeight)); }))
      Fail("save", at);
    const QImage written = Decoded(p.png, p.pixelWidth, p.pixelHeight);
    if (written.isNull()) Fail("save", at + QStringLiteral(": the PNG does not decode to its size"));
    if (QSize(p.pixelWidth, p.pixelHeight) != kept.size()) {
      const std::unordered_set<QRgb> keptColours = Colours(kept, 4096);
      if (keptColours.size() <= 4096) CheckInColours("save", written, keptColours);
    }
  }
  // Placed by the composed size: within the box of the item's image rows, the aspect of
  // the composed image.
  const QString paper = LargestBoxPixels(saved) ? saved : QStringLiteral("A4L");  // the window's fallback
  const std::array<float, 2> box = ReportDataImageBox(paper, gDataItems[0].ImageRows);
  if (p.widthPt < 0 || p.heightPt < 0 || (box[0] > 0 && (p.widthPt > std::ceil(box[0]) || p.heightPt > std::ceil(box[1]))) ||
      std::abs(double(p.widthPt) * height - double(p.heightPt) * width) > double(std::max(width, height)))
    Fail("save", at + QStringLiteral(": placed at %1 x %2 points").arg(p.widthPt).arg(p.heightPt));
  return 0;
}
