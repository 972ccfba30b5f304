#pragma once
// Printing a data window: the screen print (the window's capture, as large as the
// printable area allows, portrait or landscape by its aspect) and the measurement print
// (the composed image on A4 landscape). Both go to the installed printer
// (platform/printer.h) without a dialog, one page each.

#include <QDate>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <cstdint>

#include "export/compose.h"
#include "platform/printer.h"

namespace tq {

// The composer's options of the measurement print, whatever the print settings say:
// A-scope and colour bar, all traces with the window's distances, no date lines, cross
// cursor, and the full caption line.
ExportOptions MeasurementPrintOptions(const QDate& today);

// Portrait when the picture is at least as high as wide, else landscape.
PaperOrientation OrientationForPicture(const QSizeF& picture);

// The screen print's place of a picture: anchored at the printable area's top-left
// corner, keeping its aspect, it takes the area's full width when it is proportionally
// wider than the area, else its full height. Empty for an empty picture or area.
QRectF FitPictureToPage(const QSizeF& picture, const QRectF& printable);

// The measurement print's place of a picture of pictureTwips: scaled by the smaller of
// the two ratios of the printable area to the picture, each side taken to the nearest
// whole twip, placed at the printable area's top-left corner. Never larger than the area.
QRectF FitComposedPicture(const QSizeF& pictureTwips, const QRectF& printable);

// The name offered for the PDF file that stands in for a missing printer: the scan's
// name as the JPEG export names it, with ".pdf" ("LINE01_ZTX.pdf" for "LINE01.ZTX");
// empty for a name too short to have an extension.
QString PrintFileName(const QString& title);

// PrintPictureToFitPage: the screen print of a capture. False when nothing was printed
// (no picture, no printer, or the printer failed). fileFolder and fileName: the scan's
// folder, where the choice of a PDF file standing in for a missing printer starts, and
// the name it offers.
bool PrintPictureToFitPage(const QImage& picture, const QString& fileFolder = QString(),
                           const QString& fileName = QString());

// PrintComposedPicture: the composed image on A4 landscape; the screen's twips per
// pixel give the image its size in twips. False when nothing was printed.
bool PrintComposedPicture(const QImage& pics, int32_t twipsPerPixelX, int32_t twipsPerPixelY,
                          const QString& fileFolder = QString(), const QString& fileName = QString());

}  // namespace tq
