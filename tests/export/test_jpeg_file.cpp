#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include "export/export_fixture.h"
#include "export/jpeg_file.h"

namespace tq {
namespace {

using namespace tq::testing;

class JpegFile : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallExportTables();
    InstallExportTexts();
    ASSERT_TRUE(dir.isValid());
    m = MakeExportMeasurement(false, 300);
    m.fileName = {dir.filePath(QStringLiteral("B0001.TXD")), QStringLiteral("B0001.TXD")};
    picture = QImage(123, 45, QImage::Format_RGB32);
    picture.fill(qRgb(10, 120, 230));
  }
  void TearDown() override { SetImageWorkbookWriter({}); }
  QString Path(const QString& name) const { return dir.filePath(name); }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  Measurement m;
  QImage picture;
  MarkerListSummary list;
};

TEST(ExportNames, DefaultNameFolderAndBase) {
  EXPECT_EQ(DefaultExportName(QStringLiteral("LINE01.ZTX")), QStringLiteral("LINE01_ZTX"));
  EXPECT_EQ(DefaultExportName(QStringLiteral("B0001.TXD")), QStringLiteral("B0001_TXD"));
  EXPECT_EQ(DefaultExportName(QStringLiteral("ab.c")), QStringLiteral("_b.c"));
  EXPECT_FALSE(DefaultExportName(QStringLiteral("abc")));
  EXPECT_EQ(FolderOfPath(QStringLiteral("/data/site/B0001.TXD")), QStringLiteral("/data/site"));
  EXPECT_EQ(ExportBasePath(QStringLiteral("/out/"), QStringLiteral("n")), QStringLiteral("/out/n"));
  EXPECT_EQ(ExportBasePath(QStringLiteral("/out"), QStringLiteral("n")), QStringLiteral("/out/n"));
}

TEST_F(JpegFile, DefaultNamesWriteAJpegBesideTheDataFile) {
  SaveJpgRequest r;
  r.MjD = QDate(2024, 5, 1);
  const SaveJpgOutcome out = SaveJPGFileM30(m, picture, list, r);
  ASSERT_TRUE(out.ok);
  EXPECT_EQ(out.fpath, dir.path());
  EXPECT_EQ(out.FName, QStringLiteral("B0001_TXD"));
  EXPECT_EQ(out.jpegFilePath, Path(QStringLiteral("B0001_TXD.jpg")));
  QImageReader reader(out.jpegFilePath);
  EXPECT_EQ(reader.format(), QByteArray("jpeg"));
  const QImage back = reader.read();
  EXPECT_EQ(back.size(), picture.size());
  const QRgb px = back.pixel(60, 20);
  EXPECT_NEAR(qBlue(px), 230, 4);
  // Without markers no CSV, and the date is unchanged.
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("B0001_TXD.csv"))));
  EXPECT_FALSE(out.dateChanged);
  EXPECT_EQ(m.dataInfo.Date, QStringLiteral("2024/05/01 10:20:30"));
}

TEST_F(JpegFile, OutputForms) {
  m.markersM30 = {{10, 100}};
  list.listCount = 2;
  struct Case {
    int16_t form;
    bool jpg, csv;
    bool workbook;
  };
  const Case cases[] = {{0, true, true, false}, {2, true, false, false}, {5, true, false, false},
                        {1, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    QTemporaryDir out;
    int calls = 0;
    SetImageWorkbookWriter([&](const ImageWorkbookRequest& w) {
      ++calls;
      EXPECT_EQ(w.basePath, out.filePath(QStringLiteral("survey1")));
      EXPECT_EQ(w.image->size(), picture.size());
      return 0;
    });
    SaveJpgRequest r;
    r.MFChk = c.form;
    r.fpath = out.path() + QLatin1Char('/');
    r.FName = QStringLiteral("survey1");
    r.EL = 300;
    const SaveJpgOutcome o = SaveJPGFileM30(m, picture, list, r);
    EXPECT_TRUE(o.ok);
    EXPECT_EQ(QFile::exists(out.filePath(QStringLiteral("survey1.jpg"))), c.jpg);
    EXPECT_EQ(QFile::exists(out.filePath(QStringLiteral("survey1.csv"))), c.csv);
    EXPECT_EQ(o.jpegFilePath.isEmpty(), !c.jpg);
    EXPECT_EQ(calls, c.workbook ? 1 : 0);
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files).size(), int(c.jpg) + int(c.csv));
  }
}

TEST_F(JpegFile, MarkersOutsideTheRangeGiveNoCsv) {
  m.markersM30 = {{250, 100}};
  list.listCount = 2;
  SaveJpgRequest r;
  r.SL = 1;
  r.EL = 100;
  const SaveJpgOutcome out = SaveJPGFileM30(m, picture, list, r);
  EXPECT_TRUE(out.ok);
  EXPECT_FALSE(out.csvWritten);
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("B0001_TXD.jpg"))));
  EXPECT_FALSE(QFile::exists(Path(QStringLiteral("B0001_TXD.csv"))));
}

TEST_F(JpegFile, Failures) {
  // No workbook writer: form 1 fails and writes nothing.
  SaveJpgRequest r;
  r.MFChk = 1;
  EXPECT_FALSE(SaveJPGFileM30(m, picture, list, r).ok);
  EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
  // A workbook writer that fails fails the save.
  SetImageWorkbookWriter([](const ImageWorkbookRequest&) { return 1; });
  EXPECT_FALSE(SaveJPGFileM30(m, picture, list, r).ok);

  // A title shorter than 4 characters cannot give the default name.
  Measurement shortTitle = m;
  shortTitle.fileName[1] = QStringLiteral("B01");
  EXPECT_FALSE(SaveJPGFileM30(shortTitle, picture, list, SaveJpgRequest()).ok);

  // A folder that cannot be written: false, nothing there.
  SaveJpgRequest missing;
  missing.fpath = Path(QStringLiteral("no/such/folder"));
  EXPECT_FALSE(SaveJPGFileM30(m, picture, list, missing).ok);

  // The CSV cannot be written (a folder of that name): false, the JPEG stays written.
  m.markersM30 = {{10, 100}};
  list.listCount = 2;
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("B0001_TXD.csv")));
  SaveJpgRequest form0;
  form0.EL = 300;
  EXPECT_FALSE(SaveJPGFileM30(m, picture, list, form0).ok);
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("B0001_TXD.jpg"))));

  // A measurement date text that is no date saves like any other and stays as it stands
  // when the export keeps the measurement's own date (a null MjD).
  QDir(dir.path()).rmdir(QStringLiteral("B0001_TXD.csv"));
  m.dataInfo.Date = QStringLiteral("??");
  form0.MjD = QDate();
  const SaveJpgOutcome kept = SaveJPGFileM30(m, picture, list, form0);
  EXPECT_TRUE(kept.ok);
  EXPECT_FALSE(kept.dateChanged);
  EXPECT_EQ(m.dataInfo.Date, QStringLiteral("??"));
  EXPECT_TRUE(QFile::exists(Path(QStringLiteral("B0001_TXD.csv"))));
  // A date chosen for it replaces it.
  form0.MjD = QDate(2024, 6, 9);
  EXPECT_TRUE(SaveJPGFileM30(m, picture, list, form0).dateChanged);
  EXPECT_EQ(m.dataInfo.Date, QStringLiteral("2024/06/09"));
}

TEST_F(JpegFile, AFailedWriteLeavesTheOldFile) {
  const QString path = Path(QStringLiteral("old.jpg"));
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old bytes");
  }
  EXPECT_FALSE(SaveJpegImage(QImage(), path));
  EXPECT_EQ(Read(path), QByteArray("old bytes"));
  EXPECT_TRUE(SaveJpegImage(picture, path));
  EXPECT_TRUE(Read(path).startsWith("\xff\xd8"));
  // A picture the JPEG encoder refuses (wider than JPEG allows) is kept as a bitmap
  // under the same name.
  QImage wide(70000, 2, QImage::Format_RGB32);
  wide.fill(Qt::white);
  EXPECT_TRUE(SaveJpegImage(wide, path));
  EXPECT_TRUE(Read(path).startsWith("BM"));
}

TEST_F(JpegFile, MeasurementDateComparedAsCalendarDates) {
  SaveJpgRequest r;
  r.MFChk = 2;
  // The same day as the stored date and time: nothing changes.
  r.MjD = QDate(2024, 5, 1);
  SaveJpgOutcome out = SaveJPGFileM30(m, picture, list, r);
  EXPECT_TRUE(out.ok);
  EXPECT_FALSE(out.dateChanged);
  EXPECT_EQ(m.dataInfo.Date, QStringLiteral("2024/05/01 10:20:30"));
  // Another day replaces the text.
  r.MjD = QDate(2024, 6, 9);
  out = SaveJPGFileM50(m, picture, list, r);
  EXPECT_TRUE(out.ok);
  EXPECT_TRUE(out.dateChanged);
  EXPECT_EQ(m.dataInfo.Date, QStringLiteral("2024/06/09"));
}

}  // namespace
}  // namespace tq
