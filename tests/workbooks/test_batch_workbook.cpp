#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/messages.h"
#include "systemdata/settings.h"
#include "platform/registry.h"
#include "workbooks/batch_workbook.h"
#include "workbooks/picture_compression.h"
#include "workbooks/workbook_fixture.h"
#include "workbooks/workbook_writer.h"

namespace tq {
namespace {

using namespace tq::testing;

class BatchWorkbook : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallWorkbookTables();
    InstallWorkbookTexts();
    ASSERT_TRUE(dir.isValid());
    for (int i = 4; i <= 9; ++i) list.lblMaker[size_t(i)] = QStringLiteral("A%1").arg(i);
    gExcelRowOffset = 0;
    gExcelBookPath.clear();
  }
  void TearDown() override {
    gExcelRowOffset = 0;
    gExcelOneSheet = false;
    SetImageWorkbookWriter({});
  }
  QString base(const QString& name) const { return dir.filePath(name); }

  QTemporaryDir dir;
  MarkerListSummary list;
  ScriptedMessages messages;
};

TEST_F(BatchWorkbook, ThreeM30BlocksStackAndTheOffsetEndsAtZero) {
  Measurement m = MakeWorkbookMeasurement(false, 400);
  m.markersM30 = {{99, 100}, {199, 100}};
  list.listCount = 3;
  const QImage pics = MakePicture(300, 200);
  const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
  ASSERT_EQ(AppendImageWorkbookM30(base("A_WQD"), m, pics, list, 1, 400, 1, true, false), 0);
  EXPECT_EQ(gExcelRowOffset, 48);
  ASSERT_EQ(AppendImageWorkbookM30(base("B_WQD"), m, pics, list, 1, 400, 1, false, false), 0);
  EXPECT_EQ(gExcelRowOffset, 96);
  ASSERT_EQ(AppendImageWorkbookM30(base("C_WQD"), m, pics, list, 1, 400, 1, false, true), 0);
  EXPECT_EQ(gExcelRowOffset, 0);
  const QDateTime after = QDateTime::currentDateTime().addSecs(1);
  EXPECT_TRUE(messages.shown().empty());

  // Named after the moment of the first save, in the export's folder; nothing else left.
  const QFileInfo book(gExcelBookPath);
  EXPECT_EQ(book.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
  ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d{14}\\.xlsx$")).match(book.fileName()).hasMatch());
  const QDateTime named = QDateTime::fromString(book.completeBaseName(), QStringLiteral("yyyyMMddHHmmss"));
  EXPECT_TRUE(named >= before.addMSecs(-before.time().msec()) && named <= after) << book.fileName().toStdString();
  EXPECT_EQ(FolderEntries(dir.path()), QStringList{book.fileName()});

  const auto x = ReadXlsx(gExcelBookPath);
  ASSERT_TRUE(x);
  ASSERT_EQ(x->pictures.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(x->pictures[size_t(i)].fromRow, 2 + 48 * i);  // B3, B51, B99
    EXPECT_EQ(x->pictures[size_t(i)].fromColumn, 1);
  }
  EXPECT_EQ(x->cells["B37"], "A_WQD");
  EXPECT_EQ(x->cells["B85"], "B_WQD");
  EXPECT_EQ(x->cells["B133"], "C_WQD");
  // The table of the third block: rows 134..143.
  EXPECT_EQ(x->cells["B134"], "E0");
  EXPECT_EQ(x->cells["C134"], "#1");
  EXPECT_EQ(x->cells["D134"], "#2");
  EXPECT_EQ(x->cells["D135"], "0.5000");
  EXPECT_EQ(x->cells["D137"], "0.2500");
  EXPECT_EQ(x->cells["B139"], "E13");
  EXPECT_EQ(x->cells["C139"], "#2");
  EXPECT_EQ(x->cells["C140"], "E2");
  EXPECT_EQ(x->cells["D140"], "E9");
  EXPECT_EQ(x->cells["C141"], "A4");
  EXPECT_EQ(x->cells["D143"], "A9");
  // Marker numbers carry the format "000".
  EXPECT_TRUE(x->stylesXml.contains(QStringLiteral("formatCode=\"000\"")));
  EXPECT_TRUE(x->styles.contains(QStringLiteral("C134")));
}

TEST_F(BatchWorkbook, MixedHeightsAndCurrentGroupOnly) {
  Measurement a = MakeWorkbookMeasurement(false, 400);
  Measurement b = MakeWorkbookMeasurement(true, 400);
  b.dataInfo.CoverMagnification = 1;
  b.markersM50[0][4] = {-1, 50, 50};
  b.markersM50[2][7] = {-1, 100, 50};
  MarkerListSummary l2 = list;
  l2.listCount = 3;
  l2.markerGroup = 2;
  l2.showAllGroups = true;  // the block still lists the current group only
  ASSERT_EQ(AppendImageWorkbookM30(base("A"), a, MakePicture(30, 20), list, 1, 400, 1, true, false), 0);
  ASSERT_EQ(AppendImageWorkbookM50(base("B"), b, MakePicture(30, 20), l2, 1, 400, 1, false, false), 0);
  EXPECT_EQ(gExcelRowOffset, 89);
  const auto x = ReadXlsx(gExcelBookPath);
  ASSERT_TRUE(x);
  ASSERT_EQ(x->pictures.size(), 2u);
  EXPECT_EQ(x->pictures[1].fromRow, 50);  // B51:H76
  EXPECT_NEAR(double(x->pictures[1].cy) / 9525, 26 * 15 * 4.0 / 3, 1.0);
  EXPECT_EQ(x->cells["B78"], "B");
  EXPECT_EQ(x->cells["B79"], "E0");
  EXPECT_EQ(x->cells["C79"], "#207");
  EXPECT_FALSE(x->cells.contains("D79"));
  EXPECT_EQ(x->cells["C84"], "#2");  // the list's count
  EXPECT_EQ(x->cells["B88"], "E12");
}

TEST_F(BatchWorkbook, ANewRunStartsAtTheTopAfterAFailedRun) {
  Measurement m = MakeWorkbookMeasurement(false, 400);
  // A run whose last measurement never came: the offset is left at 48.
  ASSERT_EQ(AppendImageWorkbookM30(base("A"), m, MakePicture(30, 20), list, 1, 400, 1, true, false), 0);
  ASSERT_EQ(gExcelRowOffset, 48);
  const QString firstBook = gExcelBookPath;
  // The next run's workbook starts again at row 3.
  QFile::remove(firstBook);
  ASSERT_EQ(AppendImageWorkbookM30(base("B"), m, MakePicture(30, 20), list, 1, 400, 1, true, true), 0);
  EXPECT_EQ(gExcelRowOffset, 0);
  const auto x = ReadXlsx(gExcelBookPath);
  ASSERT_TRUE(x);
  ASSERT_EQ(x->pictures.size(), 1u);
  EXPECT_EQ(x->pictures[0].fromRow, 2);
  EXPECT_EQ(x->cells["B37"], "B");
}

TEST_F(BatchWorkbook, AMovedWorkbookFailsTheMeasurementAndKeepsTheOffset) {
  Measurement m = MakeWorkbookMeasurement(false, 400);
  ASSERT_EQ(AppendImageWorkbookM30(base("A"), m, MakePicture(30, 20), list, 1, 400, 1, true, false), 0);
  const QString book = gExcelBookPath;
  ASSERT_TRUE(QFile::rename(book, base("moved.xlsx")));
  EXPECT_EQ(AppendImageWorkbookM30(base("B"), m, MakePicture(30, 20), list, 1, 400, 1, false, false), 1);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_EQ(messages.shown()[0].icon, MsgIcon::Critical);
  EXPECT_EQ(gExcelRowOffset, 48);
  EXPECT_EQ(gExcelBookPath, book);
  EXPECT_FALSE(QFile::exists(book));
}

// A block's picture is encoded once: later saves of the run copy it out of the workbook
// byte for byte, stored as it was encoded.
TEST_F(BatchWorkbook, EarlierPicturesAreCopiedAsStoredByLaterSaves) {
  Measurement m = MakeWorkbookMeasurement(false, 400);
  const QImage first = MakePicture(300, 200), second = MakePicture(120, 90);
  ASSERT_EQ(AppendImageWorkbookM30(base("A"), m, first, list, 1, 400, 1, true, false), 0);
  const auto one = ReadXlsxPart(gExcelBookPath, QStringLiteral("xl/media/image1.png"));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->method, QStringLiteral("stored"));
  EXPECT_EQ(QImage::fromData(one->bytes).convertToFormat(QImage::Format_RGB32), first);
  ASSERT_EQ(AppendImageWorkbookM30(base("B"), m, second, list, 1, 400, 1, false, false), 0);
  // A measurement whose block cannot be made (a marker without a depth-table entry)
  // leaves the two blocks saved so far, and the run goes on from them.
  Measurement broken = m;
  broken.dataInfo.Er = 50;
  broken.markersM30 = {{10, 100}};
  MarkerListSummary brokenList = list;
  brokenList.listCount = 2;
  ASSERT_EQ(AppendImageWorkbookM30(base("X"), broken, second, brokenList, 1, 400, 1, false, false), 1);
  const auto kept = ReadXlsx(gExcelBookPath);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->pictures.size(), 2u);
  ASSERT_EQ(AppendImageWorkbookM30(base("C"), m, first, list, 1, 400, 1, false, true), 0);
  const auto again = ReadXlsxPart(gExcelBookPath, QStringLiteral("xl/media/image1.png"));
  const auto two = ReadXlsxPart(gExcelBookPath, QStringLiteral("xl/media/image2.png"));
  const auto three = ReadXlsxPart(gExcelBookPath, QStringLiteral("xl/media/image3.png"));
  ASSERT_TRUE(again && two && three);
  EXPECT_EQ(again->bytes, one->bytes);
  EXPECT_EQ(again->method, QStringLiteral("stored"));
  EXPECT_EQ(QImage::fromData(two->bytes).convertToFormat(QImage::Format_RGB32), second);
  EXPECT_EQ(three->method, QStringLiteral("stored"));
  const auto x = ReadXlsx(gExcelBookPath);
  ASSERT_TRUE(x);
  EXPECT_EQ(x->pictures.size(), 3u);
  EXPECT_EQ(x->mediaCount, 3);
  EXPECT_EQ(x->cells["B133"], "C");
}

// A picture whose bytes in the workbook changed since the run saved it (its entry and its
// CRC-32 as written, a byte of the picture another) is not copied into the next save: the
// save fails naming the damage, and the workbook stays as it was.
TEST_F(BatchWorkbook, APictureDamagedInTheWorkbookSinceItsSaveIsNotCopied) {
  Measurement m = MakeWorkbookMeasurement(false, 400);
  ASSERT_EQ(AppendImageWorkbookM30(base("A"), m, MakePicture(300, 200), list, 1, 400, 1, true, false), 0);
  const auto one = ReadXlsxPart(gExcelBookPath, QStringLiteral("xl/media/image1.png"));
  ASSERT_TRUE(one);
  QFile book(gExcelBookPath);
  ASSERT_TRUE(book.open(QIODevice::ReadOnly));
  QByteArray bytes = book.readAll();
  book.close();
  const qsizetype at = bytes.indexOf(one->bytes);
  ASSERT_GE(at, 0);
  bytes[at + one->bytes.size() / 2] = char(bytes[at + one->bytes.size() / 2] ^ 0x40);
  ASSERT_TRUE(book.open(QIODevice::WriteOnly | QIODevice::Truncate));
  book.write(bytes);
  book.close();

  EXPECT_EQ(AppendImageWorkbookM30(base("B"), m, MakePicture(120, 90), list, 1, 400, 1, false, false), 1);
  ASSERT_EQ(messages.shown().size(), 1u);
  EXPECT_TRUE(messages.shown()[0].text.contains(QStringLiteral("damaged"))) << qPrintable(messages.shown()[0].text);
  ASSERT_TRUE(book.open(QIODevice::ReadOnly));
  EXPECT_EQ(book.readAll(), bytes);
  EXPECT_EQ(QFileInfo(gExcelBookPath).dir().entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Each block keeps its own model's font: an M50 block with the settings' Excel font, then
// an M30 block in the standard font.
TEST_F(BatchWorkbook, EachBlockKeepsTheFontOfItsModel) {
  const DefaultSettings saved = gDefaultSettings;
  gDefaultSettings.OutputExcel = 1;
  gDefaultSettings.OutputExcelFontName = QStringLiteral("Meiryo UI");
  Measurement a = MakeWorkbookMeasurement(true, 400);
  Measurement b = MakeWorkbookMeasurement(false, 400);
  const int32_t first = AppendImageWorkbookM50(base("A"), a, MakePicture(30, 20), list, 1, 400, 1, true, false);
  const int32_t second = AppendImageWorkbookM30(base("B"), b, MakePicture(30, 20), list, 1, 400, 1, false, true);
  gDefaultSettings = saved;
  ASSERT_EQ(first, 0);
  ASSERT_EQ(second, 0);
  const auto x = ReadXlsx(gExcelBookPath);
  ASSERT_TRUE(x);
  // The M50 block: name row 51, table from 52; the M30 block from offset 62: name row 99.
  EXPECT_EQ(x->cells["B51"], "A");
  EXPECT_EQ(x->fonts["B51"], "Meiryo UI");
  EXPECT_EQ(x->fonts["B52"], "Meiryo UI");
  EXPECT_EQ(x->cells["B99"], "B");
  EXPECT_NE(x->fonts["B99"], "Meiryo UI");
  EXPECT_NE(x->fonts["B100"], "Meiryo UI");
}

TEST_F(BatchWorkbook, ExportFormOneGoesThroughTheInstalledWriterAndLeavesSettingsAlone) {
  // The user's settings store, with an option value of the kind the switch names.
  const QString store = dir.filePath(QStringLiteral("store.ini"));
  {
    QFile f(store);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Options]\nAutomaticPictureCompressionDefault=1\n");
  }
  ScopedRegistryFile scoped(store);
  QFile before(store);
  ASSERT_TRUE(before.open(QIODevice::ReadOnly));
  const QByteArray storeBytes = before.readAll();
  before.close();

  InstallImageWorkbookWriter();
  Measurement m = MakeWorkbookMeasurement(false, 400);
  m.fileName = {dir.filePath(QStringLiteral("LINE01.WQD")), QStringLiteral("LINE01.WQD")};
  SaveJpgRequest r;
  r.MFChk = 1;
  r.SL = 1;
  r.EL = 400;
  const SaveJpgOutcome out = SaveJPGFile(m, MakePicture(40, 30), list, r);
  ASSERT_TRUE(out.ok);
  EXPECT_TRUE(out.jpegFilePath.isEmpty());
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("LINE01_WQD.xlsx"))));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("LINE01_WQD.jpg"))));
  EXPECT_EQ(gSavedPictureCompression, -1);

  // The one-sheet form appends to the batch workbook.
  gExcelOneSheet = true;
  r.TopFlg = true;
  r.EndFlg = true;
  ASSERT_TRUE(SaveJPGFile(m, MakePicture(40, 30), list, r).ok);
  EXPECT_TRUE(QFile::exists(gExcelBookPath));
  EXPECT_EQ(gExcelRowOffset, 0);

  // A failing writer fails the export.
  r.fpath = dir.filePath(QStringLiteral("missing"));
  gExcelOneSheet = false;
  EXPECT_FALSE(SaveJPGFile(m, MakePicture(40, 30), list, r).ok);
  EXPECT_EQ(messages.shown().size(), 1u);

  QFile after(store);
  ASSERT_TRUE(after.open(QIODevice::ReadOnly));
  EXPECT_EQ(after.readAll(), storeBytes);
}

}  // namespace
}  // namespace tq
