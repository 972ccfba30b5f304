#include "measurement/file_type.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

#include "measurement/measurement.h"
#include "platform/codepage.h"
#include "platform/regular_file.h"

namespace tq {

QString FileNameOfPath(const QString& path) {
  const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
  return slash < 0 ? path : path.mid(slash + 1);
}

bool FirstLineHasM30Signature(QIODevice& device) {
  // The line is searched as text: a double-byte character of the code page stands as
  // one byte that is no ASCII character, so its trail byte can never start a match.
  constexpr qsizetype kSigLen = sizeof(kM30TextSignature) - 1;
  constexpr qsizetype kChunk = 64 * 1024;
  QByteArray window;  // the last kSigLen - 1 characters of the line so far
  bool pendingLead = false;
  QByteArray chunk(kChunk, Qt::Uninitialized);
  for (qint64 scanned = 0; scanned < kM30FirstLineMaxBytes;) {
    const qint64 got = device.read(chunk.data(), std::min(kChunk, kM30FirstLineMaxBytes - scanned));
    if (got <= 0) return false;
    QByteArray text = window;
    text.reserve(window.size() + got);
    bool endOfLine = false;
    for (qint64 i = 0; i < got; ++i) {
      const auto b = static_cast<uint8_t>(chunk[i]);
      if (pendingLead) {  // the trail byte of a double-byte character
        pendingLead = false;
        continue;
      }
      if (b == '\r') {
        endOfLine = true;
        break;
      }
      if (IsAnsiLeadByte(b)) {
        pendingLead = true;
        text.append('\x01');
      } else {
        text.append(static_cast<char>(b));
      }
    }
    if (text.contains(QByteArrayView(kM30TextSignature, kSigLen))) return true;
    if (endOfLine) return false;
    window = text.right(kSigLen - 1);
    scanned += got;
  }
  return false;
}

int32_t ClassifyMeasurementFile(const QString& path, const QString& fileName, QString* stage) {
  // Something that is there but no regular file (a folder, a FIFO, a device) is no
  // measurement, whatever its name says; a missing file is left to its reader.
  const QFileInfo info(path);
  if (info.exists() && !info.isFile()) return kFileTypeUnknown;
  const QString ext = path.right(3).toUpper();
  if (ext == QLatin1String("WQD")) return kFileTypeWqd;
  if (ext == QLatin1String("TXD")) {
    if (fileName.startsWith(QLatin1Char('B')) || fileName.startsWith(QLatin1Char('T')))
      return kFileTypeTxd;
    if (stage) *stage = QString::fromLatin1(kStageFileType);
    return kFileTypeUnknown;
  }
  if (ext == QLatin1String("ZTX")) return kFileTypeZtx;
  QFile file;
  if (!OpenRegularFileForReading(file, path)) return kFileTypeUnknown;
  return FirstLineHasM30Signature(file) ? kFileTypeM30Text : kFileTypeUnknown;
}

}  // namespace tq
