/*
 * Supplies the workbook tests with predictable depth tables and marker texts, sample measurements
 * and pictures, and a reader of written .xlsx packages that runs the external unzip program once
 * per member. ReadXlsx is the centre: it lists the package, resolves shared strings, and walks
 * sheet1.xml for values, style indexes and merges. It then maps each style to its font and
 * alignment through ReadStyleSheet and parses the anchors in drawing1.xml. ReadSheetValues and
 * ReadXlsxGeometry work only from the XlsxContent it returns, while ReadXlsxPart and FolderEntries
 * look at the package and its folder directly.
 */
#include "workbooks/workbook_fixture.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "systemdata/language_texts.h"
#include "systemdata/system_tables.h"

namespace tq::testing {

// Fills k 20 to 200 against s 1 to 1024 for M30 and s 1 to 1536 for M50, e.g. k 50, s 100 gives
// 2000; the M30 table is rounded to float precision.
void InstallWorkbookTables() {
  for (int k = 20; k <= 200; ++k) {
    for (int s = 1; s <= 1024; ++s) gDepthTableM30(k, s) = float(s * 1000.0 / k);
    for (int s = 1; s <= 1536; ++s) gDepthTableM50(k, s) = s * 1000.0 / k;
  }
}

void InstallWorkbookTexts() {
  for (size_t i = 0; i < gLanguageTexts.MarkerList.size(); ++i) {
    gLanguageTexts.MarkerList[i] = QStringLiteral("E%1").arg(i);
  }
}

// XDataSize equals the trace count, and traceCapacity is the same count narrowed to int16_t, so
// the two only match for counts up to 32767.
Measurement MakeWorkbookMeasurement(bool m50, int traces) {
  Measurement m;
  m.fileType = m50 ? kFileTypeZtx : kFileTypeWqd;
  m.fileName = {QStringLiteral("/data/LINE01.ZTX"), QStringLiteral("LINE01.ZTX")};
  DataInfo& d = m.dataInfo;
  d.TraceCount = traces;
  d.XDataSize = traces;
  d.Date = QStringLiteral("2024/05/01");
  d.Er = 8.0;
  d.ViewRange = 0;
  d.CoverMagnification = 0;
  d.XUnit = QStringLiteral("m");
  d.YUnit = QStringLiteral("cm");
  m.traceCapacity = int16_t(traces);
  return m;
}

// Red follows x and green follows y, each mod 256, with blue fixed at 90, so a picture up to 256
// by 256 has no two equal pixels.
QImage MakePicture(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) image.setPixel(x, y, qRgb(x & 255, y & 255, 90));
  }
  return image;
}

namespace {

// Prints one member with unzip -p and takes its standard output as raw bytes; a run over 30
// seconds, a crash or a non-zero exit, such as for a missing member, gives nullopt.
std::optional<QByteArray> Entry(const QString& zip, const QString& name) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, name});
  if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0) {
    return std::nullopt;
  }
  return unzip.readAllStandardOutput();
}

// What the readers need of styles.xml: the fonts, the font and alignment of each cell
// format (cellXfs), and the font of the Normal style (the first cellStyleXfs format).
struct StyleSheet {
  struct Font {
    QString name;
    double size = 0;
  };
  std::vector<Font> fonts;
  // fontId of each cellXfs format, indexed by the style number a cell's s attribute holds.
  std::vector<int> xfFont;
  QStringList xfAlignment;  // "attribute=value ..." of each cellXfs format's alignment
  // fontId of the first cellStyleXfs format; -1 while none has been seen.
  int normalFont = -1;
};

// Reads styles.xml in one streaming pass, routing each element by the last fonts, cellXfs or
// cellStyleXfs element opened. A name or sz applies to the font started last, and only the first
// cellStyleXfs xf sets normalFont. Each cellXfs xf appends its fontId and an empty alignment that
// a following alignment element replaces, so xfFont and xfAlignment stay the same length. Empty
// input yields empty lists and normalFont -1.
StyleSheet ReadStyleSheet(const QString& xml) {
  StyleSheet out;
  QXmlStreamReader r(xml);
  QString section;
  while (!r.atEnd()) {
    r.readNext();
    if (!r.isStartElement()) continue;
    const auto name = r.name();
    if (name == QLatin1String("fonts") || name == QLatin1String("cellXfs") || name == QLatin1String("cellStyleXfs"))
      section = name.toString();
    else if (section == QLatin1String("fonts") && name == QLatin1String("font")) out.fonts.emplace_back();
    else if (section == QLatin1String("fonts") && name == QLatin1String("name") && !out.fonts.empty())
      out.fonts.back().name = r.attributes().value(QLatin1String("val")).toString();
    else if (section == QLatin1String("fonts") && name == QLatin1String("sz") && !out.fonts.empty())
      out.fonts.back().size = r.attributes().value(QLatin1String("val")).toDouble();
    else if (section == QLatin1String("cellStyleXfs") && name == QLatin1String("xf") && out.normalFont < 0)
      out.normalFont = r.attributes().value(QLatin1String("fontId")).toInt();
    else if (section == QLatin1String("cellXfs") && name == QLatin1String("xf")) {
      out.xfFont.push_back(r.attributes().value(QLatin1String("fontId")).toInt());
      out.xfAlignment << QString();
    } else if (section == QLatin1String("cellXfs") && name == QLatin1String("alignment") && !out.xfAlignment.isEmpty()) {
      QStringList attributes;
      for (const QXmlStreamAttribute& a : r.attributes())
        attributes << a.name().toString() + QLatin1Char('=') + a.value().toString();
      out.xfAlignment.back() = attributes.join(QLatin1Char(' '));
    }
  }
  return out;
}

// Lists member names with unzip -Z1, one per line; returns an empty list on timeout or failure,
// which ReadXlsx takes as an unreadable file.
QStringList EntryNames(const QString& zip) {
  QProcess unzip;
  unzip.start(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip});
  if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) return {};
  return QString::fromUtf8(unzip.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace

// Reads the letters as base 26 with A as 1 and no zero digit: "P2" gives (2, 16), and "AB" gives 1
// × 26 + 2 = 28. A reference that does not match, lower case included, gives (0, 0).
std::pair<int, int> CellOfRef(const QString& ref) {
  static const QRegularExpression re(QStringLiteral("^([A-Z]+)([0-9]+)$"));
  const QRegularExpressionMatch m = re.match(ref);
  int column = 0;
  for (QChar ch : m.captured(1)) column = column * 26 + (ch.unicode() - 'A' + 1);
  return {m.captured(2).toInt(), column};
}

// Turns each merge reference into an inclusive range and reports every pair that intersects on
// both axes, e.g. B2:E3 and D3:F4 share D3:E3. It then counts a cell's value as visible unless
// some range holds the cell without it being that range's top-left corner.
SheetValues ReadSheetValues(const XlsxContent& x) {
  struct Range {
    int top, left, bottom, right;
    bool holds(int row, int column) const { return row >= top && row <= bottom && column >= left && column <= right; }
  };
  std::vector<Range> merges;
  for (const QString& m : x.merges) {
    const QStringList ends = m.split(QLatin1Char(':'));
    // A reference without a colon gives an empty second end, which CellOfRef reads as (0, 0), a
    // range that holds no cell.
    const auto [top, left] = CellOfRef(ends.value(0));
    const auto [bottom, right] = CellOfRef(ends.value(1));
    merges.push_back({top, left, bottom, right});
  }
  SheetValues out;
  for (size_t i = 0; i < merges.size(); ++i) {
    for (size_t j = i + 1; j < merges.size(); ++j) {
      const Range& a = merges[i];
      const Range& b = merges[j];
      if (a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom)
        out.overlappingMerges << x.merges[int(i)] + QLatin1Char(' ') + x.merges[int(j)];
    }
  }
  for (auto it = x.cells.cbegin(); it != x.cells.cend(); ++it) {
    // Plain variables: clang before 16 cannot capture structured bindings in a lambda.
    const std::pair<int, int> cell = CellOfRef(it.key());
    const int row = cell.first, column = cell.second;
    const bool hidden = std::any_of(merges.begin(), merges.end(), [&](const Range& r) {
      return r.holds(row, column) && (row != r.top || column != r.left);
    });
    if (hidden) out.hidden << it.key() + QStringLiteral(": ") + it.value();
    else ++out.visible[it.value()];
  }
  return out;
}

// Lists the members first, and an empty list means the file cannot be read. Counting is by prefix:
// mediaCount counts every member under xl/media/, and sheetCount every name starting with
// xl/worksheets/sheet.
std::optional<XlsxContent> ReadXlsx(const QString& path) {
  const QStringList names = EntryNames(path);
  if (names.isEmpty()) return std::nullopt;
  XlsxContent out;
  for (const QString& n : names) {
    if (n.startsWith(QLatin1String("xl/media/"))) ++out.mediaCount;
    if (n.startsWith(QLatin1String("xl/worksheets/sheet"))) ++out.sheetCount;
  }
  QStringList shared;
  if (names.contains(QStringLiteral("xl/sharedStrings.xml"))) {
    const auto xml = Entry(path, QStringLiteral("xl/sharedStrings.xml"));
    if (!xml) return std::nullopt;
    // All t elements of one si are joined, so a string split into rich-text runs reads as one
    // value; shared keeps the file's order, which the sheet's indexes refer to.
    QXmlStreamReader r(*xml);
    QString current;
    bool inSi = false;
    while (!r.atEnd()) {
      r.readNext();
      if (r.isStartElement() && r.name() == QLatin1String("si")) {
        inSi = true;
        current.clear();
      } else if (r.isStartElement() && r.name() == QLatin1String("t") && inSi) {
        current += r.readElementText();
      } else if (r.isEndElement() && r.name() == QLatin1String("si")) {
        shared << current;
        inSi = false;
      }
    }
  }
  const auto sheet = Entry(path, QStringLiteral("xl/worksheets/sheet1.xml"));
  if (!sheet) return std::nullopt;
  out.sheetXml = QString::fromUtf8(*sheet);
  {
    // Only sheet1.xml is read. ref and type come from the last c element opened, so each v belongs
    // to its cell; a cell without v, like the blanks of a bordered block, gets a style entry but
    // no value.
    QXmlStreamReader r(*sheet);
    QString ref, type;
    while (!r.atEnd()) {
      r.readNext();
      if (r.isStartElement() && r.name() == QLatin1String("c")) {
        ref = r.attributes().value(QLatin1String("r")).toString();
        type = r.attributes().value(QLatin1String("t")).toString();
        if (r.attributes().hasAttribute(QLatin1String("s"))) {
          out.styles[ref] = r.attributes().value(QLatin1String("s")).toInt();
        }
      } else if (r.isStartElement() && r.name() == QLatin1String("mergeCell")) {
        out.merges << r.attributes().value(QLatin1String("ref")).toString();
      } else if (r.isStartElement() && r.name() == QLatin1String("v")) {
        const QString v = r.readElementText();
        // Type s holds an index into the shared strings, and an index out of range gives empty
        // text; any other type stores the raw text after "#", so 12.5 reads "#12.5".
        if (type == QLatin1String("s")) {
          const int i = v.toInt();
          out.cells[ref] = i >= 0 && i < shared.size() ? shared[i] : QString();
        } else {
          out.cells[ref] = QLatin1Char('#') + v;
        }
      }
    }
  }
  // A missing styles.xml leaves stylesXml empty; ReadStyleSheet then finds no fonts, so every
  // cell's font is empty.
  if (const auto styles = Entry(path, QStringLiteral("xl/styles.xml"))) out.stylesXml = QString::fromUtf8(*styles);
  {
    // Font and alignment of each cell's style: cellXfs/xf fontId -> fonts/font name.
    const StyleSheet sheet = ReadStyleSheet(out.stylesXml);
    for (auto it = out.styles.cbegin(); it != out.styles.cend(); ++it)
      out.alignments[it.key()] = sheet.xfAlignment.value(it.value());
    for (auto it = out.cells.cbegin(); it != out.cells.cend(); ++it) {
      // A cell without an s attribute uses format 0.
      const size_t xf = size_t(out.styles.value(it.key(), 0));
      const int font = xf < sheet.xfFont.size() ? sheet.xfFont[xf] : -1;
      out.fonts[it.key()] = font >= 0 && size_t(font) < sheet.fonts.size() ? sheet.fonts[size_t(font)].name : QString();
    }
  }
  // Pictures are read only when drawing1.xml exists; a missing rels member just leaves each
  // picture's media empty.
  if (names.contains(QStringLiteral("xl/drawings/drawing1.xml"))) {
    const auto xml = Entry(path, QStringLiteral("xl/drawings/drawing1.xml"));
    if (!xml) return std::nullopt;
    out.drawingXml = QString::fromUtf8(*xml);
    // The drawing's relationships: id -> target, relative to xl/drawings/.
    QMap<QString, QString> targets;
    if (const auto rels = Entry(path, QStringLiteral("xl/drawings/_rels/drawing1.xml.rels"))) {
      QXmlStreamReader rr(*rels);
      while (!rr.atEnd()) {
        rr.readNext();
        // Targets are relative to xl/drawings/, so "../media/image1.png" becomes
        // "xl/media/image1.png".
        if (rr.isStartElement() && rr.name() == QLatin1String("Relationship"))
          targets[rr.attributes().value(QLatin1String("Id")).toString()] =
              QDir::cleanPath(QStringLiteral("xl/drawings/") + rr.attributes().value(QLatin1String("Target")).toString());
      }
    }
    QXmlStreamReader r(*xml);
    // inFrom and inTo are set by the start of from or to and cleared by its end, since those
    // branches test the name on any token; the col, row and offsets in between go to the anchor
    // started last.
    bool inFrom = false, inTo = false;
    while (!r.atEnd()) {
      r.readNext();
      const auto name = r.name();
      if (r.isStartElement() && (name == QLatin1String("twoCellAnchor") || name == QLatin1String("oneCellAnchor"))) {
        out.pictures.emplace_back();
      } else if (name == QLatin1String("from")) {
        inFrom = r.isStartElement();
      } else if (name == QLatin1String("to")) {
        inTo = r.isStartElement();
      } else if (r.isStartElement() && inFrom && !out.pictures.empty()) {
        XlsxPicture& p = out.pictures.back();
        if (name == QLatin1String("col")) p.fromColumn = r.readElementText().toInt();
        else if (name == QLatin1String("row")) p.fromRow = r.readElementText().toInt();
        else if (name == QLatin1String("colOff")) p.fromColumnOffset = r.readElementText().toInt();
        else if (name == QLatin1String("rowOff")) p.fromRowOffset = r.readElementText().toInt();
      } else if (r.isStartElement() && inTo && !out.pictures.empty()) {
        XlsxPicture& p = out.pictures.back();
        if (name == QLatin1String("col")) p.toColumn = r.readElementText().toInt();
        else if (name == QLatin1String("row")) p.toRow = r.readElementText().toInt();
        else if (name == QLatin1String("colOff")) p.toColumnOffset = r.readElementText().toLongLong();
        else if (name == QLatin1String("rowOff")) p.toRowOffset = r.readElementText().toLongLong();
      } else if (r.isStartElement() && name == QLatin1String("blip") && !out.pictures.empty()) {
        for (const QXmlStreamAttribute& a : r.attributes())
          if (a.name() == QLatin1String("embed")) out.pictures.back().media = targets.value(a.value().toString());
      } else if (r.isStartElement() && name == QLatin1String("ext") && !out.pictures.empty() &&
                 r.attributes().hasAttribute(QLatin1String("cx")) && r.namespaceUri().toString().contains(QLatin1String("drawingml"))) {
        // cx and cy come from the last ext element with a cx attribute, in a namespace containing
        // drawingml, within the current anchor.
        out.pictures.back().cx = r.attributes().value(QLatin1String("cx")).toLongLong();
        out.pictures.back().cy = r.attributes().value(QLatin1String("cy")).toLongLong();
      }
    }
  }
  return out;
}

namespace {

constexpr double kEmuPerPixel = 9525;

// The widest digit in pixels of the fonts whose sizes Excel is known to use for them.
int DigitPixels(const QString& font, double size) {
  struct Known {
    const char* name;
    double size;
    int pixels;
  };
  static const Known kKnown[] = {{"Calibri", 11, 7}, {"Arial", 10, 7}, {"ＭＳ Ｐゴシック", 11, 8}};
  for (const Known& k : kKnown) {
    if (font == QString::fromUtf8(k.name) && size == k.size) return k.pixels;
  }
  return 0;
}

// Pixels of a column stored as `width` (characters of the widest digit, padding included).
int ColumnPixels(double width, int digit) {
  // Turns a stored width back into pixels. With width 2.7109375 and digit 7: (694 + trunc(128 / 7)
  // = 18) / 256 × 7 = 19.47, truncated to 19.
  return int((256.0 * width + std::trunc(128.0 / digit)) / 256.0 * digit);
}

QString Attribute(const QString& xml, const QString& element, const QString& attribute) {
  // The pattern is built per call because element and attribute vary. The \b after the element
  // name keeps "col" from matching "<cols". Only the first matching tag counts, and a missing one
  // gives an empty string.
  const QRegularExpression re(QStringLiteral("<%1\\b[^>]*\\b%2=\"([^\"]*)\"").arg(element, attribute));
  const QRegularExpressionMatch m = re.match(xml);
  return m.hasMatch() ? m.captured(1) : QString();
}

}  // namespace

// The first listed range that holds the 1-based column wins; columns in no range take the default
// width.
int XlsxGeometry::columnPixels(int column) const {
  for (const Columns& c : columns) {
    if (column >= c.first && column <= c.last) return c.pixels;
  }
  return defaultColumnPixels;
}

// Sums the widths of columns 1 to column − 1, so column 1 starts at 0; the cost grows with the
// column number.
double XlsxGeometry::columnLeft(int column) const {
  double x = 0;
  for (int c = 1; c < column; ++c) x += columnPixels(c);
  return x;
}

// Rows without a custom height take defaultRowPixels; row 1 starts at 0.
double XlsxGeometry::rowTop(int row) const {
  double y = 0;
  for (int r = 1; r < row; ++r) y += rowPixels.value(r, defaultRowPixels);
  return y;
}

// Anchor columns are 0-based, so 0-based toColumn c is 1-based column c + 1, and its left edge
// plus the offset in pixels is the right edge: toColumn 6 with offset 95250 gives columnLeft(7) +
// 10.
double XlsxGeometry::anchorRight(const XlsxPicture& p) const {
  return columnLeft(p.toColumn + 1) + double(p.toColumnOffset) / kEmuPerPixel;
}
double XlsxGeometry::anchorBottom(const XlsxPicture& p) const {
  return rowTop(p.toRow + 1) + double(p.toRowOffset) / kEmuPerPixel;
}
// The top-left corner from the from-anchor plus the extent cx, both in EMU, converted to pixels.
double XlsxGeometry::extentRight(const XlsxPicture& p) const {
  return columnLeft(p.fromColumn + 1) + double(p.fromColumnOffset + p.cx) / kEmuPerPixel;
}
double XlsxGeometry::extentBottom(const XlsxPicture& p) const {
  return rowTop(p.fromRow + 1) + double(p.fromRowOffset + p.cy) / kEmuPerPixel;
}

// Failures are reported with ADD_FAILURE, which does not stop the test, and an empty result, so
// callers must check it before use.
std::optional<XlsxGeometry> ReadXlsxGeometry(const XlsxContent& x) {
  XlsxGeometry g;
  // The Normal style's font: the font of the first cell style format.
  const StyleSheet sheet = ReadStyleSheet(x.stylesXml);
  const int normalFont = sheet.normalFont;
  if (normalFont < 0 || size_t(normalFont) >= sheet.fonts.size()) {
    ADD_FAILURE() << "no Normal style font";
    return std::nullopt;
  }
  g.font = sheet.fonts[size_t(normalFont)].name;
  g.fontSize = sheet.fonts[size_t(normalFont)].size;
  g.digitPixels = DigitPixels(g.font, g.fontSize);
  if (g.digitPixels == 0) {
    ADD_FAILURE() << "the digit width of " << g.font.toStdString() << " " << g.fontSize << " is not known";
    return std::nullopt;
  }
  const int d = g.digitPixels;
  // Columns: the stored widths; others Excel's default of 8.43 digits and the padding.
  g.defaultColumnPixels = int(8.43 * d + 0.5) + 2 * int(std::ceil(d / 4.0)) + 1;
  // Only self-closing col elements are matched; each gives 1-based first and last columns and
  // their pixel width.
  static const QRegularExpression col(QStringLiteral("<col\\b([^>]*)/>"));
  for (auto it = col.globalMatch(x.sheetXml); it.hasNext();) {
    const QString attrs = QStringLiteral("<col ") + it.next().captured(1);
    g.columns.push_back({Attribute(attrs, QStringLiteral("col"), QStringLiteral("min")).toInt(),
                         Attribute(attrs, QStringLiteral("col"), QStringLiteral("max")).toInt(),
                         ColumnPixels(Attribute(attrs, QStringLiteral("col"), QStringLiteral("width")).toDouble(), d)});
  }
  // Rows: the default height (Calibri 11's 15 points when not given) and custom ones.
  const QString defaultHeight = Attribute(x.sheetXml, QStringLiteral("sheetFormatPr"), QStringLiteral("defaultRowHeight"));
  // Points become pixels at 96 per inch by × 4 / 3, so 13.5 points are 18 pixels and 15 points are
  // 20.
  g.defaultRowPixels = (defaultHeight.isEmpty() ? 15.0 : defaultHeight.toDouble()) * 4.0 / 3.0;
  // Only rows whose r attribute comes before ht within the tag are matched.
  static const QRegularExpression row(QStringLiteral("<row\\b[^>]*\\br=\"(\\d+)\"[^>]*\\bht=\"([0-9.]+)\""));
  for (auto it = row.globalMatch(x.sheetXml); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    g.rowPixels[m.captured(1).toInt()] = m.captured(2).toDouble() * 4.0 / 3.0;
  }
  // The page: paper (1 Letter, 8 A3, 9 A4) in its orientation, less the margins.
  const int paper = Attribute(x.sheetXml, QStringLiteral("pageSetup"), QStringLiteral("paperSize")).toInt();
  QSizeF inches = paper == 8 ? QSizeF(297 / 25.4, 420 / 25.4) : paper == 9 ? QSizeF(210 / 25.4, 297 / 25.4)
                                                                            : QSizeF(8.5, 11);
  // Landscape swaps width and height; margins are in inches, and a missing one counts as 0.
  if (Attribute(x.sheetXml, QStringLiteral("pageSetup"), QStringLiteral("orientation")) == QLatin1String("landscape"))
    inches.transpose();
  const auto margin = [&](const char* side) {
    return Attribute(x.sheetXml, QStringLiteral("pageMargins"), QString::fromLatin1(side)).toDouble();
  };
  // e.g. A4 portrait with 0.7 inch left and right margins gives (8.27 − 1.4) × 96 ≈ 659 pixels.
  g.printableWidth = (inches.width() - margin("left") - margin("right")) * 96;
  g.printableHeight = (inches.height() - margin("top") - margin("bottom")) * 96;
  return g;
}

// Runs unzip three times: the archive test, zipinfo's verbose listing of the member, then the
// bytes through Entry; any failing step gives nullopt. The method is set only when the listing has
// a compression method line, and any method other than stored is reported as deflated.
std::optional<XlsxPart> ReadXlsxPart(const QString& path, const QString& name) {
  QProcess test;
  test.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), path});
  if (!test.waitForFinished(30000) || test.exitCode() != 0) return std::nullopt;
  QProcess list;
  list.start(QStringLiteral("unzip"), {QStringLiteral("-Zv"), path, name});
  if (!list.waitForFinished(30000) || list.exitCode() != 0) return std::nullopt;
  const QString info = QString::fromUtf8(list.readAllStandardOutput());
  const auto bytes = Entry(path, name);
  if (!bytes) return std::nullopt;
  XlsxPart part;
  part.bytes = *bytes;
  if (info.contains(QLatin1String("compression method:")))
    part.method = info.contains(QLatin1String("none (stored)")) ? QStringLiteral("stored") : QStringLiteral("deflated");
  return part;
}

// Sorted by name, with directories left out, so the result can be compared with a fixed list.
QStringList FolderEntries(const QString& folder) {
  return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace tq::testing
