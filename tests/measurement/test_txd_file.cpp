/*
 * Tests the TXD reader on fixture-built files in both tails; the name's first letter picks the
 * tail, B for binary and T for text. Header keys map to DataInfo fields, the three reference
 * blocks land in rows 0, −1 and −3, and traces land in rows 1..n. Each row gets an original copy
 * and a 1536-column doubled version, and markers fill numbered group slots. Failures must name
 * their stage: Open, Header, Data0xx for the binary tail or Data1xx for the text tail. Further
 * cases cover ring files, cut and zero-filled files, progress reports and agreement with ZTX.
 */
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "fixtures/txd_fixture.h"
#include "measurement/measurement.h"
#include "measurement/txd_file.h"
#include "measurement/ztx_file.h"

namespace tq {
namespace {

using fixtures::TxdBytes;
using fixtures::TxdFixture;
using fixtures::TxdHeader;

// Builds a 769-value row: the flag in column 0, then samples base + (s mod 300) − 150, so s = 1
// gives base − 149 and s = 768 gives base + 18.
std::vector<int32_t> Row(int base, int flag = 0) {
  std::vector<int32_t> r(769);
  r[0] = flag;
  for (int s = 1; s <= 768; ++s) r[size_t(s)] = base + (s % 300) - 150;
  return r;
}

// The reference rows carry flags 11, 12 and 13 with bases −1000, −2000 and −3000. Trace k has base
// 1000·k and flag 0, so each row's values show where it came from.
TxdFixture SmallTxd(bool binary, int traces = 3) {
  TxdFixture f;
  f.binary = binary;
  f.header = TxdHeader(traces, 0);
  f.references = {Row(-1000, 11), Row(-2000, 12), Row(-3000, 13)};
  for (int k = 1; k <= traces; ++k) f.traces.push_back(Row(1000 * k));
  return f;
}

// Replaces the value of key (or adds the record).
void SetKey(TxdFixture& f, const std::string& key, const std::string& value) {
  // Only the first record with the key is changed, so the header never holds the key twice.
  for (auto& [k, v] : f.header)
    if (k == key) {
      v = value;
      return;
    }
  f.header.push_back({key, value});
}

class TxdFileTest : public ::testing::Test {
 protected:
  // Writes the bytes under the given name in the test's own temporary folder; the name matters
  // because the reader picks the tail from it.
  QString put(const QByteArray& bytes, const QString& name) {
    const QString p = dir_.filePath(name);
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return p;
  }
  QString put(const TxdFixture& f) {
    // B0001 selects the binary tail and T0001 the text tail.
    return put(TxdBytes(f), f.binary ? QStringLiteral("B0001.TXD") : QStringLiteral("T0001.TXD"));
  }
  QTemporaryDir dir_;
};

TEST_F(TxdFileTest, BothTailsReadTheSameMeasurement) {
  for (const bool binary : {true, false}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    TxdFixture f = SmallTxd(binary);
    f.gap = "whatever lies between END and the tail\r\n";
    SetKey(f, "Marks", "3");
    // Marker number 112 means group 1, slot 12. It appears twice, and the later record (41, 301)
    // must win.
    f.markers = {{112, 40, 300}, {1, 0, 7}, {112, 41, 301}};
    Measurement m;
    m.dataInfo.Speed = 5;  // no key: left as it was
    ASSERT_TRUE(ReadTxdFile(put(f), m));
    EXPECT_TRUE(m.loadErrorStage.isEmpty());
    EXPECT_EQ(m.fileType, kFileTypeTxd);
    // The capacity is 6000 traces, which the ring test also relies on.
    EXPECT_EQ(m.traceCapacity, 6000);
    EXPECT_EQ(m.dataInfo.TraceCount, 3);
    EXPECT_EQ(m.dataInfo.Speed, 5);
    // Rows 0, -1, -3 from the three reference rows, traces 1..n.
    EXPECT_EQ(m.raw768M50.at(0, 0), 11);
    EXPECT_EQ(m.raw768M50.at(-1, 0), 12);
    EXPECT_EQ(m.raw768M50.at(-3, 0), 13);
    // −3000 + 168 − 150 = −2982.
    EXPECT_EQ(m.raw768M50.at(-3, 768), -3000 + 768 % 300 - 150);
    EXPECT_EQ(m.raw768M50.at(2, 1), 2000 + 1 - 150);
    EXPECT_EQ(m.raw768M50.at(3, 768), 3000 + 768 % 300 - 150);
    // Original: rows 1..n copied, references zero; row -3 never doubled.
    for (int c = 0; c <= 768; ++c) {
      EXPECT_EQ(m.original768M50.at(2, c), m.raw768M50.at(2, c));
      EXPECT_EQ(m.original768M50.at(0, c), 0);
      EXPECT_EQ(m.original768M50.at(-3, c), 0);
    }
    // Row −3 is never upsampled, so all 1537 of its doubled columns stay zero.
    for (int c = 0; c <= 1536; ++c) EXPECT_EQ(m.raw1536M50.at(-3, c), 0);
    std::vector<int32_t> up(1537);
    UpsampleTrace(m.raw768M50.row(-1), up.data(), 768);
    EXPECT_TRUE(std::equal(up.begin(), up.end(), m.raw1536M50.row(-1)));
    UpsampleTrace(m.raw768M50.row(3), up.data(), 768);
    EXPECT_TRUE(std::equal(up.begin(), up.end(), m.raw1536M50.row(3)));
    // Column 1535 of the doubled original holds sample 768 unchanged.
    EXPECT_EQ(m.original1536M50.at(1, 1535), m.raw768M50.at(1, 768));
    // The processed matrix holds only the 3 traces and no reference rows.
    EXPECT_EQ(m.processed768M50.rowCount(), 3);
    // Markers: group 1 slot 12 from number 112, the later record wins.
    EXPECT_EQ(m.markersM50[1][12].Used, -1);
    EXPECT_EQ(m.markersM50[1][12].X, 41);
    EXPECT_EQ(m.markersM50[1][12].Y, 301);
    // Number 1 is group 0, slot 1; slot 2 is never named, so its Used stays 0.
    EXPECT_EQ(m.markersM50[0][1].Used, -1);
    EXPECT_EQ(m.markersM50[0][2].Used, 0);
  }
}

TEST_F(TxdFileTest, HeaderValues) {
  struct Case {
    const char* key;
    const char* value;
    std::function<void(const DataInfo&)> check;
  };
  const std::vector<Case> cases = {
      {"Color", "13", [](const DataInfo& d) { EXPECT_EQ(d.Color, 6); }},
      {"Color", "5", [](const DataInfo& d) { EXPECT_EQ(d.Color, 1); }},
      {"Color", "25", [](const DataInfo& d) { EXPECT_EQ(d.Color, 99); }},
      {"Sensitivity", "7", [](const DataInfo& d) { EXPECT_EQ(d.Gain, 3); EXPECT_EQ(d.Stc, 1); }},
      {"Sensitivity", "0", [](const DataInfo& d) { EXPECT_EQ(d.Gain, 1); EXPECT_EQ(d.Stc, 0); }},
      {"Sensitivity", "10", [](const DataInfo& d) { EXPECT_EQ(d.Gain, 99); EXPECT_EQ(d.Stc, 99); }},
      {"Y Scale", "6.8", [](const DataInfo& d) { EXPECT_EQ(d.Er, 6.8); EXPECT_EQ(d.DepthIndex, 5); }},
      {"Y Scale", "6.85", [](const DataInfo& d) { EXPECT_EQ(d.DepthIndex, 8); }},
      {"Y Scale", "0", [](const DataInfo& d) { EXPECT_EQ(d.DepthIndex, 7); }},
      {"Y Scale", "10.7", [](const DataInfo& d) { EXPECT_EQ(d.DepthIndex, 0); }},
      {"NOTE", "first@@second@@", [](const DataInfo& d) { EXPECT_EQ(d.Note, "first\r\nsecond\r\n"); }},
      {"NOTE", "no, breaks", [](const DataInfo& d) { EXPECT_EQ(d.Note, "no, breaks"); }},
      {"Processing", "0", [](const DataInfo& d) { EXPECT_EQ(d.Processing, 1); }},
      {"Processing", "1", [](const DataInfo& d) { EXPECT_EQ(d.Processing, 4); }},
      {"Processing", "5", [](const DataInfo& d) { EXPECT_EQ(d.Processing, 0); }},
      {"Processing", "6", [](const DataInfo& d) { EXPECT_EQ(d.Processing, 99); }},
      {"Handle", "-1", [](const DataInfo& d) { EXPECT_EQ(d.Handle, 0); }},
      {"Direction", "-1", [](const DataInfo& d) { EXPECT_EQ(d.Direction, 0); }},
      {"Direction", "1", [](const DataInfo& d) { EXPECT_EQ(d.Direction, 1); }},
      {"X Unit", "3", [](const DataInfo& d) { EXPECT_EQ(d.XUnit, "inch"); }},
      {"Y Unit", "4", [](const DataInfo& d) { EXPECT_EQ(d.YUnit, "ns"); }},
      {"Y Unit", "5", [](const DataInfo& d) { EXPECT_EQ(d.YUnit, "?"); }},
      {"DataNo", "2.5", [](const DataInfo& d) { EXPECT_EQ(d.DataNo, 2); }},
      {"DataNo", " -3.5 ", [](const DataInfo& d) { EXPECT_EQ(d.DataNo, -4); }},
      {"DataNo", "-32768", [](const DataInfo& d) { EXPECT_EQ(d.DataNo, -32768); }},
      {"X Pitch", "0.25", [](const DataInfo& d) { EXPECT_EQ(d.XPitch, 0.25f); }},
      {"Date", "2026/3/7 9:05:00", [](const DataInfo& d) { EXPECT_EQ(d.Date, "2026/03/07 09:05:00"); }},
      {"Date", "2026-03-07", [](const DataInfo& d) { EXPECT_EQ(d.Date, "2026/03/07"); }},
      {"Date", "not a date", [](const DataInfo& d) { EXPECT_EQ(d.Date, "not a date"); }},
      {"Time", "10:11", [](const DataInfo& d) { EXPECT_EQ(d.Time, "10:11"); }},
      {"Ser No.", "S-9 ", [](const DataInfo& d) { EXPECT_EQ(d.SerNo, "S-9 "); }},
      {"Unknown Key", "x", [](const DataInfo& d) { EXPECT_EQ(d.Color, 99); }},
      {"Prcs as MS", "4", [](const DataInfo& d) { EXPECT_EQ(d.PrcsAsMs, 4); }},
      {"Tire Op", "2", [](const DataInfo& d) { EXPECT_EQ(d.TireOp, 2); }},
      {"ViewRange", "5", [](const DataInfo& d) { EXPECT_EQ(d.ViewRange, 5); }},
      {"Peak", "1", [](const DataInfo& d) { EXPECT_EQ(d.Peak, 1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.value);
    TxdFixture f = SmallTxd(true, 1);
    f.header = TxdHeader(1, 0);
    // Only the sizes stay; the key under test is added last.
    std::erase_if(f.header, [](const auto& r) {
      return r.first != "X Data Size" && r.first != "Marks";
    });
    f.header.push_back({c.key, c.value});
    Measurement m;
    // A field still at 99 or "?" after the read was not set by it.
    m.dataInfo.Color = 99;
    m.dataInfo.Gain = 99;
    m.dataInfo.Stc = 99;
    m.dataInfo.Processing = 99;
    m.dataInfo.YUnit = QStringLiteral("?");
    ASSERT_TRUE(ReadTxdFile(put(f), m)) << m.loadErrorStage.toStdString();
    c.check(m.dataInfo);
  }
}

// A trace flagged -3 is the processing line. The binary tail copies it into row -3
// wherever it lies; the text tail only when it is the last trace.
TEST_F(TxdFileTest, FlaggedTraceIsTheProcessingLine) {
  struct Case {
    bool binary;
    int flagged;
    bool rowReplaced;
  };
  for (const Case c : {Case{true, 2, true}, Case{true, 4, true}, Case{false, 2, false},
                       Case{false, 4, true}}) {
    SCOPED_TRACE(::testing::Message() << (c.binary ? "binary" : "text") << " trace " << c.flagged);
    TxdFixture f = SmallTxd(c.binary, 4);
    // The header names a processing line, but the position of the flagged trace must replace it.
    SetKey(f, "Processing Line", "1");
    f.traces[size_t(c.flagged - 1)][0] = -3;
    Measurement m;
    ASSERT_TRUE(ReadTxdFile(put(f), m));
    EXPECT_EQ(m.dataInfo.ProcessingLine, c.flagged);
    EXPECT_EQ(m.raw768M50.at(-3, 0), c.rowReplaced ? -3 : 13);
    // Sample 5 of trace k is 1000·k + 5 − 150, so 3855 for trace 4. Row −3 keeps the reference
    // value −3000 + 5 − 150 = −3145 when it is not replaced.
    EXPECT_EQ(m.raw768M50.at(-3, 5), c.rowReplaced ? 1000 * c.flagged + 5 - 150 : -3000 + 5 - 150);
  }
  // No flagged trace: the header's value stays.
  TxdFixture f = SmallTxd(true, 2);
  SetKey(f, "Processing Line", "2");
  Measurement m;
  ASSERT_TRUE(ReadTxdFile(put(f), m));
  EXPECT_EQ(m.dataInfo.ProcessingLine, 2);
  // The bytes FF FD are -3.
  EXPECT_EQ(SwapBytes16(int16_t(0xFDFF)), -3);
}

// More traces declared than the capacity: the binary tail is the last 6003 blocks.
TEST_F(TxdFileTest, RingFileKeepsTheLastTraces) {
  TxdFixture f;
  f.binary = true;
  f.header = TxdHeader(7000, 1);
  f.generatedTraces = 7000;
  // Generated trace k has flag k mod 5 and sample 1 equal to k mod 30000, so each row shows which
  // block it came from. With 7000 blocks, the last 6003 begin at 7000 − 6003 + 1 = 998.
  f.generate = [](int k) { return std::vector<int32_t>{k % 5, k % 30000}; };
  f.markers = {{3, 7, 9}};
  Measurement m;
  ASSERT_TRUE(ReadTxdFile(put(f), m));
  // XDataSize keeps the declared 7000, while TraceCount is capped at the 6000 capacity.
  EXPECT_EQ(m.dataInfo.XDataSize, 7000);
  EXPECT_EQ(m.dataInfo.TraceCount, 6000);
  // Rows 0, -1, -3 are the blocks of traces 998..1000, trace 1 that of trace 1001.
  EXPECT_EQ(m.raw768M50.at(0, 1), 998);
  EXPECT_EQ(m.raw768M50.at(-3, 1), 1000);
  EXPECT_EQ(m.raw768M50.at(1, 1), 1001);
  EXPECT_EQ(m.raw768M50.at(6000, 1), 7000);
  EXPECT_EQ(m.markersM50[0][3].X, 7);
}

// Each case spoils one part and checks the stage named. Header problems give Header001, including
// Marks 40000, which is beyond 16 bits. Marks 2731 or −1 pass the header but fail at Data001, as
// does a binary file shorter than its tail. Binary marker numbers 100 and 300 fail at Data002.
// Text marker 0 or −101, or fewer markers than Marks, fail at Data102.
TEST_F(TxdFileTest, FailuresNameTheirStage) {
  struct Case {
    const char* what;
    bool binary;
    std::function<void(TxdFixture&)> spoil;
    const char* stage;
  };
  const std::vector<Case> cases = {
      {"no END", true, [](TxdFixture& f) { f.writeEnd = false; }, "  Header001"},
      {"DataNo not a number", true, [](TxdFixture& f) { SetKey(f, "DataNo", "abc"); }, "  Header001"},
      {"DataNo beyond 16 bits", true, [](TxdFixture& f) { SetKey(f, "DataNo", "32768"); }, "  Header001"},
      {"Color empty", false, [](TxdFixture& f) { SetKey(f, "Color", ""); }, "  Header001"},
      {"X Data Size beyond 32 bits", true,
       [](TxdFixture& f) { SetKey(f, "X Data Size", "2147483648"); }, "  Header001"},
      {"negative trace count", true, [](TxdFixture& f) { SetKey(f, "X Data Size", "-4"); },
       "  Header001"},
      {"no traces", false, [](TxdFixture& f) { SetKey(f, "X Data Size", "0"); }, "  Header001"},
      {"Y Scale not a number", true, [](TxdFixture& f) { SetKey(f, "Y Scale", "x"); }, "  Header001"},
      {"Marks beyond 16 bits", true, [](TxdFixture& f) { SetKey(f, "Marks", "40000"); }, "  Header001"},
      {"Marks 2731", true, [](TxdFixture& f) { SetKey(f, "Marks", "2731"); }, "  Data001"},
      {"negative Marks", true, [](TxdFixture& f) { SetKey(f, "Marks", "-1"); }, "  Data001"},
      {"binary shorter than its tail", true,
       [](TxdFixture& f) { SetKey(f, "X Data Size", "40"); }, "  Data001"},
      {"marker 100", true,
       [](TxdFixture& f) { SetKey(f, "Marks", "1"); f.markers = {{100, 1, 1}}; }, "  Data002"},
      {"marker 300", true,
       [](TxdFixture& f) { SetKey(f, "Marks", "2"); f.markers = {{1, 1, 1}, {300, 1, 1}}; }, "  Data002"},
      {"marker 0", false,
       [](TxdFixture& f) { SetKey(f, "Marks", "1"); f.markers = {{0, 1, 1}}; }, "  Data102"},
      {"marker -101", false,
       [](TxdFixture& f) { SetKey(f, "Marks", "1"); f.markers = {{-101, 1, 1}}; }, "  Data102"},
      {"text markers missing", false, [](TxdFixture& f) { SetKey(f, "Marks", "2"); f.markers = {{5, 1, 1}}; },
       "  Data102"},
      {"text tail short", false, [](TxdFixture& f) { SetKey(f, "X Data Size", "4"); }, "  Data101"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TxdFixture f = SmallTxd(c.binary);
    c.spoil(f);
    Measurement m;
    m.dataInfo.SerNo = QStringLiteral("untouched");
    m.dataInfo.DataNo = 321;
    EXPECT_FALSE(ReadTxdFile(put(f), m));
    EXPECT_EQ(m.loadErrorStage, c.stage);
    // A failed read must leave the preset SerNo and DataNo in place and no raw rows.
    EXPECT_EQ(m.dataInfo.SerNo, "untouched");
    EXPECT_EQ(m.dataInfo.DataNo, 321);
    EXPECT_TRUE(m.raw768M50.empty());
  }

  // A value that is no number in the text tail.
  QByteArray text = TxdBytes(SmallTxd(false));
  // 1851 is trace 2's sample 1 (2000 + 1 − 150), so the text tail meets a non-number inside a
  // trace.
  text.replace(",1851,", ",18x1,");
  Measurement m;
  EXPECT_FALSE(ReadTxdFile(put(text, QStringLiteral("T0002.TXD")), m));
  EXPECT_EQ(m.loadErrorStage, "  Data101");

  // A name of neither variant, a missing file.
  EXPECT_FALSE(ReadTxdFile(put(TxdBytes(SmallTxd(true)), QStringLiteral("b0001.TXD")), m));
  EXPECT_EQ(m.loadErrorStage, "  Open001");
  // Appending x names a file that does not exist.
  EXPECT_FALSE(ReadTxdFile(put(QByteArray(), QStringLiteral("B-missing")) + "x", m));
  EXPECT_EQ(m.loadErrorStage, "  Open001");
}

// Every cut of a file fails in the stage that needed the missing bytes.
TEST_F(TxdFileTest, FilesCutAtEverySectionBoundary) {
  for (const bool binary : {true, false}) {
    TxdFixture f = SmallTxd(binary, 2);
    SetKey(f, "Marks", "2");
    f.markers = {{1, 2, 3}, {2, 3, 4}};
    const QByteArray full = TxdBytes(f);
    // "END,\r\n" is 6 bytes long, so headerEnd is the first byte after the header.
    const int headerEnd = int(full.indexOf("END,\r\n")) + 6;
    std::vector<std::pair<int, const char*>> cuts = {{0, "  Header001"},
                                                     {headerEnd / 2, "  Header001"},
                                                     {headerEnd - 3, "  Header001"}};
    if (binary) {
      // The tail is located from the end: a file shorter than it fails.
      cuts.push_back({headerEnd, "  Data001"});
      // 1538 bytes is one 769-value block of 16-bit samples, still short of the five blocks the
      // tail needs.
      cuts.push_back({headerEnd + 1538, "  Data001"});
    } else {
      std::vector<int> rowEnds;  // after each of the five rows
      for (int at = headerEnd; rowEnds.size() < 5;) {
        at = int(full.indexOf("\r\n", at)) + 2;
        rowEnds.push_back(at);
      }
      cuts.push_back({headerEnd, "  Data101"});
      cuts.push_back({headerEnd + 100, "  Data101"});
      // After the fourth row, trace 2 is missing and the read fails at Data101. After all five
      // rows only the markers are missing, and it fails at Data102.
      cuts.push_back({rowEnds[3], "  Data101"});
      cuts.push_back({rowEnds[4], "  Data102"});
      cuts.push_back({int(full.size()) - 3, "  Data102"});
    }
    for (const auto& [cut, stage] : cuts) {
      SCOPED_TRACE(::testing::Message() << (binary ? "binary" : "text") << " cut " << cut);
      Measurement m;
      EXPECT_FALSE(ReadTxdFile(put(full.left(cut), binary ? "B1.TXD" : "T1.TXD"), m));
      EXPECT_EQ(m.loadErrorStage, stage);
    }
  }
}

// A file whose rest is zero bytes (an interrupted copy, a bad card) fails in the stage
// the zeros begin in, after reading no more than one field's worth of them.
TEST_F(TxdFileTest, ZeroFilledRestFailsWithinOneField) {
  TxdFixture f = SmallTxd(false, 2);
  SetKey(f, "Marks", "1");
  f.markers = {{1, 2, 3}};
  const QByteArray full = TxdBytes(f);
  const int headerEnd = int(full.indexOf("END,\r\n")) + 6;
  const struct {
    const char* what;
    TxdTail tail;
    int cut;
    const char* stage;
  } cases[] = {
      {"inside a key", TxdTail::Text, int(full.indexOf("X Data")) + 3, "  Header001"},
      {"inside a key, binary tail", TxdTail::Binary, int(full.indexOf("X Data")) + 3, "  Header001"},
      {"inside a value", TxdTail::Text, int(full.indexOf("X Data Size,")) + 12, "  Header001"},
      {"after END", TxdTail::Text, headerEnd, "  Data101"},
      {"inside a trace", TxdTail::Text, headerEnd + 5000, "  Data101"},
      {"inside the markers", TxdTail::Text, int(full.size()) - 3, "  Data102"},
  };
  // Each cut file is followed by 1 MiB of zeros and read through a QBuffer, so device.pos() shows
  // how far the reader went.
  constexpr qsizetype kZeros = 1 << 20;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QByteArray bytes = full.left(c.cut) + QByteArray(kZeros, '\0');
    QBuffer device(&bytes);
    ASSERT_TRUE(device.open(QIODevice::ReadOnly));
    Measurement m;
    EXPECT_FALSE(ReadTxdDevice(device, c.tail, m));
    EXPECT_EQ(m.loadErrorStage, c.stage);
    // At most one field and one read-ahead piece of the zeros.
    EXPECT_LT(device.pos(), c.cut + kTxdMaxFieldBytes + (qint64(1) << 16) + 1);
  }

  // Blanks count as well; a field of what the device writes still reads.
  QByteArray blanks = full;
  // Adds kTxdMaxFieldBytes + 1 blanks after END, making one field one byte too long.
  blanks.insert(headerEnd, QByteArray(kTxdMaxFieldBytes + 1, ' '));
  Measurement m;
  EXPECT_FALSE(ReadTxdFile(put(blanks, QStringLiteral("T0003.TXD")), m));
  EXPECT_EQ(m.loadErrorStage, "  Data101");
  TxdFixture note = SmallTxd(true);
  // A NOTE of exactly kTxdMaxFieldBytes must still read whole, so the limit admits its own size.
  SetKey(note, "NOTE", std::string(kTxdMaxFieldBytes, 'n'));
  EXPECT_TRUE(ReadTxdFile(put(note), m));
  EXPECT_EQ(m.dataInfo.Note.size(), kTxdMaxFieldBytes);
}

// advanceRead is called once per trace with its number, and advanceUpsample once per upsampled
// row. Row −3 is absent because it is never doubled.
TEST_F(TxdFileTest, ReportsTracesAndRows) {
  struct Recorder : LoadObserver {
    std::vector<int> read, rows;
    void advanceRead(int t) override { read.push_back(t); }
    void advanceUpsample(int r) override { rows.push_back(r); }
  };
  for (const bool binary : {true, false}) {
    Recorder obs;
    Measurement m;
    ASSERT_TRUE(ReadTxdFile(put(SmallTxd(binary, 2)), m, obs));
    EXPECT_EQ(obs.read, (std::vector<int>{1, 2}));
    EXPECT_EQ(obs.rows, (std::vector<int>{-1, 0, 1, 2}));
  }
}

// One realistic scene written as ZTX and as both TXD tails reads into the same traces.
TEST_F(TxdFileTest, RealisticScanReadsAlikeInEveryFormat) {
  fixtures::ScanScene scene;
  scene.traces = 300;
  // The same scene written as ZTX and in both TXD tails must give equal matrices.
  scene.rebars = {{60, 150}, {200, 400, -7000}};
  Measurement ztx, binary, text;
  const QString z = dir_.filePath(QStringLiteral("Z.ZTX"));
  ASSERT_TRUE(fixtures::WriteZtxFixture(z, fixtures::RealisticZtx(scene)));
  ASSERT_TRUE(ReadZtxFile(z, ztx));
  ASSERT_TRUE(ReadTxdFile(put(fixtures::RealisticTxd(scene, true)), binary));
  ASSERT_TRUE(ReadTxdFile(put(fixtures::RealisticTxd(scene, false)), text));
  // Compares the row ranges, then byteSize / 4 values, one per int32 sample.
  const auto same = [](const TraceMatrix& a, const TraceMatrix& b) {
    return a.firstRow() == b.firstRow() && a.lastRow() == b.lastRow() &&
           std::equal(a.data(), a.data() + a.byteSize() / 4, b.data());
  };
  EXPECT_TRUE(same(ztx.raw768M50, binary.raw768M50));
  EXPECT_TRUE(same(binary.raw768M50, text.raw768M50));
  EXPECT_TRUE(same(ztx.raw1536M50, text.raw1536M50));
  // The hyperbola's apex: the strongest sample of trace 60 lies near its depth.
  const int32_t* apex = binary.raw768M50.row(60);
  EXPECT_NEAR(std::max_element(apex + 120, apex + 769) - apex, 150, 6);
}

}  // namespace
}  // namespace tq
