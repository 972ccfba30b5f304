#include "markers/marker_store.h"

#include <optional>

#include "systemdata/language_texts.h"
#include "platform/input_box.h"
#include "platform/messages.h"
#include "view/coordinates.h"

namespace tq {

namespace {

bool IsMarkerM30(const MarkerM30& e) { return !e.isEmpty(); }

// A part of the delete answer read as a marker number.
enum class PartCheck { Ok, NotNumber, OutOfRange };

// A part reads as a number when it is one or more digits. It is compared as a number
// before it becomes a whole number, so an over-long digit string is out of range.
PartCheck CheckPart(const QString& part, int32_t last, int64_t& value) {
  if (part.isEmpty()) return PartCheck::NotNumber;
  for (QChar c : part)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return PartCheck::NotNumber;
  QString digits = part;
  while (digits.size() > 1 && digits.front() == QLatin1Char('0')) digits.remove(0, 1);
  if (digits.size() > 12) return PartCheck::OutOfRange;
  value = digits.toLongLong();
  if (value <= 0 || value > last) return PartCheck::OutOfRange;
  return PartCheck::Ok;
}

// The text without leading and trailing blanks (U+0020 only: a TAB or a full-width space
// is a character of the answer like any other).
QString TrimBlanks(const QString& text) {
  qsizetype first = 0, end = text.size();
  while (first < end && text[first] == QLatin1Char(' ')) ++first;
  while (end > first && text[end - 1] == QLatin1Char(' ')) --end;
  return text.mid(first, end - first);
}

bool ReadsAsNumber(const QString& part) {
  int64_t v = 0;
  return CheckPart(part, INT32_MAX, v) != PartCheck::NotNumber;
}

// Runs the redraws after a change: false (message 18 shown) when the list or the
// overlay failed.
bool Redraw(MarkerWindow& w) {
  const bool ok = w.refreshMarkerList && w.refreshMarkerList() && w.drawMarkers && w.drawMarkers();
  if (!ok) {
    ShowMarkerMessage(w.m, kMsgMarkerRedrawFailed);
    return false;
  }
  if (w.blit) w.blit();
  return true;
}

// The delete command of both models; deleteOne deletes number k and tells whether k
// named a place of the store (not skipped); clearAll is the "ALL" form.
bool DeleteMarkers(MarkerWindow& w, const std::function<bool(int64_t)>& deleteOne,
                   const std::function<void()>& clearAll, const std::function<void()>& restore) {
  QString text;
  if (w.deleteWithoutPrompt != 0) {
    text = QString::number(w.selectedMarker);
    w.deleteWithoutPrompt = 0;
  } else {
    text = InputBox(MessageText(kMsgDeletePrompt)).toUpper();
  }
  const QString trimmed = TrimBlanks(text);
  if (trimmed != QLatin1String("ALL")) {
    for (QChar c : trimmed) {
      const bool ok = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') ||
                      c == QLatin1Char('-');
      if (!ok) {
        ShowMarkerMessage(w.m, kMsgDeletePrompt);
        return false;
      }
    }
  }
  if (trimmed.contains(QLatin1Char('+')) && trimmed.contains(QLatin1Char('-'))) {
    ShowMarkerMessage(w.m, kMsgDeletePrompt);
    return false;
  }
  // An answer of blanks only is no answer: nothing changes and nothing is shown.
  if (trimmed.isEmpty()) return false;

  const int32_t last = w.lastMarkerNo ? w.lastMarkerNo() : 999;
  const auto check = [&](const QString& part, int64_t& v, bool numberChecked) {
    const PartCheck c = CheckPart(part, last, v);
    if (c == PartCheck::Ok) return true;
    ShowMarkerMessage(w.m, c == PartCheck::NotNumber && !numberChecked ? kMsgDeletePrompt
                                                                       : kMsgMarkerNumberOutOfRange);
    return false;
  };
  const auto remove = [&](int64_t k) {
    if (deleteOne(k) && k == w.selectedMarker) w.selectedMarker = 0;
  };

  if (trimmed.contains(QLatin1String("ALL"))) {
    clearAll();
    w.selectedMarker = 0;
  } else if (const qsizetype dash = trimmed.indexOf(QLatin1Char('-')); dash >= 0) {
    int64_t n = 0, m = 0;
    if (!check(trimmed.left(dash), n, false)) return false;
    if (!check(trimmed.mid(dash + 1), m, false)) return false;
    for (int64_t k = qMin(n, m); k <= qMax(n, m); ++k) remove(k);
  } else {
    QString rest = trimmed;
    for (qsizetype plus; (plus = rest.indexOf(QLatin1Char('+'))) >= 0;) {
      int64_t k = 0;
      if (!check(rest.left(plus), k, false)) return false;
      remove(k);
      rest = rest.mid(plus + 1);
    }
    if (ReadsAsNumber(rest)) {
      int64_t k = 0;
      if (!check(rest, k, true)) return false;
      remove(k);
    }
  }
  if (!Redraw(w)) {
    if (restore) restore();
    return false;
  }
  return true;
}

}  // namespace

void ShowMarkerMessage(const Measurement& m, int number) {
  ShowMessage(MessageText(number), m.fileName[0], MsgIcon::Exclamation, MsgButtons::Ok);
}

bool AddMarkerM30(MarkerWindow& w) {
  const DataInfo& info = w.m.dataInfo;
  const int32_t column = IsWideRange(info.ViewRange) ? w.cursorX : w.cursorX - 1;
  const std::optional<int32_t> x = GetXPosM30r(info, column);
  const std::optional<int32_t> y = RowToSampleM30(info, w.cursorY);
  if (!x || !y) return false;
  auto& list = w.m.markersM30;
  const int32_t previousSelected = w.selectedMarker;
  const size_t oldSize = list.size();
  size_t i = 0;
  while (i < list.size() && IsMarkerM30(list[i])) ++i;
  if (i == list.size()) list.emplace_back();
  list[i].X = *x;
  list[i].Y = *y;
  w.selectedMarker = int32_t(i + 1);
  if (!Redraw(w)) {
    // Undo the add; the selection goes back to the marker it named before, so the list
    // can select its row again.
    if (list.size() > oldSize) list.resize(oldSize);
    else list[i] = MarkerM30{};
    w.selectedMarker = previousSelected;
    return false;
  }
  return true;
}

bool AddMarkerM50(MarkerWindow& w) {
  const DataInfo& info = w.m.dataInfo;
  if (w.markerGroup < 0 || w.markerGroup >= kMarkerGroupsM50) return false;
  auto& group = w.m.markersM50[size_t(w.markerGroup)];
  int s = 1;
  while (s <= kMarkerSlotsM50 && group[size_t(s)].Used != 0) ++s;
  if (s > kMarkerSlotsM50) {
    ShowMarkerMessage(w.m, kMsgGroupFull);
    return false;
  }
  const std::optional<int32_t> x = GetXPosM50r(info, w.cursorX - 1);
  const std::optional<int32_t> y = RowToHalfSampleM50(info, w.cursorY - 1);
  if (!x || !y) return false;
  MarkerM50& slot = group[size_t(s)];
  slot.Used = -1;
  slot.X = *x;
  // A marker on the top row would be stored at sample 0, which the files keep as no
  // marker: it is stored at the first sample instead.
  slot.Y = qMax(*y, 1);
  w.selectedMarker = w.markerGroup * 100 + s;
  // A failed redraw leaves the new marker in the store.
  return Redraw(w);
}

bool DeleteMarkersM30(MarkerWindow& w) {
  auto& list = w.m.markersM30;
  const std::vector<MarkerM30> copy = list;
  return DeleteMarkers(
      w,
      [&list](int64_t k) {
        if (k < 1 || k > int64_t(list.size())) return false;
        list[size_t(k - 1)] = MarkerM30{};
        return true;
      },
      [&list] { list.assign(kEmptyMarkerListM30, MarkerM30{}); }, [&list, &copy] { list = copy; });
}

bool DeleteMarkersM50(MarkerWindow& w) {
  if (w.markerGroup < 0 || w.markerGroup >= kMarkerGroupsM50) return false;
  auto& group = w.m.markersM50[size_t(w.markerGroup)];
  const int64_t base = int64_t(w.markerGroup) * 100;
  return DeleteMarkers(
      w,
      [&group, base](int64_t k) {
        const int64_t s = k - base;
        if (s < 1 || s > kMarkerSlotsM50) return false;
        group[size_t(s)].Used = 0;
        return true;
      },
      [&group] {
        for (int s = 1; s <= kMarkerSlotsM50; ++s) group[size_t(s)].Used = 0;
      },
      nullptr);
}

int32_t MarkerNoOfRow(const QString& rowText) {
  bool ok = false;
  const int v = rowText.left(5).trimmed().toInt(&ok);
  return ok ? v : 999;
}

}  // namespace tq
