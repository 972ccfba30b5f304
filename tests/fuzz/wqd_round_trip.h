#pragma once
// A measurement saved as a WQD file and read back, as the fuzz targets of the M30 readers
// check it: the save succeeds unless a value cannot be written (a permittivity that is no
// number, a marker row below the 32-bit range), and the file reads back the measurement
// field by field except where the format says otherwise.
#include <QString>

#include <cmath>
#include <optional>

#include "fuzz_fail.h"
#include "measurement/wqd_file.h"
#include "measurement_compare.h"
#include "platform/codepage.h"

namespace tq::fuzz {

// A text the file holds as it stands: the code page has every character and no double
// quote ends its field early (the writer puts "?" for both).
inline bool WqdTextSurvives(const QString& text) {
  return !text.contains(QLatin1Char('"')) && AnsiDecode(AnsiEncode(text)) == text;
}

// m as its opener holds it after the read (view settings snapshot taken). The members a
// WQD file does not hold (textHeader, Search) come back as `start` has them.
inline void CheckWqdRoundTrip(const Measurement& m, const Measurement& start) {
  bool storable = std::isfinite(m.fileEr);
  for (const MarkerM30& marker : m.markersM30) storable &= marker.Y != INT32_MIN;
  const std::optional<QByteArray> file = PackWqdFile(m);
  if (!file) {
    if (storable) Fail("save", QStringLiteral("a measurement read could not be packed as WQD"));
    return;
  }
  Measurement again = start;
  if (!ReadWqdBytes(*file, again)) Fail("reopen", QStringLiteral("the saved WQD file does not read"));
  again.snapshotFileViewSettings();

  Measurement expected = m;
  expected.textHeader = start.textHeader;
  expected.dataInfo.Search = start.dataInfo.Search;
  // The gradation is coded +10 below 9 and decoded -10 above 9: 0..9 come back.
  if (m.fileColor < 0 || m.fileColor > 9) {
    expected.dataInfo.Color = again.dataInfo.Color;
    expected.fileColor = again.fileColor;
  }
  // The permittivity is written with 7 significant digits: it writes the same again.
  if (FormatWqdSingle(float(again.dataInfo.Er)) != FormatWqdSingle(m.fileEr))
    Fail("reopen", QStringLiteral("permittivity %1 read back as %2").arg(m.fileEr).arg(again.dataInfo.Er));
  expected.dataInfo.Er = again.dataInfo.Er;
  expected.fileEr = again.fileEr;
  // Texts the code page or the quotes change come back changed; the date is read as the
  // system's date text.
  for (QString DataInfo::*text : {&DataInfo::Note, &DataInfo::Date, &DataInfo::Time, &DataInfo::XUnit,
                                  &DataInfo::YUnit})
    if (!WqdTextSurvives(m.dataInfo.*text)) expected.dataInfo.*text = again.dataInfo.*text;
  if (WqdTextSurvives(m.dataInfo.Date)) expected.dataInfo.Date = NormalizeWqdDate(m.dataInfo.Date);
  for (QString Measurement::*text : {&Measurement::fileXUnit, &Measurement::fileYUnit})
    if (!WqdTextSurvives(m.*text)) expected.*text = again.*text;
  FailIfDifferent("reopen", QStringLiteral("the saved WQD file reads back another"), expected, again);
}

}  // namespace tq::fuzz
