#pragma once
// The TXD data file of model QTZ-M50: a comma-separated text header of key/value records
// up to "END", then either a binary tail of big-endian 16-bit words (file name beginning
// with "B") or a text tail of comma-separated values (file name beginning with "T").

#include <QString>

#include "measurement/measurement.h"

class QIODevice;

namespace tq {

constexpr int kTxdTraceCapacity = 6000;
constexpr int kTxdBlockWords = 769;
constexpr qint64 kTxdBlockBytes = 2 * kTxdBlockWords;  // 1538
constexpr int kTxdMarkerRecordBytes = 12;
// Longest field of the text parts the reader takes (blanks before it included): the
// device writes numbers of a few digits and texts (serial, date, a note of its comment
// lines) of a few hundred bytes.
constexpr qsizetype kTxdMaxFieldBytes = 4096;

enum class TxdTail { Binary, Text };

// Reads a TXD file into m; the first letter of the file name chooses the tail ("B"
// binary, "T" text). m.loadErrorStage follows the stages ("  Open001", "  Header001",
// "  Data001"/"  Data002" or "  Data101"/"  Data102", "  Data201") and is empty after a
// successful read. A field of the text parts longer than kTxdMaxFieldBytes fails the
// stage it is read in. On failure it returns false, m.loadErrorStage holds the stage that
// failed and every other member of m is as it was.
bool ReadTxdFile(const QString& path, Measurement& m, LoadObserver& obs = NullLoadObserver());
// The same from an open, seekable device with the tail given.
bool ReadTxdDevice(QIODevice& device, TxdTail tail, Measurement& m,
                   LoadObserver& obs = NullLoadObserver());

// The value whose two bytes are those of v exchanged.
int16_t SwapBytes16(int16_t v);

// "Date" of a TXD header as the system's standard date text ("yyyy/MM/dd", followed by
// " HH:mm:ss" when a time other than midnight is given). Empty when text is no date.
QString TxdDateText(const QString& text);

}  // namespace tq
