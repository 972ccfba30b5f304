/*
 * Exercises reading and writing of the ZTX format through ReadZtxFile, WriteZtxFile, PackZtxHeader
 * and ZtxTraceCapacity, using byte images built by the ZtxFixture helpers and written into a
 * per-test temporary directory. Each read test builds a fixture, serializes it with ZtxBytes,
 * reads it into a fresh Measurement, and checks three things: the decoded DataInfo fields, the
 * 768-sample grids with their 1536-sample doubles, and the marker table. Failure tests check that
 * a rejected read or write leaves both the Measurement and the file on disk as they were. Save
 * tests compare the written bytes with the bytes read, so a read followed by
 * snapshotFileViewSettings and a write must reproduce the file.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "fixtures/txd_fixture.h"
#include "fixtures/ztx_fixture.h"
#include "measurement/measurement.h"
#include "measurement/txd_file.h"
#include "measurement/ztx_file.h"

namespace tq {
namespace {

using fixtures::ZtxBytes;
using fixtures::ZtxFixture;
using fixtures::ZtxSlotOf;
using fixtures::ZtxTrace;

// Trace k of a small fixture: distinct values in every column of both halves.
ZtxTrace SmallTrace(int k) {
  ZtxTrace t;
  // Only trace 2 carries a nonzero flag word (-3), so the flag-copy checks can tell traces apart.
  t.flag = int16_t(k == 2 ? -3 : 0);
  // Original samples run negative and working samples positive, e.g. trace 1 sample 768 is -1768
  // in the original half and 1768 in the working half, so a swap of the halves fails the checks.
  for (int s = 1; s <= kSamplesM50; ++s) {
    t.original.push_back(int16_t(-1000 * k - s));
    t.working.push_back(int16_t(1000 * k + s));
  }
  return t;
}

ZtxFixture SmallZtx(int traces = 3) {
  ZtxFixture f;
  for (int k = 1; k <= traces; ++k) f.traces.push_back(SmallTrace(k));
  for (int b = 0; b < 3; ++b) {
    f.references[b].flag = int16_t(b + 1);
    for (int s = 1; s <= kSamplesM50; ++s) {
      // Reference block b gets flag b+1 and samples 100*(b+1)+s%50, e.g. block 2 sample 10 is 310;
      // the original half of the references is left empty.
      f.references[b].working.push_back(int16_t(100 * (b + 1) + s % 50));
    }
  }
  return f;
}

// Gives each test its own temporary directory, removed with the fixture, plus helpers to write
// bytes into it and read a file back.
class ZtxFileTest : public ::testing::Test {
 protected:
  QString path(const QString& name) const { return dir_.filePath(name); }
  // Replaces any earlier file of the same name and returns its path; the file is closed when f
  // leaves scope, before the caller reads it.
  QString put(const QByteArray& bytes, const QString& name = QStringLiteral("a.ztx")) {
    QFile f(path(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path(name);
  }
  // An unreadable file yields an empty array, so a comparison with expected bytes also fails when
  // the file is missing.
  static QByteArray slurp(const QString& p) {
    QFile f(p);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir_;
};

TEST_F(ZtxFileTest, ReadsHeaderTracesReferencesAndMarkers) {
  ZtxFixture f = SmallZtx();
  f.Moodel = 0;
  f.SensorVer[0] = 17;
  f.Ser = "AB12";
  f.DataNo = -5;
  f.YSize = 700;
  f.Mode = 1;
  f.XAdjust = -7;
  f.Er = 9.8f;
  f.Sens = 4;
  f.Stc = 1;
  f.ViewSetting = 3;
  f.Processing = 2;  // subtraction
  f.MeasurePrcs = 6;
  f.ProcessingLine = 2;
  f.PeakProcessing = 1;
  f.ViewColor = 7;   // gradation 7
  f.Tire = 2;
  f.Handle = 9;
  f.DX = 0.25f;
  f.XUnit = 3;
  f.YUnit = 4;
  f.Speed = 8;
  f.SpeedSub = 1;
  // Slots 0:1 and 1:12 have X >= 0 and Y > 0; slot 2:99 has Y 0 and slot 2:98 has X -1, so both
  // must read as unused.
  f.markerSlots = {{ZtxSlotOf(0, 1), 0, 7}, {ZtxSlotOf(1, 12), 40, 300},
                   {ZtxSlotOf(2, 99), 5, 0}, {ZtxSlotOf(2, 98), -1, 9}};
  Measurement m;
  // The measurement starts default-constructed, so every field checked below comes from the file.
  ASSERT_TRUE(ReadZtxFile(put(ZtxBytes(f)), m));

  const DataInfo& d = m.dataInfo;
  EXPECT_EQ(m.fileType, kFileTypeZtx);
  // 6000 matches what ZtxTraceCapacity gives for a file this short, as the capacity test pins.
  EXPECT_EQ(m.traceCapacity, 6000);
  EXPECT_EQ(d.SensorVer, "17");
  EXPECT_EQ(d.SerNo, "AB12      ");  // padding as stored
  EXPECT_EQ(d.Date, "2026/12/14 10:20:30 ");
  EXPECT_EQ(d.DataNo, -5);
  EXPECT_EQ(d.TraceCount, 3);
  EXPECT_EQ(d.XDataSize, 3);
  EXPECT_EQ(d.YDataSize, 700);
  EXPECT_EQ(d.XScale, 1);
  EXPECT_EQ(d.XAdjust, -7);
  EXPECT_EQ(d.Er, double(9.8f));
  // Er 9.8 maps to DepthIndex 1, while the header-code cases map 6.2 to 6, 0 to 7 and 9.0 to 8.
  EXPECT_EQ(d.DepthIndex, 1);
  EXPECT_EQ(d.Stc, 1);
  EXPECT_EQ(d.Gain, 5);
  EXPECT_EQ(d.ViewRange, 3);
  // Header codes are translated, not copied: Processing 2 reads as 3 and ViewColor 7 as Color 5.
  EXPECT_EQ(d.Processing, 3);
  EXPECT_EQ(d.PrcsAsMs, 6);
  EXPECT_EQ(d.ProcessingLine, 2);
  EXPECT_EQ(d.Peak, 1);
  EXPECT_EQ(d.Color, 5);
  EXPECT_EQ(d.TireOp, 2);
  EXPECT_EQ(d.Handle, 9);
  EXPECT_EQ(d.Direction, 1);
  EXPECT_EQ(d.XPitch, 0.25f);
  EXPECT_EQ(d.XUnit, "inch");
  EXPECT_EQ(d.YUnit, "ns");
  EXPECT_EQ(d.Speed, 8);
  EXPECT_EQ(d.SpeedSub, 1);
  EXPECT_TRUE(m.loadErrorStage.isEmpty());

  // Working half into raw768, original half into original768, flag word into both.
  for (int k = 1; k <= 3; ++k) {
    // Column 0 of each trace row holds the flag word, in both the working and the original grid.
    EXPECT_EQ(m.raw768M50.at(k, 0), k == 2 ? -3 : 0);
    EXPECT_EQ(m.original768M50.at(k, 0), m.raw768M50.at(k, 0));
    EXPECT_EQ(m.raw768M50.at(k, 1), 1000 * k + 1);
    EXPECT_EQ(m.raw768M50.at(k, 768), 1000 * k + 768);
    EXPECT_EQ(m.original768M50.at(k, 768), -1000 * k - 768);
  }
  // Reference blocks 0, 1, 2 into rows 0, -1, -3; row -2 and the original references 0.
  EXPECT_EQ(m.raw768M50.at(0, 0), 1);
  // Block 0 sample 10 is 100+10 = 110; block 2 sample 10 is 300+10 = 310.
  EXPECT_EQ(m.raw768M50.at(0, 10), 110);
  EXPECT_EQ(m.raw768M50.at(-1, 0), 2);
  EXPECT_EQ(m.raw768M50.at(-3, 0), 3);
  EXPECT_EQ(m.raw768M50.at(-3, 10), 310);
  for (int c = 0; c <= 768; ++c) {
    EXPECT_EQ(m.raw768M50.at(-2, c), 0);
    EXPECT_EQ(m.original768M50.at(0, c), 0);
  }
  // Doubled rows -1..n; row -3 stays zero at 1536 samples.
  std::vector<int32_t> up(kSamplesM50x2 + 1), st(kSamplesM50x2 + 1);
  // Rows -1 through 3 of the 1536 grids must equal UpsampleTrace of the working row and
  // StretchOriginalTrace of the original row.
  for (int r = -1; r <= 3; ++r) {
    UpsampleTrace(m.raw768M50.row(r), up.data(), kSamplesM50);
    StretchOriginalTrace(m.original768M50.row(r), st.data());
    // Column 0 of the doubled original rows is expected to be zero, whatever the stretch puts
    // there.
    st[0] = 0;
    EXPECT_TRUE(std::equal(up.begin(), up.end(), m.raw1536M50.row(r))) << r;
    EXPECT_TRUE(std::equal(st.begin(), st.end(), m.original1536M50.row(r))) << r;
  }
  for (int c = 0; c <= 1536; ++c) EXPECT_EQ(m.raw1536M50.at(-3, c), 0);
  // The processed grids cover only the trace rows 1 to 3, none of the reference rows.
  EXPECT_EQ(m.processed768M50.firstRow(), 1);
  EXPECT_EQ(m.processed1536M50.lastRow(), 3);

  // A slot is a marker when X >= 0 and Y > 0.
  EXPECT_EQ(m.markersM50[0][1].Used, -1);
  EXPECT_EQ(m.markersM50[0][1].Y, 7);
  EXPECT_EQ(m.markersM50[1][12].Used, -1);
  EXPECT_EQ(m.markersM50[1][12].X, 40);
  EXPECT_EQ(m.markersM50[1][12].Y, 300);
  EXPECT_EQ(m.markersM50[2][99].Used, 0);
  EXPECT_EQ(m.markersM50[2][98].Used, 0);
  EXPECT_EQ(m.markersM50[0][2].Used, 0);
}

TEST_F(ZtxFileTest, HeaderCodeMaps) {
  struct Case {
    const char* what;
    std::function<void(ZtxFixture&)> set;
    std::function<void(const Measurement&)> check;
  };
  // Each case changes one header field of a one-trace fixture and checks how the reader maps it.
  const std::vector<Case> cases = {
      {"Moodel -3 is type 9", [](ZtxFixture& f) { f.Moodel = -3; },
       [](const Measurement& m) { EXPECT_EQ(m.fileType, kFileTypeZtxConverted); }},
      {"Moodel -4 is type 10", [](ZtxFixture& f) { f.Moodel = -4; },
       [](const Measurement& m) { EXPECT_EQ(m.fileType, kFileTypeZtx); }},
      {"Stc 3 is automatic", [](ZtxFixture& f) { f.Stc = 3; f.Sens = 5; },
       [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Stc, 2); EXPECT_EQ(m.dataInfo.Gain, 0); }},
      {"Er 9.0 is no menu entry", [](ZtxFixture& f) { f.Er = 9.0f; },
       [](const Measurement& m) { EXPECT_EQ(m.dataInfo.DepthIndex, 8); }},
      {"Er 0 is the time axis", [](ZtxFixture& f) { f.Er = 0.0f; },
       [](const Measurement& m) { EXPECT_EQ(m.dataInfo.DepthIndex, 7); }},
      {"Er 6.2", [](ZtxFixture& f) { f.Er = 6.2f; },
       [](const Measurement& m) { EXPECT_EQ(m.dataInfo.DepthIndex, 6); }},
      {"Dir 0 is reverse, header Dir 0", [](ZtxFixture& f) { f.Dir = 0; },
       [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Direction, 0); EXPECT_EQ(m.ztxHeader.Dir, 0); }},
      {"Dir 7 is reverse", [](ZtxFixture& f) { f.Dir = 7; },
       [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Direction, 0); EXPECT_EQ(m.ztxHeader.Dir, 0); }},
      {"Processing 5 is original", [](ZtxFixture& f) { f.Processing = 5; },
       [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Processing, 0); }},
      {"Processing 4 is user surface wave", [](ZtxFixture& f) { f.Processing = 4; },
       [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Processing, 5); }},
      {"Processing 10 keeps the preset", [](ZtxFixture& f) { f.Processing = 10; },
       [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Processing, 99); }},
      {"ViewColor 11", [](ZtxFixture& f) { f.ViewColor = 11; },
       [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Color, 11); }},
      {"ViewColor 9", [](ZtxFixture& f) { f.ViewColor = 9; },
       [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Color, 9); }},
      {"ViewColor 12 keeps the preset", [](ZtxFixture& f) { f.ViewColor = 12; },
       [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Color, 99); }},
      {"unit 5 keeps the preset", [](ZtxFixture& f) { f.XUnit = 5; f.YUnit = 0; },
       [](const Measurement& m) { EXPECT_EQ(m.dataInfo.XUnit, "?"); EXPECT_EQ(m.dataInfo.YUnit, "mm"); }},
      {"latitude starting with a blank resets both", [](ZtxFixture& f) { f.GPS_Ido = " 35.1"; },
       [](const Measurement& m) {
         EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(m.ztxHeader.GPS_Ido.data()), 21),
                   QByteArray("0").append(20, ' '));
         EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(m.ztxHeader.GPS_Keido.data()), 21),
                   QByteArray("0").append(20, ' '));
       }},
      {"latitude starting with a sign resets", [](ZtxFixture& f) { f.GPS_Ido = "-35.1"; },
       [](const Measurement& m) { EXPECT_EQ(m.ztxHeader.GPS_Keido[0], '0'); }},
      {"latitude starting with NUL resets", [](ZtxFixture& f) { f.GPS_Ido = std::string(1, '\0'); },
       [](const Measurement& m) { EXPECT_EQ(m.ztxHeader.GPS_Ido[1], ' '); }},
      {"a digit keeps the position", [](ZtxFixture&) {},
       [](const Measurement& m) { EXPECT_EQ(m.ztxHeader.GPS_Keido[0], '1'); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZtxFixture f = SmallZtx(1);
    c.set(f);
    Measurement m;
    // The values 99 and "?" are set beforehand so that a case which leaves the field alone is
    // visible, since any mapped code would overwrite them.
    m.dataInfo.Processing = 99;
    m.dataInfo.Color = 99;
    m.dataInfo.XUnit = QStringLiteral("?");
    ASSERT_TRUE(ReadZtxFile(put(ZtxBytes(f)), m));
    c.check(m);
  }
}

TEST_F(ZtxFileTest, BadHeadersFailAndLeaveTheMeasurementAlone) {
  struct Case {
    const char* what;
    std::function<void(ZtxFixture&)> set;
    bool ok;
  };
  // Each pair sits on one side of a limit: Tire 2 and Speed 8 pass while 3 and 9 fail. DataNo must
  // fit a signed 16-bit value, and XSize must be positive. The AppVer rows switch to the new speed
  // coding, where index 9 passes and 10 fails.
  const std::vector<Case> cases = {
      {"Tire 2", [](ZtxFixture& f) { f.Tire = 2; }, true},
      {"Tire 3", [](ZtxFixture& f) { f.Tire = 3; }, false},
      {"Speed 8", [](ZtxFixture& f) { f.Speed = 8; }, true},
      {"Speed 9", [](ZtxFixture& f) { f.Speed = 9; }, false},
      {"new coding, index 9", [](ZtxFixture& f) { f.AppVer[2] = 14; f.SpeedSub = 2; f.Speed = 1; }, true},
      {"new coding, index 10",
       [](ZtxFixture& f) { f.AppVer[1] = 6; f.AppVer[2] = 0; f.SpeedSub = 3; f.Speed = 0; }, false},
      {"1.5.13 is the old coding", [](ZtxFixture& f) { f.SpeedSub = 200; f.Speed = 1; }, true},
      {"DataNo 32767", [](ZtxFixture& f) { f.DataNo = 32767; }, true},
      {"DataNo 32768", [](ZtxFixture& f) { f.DataNo = 32768; }, false},
      {"DataNo -32769", [](ZtxFixture& f) { f.DataNo = -32769; }, false},
      {"XSize 0", [](ZtxFixture& f) { f.XSize = 0; }, false},
      {"XSize negative", [](ZtxFixture& f) { f.XSize = -100; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZtxFixture f = SmallZtx(1);
    c.set(f);
    Measurement m;
    m.dataInfo.SerNo = QStringLiteral("untouched");
    m.fileType = kFileTypeZtx;
    EXPECT_EQ(ReadZtxFile(put(ZtxBytes(f)), m), c.ok);
    // A rejected header must not touch the measurement: the preset SerNo stays, the grids stay
    // empty and no marker is set.
    if (!c.ok) {
      EXPECT_EQ(m.dataInfo.SerNo, "untouched");
      EXPECT_TRUE(m.raw768M50.empty());
      EXPECT_EQ(m.markersM50[0][1].Used, 0);
    }
  }
  Measurement m;
  // A missing file and an empty path both fail.
  EXPECT_FALSE(ReadZtxFile(path("missing.ztx"), m));
  EXPECT_FALSE(ReadZtxFile(QString(), m));
}

// Bytes beyond the end read as zero: a file cut inside its header fails on the zero
// XSize; cut later, the missing blocks read as zero traces.
TEST_F(ZtxFileTest, FilesCutAtEverySectionBoundary) {
  const QByteArray full = ZtxBytes(SmallZtx(3));
  // By the test's arithmetic, 3072 ends the header and each further 3074 bytes ends a block: three
  // reference blocks up to 12294, then traces up to 21516. 21515 drops the last byte.
  for (const int cut : {0, 1, 100, 104, 105, 108, 3071, 3072, 4000, 6146, 9220, 12294, 12295,
                        15368, 18442, 21515}) {
    SCOPED_TRACE(cut);
    Measurement m;
    const bool ok = ReadZtxFile(put(full.left(cut)), m);
    // Byte 104 is XSize's low byte, so any cut of 105 or more keeps XSize 3.
    EXPECT_EQ(ok, cut >= 105);  // XSize 3 is its first byte
    if (!ok) continue;
    EXPECT_EQ(m.dataInfo.TraceCount, 3);
    // Trace 3's working half ends the file; beyond the cut it is zero.
    const qint64 lastWorking = 12294 + 2 * 3074 + 2 * 769;
    EXPECT_EQ(m.raw768M50.at(3, 1), cut >= lastWorking + 2 ? 3001 : 0);
    // Trace 1's block ends at 12294 + 3074 = 15368 with its last working sample, 1768.
    EXPECT_EQ(m.raw768M50.at(1, 768), cut >= 15368 ? 1768 : 0);
  }
}

TEST_F(ZtxFileTest, ReportsEveryRowAndRunsThePostReadHook) {
  // Records every row passed to advanceUpsample and counts the yieldToEvents calls.
  struct Recorder : LoadObserver {
    std::vector<int> rows;
    int yields = 0;
    void advanceUpsample(int row) override { rows.push_back(row); }
    void yieldToEvents() override { ++yields; }
  } obs;
  // A static local, since the lambda given to SetM50PostReadHook captures nothing; it is reset
  // because it outlives one run.
  static int hookRuns;
  hookRuns = 0;
  SetM50PostReadHook([](Measurement& m) {
    ++hookRuns;
    EXPECT_EQ(m.dataInfo.TraceCount, 3);  // the measurement is complete when it runs
  });
  Measurement m;
  ASSERT_TRUE(ReadZtxFile(put(ZtxBytes(SmallZtx(3))), m, obs));
  // Clearing the hook right after the read keeps later tests from running it.
  SetM50PostReadHook(nullptr);
  // One report and one yield per doubled row, -1 through 3, and the hook runs once per read.
  EXPECT_EQ(obs.rows, (std::vector<int>{-1, 0, 1, 2, 3}));
  EXPECT_EQ(obs.yields, 5);
  EXPECT_EQ(hookRuns, 1);
}

TEST(ZtxCapacity, FromTheWholeTraceBlocks) {
  // Capacity stays 6000 until the file holds 6000 whole 3074-byte blocks after the 12294-byte
  // start; one byte short still gives 6000, and the full size gives 8000.
  EXPECT_EQ(ZtxTraceCapacity(0), 6000);
  EXPECT_EQ(ZtxTraceCapacity(12293), 6000);
  EXPECT_EQ(ZtxTraceCapacity(12294 + 5999LL * 3074), 6000);
  EXPECT_EQ(ZtxTraceCapacity(12294 + 6000LL * 3074 - 1), 6000);
  EXPECT_EQ(ZtxTraceCapacity(12294 + 6000LL * 3074), 8000);
}

// The header declares `declared` traces while `traces` blocks are generated. Trace k's values
// derive from k, so trace 8000's first working sample is 8000 and trace 7999's second original
// sample is -7999.
ZtxFixture GeneratedZtx(int traces, int declared) {
  ZtxFixture f;
  f.Moodel = -4;
  f.XSize = declared;
  f.generatedTraces = traces;
  f.generate = [](int k) {
    ZtxTrace t;
    t.flag = int16_t(k % 7);
    t.original = {int16_t(k % 30000), int16_t(-(k % 30000))};
    t.working = {int16_t(k % 32000)};
    return t;
  };
  return f;
}

// A ring file declares more traces than it can hold: the measurement keeps the first
// 8000, and saving over the file keeps its header XSize and the blocks beyond.
TEST_F(ZtxFileTest, RingFileReadsItsCapacityAndSavesWhole) {
  const QString p = path(QStringLiteral("ring.ztx"));
  ASSERT_TRUE(fixtures::WriteZtxFixture(p, GeneratedZtx(9000, 9000)));
  const QByteArray before = slurp(p);
  Measurement m;
  ASSERT_TRUE(ReadZtxFile(p, m));
  // 9000 blocks give capacity 8000, so only 8000 traces load while XDataSize keeps the declared
  // 9000.
  EXPECT_EQ(m.traceCapacity, 8000);
  EXPECT_EQ(m.dataInfo.XDataSize, 9000);
  EXPECT_EQ(m.dataInfo.TraceCount, 8000);
  EXPECT_EQ(m.raw768M50.at(8000, 1), 8000);
  EXPECT_EQ(m.original768M50.at(7999, 2), -7999);
  m.snapshotFileViewSettings();
  // Writing back the 8000 loaded traces must leave the header XSize and the blocks beyond
  // untouched, so the file equals its old bytes.
  ASSERT_TRUE(WriteZtxFile(p, m));
  EXPECT_EQ(slurp(p), before);

  // 7000 declared and held: all of them.
  const QString q = path(QStringLiteral("seven.ztx"));
  ASSERT_TRUE(fixtures::WriteZtxFixture(q, GeneratedZtx(7000, 7000)));
  Measurement m2;
  ASSERT_TRUE(ReadZtxFile(q, m2));
  EXPECT_EQ(m2.dataInfo.TraceCount, 7000);
  // 7000 blocks also fit the capacity of 8000, so all of them load.
  EXPECT_EQ(m2.raw768M50.at(7000, 1), 7000);
}

// A device file saved by this program and read again writes itself back byte for byte,
// and whatever the old file held beyond the blocks stays.
TEST_F(ZtxFileTest, TypeTenRoundTripIsByteIdenticalAndNotShortened) {
  // Non-default header fields, a nonzero reserved fill and marker slots with arbitrary values
  // (including slot 299 with X -1) make any field the writer recomputes or drops break the byte
  // comparison.
  ZtxFixture f = SmallZtx(4);
  f.Moodel = -4;
  f.Dir = 255;
  f.Er = 6.8f;
  f.Stc = 2;
  f.Sens = 0;
  f.Processing = 3;
  f.ViewColor = 10;
  f.AppVer[0] = 2;
  f.SpeedSub = 1;
  f.Speed = 2;
  f.CompanyName = "\xE4\xBC\x9A\xE7\xA4\xBE";
  f.Region = "B2F";
  f.MeasDir = 3;
  f.Range = 1.5f;
  f.Filtermode = 2;
  f.reservedFill = 0x5A;
  f.markerSlots = {{ZtxSlotOf(0, 3), 2, 100}, {ZtxSlotOf(2, 5), 4, 1536}, {297, 11, 12, 13},
                   {299, -1, -1, 255}};
  const QByteArray tail("tail of an older, longer file");
  // The tail after the last block must survive an overwrite of this file.
  const QString p = put(ZtxBytes(f) + tail);
  const QByteArray before = slurp(p);

  Measurement m;
  ASSERT_TRUE(ReadZtxFile(p, m));
  m.snapshotFileViewSettings();
  ASSERT_TRUE(WriteZtxFile(p, m));
  EXPECT_EQ(slurp(p), before);
  EXPECT_EQ(m.fileType, kFileTypeZtx);

  // To a new file: the same bytes without the old tail.
  const QString q = path(QStringLiteral("copy.ztx"));
  ASSERT_TRUE(WriteZtxFile(q, m));
  // A new file gets the same header and blocks but no tail.
  EXPECT_EQ(slurp(q), before.chopped(tail.size()));
}

// What a save stores: the saved view settings, markers, and for a type-10 file the date
// it already had.
TEST_F(ZtxFileTest, SavedSettingsAndMarkersComeBack) {
  ZtxFixture f = SmallZtx(2);
  f.Moodel = 0;
  Measurement m;
  ASSERT_TRUE(ReadZtxFile(put(ZtxBytes(f)), m));
  m.snapshotFileViewSettings();
  // The writer stores these file* fields rather than the dataInfo values; Er 9.84 comes back as
  // 9.8 with DepthIndex 1.
  m.fileEr = 9.84f;
  m.fileColor = 3;
  m.fileDirection = 0;
  m.fileStc = 1;
  m.fileGain = 7;
  m.fileViewRange = 4;
  m.fileProcessing = 6;
  m.fileXUnit = QStringLiteral("cm");
  m.fileYUnit = QStringLiteral("furlong");
  // For a type-10 save this date is not written; the file keeps the date its header already had.
  m.dataInfo.Date = QStringLiteral("1999/01/01");
  m.dataInfo.ProcessingLine = 2;
  m.clearMarkersM50();
  m.markersM50[1][7] = {-1, 2, 1536};
  m.markersM50[2][1] = {0, 3, 3};  // not used: written (0, 0)
  const QString q = path(QStringLiteral("saved.ztx"));
  ASSERT_TRUE(WriteZtxFile(q, m));
  // Saving a file read with header code 0 sets the code to -4.
  EXPECT_EQ(m.ztxHeader.Moodel, -4);

  Measurement r;
  r.dataInfo.Processing = 42;
  ASSERT_TRUE(ReadZtxFile(q, r));
  EXPECT_EQ(r.dataInfo.Er, double(9.8f));
  EXPECT_EQ(r.dataInfo.DepthIndex, 1);
  EXPECT_EQ(r.dataInfo.Color, 3);
  EXPECT_EQ(r.dataInfo.Direction, 0);
  EXPECT_EQ(r.ztxHeader.Dir, 0);
  EXPECT_EQ(m.ztxHeader.Dir, 255);  // written as 255
  EXPECT_EQ(r.dataInfo.Stc, 1);
  EXPECT_EQ(r.dataInfo.Gain, 7);
  EXPECT_EQ(r.dataInfo.ViewRange, 4);
  EXPECT_EQ(r.dataInfo.Processing, 42);  // automatic sensitivity is not read back
  // The header holds Processing code 10, which the reader leaves unmapped, so the preset 42 stays.
  EXPECT_EQ(r.ztxHeader.Processing, 10);
  EXPECT_EQ(r.dataInfo.XUnit, "cm");
  EXPECT_EQ(r.dataInfo.YUnit, "cm");  // an unknown text leaves the code as it was
  EXPECT_EQ(r.dataInfo.Date, "2026/12/14 10:20:30 ");
  EXPECT_EQ(r.dataInfo.ProcessingLine, 2);
  EXPECT_EQ(r.markersM50[1][7].Used, -1);
  EXPECT_EQ(r.markersM50[1][7].Y, 1536);
  // The header slot of marker 1:7 keeps X 2; the unused marker 2:1 is stored with X 0.
  EXPECT_EQ(r.ztxHeader.Markers[size_t(ZtxSlotOf(1, 7))].X, 2);
  EXPECT_EQ(r.markersM50[2][1].Used, 0);
  EXPECT_EQ(r.ztxHeader.Markers[size_t(ZtxSlotOf(2, 1))].X, 0);
  EXPECT_EQ(r.markersM50[0][1].Used, 0);
}

// A TXD measurement saved as ZTX: type 9 with header code -3, no original samples, and
// the header declares the traces that were written.
TEST_F(ZtxFileTest, TxdSavedAsZtxIsTypeNineWithAllItsTraces) {
  // Builds a three-trace TXD with serial "TX-1", samples 10k+s and one marker that reads back as
  // marker 2:5 with Y 44.
  fixtures::TxdFixture t;
  t.header = fixtures::TxdHeader(3, 1);
  t.header.push_back({"Ser No.", "TX-1"});
  for (int k = 1; k <= 3; ++k) {
    std::vector<int32_t> row(769);
    for (int s = 0; s < 769; ++s) row[size_t(s)] = 10 * k + s;
    t.traces.push_back(row);
  }
  t.markers = {{205, 3, 44}};
  const QString src = put(fixtures::TxdBytes(t), QStringLiteral("B0001.TXD"));
  Measurement m;
  ASSERT_TRUE(ReadTxdFile(src, m));
  m.snapshotFileViewSettings();
  const QString q = path(QStringLiteral("B0001.ZTX"));
  ASSERT_TRUE(WriteZtxFile(q, m));
  EXPECT_EQ(m.fileType, kFileTypeZtxConverted);
  // The header and three reference blocks (12294 bytes) plus one 3074-byte block per trace, and
  // nothing more.
  EXPECT_EQ(slurp(q).size(), 12294 + 3 * 3074);

  Measurement r;
  ASSERT_TRUE(ReadZtxFile(q, r));
  EXPECT_EQ(r.fileType, kFileTypeZtxConverted);
  EXPECT_EQ(r.ztxHeader.Moodel, -3);
  // A converted file stores SensorVer as zeros, no original samples, and the TXD date padded to 20
  // characters.
  EXPECT_EQ(r.ztxHeader.SensorVer, (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(r.dataInfo.SerNo, "TX-1      ");
  EXPECT_EQ(r.dataInfo.Date, "2026/12/14          ");
  EXPECT_EQ(r.dataInfo.TraceCount, 3);
  EXPECT_EQ(r.dataInfo.DataNo, 7);
  EXPECT_EQ(r.dataInfo.XPitch, 0.005f);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(r.raw768M50.at(k, 768), 10 * k + 768);
    EXPECT_EQ(r.original768M50.at(k, 5), 0);
  }
  EXPECT_EQ(r.markersM50[2][5].Used, -1);
  EXPECT_EQ(r.markersM50[2][5].Y, 44);

  // More traces declared than held: the header declares those written.
  m.dataInfo.XDataSize = 7000;
  // Declaring 7000 while holding 3 still writes XSize 3.
  ASSERT_TRUE(WriteZtxFile(q, m));
  Measurement r2;
  ASSERT_TRUE(ReadZtxFile(q, r2));
  EXPECT_EQ(r2.dataInfo.XDataSize, 3);
  EXPECT_EQ(r2.dataInfo.TraceCount, 3);
}

TEST_F(ZtxFileTest, FailedSaveLeavesTheOldFileAndTheMeasurement) {
  const QString p = put(ZtxBytes(SmallZtx(2)));
  const QByteArray before = slurp(p);
  Measurement m;
  ASSERT_TRUE(ReadZtxFile(p, m));
  m.snapshotFileViewSettings();
  const ZtxHeader header = m.ztxHeader;

  struct Case {
    const char* what;
    std::function<void(Measurement&)> spoil;
  };
  // Each case puts one value outside its stored field: 16-bit samples, flag and marker Y, and
  // one-byte range and direction.
  const std::vector<Case> cases = {
      {"sample above 16 bits", [](Measurement& x) { x.raw768M50.at(2, 768) = 32768; }},
      {"original below 16 bits", [](Measurement& x) { x.original768M50.at(1, 1) = -32769; }},
      {"reference flag", [](Measurement& x) { x.raw768M50.at(-3, 0) = 70000; }},
      {"marker Y", [](Measurement& x) { x.markersM50[0][1] = {-1, 1, 40000}; }},
      {"saved range above a byte", [](Measurement& x) { x.fileViewRange = 256; }},
      {"direction below a byte", [](Measurement& x) { x.fileDirection = -1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case works on a fresh copy, so only one value is out of range per write.
    Measurement x = m;
    c.spoil(x);
    EXPECT_FALSE(WriteZtxFile(p, x));
    EXPECT_EQ(slurp(p), before);
  }
  // Header fields of a converted file that must fit.
  Measurement t = m;
  // A TXD-typed measurement is packed as a converted file, whose header takes XAdjust from
  // dataInfo; 40000 does not fit, and the failed write must change neither fileType nor the
  // header.
  t.fileType = kFileTypeTxd;
  t.dataInfo.XAdjust = 40000;
  EXPECT_FALSE(WriteZtxFile(p, t));
  EXPECT_EQ(t.fileType, kFileTypeTxd);
  EXPECT_EQ(t.ztxHeader.Moodel, header.Moodel);
  EXPECT_EQ(slurp(p), before);

  // Both an empty path and a path in a missing folder fail.
  EXPECT_FALSE(WriteZtxFile(QString(), m));
  EXPECT_FALSE(WriteZtxFile(path(QStringLiteral("no/such/folder/x.ztx")), m));
}

TEST(ZtxPacking, ConvertedHeaderFields) {
  Measurement m;
  m.fileType = kFileTypeZtxConverted;
  m.dataInfo.TraceCount = 12;
  m.dataInfo.XDataSize = 15;
  m.dataInfo.SerNo = QStringLiteral("SERIAL-NUMBER-LONG");
  m.dataInfo.Date = QStringLiteral("2026/01/02");
  m.dataInfo.YDataSize = 768;
  m.dataInfo.XScale = 1;
  m.dataInfo.TireOp = 2;
  m.dataInfo.XPitch = 0.5f;
  // Packing truncates Er 6.849 to 6.8 and takes XSize from TraceCount 12, not XDataSize 15. It
  // zeroes SensorVer, cuts Ser to 10 bytes, pads Date to 20 with blanks and stores XUnit "mm" as
  // code 0.
  m.fileEr = 6.849f;
  m.fileGain = 0;
  m.fileXUnit = QStringLiteral("mm");
  ZtxHeader h;
  h.SensorVer = {9, 9, 9};
  ASSERT_TRUE(PackZtxHeader(m, h));
  EXPECT_EQ(h.XSize, 12);
  EXPECT_EQ(h.SensorVer, (std::array<uint8_t, 3>{0, 0, 0}));
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(h.Ser.data()), 10), "SERIAL-NUM");
  EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(h.Date.data()), 20), "2026/01/02          ");
  EXPECT_EQ(h.YSize, 768);
  EXPECT_EQ(h.Mode, 1);
  EXPECT_EQ(h.Tire, 2);
  EXPECT_EQ(h.DX, 0.5f);
  EXPECT_EQ(h.Er, 6.8f);
  EXPECT_EQ(h.Sens, 0);
  EXPECT_EQ(h.XUnit, 0);
  // TireOp 256 exceeds the Tire byte, so packing fails.
  m.dataInfo.TireOp = 256;
  EXPECT_FALSE(PackZtxHeader(m, h));
}

}  // namespace
}  // namespace tq
