// Reports longer than 32767 rows: scans with the longest marker tables the readers take,
// delivered and written as the report window does, and a report too long for a worksheet.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <set>

#include "app/frame_samples.h"
#include "fixtures/wqd_fixture.h"
#include "program/frame_startup.h"
#include "report/layout_engine.h"
#include "report/layout_file.h"
#include "report/marker_grid.h"
#include "report/page_model.h"
#include "report/pagination.h"
#include "report/report_workbook.h"
#include "report/slot_delivery.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "systemdata/system_tables.h"
#include "workbooks/workbook_fixture.h"

namespace tq {
namespace {

using namespace tq::testing;

class LongReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseProgramSystemData();
    ASSERT_TRUE(LoadSystemTables(QStringLiteral(TQ_SYSTEMDATA_DIR)));
    ASSERT_TRUE(ReadMessageWithBox());
    ClearReportModel();
    SetReportLayoutDefaults();
    gSheet = QStringLiteral("A4L");
    gPhotoNum = 0;
  }
  void TearDown() override {
    ClearReportModel();
    for (auto& grids : gMarkerGrids) grids = {};
    SetReportLayoutDefaults();
    gDefaultSettings = DefaultSettingsDefaults();
  }

  SampleFiles files;
};

// A 200-trace M30 scan whose MARKER block holds 32767 lines, delivered to three slots of
// an "A4L" report: every item, table and picture stands on its own rows, far past row
// 32767, and the workbook holds them there.
TEST_F(LongReportTest, ThreeScansOf32767MarkersAreWrittenOnTheirOwnRows) {
  fixtures::WqdDescription scan = fixtures::RealisticWqd(200, {{60, 150}, {120, 170}});
  scan.markers.clear();
  for (int i = 0; i < 32767; ++i) scan.markers.push_back({5 + i % 190, 40 + i % 50});
  const auto loaded = LoadForReport(files.bytes(QStringLiteral("A0001.WQD"), fixtures::MakeWqdFile(scan)));
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->measurement.markersM30.size(), 32767u);

  gDataNum = 3;
  ReportWorkState w;
  LoadReportModel(w);
  ReportPictures pictures;
  for (int16_t s = 0; s < 3; ++s) DeliverToReportSlot(s, loaded->source(), pictures);
  TakeInDeliveredSlots(w);
  gDataItems[2].RemarkText = QStringLiteral("the last remark");
  const QString file = files.path(QStringLiteral("long.xlsx"));
  ASSERT_EQ(SaveExcelReport(w, pictures, file), std::nullopt);
  EXPECT_EQ(w.pageCount, 835);

  const auto x = ReadXlsx(file);
  ASSERT_TRUE(x);
  ASSERT_EQ(x->pictures.size(), 3u);
  std::set<int> lastMarkerRows, expectedLastMarkerRows;
  for (size_t s = 0; s < 3; ++s) {
    const DataItem& d = gDataItems[s];
    EXPECT_EQ(d.Table0Markers, 32767);
    EXPECT_EQ(x->pictures[s].fromRow, d.Row + d.ImageRow - 1) << s;
    // Marker 32767 opens the 7th column of the table's 4096th line.
    expectedLastMarkerRows.insert(d.Row + d.Table0Row + 4 * 4095);
  }
  EXPECT_EQ(gDataItems[2].Row, 32850);
  for (auto it = x->cells.cbegin(); it != x->cells.cend(); ++it) {
    if (it.value() == QLatin1String("#32767") || it.value() == QLatin1String("32767")) {
      const auto [row, column] = CellOfRef(it.key());
      EXPECT_EQ(column, 26) << qPrintable(it.key());
      lastMarkerRows.insert(row);
    }
  }
  EXPECT_EQ(lastMarkerRows, expectedLastMarkerRows);
  // The last item's remark is the sheet's last row.
  const DataItem& last = gDataItems[2];
  EXPECT_EQ(x->cells.value(QStringLiteral("B%1").arg(last.Row + last.RemarkRow)), QStringLiteral("the last remark"));
  EXPECT_EQ(ReportLastRow(), last.Row + last.RemarkRow);
}

// A report that would need rows below the worksheet's last one is refused before anything
// is written, with the row it needs in the words of the program's language; an older
// workbook of that name stays as it was.
TEST_F(LongReportTest, AReportLongerThanTheWorksheetIsRefusedWithItsCause) {
  gDataNum = 30;
  gPageBreak = 1;
  ReportWorkState w;
  LoadReportModel(w);
  // One marker in a line makes every table of 32767 markers 131071 rows high.
  gMarkersPerLine = 1;
  for (int s = 0; s < kDataSlots; ++s) {
    gDataItems[size_t(s)].Model = kReportModelM30;
    gDataItems[size_t(s)].Table0Markers = 32767;
    gSlotState[size_t(s)] = 2;
  }
  TakeInDeliveredSlots(w);
  ASSERT_GT(ReportLastRow(), kReportLastRow);
  const QString lastRow = QString::number(ReportLastRow());

  const QString file = files.bytes(QStringLiteral("older.xlsx"), QByteArray("an older workbook"));
  for (const char* language : {"EN", "JP"}) {
    SCOPED_TRACE(language);
    gDefaultSettings.Language = QLatin1String(language);
    const std::optional<WorkbookError> error = SaveExcelReport(w, ReportPictures{}, file);
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->description.contains(lastRow)) << qPrintable(error->description);
    EXPECT_TRUE(error->description.contains(QLatin1String("1048576"))) << qPrintable(error->description);
    EXPECT_EQ(error->description.contains(QStringLiteral("ワークシート")), QLatin1String(language) == "JP");
    QFile older(file);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), QByteArray("an older workbook"));
    EXPECT_EQ(QFileInfo(file).dir().entryList(QDir::Files | QDir::Hidden).size(), 1);
  }
}

}  // namespace
}  // namespace tq
