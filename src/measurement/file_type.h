#pragma once
// Which reader a measurement file needs: decided by the last three characters of its
// path and, for any other extension, by the first line of the file.

#include <QIODevice>
#include <QString>

#include <cstdint>

namespace tq {

// The stage tag of a TXD file whose name starts with neither "B" nor "T".
inline constexpr char kStageFileType[] = "  FType001";

// The words the first line of a QTZ-M30 text file carries.
inline constexpr char kM30TextSignature[] = "QTZ-M30 Measurement Data";

// How far the first line is searched for the signature: the device writes a short line,
// and a file without a CR near its start is no M30 text file.
inline constexpr qint64 kM30FirstLineMaxBytes = 128 * 1024;

// The name of a path: the text after its last "/" (all of it when there is none).
QString FileNameOfPath(const QString& path);

// The file type (kFileTypeWqd, kFileTypeTxd, kFileTypeZtx or kFileTypeM30Text) of the
// file at path, or kFileTypeUnknown (0). fileName is the name after the last "/", which
// callers that preset it may give themselves. The extension is the path's last three
// characters, upper-cased; the first letter of a TXD name and the signature compare
// exactly. A TXD file with a name of another first letter sets *stage to
// kStageFileType; every other failure leaves *stage alone. Anything at path that is not
// a regular file (a folder, a FIFO, a device, a link to one) is kFileTypeUnknown and is
// never opened. Only files of no known extension are opened, and only their first line
// (up to the first CR, at most kM30FirstLineMaxBytes) is examined.
int32_t ClassifyMeasurementFile(const QString& path, const QString& fileName, QString* stage = nullptr);
inline int32_t ClassifyMeasurementFile(const QString& path, QString* stage = nullptr) {
  return ClassifyMeasurementFile(path, FileNameOfPath(path), stage);
}

// True when the first line of the text in the system code page that device reads
// contains the M30 signature. Reads up to the first CR, in pieces, and never more than
// kM30FirstLineMaxBytes.
bool FirstLineHasM30Signature(QIODevice& device);

}  // namespace tq
