/*
 * Checks that SetTitleText2 builds the caption line from a measurement's processing, peak, Er,
 * Stc, gain, tire option and speed, plus three print options, against the "<tag><n>" texts that
 * InstallExportTexts provides. Each case sets those fields on a one-trace measurement and compares
 * the whole returned line.
 */
#include <gtest/gtest.h>

#include "export/caption_line.h"
#include "export/export_fixture.h"

namespace tq {
namespace {

using namespace tq::testing;

// One row per case: the DataInfo values to set, then the sensitivity, model and speed print
// options, then the expected result.
struct CaptionCase {
  const char* name;
  bool m50;
  int16_t processing, peak;
  double er;
  int16_t stc, gain, tire, speed;
  int16_t sens, model, speedPrint;
  // std::nullopt expects failure, as when an index lies outside its captions; QString() expects an
  // engaged empty line.
  std::optional<QString> line;
};

TEST(CaptionLine, PiecesInOrder) {
  InstallExportTexts();
  const CaptionCase cases[] = {
      {"processing alone", false, 2, 0, 0.0, 0, 3, 0, 0, 1, 1, 1, QStringLiteral("PRCS2")},
      {"M30 ignores the speed", false, 1, 1, 8.0, 1, 2, 0, 0, 0, 0, 0,
       QStringLiteral("PRCS1PRCS7   CUR3：8.0   DATA0：SENS9   TX：M30")},
      {"M50 always ends with the tire", true, 1, 0, 10.7, 0, 3, 1, 0, 1, 1, 1,
       QStringLiteral("PRCS1   CUR3：10.7   TIRE0：TIRE2")},
      {"M50 automatic gain", true, 0, 0, 0.0, 2, 5, 0, 0, 0, 0, 0,
       QStringLiteral("PRCS0   DATA0：SENS0   TX：M50   TIRE0：TIRE1   SPD0：SPD1")},
      {"M50 sensitivity range outside 0..2", true, 1, 0, 8.0, 3, 1, 0, 0, 0, 0, 0, QString()},
      {"processing mode outside the captions", false, 9, 0, 8.0, 0, 3, 0, 0, 1, 1, 1, std::nullopt},
      {"sensitivity entry outside the captions", false, 1, 0, 8.0, 2, 3, 0, 0, 0, 1, 1, std::nullopt},
      {"tire option above 2", true, 1, 0, 8.0, 0, 3, 3, 0, 1, 1, 1, std::nullopt},
      {"speed outside the captions", true, 1, 0, 8.0, 0, 3, 0, 9, 1, 1, 0, std::nullopt},
  };
  for (const CaptionCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One trace is enough, since only dataInfo feeds the caption.
    Measurement m = MakeExportMeasurement(c.m50, 1);
    DataInfo& d = m.dataInfo;
    d.Processing = c.processing;
    d.Peak = c.peak;
    d.Er = c.er;
    d.Stc = c.stc;
    d.Gain = c.gain;
    d.TireOp = c.tire;
    d.Speed = c.speed;
    EXPECT_EQ(SetTitleText2(m, c.sens, c.model, c.speedPrint), c.line);
  }
}

}  // namespace
}  // namespace tq
