/*
 * Builds the caption text from the measurement's data info and the language tables, joining items
 * with a three-space gap and a full-width colon; Entry turns an out-of-range table index into an
 * empty optional.
 */
#include "export/caption_line.h"

#include "systemdata/language_texts.h"
#include "view/captions.h"
#include "view/view_text.h"

namespace tq {

namespace {

const QString kGap = QStringLiteral("   ");
const QString kColon = QStringLiteral("：");

// A bounds-checked lookup: a negative index, or one at or past N, gives nullopt instead of reading
// outside the array.
template <size_t N>
std::optional<QString> Entry(const std::array<QString, N>& texts, int index) {
  if (index < 0 || size_t(index) >= N) return std::nullopt;
  return texts[size_t(index)];
}

}  // namespace

std::optional<QString> SetTitleText2(const Measurement& m, int16_t SensPrint, int16_t UseModelPrint,
                                     int16_t UseSpeedPrint) {
  const DataInfo& d = m.dataInfo;
  const LanguageTexts& t = gLanguageTexts;
  const bool m50 = m.isM50();
  // An M50 whose Stc lies outside 0..2 yields an empty string, unlike the empty optional that the
  // table failures below return.
  if (m50 && (d.Stc < 0 || d.Stc > 2)) return QString();

  const auto processing = Entry(t.PrcsCap, d.Processing);
  if (!processing) return std::nullopt;
  QString line = *processing;
  if (d.Peak == 1) line += t.PrcsCap[7];
  if (d.Er != 0) line += kGap + t.Cursor[3] + kColon + FormatFixed(d.Er, 1);
  if (SensPrint == 0) {
    // Seven gains per Stc: Stc 1 with Gain 3 reads Menu3[10], while an M50 with Stc 2 always reads
    // entry 0.
    const int index = (m50 && d.Stc == 2) ? 0 : d.Stc * 7 + d.Gain;
    const auto sensitivity = Entry(t.Menu3, index);
    if (!sensitivity) return std::nullopt;
    line += kGap + t.DataCap[0] + kColon + *sensitivity;
  }
  if (UseModelPrint == 0) line += m50 ? QStringLiteral("   TX：M50") : QStringLiteral("   TX：M30");
  if (m50) {
    // The tire texts end with one always-empty slot; a tire option above 2 has no caption.
    if (d.TireOp < 0 || d.TireOp > 2) return std::nullopt;
    // Tire[0] is the heading, so options 0..2 read slots 1..3.
    line += kGap + t.Tire[0] + kColon + t.Tire[size_t(d.TireOp) + 1];
    if (UseSpeedPrint == 0) {
      const auto speed = GetSpeedCaption(m);
      if (!speed) return std::nullopt;
      line += kGap + t.Speed[0] + kColon + *speed;
    }
  }
  return line;
}

}  // namespace tq
