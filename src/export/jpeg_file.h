#pragma once
// Writing a composed measurement image: the JPEG file, the marker CSV beside it, or the
// hand-over to the image workbook writer; the default output name and folder; and the
// measurement date that an export may change.
//
// Output forms (MFChk): 0 JPEG and marker CSV, 1 image workbook, 2 (and any other value)
// JPEG only. Files are written to a temporary name and renamed when complete, so a
// failed write leaves an older file of the same name as it was.

#include <QByteArray>
#include <QDate>
#include <QImage>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "measurement/measurement.h"

namespace tq {

// What the window's marker list shows (the list box and its statistics labels).
struct MarkerListSummary {
  int32_t listCount = 1;              // rows of the list: the header plus one per listed marker
  std::array<QString, 11> lblMaker;   // 4..6 depth (or time) average, minimum, maximum;
                                      // 7..9 pitch average, minimum, maximum
  int16_t markerGroup = 0;            // the current M50 marker group
  bool showAllGroups = false;         // the M50 list and overlay show all three groups
};

// An Excel export writes a workbook of its own (false) or appends to the batch's one
// workbook (true). The JPEG dialog clears it before each export.
extern bool gExcelOneSheet;

// The default output name of a data file title: the title without its last 4
// characters, "_" and the title's last 3 characters (LINE01.ZTX gives LINE01_ZTX).
// Empty optional for a title shorter than 4 characters.
std::optional<QString> DefaultExportName(const QString& title);
// The folder of a full path: the text before its last "/".
QString FolderOfPath(const QString& path);
// fpath, a "/" unless it already ends with one, and FName.
QString ExportBasePath(const QString& fpath, const QString& FName);

// The marker CSV of the markers inside SL..EL (picture columns, as the composer left
// them). Empty bytes when no marker lies in the range; an empty optional when a value
// cannot be had (a marker group outside 0..2, a position without a depth-table entry).
std::optional<QByteArray> MarkerCsvM30(const Measurement& m, const MarkerListSummary& list, int32_t SL,
                                       int32_t EL, int16_t DChk);
std::optional<QByteArray> MarkerCsvM50(const Measurement& m, const MarkerListSummary& list, int32_t SL,
                                       int32_t EL, int16_t DChk);
// Writes the CSV to path: 0 when written or no marker lay in the range (no file is made;
// *written tells which), 1 when it could not be built or written.
int32_t WriteMarkerCsvM30(const QString& path, const Measurement& m, const MarkerListSummary& list,
                          int32_t SL, int32_t EL, int16_t DChk, bool* written = nullptr);
int32_t WriteMarkerCsvM50(const QString& path, const Measurement& m, const MarkerListSummary& list,
                          int32_t SL, int32_t EL, int16_t DChk, bool* written = nullptr);

// JPEG quality of exported images (0..100).
constexpr int kJpegQuality = 90;
// Writes image as a JPEG to path; if the encoder fails, as a Windows bitmap under the
// same name. False when neither could be written (the file at path is then unchanged).
bool SaveJpegImage(const QImage& image, const QString& path);

// The image workbook writer (output form 1), installed by the workbook subsystem. It
// switches the picture compression off and back itself, shows its own error box, and
// returns 0 when written, above 0 when not.
struct ImageWorkbookRequest {
  const Measurement* measurement = nullptr;
  const QImage* image = nullptr;
  const MarkerListSummary* list = nullptr;
  QString basePath;  // the writer adds the extension
  int32_t SL = 1, EL = 0;
  int16_t DChk = 1;
  bool TopFlg = true, EndFlg = false;
  bool oneSheet = false;  // gExcelOneSheet: append to the batch workbook
};
using ImageWorkbookWriter = std::function<int32_t(const ImageWorkbookRequest&)>;
void SetImageWorkbookWriter(ImageWorkbookWriter writer);
bool HasImageWorkbookWriter();

// One save of a composed image (SaveJPGFileM30 / SaveJPGFileM50).
struct SaveJpgRequest {
  int32_t SL = 1, EL = 0;  // as the composer left them
  int16_t DChk = 1;
  QDate MjD;               // as the composer left it; null keeps the date text
  int16_t MFChk = 0;
  QString fpath = QStringLiteral("def");
  QString FName = QStringLiteral("def");
  bool TopFlg = true, EndFlg = false;
};
struct SaveJpgOutcome {
  bool ok = false;
  QString fpath, FName;   // with "def" resolved
  QString jpegFilePath;   // the JPEG written; empty in output form 1
  bool csvWritten = false;
  bool dateChanged = false;  // the measurement's date text was replaced by MjD
};
SaveJpgOutcome SaveJPGFileM30(Measurement& m, const QImage& pics, const MarkerListSummary& list,
                              const SaveJpgRequest& request);
SaveJpgOutcome SaveJPGFileM50(Measurement& m, const QImage& pics, const MarkerListSummary& list,
                              const SaveJpgRequest& request);
SaveJpgOutcome SaveJPGFile(Measurement& m, const QImage& pics, const MarkerListSummary& list,
                           const SaveJpgRequest& request);

}  // namespace tq
