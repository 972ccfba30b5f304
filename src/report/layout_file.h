#pragma once
// ReportLayout.ini: the report layout settings of page_model.h, read once at start-up
// and written by the format dialog's OK. Sections Common, Header, Photo, Data.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace tq {

// <systemDataDir>/ReportLayout.ini
QString ReportLayoutPath(const QString& systemDataDir);

// Why a read or write failed: the box to show (exclamation icon) holds boxText =
// message 40 + "\r\r" + description + "(" + number + ")".
struct ReportLayoutFailure {
  QString description;
  int32_t number = 0;
  QString boxText;
};

// Every layout setting at its default: "A4W", 2 photos, 10 data items, normal page
// breaks, all header fields shown at half width, photo title and remark, portrait,
// data No., title, marker tables and remark, small images.
void SetReportLayoutDefaults();

// Reads every setting from the file at path; a missing file, section or key gives the
// default. A value that is no 16-bit whole number (an empty value included) gives its
// key the default and the read goes on; so does every key of a file the profile loader
// refuses (not a regular file, too large). -1 on success, 0 when a value or the file was
// bad (with *failure filled: every bad key, one a line, and the first error's number);
// the file itself is left as it is.
int16_t ReadReportLayout(const QString& path, ReportLayoutFailure* failure = nullptr);

// Writes every setting to the file at path (one write, through a temporary file, keeping
// the file's other lines). -1 on success, 0 when the file could not be written (the old
// file is then unchanged and *failure says why); the caller reports it and carries on.
int16_t WriteReportLayout(const QString& path, ReportLayoutFailure* failure = nullptr);

// The file the defaults make, as WriteReportLayout writes it into an empty file.
QByteArray DefaultReportLayoutBytes();

// Installs the reader that start-up runs over the program's SystemData: a failure shows
// its box and start-up goes on with the defaults of what could not be read.
void InstallReportLayoutReader();

// The format dialog's counts for an open report window: the photo and data counts it
// stores must match the slots in use, since the open window keeps its slots. With a
// report open (reportOpen) the requested counts are replaced by the used-slot counts;
// otherwise they are kept, clamped to 0..10 and 1..30.
struct ReportCounts {
  int16_t photoNum = 0;
  int16_t dataNum = 0;
};
ReportCounts ConsistentReportCounts(ReportCounts requested, bool reportOpen);

// The format dialog's choices: the counts of its scroll bars and its selected sheet and
// page-break options (0..2; -1 when none is selected).
struct FormatChoice {
  ReportCounts counts;
  int sheetOption = 0;      // 0 "A4L", 1 "A4W", 2 "A3W"
  int pageBreakOption = 0;  // 0 normal, 1 one data item per page, 2 none
};
// The options the dialog selects for the settings: the sheet's option (0 for a text that
// names no sheet) and the page-break option (-1 for a value outside 0..2).
FormatChoice CurrentFormatChoice();
// The dialog's OK: stores the counts (those of the open report's slots while one is
// open), the sheet ("A3W" for any option but 0 and 1) and the page break (0 when none is
// selected), then writes the file at path. As WriteReportLayout: -1 written, 0 not (the
// settings stay stored; *failure says why).
int16_t StoreFormatChoice(const FormatChoice& choice, bool reportOpen, const QString& path,
                          ReportLayoutFailure* failure = nullptr);

// The format dialog's OK while a report window is open: the open report keeps the paper
// and the page breaks it was laid out on (gReportSheet, gReportPageBreak), and the
// settings stored now apply to the next report. When the stored sheet or page breaks
// differ from the open report's, the text that tells the user so, naming the open
// report's paper and page breaks as the format dialog captions them, in the language of
// the settings; else empty.
QString OpenReportKeepsItsPaperText();

}  // namespace tq
