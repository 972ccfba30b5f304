// WQD data file: read, write, round trip, the failures of bad input, the atomic save.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "fixtures/wqd_fixture.h"
#include "measurement/wqd_file.h"

namespace tq {
namespace {

using fixtures::M30Row;
using fixtures::MakeWqdFile;
using fixtures::WqdDescription;

// Builds n + 2 rows, because a file with n traces also holds rows -1 and 0. Rows 0 and 1 get flags
// 64 and 255 and each later row its own index. Every sample stays in 0..4095, so it fits the
// file's 16-bit words; for r = 2 and s = 1 the sample is 74 + 11 = 85.
std::vector<M30Row> RampRows(int n) {
  std::vector<M30Row> rows(size_t(n) + 2);
  for (size_t r = 0; r < rows.size(); ++r) {
    rows[r].flag = r == 0 ? 64 : r == 1 ? 255 : int(r);
    for (int s = 0; s < 512; ++s) rows[r].samples[size_t(s)] = int32_t((r * 37 + size_t(s) * 11) % 4096);
  }
  return rows;
}

// One marker at X 40 with a stored Y of 299, which the reader turns into Y 300.
WqdDescription SmallWqd(int n = 2) {
  WqdDescription d;
  d.rows = RampRows(n);
  d.markers = {{40, 299}};
  return d;
}

// Replaces the value of the first record that starts with the quoted key and a comma, up to the
// next CRLF, and keeps that line break. A value holding CRLFs therefore adds lines. For MARKER
// only the count line changes, and the existing marker lines follow the new text.
QByteArray SetRecord(QByteArray file, const QByteArray& key, const QByteArray& value) {
  const QByteArray start = "\"" + key + "\",";
  const qsizetype at = file.indexOf(start);
  EXPECT_GE(at, 0) << key.constData();
  const qsizetype end = file.indexOf("\r\n", at);
  file.replace(at + start.size(), end - at - start.size(), value);
  return file;
}

TEST(WqdFile, ReadsEveryRecordAndWritesTheSameBytesAgain) {
  WqdDescription d = SmallWqd(3);
  d.note = "line one\r\n\x93\xfa\x96\x7b";  // a line break and two double-byte characters
  d.date = "2023/11/02 14:05:09";
  d.time = "14:05";
  d.dataNo = -7;
  d.xScale = 1;
  d.xAdjust = -12;
  d.gain = 4;
  d.af = 1;
  d.depth = 5;
  d.e = "6.8";
  d.color = 13;
  d.dir = 0;
  d.range = 4;
  d.proc = 5;
  d.search = "USER";
  d.peak = 1;
  d.ref = 2;
  d.xUnit = "inch";
  d.yUnit = "mm";
  d.markers = {{40, 299}, {0, -1}, {2, 1023}};
  const QByteArray file = MakeWqdFile(d);

  Measurement m;
  ASSERT_TRUE(ReadWqdBytes(file, m));
  const DataInfo& di = m.dataInfo;
  EXPECT_EQ(di.Note, QString::fromUtf8("line one\r\n日本"));
  EXPECT_EQ(di.Date, "2023/11/02 14:05:09");
  EXPECT_EQ(di.Time, "14:05");
  EXPECT_EQ(di.DataNo, -7);
  EXPECT_EQ(di.TraceCount, 3);
  EXPECT_EQ(di.XScale, 1);
  EXPECT_EQ(di.XAdjust, -12);
  EXPECT_EQ(di.Gain, 4);
  // AF is read into Stc, DEPTH into DepthIndex and E into Er; COLOR 13 becomes colour 3.
  EXPECT_EQ(di.Stc, 1);
  EXPECT_EQ(di.DepthIndex, 5);
  EXPECT_DOUBLE_EQ(di.Er, 6.8);
  EXPECT_EQ(di.Color, 3);
  EXPECT_EQ(di.Direction, 0);
  EXPECT_EQ(di.ViewRange, 4);
  EXPECT_EQ(di.Processing, 5);
  EXPECT_EQ(di.Peak, 1);
  EXPECT_EQ(di.ProcessingLine, 2);
  EXPECT_EQ(di.XUnit, "inch");
  EXPECT_EQ(di.YUnit, "mm");
  ASSERT_EQ(m.markersM30.size(), 3u);
  EXPECT_EQ(m.markersM30[0].X, 40);
  // Marker Y is stored one lower in the file: 299 reads as 300, 1023 as 1024, and the pair 0,-1
  // reads as an empty marker.
  EXPECT_EQ(m.markersM30[0].Y, 300);
  EXPECT_TRUE(m.markersM30[1].isEmpty());
  EXPECT_EQ(m.markersM30[2].Y, 1024);
  // Matrix row r is fixture row r + 1. Column 0 holds its flag and columns 1..512 its samples, so
  // rows -1 and 0 come from the two rows placed before the traces.
  for (int r = -1; r <= 3; ++r)
    for (int c = 0; c <= 512; ++c) {
      const M30Row& row = d.rows[size_t(r + 1)];
      ASSERT_EQ(m.raw512M30.at(r, c), c == 0 ? row.flag : row.samples[size_t(c - 1)]) << r << "," << c;
    }
  // The 1024-column copy spans the same rows -1..3, while the processed matrices start at row 1,
  // the first trace.
  EXPECT_EQ(m.raw1024M30.firstRow(), -1);
  EXPECT_EQ(m.raw1024M30.lastRow(), 3);
  EXPECT_EQ(m.raw1024M30.at(2, 1), m.raw512M30.at(2, 1));
  EXPECT_EQ(m.processed512M30.firstRow(), 1);
  EXPECT_EQ(m.processed1024M30.lastRow(), 3);
  // A WQD load leaves the M50 matrix empty.
  EXPECT_TRUE(m.raw768M50.empty());

  // Taking the view settings into the file fields first is what lets PackWqdFile give back exactly
  // the bytes that were read.
  m.snapshotFileViewSettings();
  const auto packed = PackWqdFile(m);
  ASSERT_TRUE(packed.has_value());
  EXPECT_EQ(*packed, file);

  QTemporaryDir dir;
  const QString path = dir.filePath("SCAN.WQD");
  // fileType is set to another type so the test can see the successful write switch it to
  // kFileTypeWqd.
  m.fileType = kFileTypeM30Text;
  ASSERT_TRUE(WriteWqdFile(path, m));
  EXPECT_EQ(m.fileType, kFileTypeWqd);
  QFile written(path);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  EXPECT_EQ(written.readAll(), file);

  Measurement again;
  ASSERT_TRUE(ReadWqdFile(path, again));
  EXPECT_EQ(again.dataInfo.Note, di.Note);
}

TEST(WqdFile, TwoTracesAndOneMarkerMakeTwentyFourLinesAndFourRows) {
  Measurement m;
  ASSERT_TRUE(ReadWqdBytes(MakeWqdFile(SmallWqd(2)), m));
  m.snapshotFileViewSettings();
  const QByteArray out = *PackWqdFile(m);
  // 15 is the length of the MAINDATA record with its CRLF, so textEnd is the offset where the rows
  // begin.
  const qsizetype textEnd = out.indexOf("\"MAINDATA\",\"\"\r\n") + 15;
  EXPECT_EQ(out.left(textEnd).count("\r\n"), 24);
  // Two traces plus rows -1 and 0 make four rows of 1026 bytes, that is 513 two-byte words: the
  // flag and 512 samples.
  EXPECT_EQ(out.size() - textEnd, 4 * 1026);
  EXPECT_TRUE(out.startsWith("\"VER\",\"M30\"\r\n"));
  EXPECT_TRUE(out.contains("\r\n40,299\r\n"));
}

TEST(WqdFile, HeaderRecordsAsTheReaderMapsThem) {
  struct Case {
    const char* key;
    QByteArray value;
    std::function<void(const Measurement&)> check;
  };
  // DATA " 2.5 " reading as 2 and "3.5" as 4 shows that blanks are trimmed and halves round to
  // even. REF 70000 shows REF is not held to 16 bits. Dates become yyyy/MM/dd, with hh:mm:ss when
  // a time is given, and the 00:00:00 case reads as the date alone.
  const std::vector<Case> cases = {
      {"COLOR", "13", [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Color, 3); }},
      // Codes above 9 carry the colour plus 10; 9 and below are the colour itself.
      {"COLOR", "10", [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Color, 0); }},
      {"COLOR", "9", [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Color, 9); }},
      {"COLOR", "5", [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Color, 5); }},
      {"NOTE", "\"a@@b@@\"", [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Note, "a\r\nb\r\n"); }},
      {"DATE", "\"2024/5/3\"", [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Date, "2024/05/03"); }},
      {"DATE", "\"2024-05-03 00:00:00\"",
       [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Date, "2024/05/03"); }},
      {"DATE", "\"2024/05/03 7:08\"",
       [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Date, "2024/05/03 07:08:00"); }},
      // A date text the reader cannot convert is kept as it stands.
      {"DATE", "\"Mon 13th\"", [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Date, "Mon 13th"); }},
      {"DATE", "\"2024/02/30\"", [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Date, "2024/02/30"); }},
      {"E", "6.85", [](const Measurement& m) { EXPECT_DOUBLE_EQ(m.dataInfo.Er, 6.85); }},
      {"E", "0", [](const Measurement& m) { EXPECT_EQ(m.dataInfo.Er, 0.0); }},
      {"DATA", " 2.5 ", [](const Measurement& m) { EXPECT_EQ(m.dataInfo.DataNo, 2); }},
      {"DATA", "3.5", [](const Measurement& m) { EXPECT_EQ(m.dataInfo.DataNo, 4); }},
      {"REF", "70000", [](const Measurement& m) { EXPECT_EQ(m.dataInfo.ProcessingLine, 70000); }},
      // A marker line may spread over two lines: fields are read in order.
      {"MARKER", "1\r\n5\r\n6\r\n7,8",
       [](const Measurement& m) {
         // The count 1 means markers 0 and 1. The fields 5, 6, 7, 8 are taken two at a time
         // whatever the line breaks, giving (5, 6 + 1) and (7, 8 + 1); the old 40,299 line stays
         // after them.
         ASSERT_EQ(m.markersM30.size(), 2u);
         EXPECT_EQ(m.markersM30[0].X, 5);
         EXPECT_EQ(m.markersM30[0].Y, 7);
         EXPECT_EQ(m.markersM30[1].X, 7);
         EXPECT_EQ(m.markersM30[1].Y, 9);
       }},
  };
  const QByteArray file = MakeWqdFile(SmallWqd());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.value.toStdString());
    Measurement m;
    // Each case starts from a fresh Measurement and the unedited file.
    ASSERT_TRUE(ReadWqdBytes(SetRecord(file, c.key, c.value), m));
    c.check(m);
  }
}

TEST(WqdFile, KeysInAnyCaseWithBlanksAndRepeatedKeysInFileOrder) {
  QByteArray file = MakeWqdFile(SmallWqd());
  // Two GAIN records, one with a blank-padded lower-case key and one with a mixed-case key; the
  // reader keeps the later value, 5.
  file.replace("\"GAIN\",3", "\" gain \",2\r\n\"Gain\",5");
  // An unexpected VER value does not stop the read.
  file.replace("\"VER\",\"M30\"", "\"VER\",\"nonsense\"");
  // A SEARCH value the reader does not know leaves Processing at its preset 1, and the unknown key
  // is skipped.
  file.replace("\"SEARCH\",\"INT\"", "\"SEARCH\",\"anything\"\r\n\"UNKNOWN\",\"x\"");
  Measurement m;
  m.dataInfo.Processing = 1;
  ASSERT_TRUE(ReadWqdBytes(file, m));
  EXPECT_EQ(m.dataInfo.Gain, 5);
  EXPECT_EQ(m.dataInfo.Processing, 1);
}

TEST(WqdFile, TheLastTraceFlaggedAsProcessingLineWins) {
  WqdDescription d = SmallWqd(10);
  // Fixture row t + 1 holds trace t. Trace 5 gets flag 48 and trace 9 flag 16, and the reader sets
  // ProcessingLine to 9, not to REF's 3 and not to 5.
  for (auto& row : d.rows) row.flag = 0;
  d.rows[5 + 1].flag = 48;
  d.rows[9 + 1].flag = 16;
  d.ref = 3;
  Measurement m;
  ASSERT_TRUE(ReadWqdBytes(MakeWqdFile(d), m));
  EXPECT_EQ(m.dataInfo.ProcessingLine, 9);
}

TEST(WqdFile, TracesAreTakenFromTheEndOfTheFile) {
  WqdDescription d = SmallWqd(2);
  d.rows[2].samples[0] = -5;  // negative words stay negative
  QByteArray file = MakeWqdFile(d);
  // Text added before MAINDATA and bytes placed between the text and the rows do not move the
  // rows, which are found by their size counted back from the end of the file.
  file.insert(file.indexOf("\"MAINDATA\""), "\"EXTRA\",\"x\"\r\n");
  file.insert(file.size() - 4 * 1026, "padding between text and traces");
  Measurement m;
  ASSERT_TRUE(ReadWqdBytes(file, m));
  // -5 written as a 16-bit word reads back as -5, so words are sign-extended.
  EXPECT_EQ(m.raw512M30.at(1, 1), -5);
  EXPECT_EQ(m.raw512M30.at(2, 512), d.rows[3].samples[511]);
}

TEST(WqdFile, BadInputFailsAndLeavesTheMeasurementAsItWas) {
  const QByteArray good = MakeWqdFile(SmallWqd(2));
  // The rows are read from the end of the file, text part or not: only a file shorter
  // than the rows in all fails.
  const QByteArray text = fixtures::WqdTextPart(SmallWqd(2));
  // The text part plus zeros up to 4 * 1026 - 1 bytes, one byte short of the four rows. Its text
  // part is complete, so only the row size makes it fail.
  const QByteArray shortOfRows = text + QByteArray(4 * 1026 - text.size() - 1, '\0');
  // LC 3 asks for more rows than the file holds. 4294967298 is 2^32 + 2, which would read as the
  // valid count 2 if cut to 32 bits. MARKER 1 needs two marker lines where the file has one. Y
  // 2147483647 plus one leaves 32 bits.
  std::vector<std::pair<std::string, QByteArray>> bad = {
      {"empty", QByteArray()},
      {"one byte shorter than the rows", shortOfRows},
      {"no MAINDATA", QByteArray(good).replace("MAINDATA", "MAINDATX")},
      {"LC 0", SetRecord(good, "LC", "0")},
      {"LC -1", SetRecord(good, "LC", "-1")},
      {"LC beyond the file", SetRecord(good, "LC", "3")},
      {"LC beyond 32 bits", SetRecord(good, "LC", "4294967298")},
      {"LC no number", SetRecord(good, "LC", "\"two\"")},
      {"DATA beyond 16 bits", SetRecord(good, "DATA", "32768")},
      {"XSCA read as 16 bits", SetRecord(good, "XSCA", "70000")},
      {"COLOR no number", SetRecord(good, "COLOR", "1x")},
      {"E no number", SetRecord(good, "E", "\"abc\"")},
      {"E empty", SetRecord(good, "E", "\"\"")},
      {"MARKER -1", SetRecord(good, "MARKER", "-1")},
      {"MARKER more than the lines", SetRecord(good, "MARKER", "2000000000")},
      {"MARKER more than the marker lines", SetRecord(good, "MARKER", "1")},
      {"marker Y beyond 32 bits", SetRecord(good, "MARKER", "0\r\n40,2147483647")},
  };
  // Cut after every record of the text part.
  for (qsizetype at = good.indexOf("\r\n"); at >= 0 && at < good.indexOf("MAINDATA");
       at = good.indexOf("\r\n", at + 2))
    bad.push_back({"cut at byte " + std::to_string(at), good.left(at + 2)});

  // A failed read leaves every field as it was, including the preset note and the zero trace
  // count, and sets no loadErrorStage.
  for (const auto& [name, bytes] : bad) {
    SCOPED_TRACE(name);
    Measurement m;
    m.dataInfo.Note = "before";
    m.dataInfo.TraceCount = 0;
    EXPECT_FALSE(ReadWqdBytes(bytes, m));
    EXPECT_EQ(m.dataInfo.Note, "before");
    EXPECT_EQ(m.dataInfo.TraceCount, 0);
    EXPECT_TRUE(m.raw512M30.empty());
    EXPECT_TRUE(m.markersM30.empty());
    EXPECT_TRUE(m.loadErrorStage.isEmpty());
  }
  // Paths that are no readable regular file: missing, a folder, an endless device.
  QTemporaryDir dir;
  // The reader must refuse each of these paths, including /dev/zero, which has no end.
  for (const QString& path : {dir.filePath("none.WQD"), dir.path(), QStringLiteral("/dev/zero")}) {
    Measurement m;
    EXPECT_FALSE(ReadWqdFile(path, m)) << path.toStdString();
  }
}

TEST(WqdFile, SinglesAreWrittenWithAtMostSevenDigits) {
  const std::vector<std::pair<float, const char*>> cases = {
      {8.0f, "8"},          {6.8f, "6.8"},       {10.7f, "10.7"},      {0.125f, "0.125"},
      {-2.5f, "-2.5"},      {1234567.0f, "1234567"}, {12345678.0f, "12345680"},
      {0.001f, "0.001"},    {1.0f / 3.0f, "0.3333333"}, {-0.0f, "0"},   {3e10f, "30000000000"},
  };
  // At most seven significant digits and no exponent. 12345678 becomes 12345680, 1/3 becomes
  // 0.3333333, 3e10 is written out in full, and -0 becomes 0.
  for (const auto& [value, text] : cases) EXPECT_EQ(FormatWqdSingle(value), text) << value;
}

TEST(WqdFile, WriterCodesSettingsAndMarkers) {
  Measurement m;
  ASSERT_TRUE(ReadWqdBytes(MakeWqdFile(SmallWqd(2)), m));
  m.snapshotFileViewSettings();
  // The writer takes COLOR and E from fileColor and fileEr, not from dataInfo, as the expected
  // records show.
  m.fileColor = 9;
  m.fileEr = 10.7f;
  // Processing 5 is written as SEARCH USER, the reverse of what the first test reads.
  m.dataInfo.Processing = 5;
  // Y values are written one lower, 300 as 299 and 0 as -1. The MARKER count is the last index, 1
  // for two markers.
  m.markersM30 = {{40, 300}, {0, 0}};
  QByteArray out = *PackWqdFile(m);
  EXPECT_TRUE(out.contains("\r\n\"COLOR\",9\r\n"));
  EXPECT_TRUE(out.contains("\r\n\"E\",10.7\r\n"));
  EXPECT_TRUE(out.contains("\r\n\"SEARCH\",\"USER\"\r\n"));
  EXPECT_TRUE(out.contains("\r\n\"MARKER\",1\r\n40,299\r\n0,-1\r\n\"MAINDATA\""));
  m.fileColor = 3;
  out = *PackWqdFile(m);
  // Colour 3 is written as 13 and reads back as 3.
  EXPECT_TRUE(out.contains("\r\n\"COLOR\",13\r\n"));
  Measurement back;
  ASSERT_TRUE(ReadWqdBytes(out, back));
  EXPECT_EQ(back.dataInfo.Color, 3);
  // E passes through text, so it is compared as a float.
  EXPECT_FLOAT_EQ(float(back.dataInfo.Er), 10.7f);
  // Colours 0 to 8 are written plus 10 and 9 as it is; each comes back as it went.
  for (const auto& [colour, code] : {std::pair<int16_t, QByteArray>{0, "10"}, {8, "18"}, {9, "9"}}) {
    // Colour 9 is written as 9, while 0 and 8 go out as 10 and 18; each reads back as the colour
    // that was set.
    m.fileColor = colour;
    out = *PackWqdFile(m);
    EXPECT_TRUE(out.contains("\r\n\"COLOR\"," + code + "\r\n")) << colour;
    Measurement again;
    ASSERT_TRUE(ReadWqdBytes(out, again));
    EXPECT_EQ(again.dataInfo.Color, colour);
  }
}

// A note is written as the file keeps it: a character the code page cannot hold, and a
// double quote (which would end the field early), as "?"; every record after it stays
// readable.
TEST(WqdFile, NoteRoundTripKeepsWhatTheFileCanHold) {
  struct Case {
    const char* note;
    const char* back;
  } cases[] = {
      {"鉄筋 D13\r\n5℃ ①", "鉄筋 D13\r\n5℃ ①"},
      {"Müller ✓ 5℃", "M?ller ? 5℃"},
      {"a\"b,c", "a?b,c"},
      {"\"quoted\"\r\nline", "?quoted?\r\nline"},
      // As input methods type them; the file holds the code page's own form.
      {" 10\u301C20 \u2212" "5 \u2016\u00A2\u00A3\u00AC\u2014", " 10\uFF5E20 \uFF0D" "5 \u2225\uFFE0\uFFE1\uFFE2\u2015"},
  };
  for (const Case& c : cases) {
    Measurement m;
    // Each note goes through a full write and read. The Time record after NOTE and the marker
    // count show whether the note shifted any later record.
    ASSERT_TRUE(ReadWqdBytes(MakeWqdFile(SmallWqd(2)), m));
    m.snapshotFileViewSettings();
    m.dataInfo.Note = QString::fromUtf8(c.note);
    m.dataInfo.Time = QStringLiteral("09:30");
    const std::optional<QByteArray> out = PackWqdFile(m);
    ASSERT_TRUE(out);
    Measurement back;
    ASSERT_TRUE(ReadWqdBytes(*out, back)) << c.note;
    EXPECT_EQ(back.dataInfo.Note, QString::fromUtf8(c.back));
    EXPECT_EQ(back.dataInfo.Time, QStringLiteral("09:30")) << c.note;
    EXPECT_EQ(back.markersM30.size(), m.markersM30.size()) << c.note;
  }
  Measurement m;
  ASSERT_TRUE(ReadWqdBytes(MakeWqdFile(SmallWqd(2)), m));
  m.snapshotFileViewSettings();
  m.dataInfo.Note = QString::fromUtf8("10\u301C20 \u2212" "5");
  const std::optional<QByteArray> out = PackWqdFile(m);
  ASSERT_TRUE(out);
  // The two characters typed by input methods become two-byte codes in the written bytes
  // themselves, not only when read back.
  EXPECT_TRUE(out->contains("\r\n\"NOTE\",\"10\x81\x60" "20 \x81\x7C" "5\"\r\n"));
}

TEST(WqdFile, FailedWritesLeaveTheOldFileWhole) {
  QTemporaryDir dir;
  const QString path = dir.filePath("OLD.WQD");
  const QByteArray old = "old contents";
  // The old file holds text that is no WQD, so oldIsWhole notices any partial or replaced write.
  ASSERT_TRUE(fixtures::WriteFixtureFile(path, old));
  auto oldIsWhole = [&] {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.readAll() == old;
  };

  Measurement good;
  ASSERT_TRUE(ReadWqdBytes(MakeWqdFile(SmallWqd(2)), good));
  good.snapshotFileViewSettings();
  good.fileType = kFileTypeM30Text;

  // An empty path fails and fileType keeps its old value.
  EXPECT_FALSE(WriteWqdFile(QString(), good));
  EXPECT_EQ(good.fileType, kFileTypeM30Text);

  Measurement m = good;
  // Each failing write below must leave the old file's bytes and fileType untouched.
  m.raw512M30.at(2, 512) = 40000;  // a sample beyond 16 bits
  EXPECT_FALSE(WriteWqdFile(path, m));
  EXPECT_TRUE(oldIsWhole());
  EXPECT_EQ(m.fileType, kFileTypeM30Text);

  m = good;
  m.markersM30.clear();  // no marker list
  EXPECT_FALSE(WriteWqdFile(path, m));
  EXPECT_TRUE(oldIsWhole());

  m = good;
  m.dataInfo.TraceCount = 3;  // more traces than the matrix holds
  EXPECT_FALSE(WriteWqdFile(path, m));
  EXPECT_TRUE(oldIsWhole());

  m = good;
  // Y is written one lower, and INT32_MIN - 1 has no 32-bit value.
  m.markersM30 = {{1, INT32_MIN}};
  EXPECT_FALSE(WriteWqdFile(path, m));
  EXPECT_TRUE(oldIsWhole());

  // A target folder that does not exist makes the write fail, and the listing shows that no
  // temporary or new file is left beside OLD.WQD.
  EXPECT_FALSE(WriteWqdFile(dir.filePath("missing/NEW.WQD"), good));
  EXPECT_EQ(good.fileType, kFileTypeM30Text);
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"OLD.WQD"});
}

}  // namespace
}  // namespace tq
