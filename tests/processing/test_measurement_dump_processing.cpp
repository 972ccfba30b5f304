// The processing options of measurement-dump, run on a ZTX file written by the fixture.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "systemdata/system_tables.h"
#include "fixtures/ztx_fixture.h"
#include "measurement/measurement.h"
#include "measurement/ztx_file.h"
#include "view/coordinates.h"

namespace tq {
namespace {

class DumpProcessing : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    fixtures::ZtxFixture f;
    f.ViewSetting = 2;  // deep: display row r shows half-sample r
    for (int t = 1; t <= 3; ++t) {
      fixtures::ZtxTrace trace;
      trace.flag = int16_t(t);
      // Trace t holds 100·t + s mod 50 at sample s, so trace 2 at sample 5 holds 205, the value
      // the cells below are checked against.
      for (int s = 1; s <= 768; ++s) trace.working.push_back(int16_t(100 * t + s % 50));
      f.traces.push_back(trace);
    }
    path_ = dir_.filePath(QStringLiteral("Z0001.ZTX"));
    ASSERT_TRUE(fixtures::WriteZtxFixture(path_, f));
  }

  // Runs the tool; returns its JSON and exit code.
  QJsonObject run(QStringList args, int* exitCode = nullptr) {
    QProcess p;
    // The file path always comes last, after every option the test passes.
    args << path_;
    p.start(QStringLiteral(TQ_BIN_DIR "/measurement-dump"), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    // A process that did not finish within 60 s still returns. In that case its partial output is
    // parsed, and the test fails through the EXPECT above.
    if (exitCode) *exitCode = p.exitCode();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  }

  static QJsonValue cell(const QJsonObject& o, int index) {
    // Each --cell produces one entry in "cells", in the order given. The value read is the entry's
    // fourth element.
    return o.value(QStringLiteral("cells")).toArray().at(index).toArray().at(3);
  }

  QTemporaryDir dir_;
  QString path_;
};

TEST_F(DumpProcessing, ProcessesWithTheFieldsSetAndReadsTheDisplayCells) {
  const QJsonObject plain = run({"--set", "Processing=0", "--set", "Gain=1", "--set", "Stc=0",
                                 "--process", "--cell", "processed768M50:2:5", "--cell",
                                 "raw768M50:2:5", "--cell", "processed768M50:2:0"});
  EXPECT_EQ(plain.value("processed"), QJsonValue(true));
  EXPECT_EQ(plain.value("dataInfo").toObject().value("Gain"), QJsonValue(1));
  EXPECT_EQ(cell(plain, 0), cell(plain, 1));
  EXPECT_EQ(cell(plain, 0).toInt(), 205);
  // Column 0 of a display row holds the trace's flag word, and the fixture set trace 2's flag to
  // 2.
  EXPECT_EQ(cell(plain, 2).toInt(), 2);  // the flag word

  const QJsonObject fixed = run({"--set", "Processing=3", "--set", "ProcessingLine=1",
                                 "--set", "Gain=3", "--process", "--cell",
                                 "processed768M50:2:5"});
  EXPECT_EQ(cell(fixed, 0).toInt(), 200);  // (205 - 105) x 2

  const QJsonObject clipped = run({"--set", "Processing=3", "--set", "ProcessingLine=3",
                                   "--set", "Gain=1", "--polarity", "1", "--process", "--cell",
                                   "processed768M50:2:5"});
  EXPECT_EQ(cell(clipped, 0).toInt(), 0);  // -100 clipped

  const QJsonObject failed =
      run({"--set", "Processing=2", "--set", "ProcessingLine=4", "--process"});
  EXPECT_EQ(failed.value("processed"), QJsonValue(false));

  const QJsonArray curve = plain.value("autoGainCurve768").toArray();
  // The table covers indexes 0..768, and index 0 is 1.0 just as in the gain-curve tests.
  ASSERT_EQ(curve.size(), 769);
  EXPECT_EQ(curve.at(0).toDouble(), 1.0);
  EXPECT_GT(curve.at(768).toDouble(), 0.0);
  // Without --process, the JSON has no "processed" key at all.
  EXPECT_FALSE(run({}).contains("processed"));
}

TEST_F(DumpProcessing, PermittivityFromDepthWithTheSystemTables) {
  ASSERT_TRUE(LoadSystemTables(QStringLiteral(TQ_SYSTEMDATA_DIR)));
  Measurement m;
  m.fileType = kFileTypeZtx;
  ASSERT_TRUE(ReadZtxFile(path_, m));
  const int32_t row = 300;
  // The expected depth is derived here from the same system tables and the same row mapping. The
  // table value divided by ten is the depth in centimetres that is passed.
  const auto half = RowToHalfSample(m, row);
  ASSERT_TRUE(half.has_value());
  const double depthCm = gDepthTableM50(80, 2 * *half) / 10.0;
  // Seventeen significant digits let the double round-trip exactly, so the tool can map the depth
  // back to exactly 8.0.
  const QString arg = QString::number(depthCm, 'g', 17) + ":" + QString::number(row);

  const QJsonObject found = run({"--system-data", TQ_SYSTEMDATA_DIR,
                                 "--permittivity-from-depth", arg});
  EXPECT_EQ(found.value("permittivity").toDouble(), 8.0);
  const QJsonObject outside = run({"--system-data", TQ_SYSTEMDATA_DIR,
                                   "--permittivity-from-depth", "100000:300"});
  // A depth the table cannot reach yields a null permittivity, not an error.
  EXPECT_TRUE(outside.value("permittivity").isNull());
  EXPECT_FALSE(outside.contains("permittivityError"));

  int exitCode = 0;
  for (QStringList bad : {QStringList{"--set", "Colour=3"}, QStringList{"--set", "Gain=x"},
                          QStringList{"--set", "Gain=70000"}, QStringList{"--polarity", "3"},
                          QStringList{"--permittivity-from-depth", "0:300"},
                          QStringList{"--system-data", dir_.path()}}) {
    run(bad, &exitCode);
    EXPECT_EQ(exitCode, 2) << bad.join(' ').toStdString();
  }
}

}  // namespace
}  // namespace tq
