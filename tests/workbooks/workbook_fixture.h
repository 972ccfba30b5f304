#pragma once
// Measurements, tables and texts for the workbook tests, and a reader of the written
// .xlsx files (through the unzip program) that gives the first sheet's cells and the
// anchors of its pictures.
//
// Depth tables: k, s -> s * 1000 / k mm. Marker list texts: entry n reads "E<n>".

#include <QImage>
#include <QMap>
#include <QString>

#include <map>
#include <optional>
#include <vector>

#include "measurement/measurement.h"

namespace tq::testing {

void InstallWorkbookTables();
void InstallWorkbookTexts();

// A measurement of n traces (file type 7 for M30, 10 for M50), permittivity 8, distance
// in m and depth in cm, full cover magnification, display range 0.
Measurement MakeWorkbookMeasurement(bool m50, int traces);
// A picture of w x h pixels.
QImage MakePicture(int w, int h);

struct XlsxPicture {
  int fromColumn = -1, fromRow = -1;  // 0-based, as the drawing stores them
  int fromColumnOffset = -1, fromRowOffset = -1;
  int toColumn = -1, toRow = -1;      // of a two-cell anchor
  long long toColumnOffset = -1, toRowOffset = -1;
  long long cx = 0, cy = 0;           // size in EMU (9525 per pixel)
  QString media;                      // the package part of its picture ("xl/media/image1.png")
};

struct XlsxContent {
  QMap<QString, QString> cells;  // "B38" -> text, or "#<number>" for a number
  QMap<QString, int> styles;     // "B38" -> style index (cells with a style)
  QMap<QString, QString> fonts;  // "B38" -> the font name of its style
  // "B38" -> the alignment of its style as "name=value" attributes in the file's order,
  // joined by blanks ("shrinkToFit=1"); empty when the style sets none.
  QMap<QString, QString> alignments;
  std::vector<XlsxPicture> pictures;
  QString stylesXml;
  QString sheetXml, drawingXml;
  QStringList merges;  // "B2:P2", in the sheet's order
  int mediaCount = 0;
  int sheetCount = 0;
};

// The content of the workbook file, or empty when it cannot be read.
std::optional<XlsxContent> ReadXlsx(const QString& path);

// "AB12" -> (row 12, column 28).
std::pair<int, int> CellOfRef(const QString& ref);

// The values of the sheet as a reader sees them: how often each value stands in a cell
// that no merged range hides (a merge shows its top-left cell only), the cells whose value
// a merge hides ("B3: text"), and the merged ranges that share a cell ("A1:B2 A2:C2").
struct SheetValues {
  std::map<QString, int> visible;
  QStringList hidden;
  QStringList overlappingMerges;
};
SheetValues ReadSheetValues(const XlsxContent& x);

// The geometry of the first sheet as the file itself defines it, in pixels (96 per inch):
// columns sized by the widest digit of the font of the workbook's Normal style (known for
// a few fonts only), rows by the sheet's default and custom heights, and the page's
// printable width from its paper, orientation and margins.
struct XlsxGeometry {
  QString font;
  double fontSize = 0;
  int digitPixels = 0;
  struct Columns {
    int first = 0, last = 0;  // 1-based
    int pixels = 0;
  };
  std::vector<Columns> columns;
  int defaultColumnPixels = 0;
  double defaultRowPixels = 0;
  QMap<int, double> rowPixels;  // 1-based rows of a custom height
  double printableWidth = 0;
  double printableHeight = 0;

  int columnPixels(int column) const;
  // The distance from the sheet's left edge to the left of column (1-based), and from its
  // top to the top of row.
  double columnLeft(int column) const;
  double rowTop(int row) const;
  // The right and bottom edge of a picture by its two-cell anchor, and by its top-left
  // corner and extent.
  double anchorRight(const XlsxPicture& p) const;
  double anchorBottom(const XlsxPicture& p) const;
  double extentRight(const XlsxPicture& p) const;
  double extentBottom(const XlsxPicture& p) const;
};

// Empty (with a test failure naming the cause) when the Normal style's font is not one
// whose digit width is known, or the sheet cannot be read.
std::optional<XlsxGeometry> ReadXlsxGeometry(const XlsxContent& x);

// A part of the workbook package as it is stored, and how: "stored" or "deflated"
// (empty when there is no such part). Checks every part's CRC first (unzip -t).
struct XlsxPart {
  QByteArray bytes;
  QString method;
};
std::optional<XlsxPart> ReadXlsxPart(const QString& path, const QString& name);

// Files of a folder (names only), hidden ones included.
QStringList FolderEntries(const QString& folder);

}  // namespace tq::testing
