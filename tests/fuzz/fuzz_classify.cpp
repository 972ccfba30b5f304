// Classification of arbitrary first lines and file names.
#include <QBuffer>
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "measurement/file_type.h"
#include "platform/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  QByteArray copy = bytes;
  QBuffer buffer(&copy);
  buffer.open(QIODevice::ReadOnly);
  const bool found = tq::FirstLineHasM30Signature(buffer);
  // The signature can only be found where its bytes stand in the input.
  if (found && !bytes.contains(tq::kM30TextSignature)) __builtin_trap();

  // The first bytes as a file name under a folder that does not exist: only the name
  // decides, nothing is opened.
  QString name = tq::AnsiDecode(QByteArrayView(bytes).first(std::min<qsizetype>(bytes.size(), 24)));
  name.replace(QLatin1Char('/'), QLatin1Char('_'));
  name.remove(QChar(0));
  QString stage;
  const int32_t type = tq::ClassifyMeasurementFile(QStringLiteral("/nonexistent-folder/") + name, name, &stage);
  if (type != 0 && type != 7 && type != 8 && type != 10) __builtin_trap();
  if (!stage.isEmpty() && (type != 0 || stage != QLatin1String(tq::kStageFileType))) __builtin_trap();
  return 0;
}
