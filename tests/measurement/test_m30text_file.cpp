// M30 text data file: header map, 12-bit unpacking, block area, markers, hexadecimal
// variant, bad input.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

#include "fixtures/m30_text_fixture.h"
#include "measurement/m30_text_file.h"
#include "measurement/wqd_file.h"

namespace tq {
namespace {

using fixtures::M30HeaderLine;
using fixtures::M30Row;
using fixtures::M30TextDescription;
using fixtures::MakeM30TextFile;

// Fills all 512 samples with a ramp that % 4096 keeps inside 12 bits, so every value fits one
// packed field. For example, seed 2 gives 202, 209, 216 and so on, and each seed gives a different
// row.
M30Row RampRow(int flag, int seed) {
  M30Row row;
  row.flag = flag;
  for (int s = 0; s < 512; ++s) row.samples[size_t(s)] = (seed * 101 + s * 7) % 4096;
  return row;
}

// n traces, block 0 flag 255, block 1 flag 64, traces flag 0.
M30TextDescription SmallFile(int n = 3) {
  // Blocks are written in file order: the two reference blocks first, then trace t from seed t +
  // 1, so blocks[t + 1] is what row t must hold.
  M30TextDescription d;
  d.headerLines = fixtures::StandardM30Header(n);
  d.blocks.push_back(RampRow(255, 0));
  d.blocks.push_back(RampRow(64, 1));
  for (int t = 1; t <= n; ++t) d.blocks.push_back(RampRow(0, t + 1));
  return d;
}

// The default name does not begin with T, so these reads take the packed binary variant; the
// hexadecimal tests pass a name beginning with T instead.
bool Read(const QByteArray& bytes, Measurement& m, const QString& name = "SCAN.001") {
  return ReadM30TextBytes(bytes, name, m);
}

// Column 0 of a row holds the block's flag and columns 1..512 its samples. ASSERT stops at the
// first wrong sample, so a bad row reports once rather than 512 times.
void ExpectRow(const Measurement& m, int r, const M30Row& row) {
  EXPECT_EQ(m.raw512M30.at(r, 0), row.flag) << "row " << r;
  for (int s = 1; s <= 512; ++s) ASSERT_EQ(m.raw512M30.at(r, s), row.samples[size_t(s - 1)]) << r << "," << s;
}

// The expected pairs show how three bytes hold two 12-bit values. The first value is the high
// nibble of b0 placed above b1. The second is the low nibble of b0 placed above b2. So 12 34 56
// gives 0x134 and 0x256, and 0F 00 80 gives 0 and 0xF80, which is 3968.
TEST(M30TextFile, UnpacksTwelveBitPairs) {
  struct Vector {
    uint8_t b0, b1, b2;
    int32_t first, second;
  };
  for (const Vector& v : {Vector{0x12, 0x34, 0x56, 0x134, 0x256}, Vector{0xFF, 0xFF, 0xFF, 4095, 4095},
                          Vector{0x0F, 0x00, 0x80, 0, 3968}, Vector{0x00, 0x00, 0x00, 0, 0}}) {
    int32_t a = -1, b = -1;
    UnpackM30Pair(v.b0, v.b1, v.b2, a, b);
    EXPECT_EQ(a, v.first);
    EXPECT_EQ(b, v.second);
  }
  // The same bytes as the first pair of trace 1 in a file.
  M30TextDescription d = SmallFile(1);
  QByteArray file = MakeM30TextFile(d);
  // Each block is one flag byte plus 512 twelve-bit samples packed into 768 bytes, 769 in all.
  // With one trace, the last block is trace 1, so size − 769 is its flag byte and + 1 is its first
  // sample byte.
  const qsizetype trace1 = file.size() - 769 + 1;
  file[trace1] = char(0x12);
  file[trace1 + 1] = char(0x34);
  file[trace1 + 2] = char(0x56);
  Measurement m;
  ASSERT_TRUE(Read(file, m));
  // 308 and 598 are 0x134 and 0x256, the values the first vector unpacks to.
  EXPECT_EQ(m.raw512M30.at(1, 1), 308);
  EXPECT_EQ(m.raw512M30.at(1, 2), 598);
}

TEST(M30TextFile, ReadsRowsHeaderAndUpsampledTraces) {
  M30TextDescription d = SmallFile(3);
  d.gap = "\x01\x02\x03";  // the three bytes after the end line are not used
  // Blocks 3 and 4 are traces 2 and 3.
  d.blocks[3].flag = 48;
  d.blocks[4].flag = 16;
  QByteArray file = MakeM30TextFile(d);
  // Text after the last block must neither fail the read nor reach any row.
  file += "bytes after the last block are not used";
  Measurement m;
  // No header line sets Note, so the read must leave the preset value in place.
  m.dataInfo.Note = "kept";
  ASSERT_TRUE(Read(file, m));
  ExpectRow(m, 0, d.blocks[0]);
  // Block 1 goes to row −1 and block 0 to row 0, while the traces fill rows 1..n.
  ExpectRow(m, -1, d.blocks[1]);
  for (int t = 1; t <= 3; ++t) ExpectRow(m, t, d.blocks[size_t(t + 1)]);
  EXPECT_EQ(m.dataInfo.ProcessingLine, 3);  // the later of the flags 48 and 16

  const DataInfo& di = m.dataInfo;
  EXPECT_EQ(di.Date, "2024/05/13");
  EXPECT_EQ(di.Time, "10:20:30");
  EXPECT_EQ(di.DataNo, 12);
  EXPECT_EQ(di.TraceCount, 3);
  EXPECT_EQ(di.XScale, 0);
  EXPECT_EQ(di.Er, 8.0);
  EXPECT_EQ(di.DepthIndex, 3);
  EXPECT_EQ(di.ViewRange, 1);
  EXPECT_EQ(di.Search, "INT");
  EXPECT_EQ(di.Processing, 1);
  EXPECT_EQ(di.Gain, 3);
  EXPECT_EQ(di.Stc, 0);
  EXPECT_EQ(di.Color, 0);
  EXPECT_EQ(di.Direction, 1);
  EXPECT_EQ(di.Note, "kept");

  // textHeader keeps the header text as read, with its CRLF line ends and the END line included.
  EXPECT_TRUE(m.textHeader.startsWith("QTZ-M30 Measurement Data\r\nDATE : 2024/05/13\r\n"));
  EXPECT_TRUE(m.textHeader.endsWith("Y unit : cm\r\nEND\r\n"));

  // The 1024 matrix covers rows −1..3, each with 1025 columns made by doubling the 512-sample row
  // through UpsampleTrace. Row 2 is compared against a fresh call on the same input.
  ASSERT_EQ(m.raw1024M30.firstRow(), -1);
  ASSERT_EQ(m.raw1024M30.lastRow(), 3);
  std::vector<int32_t> doubled(1025);
  UpsampleTrace(m.raw512M30.row(2), doubled.data(), 512);
  for (int c = 0; c <= 1024; ++c) ASSERT_EQ(m.raw1024M30.at(2, c), doubled[size_t(c)]);
  // The processed copies start at row 1 and leave out the reference rows.
  EXPECT_EQ(m.processed512M30.firstRow(), 1);
  EXPECT_EQ(m.processed1024M30.lastRow(), 3);
  // A successful read gives 43 marker slots, as MarkersFillFortyThreeSlots also checks.
  EXPECT_EQ(m.markersM30.size(), 43u);
}

// Each case reads a file whose header is only the trace count plus the case's lines, then checks
// the fields those lines map to. Keys match in any letter case, and lines without a key are
// skipped. The order of disp.color and amplitude lines matters: COLOR2 then offset gives 3, while
// the other order gives 2. DATA # rounds half to even, so 12.5 gives 12 and 13.5 gives 14.
TEST(M30TextFile, HeaderLinesAsTheReaderMapsThem) {
  struct Case {
    std::vector<QByteArray> lines;
    std::function<void(const DataInfo&)> check;
  };
  auto line = M30HeaderLine;
  const std::vector<Case> cases = {
      {{line("Y SCALE :", 11, "6.8")}, [](const DataInfo& d) { EXPECT_EQ(d.Er, 6.8); EXPECT_EQ(d.DepthIndex, 5); }},
      {{line("Y SCALE :", 11, "7.0")}, [](const DataInfo& d) { EXPECT_EQ(d.Er, 7.0); EXPECT_EQ(d.DepthIndex, 8); }},
      {{line("y scale :", 11, "8ns")}, [](const DataInfo& d) { EXPECT_EQ(d.Er, 0.0); EXPECT_EQ(d.DepthIndex, 7); }},
      {{line("X SCALE :", 11, "Time")}, [](const DataInfo& d) { EXPECT_EQ(d.XScale, 1); }},
      {{line("SCALE RANGE :", 15, "6NSW")}, [](const DataInfo& d) { EXPECT_EQ(d.ViewRange, 4); }},
      {{line("SCALE RANGE :", 15, "4ns")}, [](const DataInfo& d) { EXPECT_EQ(d.ViewRange, 0); }},
      {{line("SCALE RANGE :", 15, "5NS")}, [](const DataInfo& d) { EXPECT_EQ(d.ViewRange, 1); }},
      {{line("disp.color :", 14, "COLOR2"), line("amplitude :", 13, "offset")},
       [](const DataInfo& d) { EXPECT_EQ(d.Color, 3); }},
      {{line("amplitude :", 13, "offset"), line("disp.color :", 14, "COLOR2")},
       [](const DataInfo& d) { EXPECT_EQ(d.Color, 2); }},
      {{line("disp.color :", 14, "MONOCHROME2")}, [](const DataInfo& d) { EXPECT_EQ(d.Color, 8); }},
      {{line("disp.color :", 14, "COLOR9")}, [](const DataInfo& d) { EXPECT_EQ(d.Color, 0); }},
      {{line("disp.direction :", 18, "invert")}, [](const DataInfo& d) { EXPECT_EQ(d.Direction, 0); }},
      {{line("DIRE :", 8, " 0 ")}, [](const DataInfo& d) { EXPECT_EQ(d.Direction, 0); }},
      {{line("Gain :", 8, "+1D")}, [](const DataInfo& d) { EXPECT_EQ(d.Gain, 4); EXPECT_EQ(d.Stc, 1); }},
      {{line("Gain :", 8, "-2s")}, [](const DataInfo& d) { EXPECT_EQ(d.Gain, 1); EXPECT_EQ(d.Stc, 0); }},
      {{line("Gain :", 8, "X")}, [](const DataInfo& d) { EXPECT_EQ(d.Gain, 3); EXPECT_EQ(d.Stc, 0); }},
      {{line("PRCS :", 8, "Peak_sub")}, [](const DataInfo& d) { EXPECT_EQ(d.Processing, 3); EXPECT_EQ(d.Peak, 1); }},
      {{line("PRCS :", 8, "USER")}, [](const DataInfo& d) { EXPECT_EQ(d.Processing, 5); EXPECT_EQ(d.Peak, 0); }},
      {{line("SEARCH MODE :", 15, "INT ")}, [](const DataInfo& d) { EXPECT_EQ(d.Processing, 1); EXPECT_EQ(d.Search, "INT "); }},
      {{line("SEARCH MODE :", 15, "MANUAL")}, [](const DataInfo& d) { EXPECT_EQ(d.Processing, 5); }},
      {{line("X unit :", 10, "in"), line("Y unit :", 10, "mm")},
       [](const DataInfo& d) { EXPECT_EQ(d.XUnit, "inch"); EXPECT_EQ(d.YUnit, "mm"); }},
      {{line("X SCALE ADJUST :", 18, "-5")}, [](const DataInfo& d) { EXPECT_EQ(d.XAdjust, -5); }},
      {{line("DATA # :", 10, "12.5")}, [](const DataInfo& d) { EXPECT_EQ(d.DataNo, 12); }},
      {{line("DATA # :", 10, "13.5")}, [](const DataInfo& d) { EXPECT_EQ(d.DataNo, 14); }},
      {{"a line of no key", "DATE:  x2"}, [](const DataInfo& d) { EXPECT_EQ(d.Date, "x2"); }},
  };
  for (const Case& c : cases) {
    // The first header line of the case names it in a failure message.
    SCOPED_TRACE(c.lines.front().toStdString());
    M30TextDescription d = SmallFile(1);
    // Replaces the whole standard header so only the case's lines can set fields. X DATA SIZE 1
    // matches the one trace that SmallFile(1) writes.
    d.headerLines = {M30HeaderLine("X DATA SIZE:", 14, "1")};
    d.headerLines.insert(d.headerLines.end(), c.lines.begin(), c.lines.end());
    Measurement m;
    m.dataInfo.Color = 7;  // the reader starts from gradation 0, direction 1
    m.dataInfo.Direction = 0;
    m.dataInfo.Gain = 3;
    ASSERT_TRUE(Read(MakeM30TextFile(d), m));
    c.check(m.dataInfo);
  }
}

// Flags one below the expected ones (254 and 63) must leave rows 0 and −1 zero in both matrices.
// Trace 1 must still be read from block 2.
TEST(M30TextFile, ReferenceRowsNeedTheirFlags) {
  M30TextDescription d = SmallFile(1);
  d.blocks[0].flag = 254;
  d.blocks[1].flag = 63;
  Measurement m;
  ASSERT_TRUE(Read(MakeM30TextFile(d), m));
  for (int r : {0, -1}) {
    for (int c = 0; c <= 512; ++c) ASSERT_EQ(m.raw512M30.at(r, c), 0);
    for (int c = 0; c <= 1024; ++c) ASSERT_EQ(m.raw1024M30.at(r, c), 0);
  }
  ExpectRow(m, 1, d.blocks[2]);
}

// Double-byte text in the header must not shift where the blocks begin, so trace 2 still reads
// from block 3. The text header must hold the characters decoded, not their raw bytes.
TEST(M30TextFile, BlocksFollowAHeaderWithDoubleByteText) {
  M30TextDescription d = SmallFile(2);
  d.headerLines.push_back("COMMENT : \x93\xfa\x96\x7b\x8c\xea");  // three double-byte characters
  Measurement m;
  ASSERT_TRUE(Read(MakeM30TextFile(d), m));
  ExpectRow(m, 2, d.blocks[3]);
  EXPECT_TRUE(m.textHeader.contains(QString::fromUtf8("日本語")));
}

// Chopping 769 + 100 bytes removes all of trace 4 and the last 100 bytes of trace 3, leaving its
// flag and 668 sample bytes. The 222 whole pairs in 666 of those bytes cover samples 1 to 444, so
// sample 512 has no bytes and reads 0. The read still succeeds.
TEST(M30TextFile, AShortFileGivesZeroTraces) {
  M30TextDescription d = SmallFile(4);
  QByteArray file = MakeM30TextFile(d);
  file.chop(769 + 100);  // trace 3 cut inside, trace 4 missing
  Measurement m;
  ASSERT_TRUE(Read(file, m));
  ExpectRow(m, 2, d.blocks[3]);
  EXPECT_EQ(m.raw512M30.at(3, 1), d.blocks[4].samples[0]);
  EXPECT_EQ(m.raw512M30.at(3, 512), 0);
  for (int c = 0; c <= 512; ++c) ASSERT_EQ(m.raw512M30.at(4, c), 0);
}

// Marker numbers count from 1 into slots 0..42, so MarkX3 sets slot 2 and MarkX43 sets slot 42. Y
// values are read one higher and then rounded: 15 gives 16, and 0.5 gives 2. A slot that no line
// names stays empty at 0, 0.
TEST(M30TextFile, MarkersFillFortyThreeSlots) {
  M30TextDescription d = SmallFile(1);
  d.headerLines.push_back("MarkX3:120");
  d.headerLines.push_back("MarkY3: 15");
  d.headerLines.push_back("MarkX43:7");
  d.headerLines.push_back("MarkY1:0.5");  // 1.5 rounds to 2
  Measurement m;
  ASSERT_TRUE(Read(MakeM30TextFile(d), m));
  ASSERT_EQ(m.markersM30.size(), 43u);
  EXPECT_EQ(m.markersM30[2].X, 120);
  EXPECT_EQ(m.markersM30[2].Y, 16);
  EXPECT_EQ(m.markersM30[42].X, 7);
  EXPECT_EQ(m.markersM30[0].Y, 2);
  EXPECT_TRUE(m.markersM30[1].isEmpty());
  EXPECT_EQ(m.markersM30[1].X, 0);
  EXPECT_EQ(m.markersM30[1].Y, 0);
}

// A name beginning with T or t selects the hexadecimal variant, with one byte value per CRLF line,
// built from the same description as the packed file.
TEST(M30TextFile, HexadecimalVariantForNamesBeginningWithT) {
  M30TextDescription d = SmallFile(2);
  d.hex = true;
  const QByteArray file = MakeM30TextFile(d);
  for (const QString name : {"T0001.M30", "t0001.m30"}) {
    Measurement m;
    ASSERT_TRUE(Read(file, m, name));
    ExpectRow(m, 0, d.blocks[0]);
    ExpectRow(m, 2, d.blocks[3]);
  }
  // Lower-case digits and leading zeros read too; a short file leaves zeros.
  M30TextDescription h = SmallFile(1);
  h.hex = true;
  // With no blocks written, the appended lines are the whole data. "ff" is block 0's flag, and the
  // next three lines are its first sample bytes, which unpack as in the binary case. Nothing
  // follows, so row 1 keeps its flag at 0.
  h.blocks.clear();
  const QByteArray small = MakeM30TextFile(h) + "ff\r\n0a\r\n00F\r\n";
  Measurement m;
  ASSERT_TRUE(Read(small, m, "T1.000"));
  EXPECT_EQ(m.raw512M30.at(0, 0), 255);
  EXPECT_EQ(m.raw512M30.at(0, 1), 0x00F);  // bytes 0x0A 0x0F 0x00
  EXPECT_EQ(m.raw512M30.at(0, 2), 0xA00);
  EXPECT_EQ(m.raw512M30.at(1, 0), 0);

  // The file through its path decides the variant by its name.
  QTemporaryDir dir;
  // ReadM30TextFile takes no name argument, so the T in the file name alone must choose the
  // hexadecimal variant.
  ASSERT_TRUE(fixtures::WriteFixtureFile(dir.filePath("T0001.M30"), file));
  Measurement fromPath;
  ASSERT_TRUE(ReadM30TextFile(dir.filePath("T0001.M30"), fromPath));
  ExpectRow(fromPath, 1, d.blocks[2]);
}

// Every case must fail and leave the measurement as it was. The signature and END line must match
// in capitals, and a trace count of 0 or 32768 fails. Values that are not numbers fail, and marker
// numbers outside 1..43 fail. Marker Y 2147483647 fails because it is read one higher. In
// hexadecimal files each line must hold one byte value, no line may be empty, and there may be no
// more lines than blocks.
TEST(M30TextFile, BadInputFailsAndLeavesTheMeasurementAsItWas) {
  const M30TextDescription base = SmallFile(1);
  const QByteArray good = MakeM30TextFile(base);
  // Copies the one-trace good file, adding header lines after the standard ones and swapping the
  // end line, so any failure comes from that change alone.
  auto withLines = [&](std::vector<QByteArray> extra, QByteArray endLine = "END") {
    M30TextDescription d = base;
    d.headerLines.insert(d.headerLines.end(), extra.begin(), extra.end());
    d.endLine = endLine;
    return MakeM30TextFile(d);
  };
  M30TextDescription noCount = base;
  noCount.headerLines.erase(noCount.headerLines.begin() + 3);  // the X DATA SIZE line
  M30TextDescription hex = base;
  hex.hex = true;
  const QByteArray hexFile = MakeM30TextFile(hex);

  struct Bad {
    std::string name;
    QByteArray bytes;
    QString fileName = "SCAN.001";
  };
  std::vector<Bad> bad = {
      {"empty", QByteArray()},
      {"signature in small letters", QByteArray(good).replace("QTZ-M30 Measurement Data", "qtz-m30 measurement data")},
      {"no end line", QByteArray(good).replace("\r\nEND\r\n", "\r\nEDN\r\n")},
      {"no trace count", MakeM30TextFile(noCount)},
      {"trace count 0", withLines({M30HeaderLine("X DATA SIZE:", 14, "0")})},
      {"trace count beyond 16 bits", withLines({M30HeaderLine("X DATA SIZE:", 14, "32768")})},
      {"data number no number", withLines({M30HeaderLine("DATA # :", 10, "twelve")})},
      {"direction empty", withLines({"DIRE"})},
      {"adjust beyond 16 bits", withLines({M30HeaderLine("X SCALE ADJUST :", 18, "-32769")})},
      {"Y scale no number", withLines({M30HeaderLine("Y SCALE :", 11, "abc")})},
      {"marker 44", withLines({"MarkX44:1"})},
      {"marker 0", withLines({"MarkY0:1"})},
      {"marker without colon", withLines({"MarkX3 120"})},
      {"marker value no number", withLines({"MarkX3:x"})},
      {"marker Y beyond 32 bits", withLines({"MarkY3:2147483647"})},
      {"end line in small letters", withLines({}, "End")},
      {"hex: line 100", hexFile + "100\r\n", "T.001"},
      {"hex: empty line", hexFile + "\r\n", "T.001"},
      {"hex: not hexadecimal", QByteArray(hexFile).replace("\r\nFF\r\n", "\r\nFG\r\n"), "T.001"},
      {"hex: more lines than blocks", hexFile + "0\r\n0\r\n", "T.001"},
      {"hex: end line with more text", withLines({}, "END OF HEADER") + "0\r\n", "T.001"},
  };
  // Cut at every line of the header: no end line.
  for (qsizetype at = good.indexOf("\r\n"); at >= 0 && at < good.indexOf("\r\nEND\r\n");
       at = good.indexOf("\r\n", at + 2))
    bad.push_back({"cut at byte " + std::to_string(at), good.left(at + 2)});

  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    Measurement m;
    // The reader sets Color on success, so a partial read before failing would show here.
    m.dataInfo.Color = 5;
    EXPECT_FALSE(Read(b.bytes, m, b.fileName));
    EXPECT_EQ(m.dataInfo.Color, 5);
    EXPECT_EQ(m.dataInfo.TraceCount, 0);
    EXPECT_TRUE(m.raw512M30.empty());
    EXPECT_TRUE(m.markersM30.empty());
    EXPECT_TRUE(m.textHeader.isEmpty());
    // The M30 reader names no error stage on failure, unlike the TXD reader.
    EXPECT_TRUE(m.loadErrorStage.isEmpty());
  }
  QTemporaryDir dir;
  // A missing file, a folder and an endless device must each fail through the path entry too.
  for (const QString& path : {dir.filePath("SCAN.001"), dir.path(), QStringLiteral("/dev/zero")}) {
    Measurement m;
    EXPECT_FALSE(ReadM30TextFile(path, m)) << path.toStdString();
  }
}

// Trace 300 must be the file's last block, and marker slot 1 must come from the fixture's rebars.
TEST(M30TextFile, RealisticScanReadsBack) {
  const std::vector<fixtures::M30Rebar> rebars = {{40, 120, 900}, {150, 200, 800}};
  const M30TextDescription d = fixtures::RealisticM30Text(300, rebars);
  Measurement m;
  ASSERT_TRUE(Read(MakeM30TextFile(d), m));
  EXPECT_EQ(m.dataInfo.TraceCount, 300);
  EXPECT_EQ(m.raw512M30.at(0, 0), 255);
  EXPECT_EQ(m.raw512M30.at(-1, 0), 64);
  ExpectRow(m, 300, d.blocks.back());
  EXPECT_EQ(m.markersM30[1].X, 150);
  EXPECT_EQ(m.markersM30[1].Y, 399);
}

// Reads an M30 text file, saves it as WQD and reads that back. Header fields, all 43 markers and
// every raw1024 row from −1 to 20 must survive the round trip.
TEST(M30TextFile, SavedAsWqdReadsBackTheSame) {
  M30TextDescription d = fixtures::RealisticM30Text(20, {{5, 80, 900}, {12, 150, 700}});
  d.headerLines.push_back(M30HeaderLine("disp.color :", 14, "COLOR3"));
  d.headerLines.push_back(M30HeaderLine("Y SCALE :", 11, "6.2"));
  Measurement m;
  m.fileType = kFileTypeM30Text;
  ASSERT_TRUE(Read(MakeM30TextFile(d), m));
  m.snapshotFileViewSettings();
  QTemporaryDir dir;
  const QString path = dir.filePath("SAVED.WQD");
  ASSERT_TRUE(WriteWqdFile(path, m));
  // Writing switches the measurement's file type to WQD.
  EXPECT_EQ(m.fileType, kFileTypeWqd);

  Measurement back;
  ASSERT_TRUE(ReadWqdFile(path, back));
  // 4, 6 and 6.2 follow from the COLOR3 and Y SCALE 6.2 lines added after the fixture's header.
  EXPECT_EQ(back.dataInfo.Color, 4);
  EXPECT_EQ(back.dataInfo.DepthIndex, 6);
  EXPECT_EQ(back.dataInfo.Er, 6.2);
  EXPECT_EQ(back.dataInfo.TraceCount, 20);
  EXPECT_EQ(back.dataInfo.Date, "2024/05/13");
  ASSERT_EQ(back.markersM30.size(), 43u);
  for (size_t i = 0; i < 43; ++i) {
    EXPECT_EQ(back.markersM30[i].X, m.markersM30[i].X);
    EXPECT_EQ(back.markersM30[i].Y, m.markersM30[i].Y);
  }
  for (int r = -1; r <= 20; ++r)
    for (int c = 0; c <= 1024; ++c) ASSERT_EQ(back.raw1024M30.at(r, c), m.raw1024M30.at(r, c));
}

}  // namespace
}  // namespace tq
