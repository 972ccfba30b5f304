/*
 * Edits the marker store and reads list rows back into cursor labels. M30 markers are a vector
 * whose empty entries mark deleted markers. M50 markers are groups of slots 1..kMarkerSlotsM50
 * flagged by Used. A row's code is resolved through DecodeMarkerCode before a delete. Both sorts
 * compact first, so they work on gap-free markers from the first position.
 */
#include "markers/marker_edit.h"

#include <QStringList>

#include <utility>
#include <vector>

#include "systemdata/language_texts.h"
#include "markers/marker_list.h"
#include "view/view_text.h"

namespace tq {

bool DeleteListedMarker(Measurement& m, int32_t itemData, int32_t& selectedMarker) {
  const std::optional<MarkerRef> ref = DecodeMarkerCode(m, itemData);
  if (!ref) return false;
  if (!m.isM50()) {
    // The entry is reset, not erased, so the indices of the other entries, and the codes of their
    // rows, stay valid until compaction.
    m.markersM30[size_t(ref->index)] = MarkerM30{};
    selectedMarker = 0;
  } else {
    // Only Used is cleared; X and Y stay in the freed slot.
    m.markersM50[size_t(ref->group)][size_t(ref->index)].Used = 0;
  }
  return true;
}

int CompactMarkersM30(Measurement& m, int32_t& selectedMarker) {
  std::vector<MarkerM30> packed;
  // Keeps the non-empty entries in their order. Indices change, so the selection is reset.
  for (const MarkerM30& e : m.markersM30)
    if (!e.isEmpty()) packed.push_back(e);
  m.markersM30 = std::move(packed);
  selectedMarker = 0;
  return int(m.markersM30.size());
}

int CompactMarkersM50(Measurement& m, int group) {
  if (group < 0 || group >= kMarkerGroupsM50) return 0;
  auto& g = m.markersM50[size_t(group)];
  int k = 0;
  // Slot 0 is never read. k is the next slot to fill, and each used slot moves its Used, X and Y
  // down and is freed. For example, used slots 2 and 5 end up in slots 1 and 2.
  for (int s = 1; s <= kMarkerSlotsM50; ++s) {
    if (g[size_t(s)].Used == 0) continue;
    ++k;
    if (s != k) {
      g[size_t(k)].Used = g[size_t(s)].Used;
      g[size_t(k)].X = g[size_t(s)].X;
      g[size_t(k)].Y = g[size_t(s)].Y;
      g[size_t(s)].Used = 0;
    }
  }
  return k;
}

void SortMarkersM30(Measurement& m, bool descending, int32_t& selectedMarker) {
  CompactMarkersM30(m, selectedMarker);
  auto& e = m.markersM30;
  const int u = int(e.size()) - 1;
  const auto first = [descending](const MarkerM30& a, const MarkerM30& b) {
    if (a.X != b.X) return descending ? a.X > b.X : a.X < b.X;
    return a.Y < b.Y;
  };
  // A bubble pass from the end that swaps neighbours only when the later one strictly comes first,
  // so equal markers keep their order. Pass k settles position k.
  for (int k = 0; k <= u - 1; ++k)
    for (int a = u; a >= k + 1; --a)
      if (first(e[size_t(a)], e[size_t(a - 1)])) std::swap(e[size_t(a)], e[size_t(a - 1)]);
}

void SortMarkersM50(Measurement& m, int group, bool descending) {
  const int k = CompactMarkersM50(m, group);
  // Also returns here for a group out of range, because compaction then reports 0.
  if (k == 0) return;
  auto& g = m.markersM50[size_t(group)];
  const auto first = [descending](const MarkerM50& a, const MarkerM50& b) {
    if (a.X != b.X) return descending ? a.X > b.X : a.X < b.X;
    return descending ? a.Y > b.Y : a.Y < b.Y;
  };
  // Exchanges only X and Y, so each slot keeps its own Used value.
  for (int i = 1; i <= k; ++i)
    for (int j = k; j >= i; --j)
      if (first(g[size_t(j)], g[size_t(i)])) {
        std::swap(g[size_t(i)].X, g[size_t(j)].X);
        std::swap(g[size_t(i)].Y, g[size_t(j)].Y);
      }
}

double LeadingNumber(const QString& text) {
  qsizetype i = 0;
  QString number;
  // An optional leading sign, then ASCII digits with at most one point. For example, "12.5cm"
  // gives 12.5 and "-.5" gives -0.5, while "cm" and "." give 0.
  if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) number += text[i++];
  bool digits = false, point = false;
  for (; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c.isDigit() && c.unicode() < 128) {
      digits = true;
      number += c;
    } else if (c == QLatin1Char('.') && !point) {
      point = true;
      number += c;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  bool ok = false;
  const double v = number.toDouble(&ok);
  return ok ? v : 0;
}

RowReadout ReadoutOfRow(const DataInfo& info, const QString& rowText) {
  // Piece 0 is the row number and pieces 1 and 2 hold the distance and depth; a missing piece
  // reads as 0.
  const QStringList pieces = rowText.split(QLatin1Char(' '), Qt::SkipEmptyParts);
  const auto piece = [&pieces](int i) { return i < pieces.size() ? LeadingNumber(pieces[i]) : 0.0; };
  const double d = piece(1), h = piece(2);
  const auto& t = gLanguageTexts.MarkerList;
  RowReadout r;
  // Decimals per unit: m, cm, mm, inch. Any other unit returns no value, so that label keeps its
  // text.
  const auto withUnit = [](const QString& unit, double v, int metre, int centi, int milli, int inch)
      -> std::optional<QString> {
    if (unit == QLatin1String("m")) return FormatFixed(v, metre) + unit;
    if (unit == QLatin1String("cm")) return FormatFixed(v, centi) + unit;
    if (unit == QLatin1String("mm")) return FormatFixed(v, milli) + unit;
    if (unit == QLatin1String("inch")) return FormatFixed(v, inch) + unit;
    return std::nullopt;
  };
  // A nonzero XScale marks a time axis, written in seconds under caption 3.
  if (info.XScale == 0) r.distance = {t[1], withUnit(info.XUnit, d, 4, 2, 1, 2)};
  else r.distance = {t[3], FormatFixed(d, 3) + QLatin1Char('s')};
  if (info.Er != 0) {
    r.depth = {t[2], withUnit(info.YUnit, h, 3, 1, 0, 2)};
    r.permittivity = {gLanguageTexts.Cursor[3], FormatFixed(info.Er, 1) + PermittivityStepMark(info.Er)};
  } else {
    // Without a permittivity the vertical value is a time in ns, and the permittivity pair is
    // blanked.
    r.depth = {t[4], FormatFixed(h, 1) + QStringLiteral("ns")};
    r.permittivity = {QString(), QString()};
  }
  return r;
}

}  // namespace tq
