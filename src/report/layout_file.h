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
// data No., title, marker tables and remark, small images; no counts wait for the next
// report.
void SetReportLayoutDefaults();

// Reads every setting from the file at path; a missing file, section or key gives the
// default. A value that is no 16-bit whole number (an empty value included) gives its
// key the default and the read goes on; so does every key of a file the profile loader
// refuses (not a regular file, too large). -1 on success, 0 when a value or the file was
// bad (with *failure filled: every bad key, one a line, and the first error's number);
// the file itself is left as it is. The counts read are the next report's: no counts
// chosen earlier wait any more.
int16_t ReadReportLayout(const QString& path, ReportLayoutFailure* failure = nullptr);

// Writes every setting to the file at path (one write, through a temporary file, keeping
// the file's other lines), the counts as the next report starts with them
// (NextReportCounts). -1 on success, 0 when the file could not be written (the old
// file is then unchanged and *failure says why); the caller reports it and carries on.
int16_t WriteReportLayout(const QString& path, ReportLayoutFailure* failure = nullptr);

// The file the defaults make, as WriteReportLayout writes it into an empty file.
QByteArray DefaultReportLayoutBytes();

// Installs the reader that start-up runs over the program's SystemData: a failure shows
// its box and start-up goes on with the defaults of what could not be read.
void InstallReportLayoutReader();

// Photo and data item counts.
struct ReportCounts {
  int16_t photoNum = 0;
  int16_t dataNum = 0;
  bool operator==(const ReportCounts&) const = default;
};
// The counts the next report starts with: those the format dialog chose for it while a
// report was open (gNextPhotoNum, gNextDataNum), else gPhotoNum and gDataNum.
ReportCounts NextReportCounts();

// The format dialog's choices: the counts of its scroll bars and its selected sheet and
// page-break options (0..2; -1 when none is selected).
struct FormatChoice {
  ReportCounts counts;
  int sheetOption = 0;      // 0 "A4L", 1 "A4W", 2 "A3W"
  int pageBreakOption = 0;  // 0 normal, 1 one data item per page, 2 none
};
// What the dialog shows for the settings: the next report's counts, the sheet's option
// (0 for a text that names no sheet) and the page-break option (-1 for a value outside
// 0..2).
FormatChoice CurrentFormatChoice();
// The dialog's OK: stores the counts (held to 0..10 photos and 1..30 data items), the
// sheet ("A3W" for any option but 0 and 1) and the page break (0 when none is selected),
// then writes the file at path. While a report is open (reportOpen) the counts are stored
// for the next report only (gNextPhotoNum, gNextDataNum): the open report keeps its slots
// and their counts. As WriteReportLayout: -1 written, 0 not (the settings stay stored;
// *failure says why).
int16_t StoreFormatChoice(const FormatChoice& choice, bool reportOpen, const QString& path,
                          ReportLayoutFailure* failure = nullptr);

// The format dialog's OK while a report window is open: the open report keeps the paper
// and the page breaks it was laid out on (gReportSheet, gReportPageBreak) and its items
// (gPhotoNum, gDataNum), and the settings stored now apply to the next report. When the
// stored sheet, page breaks or next report's counts differ from the open report's, the
// text that tells the user so, naming the open report's paper and page breaks as the
// format dialog captions them and its counts of data items and photos, in the language
// of the settings; else empty.
QString OpenReportKeepsItsLayoutText();

}  // namespace tq
