// Whatever the layout, the workbook holds every text and number of the report: each one
// once, in a cell no other block covers. Checked over a table of papers, page-break modes
// and item heights (short and taller-than-a-page items of both models, a photo row
// moved between the data items), reading the written file back.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>

#include "report/layout_engine.h"
#include "report/layout_file.h"
#include "report/marker_grid.h"
#include "report/pagination.h"
#include "report/report_workbook.h"
#include "workbooks/workbook_fixture.h"

namespace tq {
namespace {

using namespace tq::testing;

// How the sheet shows a text: "#<number>" for a plain decimal number, else the text.
QString SheetForm(const QString& text) {
  const SheetCell c = TextOrNumberCell(1, 1, text);
  return c.isNumber ? QStringLiteral("#") + QString::number(c.number, 'g', 15) : c.text;
}

// A data item's content: its model and the marker counts of its three tables.
struct Scan {
  bool m50 = false;
  std::array<int, 3> markers{};
};

// Markers for a table of `lines` full lines of perLine markers and `extra` more.
int Markers(int16_t perLine, int lines, int extra) { return perLine * lines + extra; }

class ReportComplete : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearReportModel();
    SetReportLayoutDefaults();
    ASSERT_TRUE(dir.isValid());
  }
  void TearDown() override {
    ClearReportModel();
    SetReportLayoutDefaults();
    for (auto& grids : gMarkerGrids) grids = {};
  }

  // Delivers a scan to data slot s: the model, the counts, and grids whose every cell
  // holds a text of its own (labels as text, the rest as numbers).
  static void Deliver(int16_t s, const Scan& scan) {
    DataItem& d = gDataItems[size_t(s)];
    d.HasImage = 1;
    d.Model = scan.m50 ? kReportModelM50 : kReportModelM30;
    d.Table0Markers = int16_t(scan.markers[0]);
    d.Table1Markers = int16_t(scan.markers[1]);
    d.Table2Markers = int16_t(scan.markers[2]);
    for (int t = 0; t < 3; ++t) {
      MarkerGrid& g = gMarkerGrids[size_t(s)][size_t(t)];
      const int rows = 4 * (scan.markers[size_t(t)] / gMarkersPerLine + 2), cols = gMarkersPerLine + 3;
      g.setCols(cols);
      g.setRows(rows);
      for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
          g.setText(r, c, c == 0 ? QStringLiteral("L%1.%2.%3").arg(s).arg(t).arg(r)
                                 : QStringLiteral("%1.25").arg(((s * 3 + t) * 400 + r) * 30 + c));
        }
      }
    }
    SizeMarkerTables(s);
  }

  // Every text of the report as the sheet shows it, with how often the report holds it.
  static std::map<QString, int> ReportTexts() {
    std::map<QString, int> out;
    auto add = [&](const QString& text) {
      if (!text.isEmpty()) ++out[SheetForm(text)];
    };
    for (const HeaderItem& h : gHeaderItems)
      if (h.Show == 1) add(h.Text);
    for (const PhotoItem& p : gPhotoItems) {
      if (p.Used != 1) continue;
      if (p.ShowTitle == 1) add(p.TitleText);
      if (p.ShowRemark == 1) add(p.RemarkText);
    }
    for (int s = 0; s < kDataSlots; ++s) {
      const DataItem& d = gDataItems[size_t(s)];
      if (d.Used != 1) continue;
      if (d.ShowNo == 1) add(d.NoText);
      if (d.ShowTitle == 1) add(d.TitleText);
      if (d.ShowRemark == 1) add(d.RemarkText);
      if (d.ShowMarkers != 1) continue;
      const std::array<int16_t, 3> markers = {d.Table0Markers, d.Table1Markers, d.Table2Markers};
      const std::array<int16_t, 3> placed = {d.Table0, d.Table1, d.Table2};
      for (size_t t = 0; t < 3; ++t) {
        if (placed[t] != 1) continue;
        for (const MarkerTableBlock& b : MarkerTableBlocks(gMarkerGrids[size_t(s)][t], markers[t],
                                                           d.Model == kReportModelM50, gMarkersPerLine, 0, 0))
          add(b.text);
      }
    }
    return out;
  }

  QTemporaryDir dir;
};

TEST_F(ReportComplete, EveryTextIsInTheWorkbookOnceAndVisible) {
  struct Layout {
    const char* name;
    bool photoBetweenItems;
    int16_t remarks;
  };
  // Without remarks a tall table is an item's last part.
  const Layout layouts[] = {{"a photo row between the items", true, 1}, {"no remarks", false, 0}};
  for (const char* sheet : {"A4L", "A4W", "A3W"}) {
    for (int16_t mode : {0, 1, 2}) {
      for (const Layout& layout : layouts) {
        const QString name = QStringLiteral("%1, page breaks %2, %3")
                                 .arg(QLatin1String(sheet))
                                 .arg(mode)
                                 .arg(QLatin1String(layout.name));
        SCOPED_TRACE(name.toStdString());
        ClearReportModel();
        for (auto& grids : gMarkerGrids) grids = {};
        SetReportLayoutDefaults();
        gSheet = QLatin1String(sheet);
        gPageBreak = mode;
        gDataNum = 5;
        gDSize = 1;
        gDText1 = layout.remarks;
        ReportWorkState w;
        ASSERT_TRUE(LoadReportModel(w));
        const int16_t n = gMarkersPerLine;
        // Taller than a page: an M50 scan with full groups (two of 83 markers make an A4W
        // item taller than a page), an M30 table of 16 lines (itself taller than a page);
        // short items between them; one slot without a scan.
        Deliver(0, {true, {83, 83, 99}});
        Deliver(1, {false, {5, 0, 0}});
        Deliver(2, {false, {Markers(n, 16, 0), 0, 0}});
        Deliver(3, {true, {0, Markers(n, 1, 0), 0}});
        PaginateReport(w);
        if (layout.photoBetweenItems) {
          // Photo 1 dropped just below data item 1.
          const DataItem& d = gDataItems[1];
          const int32_t row = d.Row + d.ItemHeight;
          w.currentPage = int16_t((row - 1) / w.rowsPerPage + 1);
          w.photoMoveIndex = 1;
          w.photoMouseX = 5 * 210 + 100;
          w.photoMouseY = (row - (w.currentPage - 1) * w.rowsPerPage) * 210 + 100;
          DropPhoto(w);
          ASSERT_EQ(BandOfPhoto(1), BandOfData(1) + 1);
        }
        ASSERT_EQ(BandTableFault().toStdString(), "");
        for (int i = 0; i < kHeaderItemCount; ++i) gHeaderItems[size_t(i)].Text = QStringLiteral("H%1").arg(i);
        for (int s = 0; s < kPhotoSlots; ++s) {
          gPhotoItems[size_t(s)].TitleText = QStringLiteral("PT%1").arg(s);
          gPhotoItems[size_t(s)].RemarkText = QStringLiteral("PR%1").arg(s);
        }
        for (int s = 0; s < kDataSlots; ++s) {
          gDataItems[size_t(s)].NoText = QStringLiteral("%1").arg(s + 1);
          gDataItems[size_t(s)].TitleText = QStringLiteral("DT%1").arg(s);
          gDataItems[size_t(s)].RemarkText = QStringLiteral("DR%1").arg(s);
        }

        const QString file = dir.filePath(name + QStringLiteral(".xlsx"));
        ASSERT_FALSE(SaveExcelReport(w, ReportPictures{}, file));
        const std::map<QString, int> want = ReportTexts();
        const std::optional<XlsxContent> x = ReadXlsx(file);
        ASSERT_TRUE(x);

        const SheetValues values = ReadSheetValues(*x);
        EXPECT_EQ(values.overlappingMerges, QStringList());
        int hidden = 0;
        for (const QString& cell : values.hidden) {
          const QString value = cell.section(QStringLiteral(": "), 1);
          if (!want.count(value)) continue;
          ADD_FAILURE() << qPrintable(cell) << " is hidden in a merge";
          ++hidden;
        }
        std::map<QString, int> got;
        for (const auto& [value, count] : values.visible)
          if (want.count(value)) got[value] = count;
        int lost = 0;
        for (const auto& [text, count] : want) {
          if (got[text] == count) continue;
          if (++lost <= 5) ADD_FAILURE() << qPrintable(text) << ": " << got[text] << " of " << count << " written";
        }
        EXPECT_EQ(lost, 0);
        EXPECT_EQ(hidden, 0);
        EXPECT_TRUE(x->cells.values().contains(QStringLiteral("DT4")));
      }
    }
  }
}

}  // namespace
}  // namespace tq
