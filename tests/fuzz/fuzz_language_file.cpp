// The language file reader on arbitrary bytes, against a plain model of the format: the
// text is UTF-16LE (a byte-order mark skipped), one line per tag (ends CR LF, LF or CR),
// its fields split at every comma and kept in one buffer that no line clears. A line of
// a caption tag (any case) fills the tag's slots from that buffer, a line MSG1..MSG40 its
// message; later lines win. A line of more than 99 fields ends the load as a failure
// (number 9) with what the lines before it set. Slots and messages no line fills keep
// their texts, the extra slot of Tire and Speed and messages 0 and 41..100 among them.
#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "fuzz_fail.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"

namespace {

using namespace tq;
using fuzz::Fail;

// The writable slots of each caption tag: as many as LanguageText gives texts of its own.
const std::vector<std::vector<QString*>>& Places() {
  static const std::vector<std::vector<QString*>> places = [] {
    int count = 0;
    const LanguageTag* tags = LanguageTags(&count);
    const QString& outside = LanguageText(u"no such tag", 0);
    std::vector<std::vector<QString*>> all(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
      QString* first = tags[i].field(gLanguageTexts);
      for (int k = 0; &LanguageText(QString::fromLatin1(tags[i].tag), k) != &outside; ++k)
        all[size_t(i)].push_back(first + k);
    }
    return all;
  }();
  return places;
}

QString Kept(const char* tag, size_t k) { return QStringLiteral("kept %1 %2").arg(QLatin1String(tag)).arg(k); }

const QString& MessageTag(int n) {
  static const QStringList tags = [] {
    QStringList all;
    for (int k = 0; k <= kMessageCount; ++k) all << QStringLiteral("MSG%1").arg(k);
    return all;
  }();
  return tags[n];
}

QStringList Lines(const QByteArray& bytes) {
  QStringDecoder decode(QStringConverter::Utf16LE);
  QString text = decode(bytes);
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  QStringList lines;
  QString line;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' || text[i] == u'\n') {
      if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
      lines << line;
      line.clear();
    } else {
      line += text[i];
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  int tagCount = 0;
  const LanguageTag* tags = LanguageTags(&tagCount);
  for (int i = 0; i < tagCount; ++i)
    for (size_t k = 0; k < Places()[size_t(i)].size(); ++k) *Places()[size_t(i)][k] = Kept(tags[i].tag, k);
  for (size_t n = 0; n < gMessageTexts.size(); ++n) gMessageTexts[n] = Kept("MSG", n);

  // The model.
  std::array<QString, 100> buffer;
  std::map<int, std::vector<QString>> captions;  // tag index: its slots as the last line left them
  std::map<int, QString> messages;
  bool tooManyFields = false;
  for (const QString& line : Lines(bytes)) {
    const QStringList fields = line.split(QLatin1Char(','));
    if (fields.size() > 99) {
      tooManyFields = true;
      break;
    }
    for (qsizetype k = 0; k < fields.size(); ++k) buffer[size_t(k + 1)] = fields[k];
    const QString tag = fields[0].toUpper();
    for (int n = 1; n <= kMessageCount; ++n)
      if (tag == MessageTag(n)) messages[n] = buffer[2];
    for (int i = 0; i < tagCount; ++i)
      if (tag.compare(QLatin1String(tags[i].tag), Qt::CaseInsensitive) == 0)
        captions[i] = std::vector<QString>(buffer.begin() + 2, buffer.begin() + 2 + tags[i].count);
  }

  ReadMessageFailure failure;
  failure.number = -1;
  const int16_t result = ReadLanguageTexts(bytes, &failure);
  if (result != (tooManyFields ? 0 : -1)) Fail("result", QStringLiteral("%1, a line of more than 99 fields: %2").arg(result).arg(tooManyFields));
  if (tooManyFields ? failure.number != kReadMessageTooManyFields || failure.description.isEmpty() ||
                          failure.boxText != gMessageTexts[40] + QStringLiteral("\r\r") + failure.description +
                                                 QStringLiteral("(%1)").arg(kReadMessageTooManyFields)
                    : failure.number != 0 || !failure.description.isEmpty())
    Fail("failure", QStringLiteral("%1 \"%2\"").arg(failure.number).arg(failure.boxText));

  for (int i = 0; i < tagCount; ++i) {
    const std::vector<QString*>& places = Places()[size_t(i)];
    const auto line = captions.find(i);
    for (size_t k = 0; k < places.size(); ++k) {
      const QString expected =
          line != captions.end() && k < line->second.size() ? line->second[k] : Kept(tags[i].tag, k);
      if (*places[k] != expected)
        Fail("caption", QStringLiteral("%1 slot %2 is \"%3\", not \"%4\"").arg(QLatin1String(tags[i].tag)).arg(k)
                            .arg(*places[k], expected));
    }
  }
  for (int n = 0; n < int(gMessageTexts.size()); ++n) {
    const auto line = messages.find(n);
    const QString expected = line != messages.end() ? line->second : Kept("MSG", size_t(n));
    if (gMessageTexts[size_t(n)] != expected)
      Fail("message", QStringLiteral("%1 is \"%2\", not \"%3\"").arg(n).arg(gMessageTexts[size_t(n)], expected));
  }
  return 0;
}
