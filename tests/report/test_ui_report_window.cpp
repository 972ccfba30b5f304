#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ui/popup_menu.h"
#include "platform/ui/progress_window.h"
#include "report/marker_grid.h"
#include "report/report_photo.h"
#include "report/report_photo_fixture.h"
#include "report/pagination.h"
#include "report/report_workbook.h"
#include "report/slot_delivery.h"
#include "report/ui/report_widgets.h"
#include "report_window_fixture.h"
#include "view/ui/frm_main.h"

namespace tq {
namespace {

using namespace tq::testing;

TEST_F(ReportWindowTest, LoadShowsTwoPagesWithCaptionsAndDefaultTexts) {
  struct Case {
    const char* language;
    const char* sheet;
    int width, height;  // pixels of the pages at 15 twips per pixel
    const char* title;
    const char* remark;
  } cases[] = {
      {"JP", "A4W", 1406, 573, "タイトル", "備考："},
      {"EN", "A4L", 930, 853, "TiTle:", "Remarks："},
      {"EN", "A3W", 2078, 853, "TiTle:", "Remarks："},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sheet);
    gDefaultSettings.Language = QString::fromLatin1(c.language);
    gSheet = QString::fromLatin1(c.sheet);
    frmExcelForm* form = Open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->canvas->size(), QSize(c.width, c.height));
    EXPECT_EQ(form->PLine->x(), form->canvas->width() / 2);
    EXPECT_EQ(form->windowTitle(), gLanguageTexts.Menu2[6]);
    EXPECT_EQ(form->Command1[0]->text(), gLanguageTexts.SaveCap[0]);
    EXPECT_EQ(form->H_Text[0]->text(), QString::fromUtf8(c.title));
    EXPECT_EQ(form->DText7[3]->text(), QString::fromUtf8(c.remark));
    EXPECT_EQ(form->DText1[0]->text(), QStringLiteral("No."));
    const int n = form->work.pageCount;
    ASSERT_GE(n, 1);
    EXPECT_EQ(form->PageLabel[0]->text(), QStringLiteral("P1 / %1").arg(n));
    EXPECT_EQ(form->PageLabel[1]->text(), QStringLiteral("P2 / %1").arg(n));
    EXPECT_FALSE(form->Command1[2]->isEnabled());
    EXPECT_EQ(form->Command1[3]->isEnabled(), n > 1);
    // Header boxes on page 1 at their cells: the title at column 2, row 2.
    EXPECT_TRUE(form->H_Text[0]->isVisibleTo(form));
    EXPECT_EQ(form->H_Text[0]->geometry(), QRect(28, 28, 15 * 14, 14));
    // Photo and data boxes of the first page stand where the records put them.
    const PhotoItem& p = gPhotoItems[0];
    EXPECT_EQ(form->Picture1[0]->pos(), QPoint(p.Column * 14, (p.Row + p.PictureRow) * 14));
    form->Command1Click(1);
    Settle();
    EXPECT_EQ(ExcelForm(), nullptr);
  }
}

TEST_F(ReportWindowTest, PageButtonsReachEveryPageAndAreDisabledWhenTheyCanDoNothing) {
  // A3 landscape, 30 data items one per page: more pages than the two-page view turns to
  // in fifteen steps.
  gSheet = QStringLiteral("A3W");
  gDataNum = 30;
  gPageBreak = 1;
  frmExcelForm* form = Open();
  PaginateReport(form->work);
  form->ShowPreviewPages(1);
  const int n = form->work.pageCount;
  ASSERT_GT(n, 16);
  form->Command1Click(2);
  EXPECT_EQ(form->work.currentPage, 1);
  EXPECT_FALSE(form->Command1[2]->isEnabled());
  // Next page while it is enabled: one page each time; every data item is seen on the way.
  std::array<bool, kDataSlots> seen{};
  for (int page = 1;; ++page) {
    ASSERT_EQ(form->work.currentPage, page);
    for (int i = 0; i < kDataSlots; ++i) seen[size_t(i)] = seen[size_t(i)] || form->Picture2[size_t(i)]->isVisibleTo(form);
    if (!form->Command1[3]->isEnabled()) break;
    form->Command1Click(3);
  }
  EXPECT_EQ(form->work.currentPage, n);
  EXPECT_EQ(form->PageLabel[0]->text(), QStringLiteral("P%1 / %1").arg(n));
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 30);
  // At the last page the button does nothing (and is disabled); the previous one works.
  form->Command1Click(3);
  EXPECT_EQ(form->work.currentPage, n);
  EXPECT_TRUE(form->Command1[2]->isEnabled());
  form->Command1Click(2);
  EXPECT_EQ(form->work.currentPage, n - 1);
  EXPECT_TRUE(form->Command1[3]->isEnabled());
  // Header boxes show on page 1 only.
  EXPECT_FALSE(form->H_Text[0]->isVisibleTo(form));
}

// Two scans of 32767 markers make a report of 557 "A4L" pages: the label counts them all
// and the page buttons reach the last one, where the second item's remark stands.
TEST_F(ReportWindowTest, PagesOfMarkerTablesLongerThan32767RowsAreCountedAndReached) {
  gSheet = QStringLiteral("A4L");
  gPhotoNum = 0;
  gDataNum = 2;
  frmExcelForm* form = Open();
  fixtures::WqdDescription d = fixtures::RealisticWqd(200, {{60, 150}, {120, 170}});
  d.markers.clear();
  for (int i = 0; i < 32767; ++i) d.markers.push_back({5 + i % 190, 40 + i % 50});
  const QString scan = files.bytes(QStringLiteral("A0001.WQD"), fixtures::MakeWqdFile(d));
  form->OLEDragDrop({scan, scan});
  Settle();
  form->Activate();
  ASSERT_EQ(gDataItems[1].Table0Markers, 32767);
  EXPECT_EQ(form->work.pageCount, 557);
  EXPECT_EQ(form->PageLabel[0]->text(), QStringLiteral("P1 / 557"));
  while (form->Command1[3]->isEnabled()) form->Command1Click(3);
  EXPECT_EQ(form->work.currentPage, 557);
  EXPECT_EQ(form->PageLabel[0]->text(), QStringLiteral("P557 / 557"));
  EXPECT_TRUE(form->DText7[1]->isVisibleTo(form));
}

// The grid row of data slot `slot`'s marker tables that the window shows at sheet row
// `row` on the two pages shown, and the view showing it; no view when none shows it.
struct ShownTableRow {
  const ReportGridView* view = nullptr;
  int32_t gridRow = -1;
};
ShownTableRow TableRowShownAt(frmExcelForm& form, int slot, int32_t row) {
  for (const auto* views : {&form.MK, &form.MKNext}) {
    for (const ReportGridView* v : (*views)[size_t(slot)]) {
      if (!v->isVisibleTo(&form)) continue;
      const int side = v->x() < form.PLine->x() ? 1 : 2;
      const int32_t pageFirst = (form.work.currentPage + side - 2) * form.work.rowsPerPage + 1;
      // Row r of a page stands r cells below the top of the page.
      const int32_t top = pageFirst + v->y() / ReportGridView::rowPixels() - 1;
      if (row >= top && row < top + v->rowCount()) return {v, v->firstRow() + row - top};
    }
  }
  return {};
}

// Whether grid row `row` holds the value of a workbook cell in one of its columns.
bool GridRowHolds(const MarkerGrid& grid, int32_t row, const SheetCell& value) {
  for (int32_t c = 0; c < grid.Cols(); ++c) {
    const QString text = grid.Text(row, c);
    bool number = false;
    const double v = text.toDouble(&number);
    if (value.isNumber ? number && std::abs(v - value.number) < 1e-9 : text == value.text) return true;
  }
  return false;
}

// A WQD scan of `markers` markers, one every other trace.
QString ScanWithMarkers(SampleFiles& files, const QString& name, int markers) {
  fixtures::WqdDescription d = fixtures::RealisticWqd(2 * markers + 20, {{60, 150}, {120, 170}});
  d.markers.clear();
  for (int i = 0; i < markers; ++i) d.markers.push_back({10 + 2 * i, 40 + i % 50});
  return files.bytes(name, fixtures::MakeWqdFile(d));
}

// A 20 m scan's table of 133 markers on A4 portrait runs from page 2 onto page 3. Every
// cell the workbook writes of it shows on the page the workbook prints it on, at its row
// there, whether that page is shown on the left or on the right; no view reaches past
// its page.
TEST_F(ReportWindowTest, MarkerTableRowsShowOnThePageTheWorkbookPrintsThemOn) {
  gSheet = QStringLiteral("A4L");
  gPhotoNum = 0;
  gDataNum = 1;
  frmExcelForm* form = Open();
  form->OLEDragDrop({ScanWithMarkers(files, QStringLiteral("W0001.WQD"), 133)});
  Settle();
  form->Activate();
  const DataItem& d = gDataItems[0];
  ASSERT_EQ(d.Table0Markers, 133);
  const int32_t n = form->work.rowsPerPage;
  const int32_t top = d.Row + d.Table0Row, rows = d.Table0Rows;
  ASSERT_EQ((top - 1) / n + 1, 2);
  ASSERT_EQ((top + rows - 2) / n + 1, 3);
  form->StoreBoxTexts();
  const std::optional<SheetContent> sheet = ReportWorkbookSheet(form->pictures);
  ASSERT_TRUE(sheet);
  const MarkerGrid& grid = gMarkerGrids[0][0];
  int checked = 0;
  for (const int page : {2, 3}) {
    SCOPED_TRACE(page);
    // The page shown on the left, then on the right.
    for (const int left : {page, page - 1}) {
      form->ShowPreviewPages(left);
      for (const ReportGridView* v : form->MK[0]) {
        if (v->isVisibleTo(form)) {
          EXPECT_LE(v->y() + v->height(), form->canvas->height());
        }
      }
      int32_t shown = 0;
      for (int32_t row = (page - 1) * n + 1; row <= page * n; ++row)
        if (TableRowShownAt(*form, 0, row).view) ++shown;
      EXPECT_EQ(shown, std::min(top + rows - 1, page * n) - std::max(top, (page - 1) * n + 1) + 1);
      for (const SheetBlock& b : sheet->blocks) {
        const int32_t row = b.value.row;
        if (row < top || row >= top + rows || (row - 1) / n + 1 != page) continue;
        if (!b.value.isNumber && b.value.text.isEmpty()) continue;
        const ShownTableRow at = TableRowShownAt(*form, 0, row);
        ASSERT_TRUE(at.view) << "sheet row " << row;
        EXPECT_EQ(at.view->height(), at.view->rowCount() * ReportGridView::rowPixels());
        EXPECT_EQ(at.gridRow, row - top);
        EXPECT_TRUE(GridRowHolds(grid, at.gridRow, b.value))
            << "sheet row " << row << " column " << b.value.column << ": " << b.value.text.toStdString()
            << b.value.number;
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 133 * 4);
  // Page 3 begins with the rest of the table; the remark follows it.
  form->ShowPreviewPages(3);
  EXPECT_EQ(TableRowShownAt(*form, 0, 2 * n + 1).gridRow, 2 * n + 1 - top);
  EXPECT_TRUE(form->DText7[0]->isVisibleTo(form));
  EXPECT_GT(form->DText7[0]->y(), form->MK[0][0]->y() + form->MK[0][0]->height() - 1);
}

// A marker table's row labels stand in the window in the sheet column the workbook writes
// them in: an M30 table after the two empty columns of the M50 group cell, an M50 table
// behind its group column, which starts at the item's column.
TEST_F(ReportWindowTest, MarkerTableLabelsStandInTheColumnTheWorkbookWritesThemIn) {
  gSheet = QStringLiteral("A4L");
  gPhotoNum = 0;
  gDataNum = 2;
  frmExcelForm* form = Open();
  form->OLEDragDrop({ScanWithMarkers(files, QStringLiteral("W0001.WQD"), 20), MarkedScan(QStringLiteral("Z0001.ZTX"))});
  Settle();
  form->Activate();
  ASSERT_EQ(gDataItems[0].Model, kReportModelM30);
  ASSERT_EQ(gDataItems[1].Model, kReportModelM50);
  form->StoreBoxTexts();
  const std::optional<SheetContent> sheet = ReportWorkbookSheet(form->pictures);
  ASSERT_TRUE(sheet);
  const int cell = ReportGridView::rowPixels();
  for (int slot = 0; slot < 2; ++slot) {
    SCOPED_TRACE(slot);
    const DataItem& d = gDataItems[size_t(slot)];
    const MarkerGrid& grid = gMarkerGrids[size_t(slot)][0];
    const int32_t top = d.Row + d.Table0Row;
    const bool m50 = d.Model == kReportModelM50;
    // The column of the label of the table's first row on the sheet.
    int32_t labelColumn = 0;
    for (const SheetBlock& b : sheet->blocks)
      if (b.value.row == top && b.columns == 4 && !b.value.isNumber && b.value.text == grid.Text(0, m50 ? 1 : 0))
        labelColumn = b.value.column;
    ASSERT_GT(labelColumn, d.Column);
    form->ShowPreviewPages((top - 1) / form->work.rowsPerPage + 1);
    const ReportGridView* v = form->MK[size_t(slot)][0];
    ASSERT_TRUE(v->isVisibleTo(form));
    const int labelLeft = v->x() + (m50 ? qRound(grid.ColWidth(0) * double(cell) / kCellTwips) : 0);
    // On the screen the label starts within a cell of where the sheet has it (the
    // grid's group column is 400 twips, the sheet's two columns 420).
    EXPECT_LE(std::abs(labelLeft - labelColumn * cell), cell / 2)
        << "label at " << labelLeft << " px, sheet column " << labelColumn;
    EXPECT_EQ(v->x(), (m50 ? d.Column : labelColumn) * cell);
    EXPECT_LE(v->x() + v->width(), (d.Column + d.Width) * cell);
  }
}

// A table longer than a page shows on every page it crosses: a page in its middle shows
// its rows from the first row of the page to the last and nothing else, in one view that
// holds that page's rows only.
TEST_F(ReportWindowTest, ATableOverSeveralWholePagesFillsThePagesInItsMiddle) {
  gSheet = QStringLiteral("A4L");
  gPhotoNum = 0;
  gDataNum = 1;
  frmExcelForm* form = Open();
  form->OLEDragDrop({ScanWithMarkers(files, QStringLiteral("A0001.WQD"), 600)});
  Settle();
  form->Activate();
  const DataItem& d = gDataItems[0];
  ASSERT_EQ(d.Table0Markers, 600);
  const int32_t n = form->work.rowsPerPage;
  const int32_t top = d.Row + d.Table0Row;
  ASSERT_LE(top, 3 * n);
  ASSERT_GT(top + d.Table0Rows - 1, 5 * n);
  form->ShowPreviewPages(4);
  for (int side = 1; side <= 2; ++side) {
    SCOPED_TRACE(side);
    const ReportGridView* v = side == 1 ? form->MK[0][0] : form->MKNext[0][0];
    ASSERT_TRUE(v->isVisibleTo(form));
    EXPECT_EQ(v->y(), ReportGridView::rowPixels());
    EXPECT_EQ(v->x() < form->PLine->x(), side == 1);
    EXPECT_EQ(v->firstRow(), (side + 2) * n + 1 - top);
    EXPECT_EQ(v->rowCount(), n);
    EXPECT_EQ(v->height(), n * ReportGridView::rowPixels());
  }
  for (QWidget* w : form->canvas->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (w->isVisibleTo(form) && w != form->PLine) {
      EXPECT_TRUE(w == form->MK[0][0] || w == form->MKNext[0][0]) << w->objectName().toStdString();
    }
  }
}

// An M50 group label shows in its narrow cell as it reads, whatever the blanks after it
// that keep the blocks of a long table apart.
TEST(ReportGridViewPaint, GroupLabelsShowWithoutTheirBlanks) {
  const auto paint = [](const QString& label) {
    MarkerGrid grid;
    grid.setCols(2);
    grid.setRows(4);
    grid.setColWidth(0, kGridGroupWidth);
    grid.setColWidth(1, kGridLabelWidth);
    grid.setMergeCol(0, true);
    grid.MergeCells = 3;
    for (int32_t r = 0; r < 4; ++r) grid.setText(r, 0, label);
    ReportGridView view;
    view.setGrid(&grid);
    view.setRowRange(0, 4);
    view.resize(view.contentWidth(), 4 * ReportGridView::rowPixels());
    return view.grab().toImage();
  };
  const QImage plain = paint(QStringLiteral("Gr0"));
  EXPECT_EQ(paint(QStringLiteral("Gr0") + QString(12, QLatin1Char(' '))), plain);
  EXPECT_NE(paint(QStringLiteral("Gr1")), plain);
}

TEST_F(ReportWindowTest, NewReportShowsNoMarkerTableOfTheReportBefore) {
  frmExcelForm* form = Open();
  fixtures::WqdDescription d = fixtures::RealisticWqd(200, {{60, 150}, {120, 170}});
  d.markers = {{59, 149}, {119, 169}};
  form->OLEDragDrop({files.bytes(QStringLiteral("A0001.WQD"), fixtures::MakeWqdFile(d))});
  Settle();
  form->Activate();
  ASSERT_EQ(gDataItems[0].Table0Markers, 2);
  ASSERT_GT(form->MK[0][0]->contentWidth(), 0);
  form->Command1Click(1);
  Settle();
  // The next report: its empty slot 0 shows an empty table, and nothing of the old one
  // is left to be written.
  form = Open();
  EXPECT_EQ(form->MK[0][0]->contentWidth(), 0);
  for (const auto& grids : gMarkerGrids)
    for (const MarkerGrid& g : grids) EXPECT_EQ(g.Rows() * g.Cols(), 0);
}

TEST_F(ReportWindowTest, WidestSheetOpensInsideTheWorkAreaAndScrollsWithin) {
  // A maximised frame on a screen 1920 pixels wide, and a small frame.
  for (const QSize room : {QSize(1920, 1000), QSize(1100, 700)}) {
    SCOPED_TRACE(room.width());
    area.resize(room);
    gSheet = QStringLiteral("A3W");
    frmExcelForm* form = Open();
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_TRUE(sub);
    EXPECT_TRUE(area.viewport()->rect().contains(sub->geometry())) << sub->width() << " x " << sub->height();
    // Both page labels stand inside the window; the pages scroll inside it to their right
    // edge, and the right page's label stays over its page.
    for (QLabel* label : form->PageLabel) EXPECT_LE(label->geometry().right(), form->width());
    QScrollBar* across = form->pageScroll->horizontalScrollBar();
    EXPECT_TRUE(across->isVisibleTo(form));
    across->setValue(across->maximum());
    EXPECT_EQ(form->canvas->mapTo(form->pageScroll->viewport(), QPoint(form->canvas->width(), 0)).x(),
              form->pageScroll->viewport()->width());
    const int rightPage = form->canvas->mapTo(form, QPoint(form->PLine->x(), 0)).x();
    EXPECT_GT(form->PageLabel[1]->x(), rightPage);
    EXPECT_LE(form->PageLabel[1]->geometry().right(), form->width());
    form->Command1Click(1);
    Settle();
  }
}

TEST_F(ReportWindowTest, PhotosOfEveryFormatAreShrunkIntoTheirBox) {
  frmExcelForm* form = Open();
  // Portrait box: 9 x 13 cells, fit box 1825 x 2670 twips.
  struct Case {
    const char* name;
    int w, h;
    int boxW, boxH;  // pixels: (w + 65) / 15, (h + 60) / 15 of the fitted twips
  } cases[] = {
      {"wide.jpg", 400, 300, 126, 95},   // f = 6000 / 1825: 1825 x 1369
      {"tall.bmp", 100, 400, 49, 182},   // f = 6000 / 2670: 668 x 2670
      {"small.png", 50, 40, 54, 44},     // smaller than the box: own size 750 x 600
  };
  int16_t slot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gPhotoBoxWidth = 9 * 210 - 65;
    gPhotoBoxHeight = 13 * 210 - 60;
    ASSERT_TRUE(form->LoadPhotoFile(slot, Photo(QString::fromLatin1(c.name), c.w, c.h)));
    EXPECT_EQ(gPhotoItems[size_t(slot)].PictureLoaded, 1);
    EXPECT_EQ(form->Picture1[size_t(slot)]->size(), QSize(c.boxW, c.boxH));
    EXPECT_EQ(form->pictures.photos[size_t(slot)].size(), QSize(c.w, c.h));
    ++slot;
  }
  // A file that is no picture loads nothing.
  EXPECT_FALSE(form->LoadPhotoFile(3, files.bytes(QStringLiteral("x.jpg"), "not a picture")));
  EXPECT_EQ(gPhotoItems[3].PictureLoaded, 0);
}

TEST_F(ReportWindowTest, APhotoOfAPaletteShowsInTheColourTheWorkbookHolds) {
  frmExcelForm* form = Open();
  const QRgb orange = qRgb(255, 165, 0);
  ASSERT_TRUE(form->LoadPhotoFile(0, files.bytes(QStringLiteral("p.png"), PalettePicture(640, 480, orange, 1, "png"))));
  Settle();
  ReportPictureBox* box = form->Picture1[0];
  ASSERT_TRUE(box->isVisibleTo(form));
  const QImage shown = box->grab().toImage();
  const QRect inside(box->contentsRect().topLeft(), box->innerSize());
  ASSERT_GT(inside.width(), 50);
  const std::optional<SheetContent> sheet = ReportWorkbookSheet(form->pictures);
  ASSERT_TRUE(sheet);
  ASSERT_FALSE(sheet->pictures.empty());
  const QImage stored = QImage::fromData(sheet->pictures.front().png);
  ASSERT_FALSE(stored.isNull());
  EXPECT_EQ(stored.pixel(stored.width() / 2, stored.height() / 2), orange);
  for (const QPoint at : {inside.topLeft(), inside.topLeft() + QPoint(1, 0), inside.center(), inside.bottomRight()})
    EXPECT_EQ(shown.pixel(at), orange) << at.x() << ", " << at.y();
}

TEST_F(ReportWindowTest, ClickOnADataBoxDeliversThroughAPickWindow) {
  gDefaultSettings.Language = QStringLiteral("JP");
  frmExcelForm* form = Open();
  const QString path = MarkedScan(QStringLiteral("Z0001.ZTX"));
  // Another window of the work area (a data window the user opened after the report).
  QMdiSubWindow* other = area.addSubWindow(new QWidget);
  other->show();
  area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
  dialogs.answerNext({path});
  form->Picture2MouseDown(1, Qt::LeftButton, QPoint());
  EXPECT_EQ(gReportPicking, 0);
  EXPECT_EQ(gDataItems[1].HasImage, 1);
  EXPECT_EQ(gDataItems[1].Model, kReportModelM50);
  EXPECT_EQ(gDataItems[1].Table0Markers, 2);
  EXPECT_FALSE(form->pictures.dataImages[1].isNull());
  EXPECT_EQ(form->DText2[1]->text(), QStringLiteral("Z0001.ZTX"));
  EXPECT_EQ(form->H_Text[6]->text(), QStringLiteral("使用機器：QTZ-M50"));
  EXPECT_TRUE(form->H_Text[3]->text().startsWith(QStringLiteral("測定日：")));
  // The pick window delivered and closed; the entry appended for it is empty again.
  EXPECT_EQ(OpenDataWindowCount(), 0);
  EXPECT_EQ(gOpenForReport, -1);
  // The report window is in front again, and its activation took the slot in: state 0,
  // tables sized, the grid shown.
  EXPECT_EQ(area.activeSubWindow(), form->parentWidget());
  EXPECT_EQ(gSlotState[1], 0);
  EXPECT_GT(gDataItems[1].Table0Rows, 0);
  EXPECT_TRUE(form->MK[1][0]->isVisibleTo(form));
  EXPECT_TRUE(form->Picture2[1]->isVisibleTo(form));
  EXPECT_EQ(gMarkerGrids[1][0].Text(0, 2), QStringLiteral("001"));

  // A cancelled dialog ends the pick and changes nothing; a click while picking does nothing.
  dialogs.cancelNext();
  form->Picture2MouseDown(2, Qt::LeftButton, QPoint());
  Settle();
  EXPECT_EQ(gReportPicking, 0);
  EXPECT_EQ(gDataItems[2].HasImage, 0);
  gReportPicking = -1;
  const size_t asked = dialogs.requests().size();
  form->Picture2MouseDown(2, Qt::LeftButton, QPoint());
  EXPECT_EQ(dialogs.requests().size(), asked);
  gReportPicking = 0;
}

TEST_F(ReportWindowTest, PickWindowCancelEndsThePickWithoutDelivering) {
  frmExcelForm* form = Open();
  gReportPicking = -1;
  gOpenForReport = -1;
  auto* w = new FrmMain;
  adoptDataWindow(w);
  const int entry = AppendDataWindowSlot(w);
  w->Tag = QStringLiteral("0");  // the slot, not the entry
  w->FormName = form;
  EXPECT_TRUE(w->Command1[1]->isVisibleTo(w));
  DataWindowCommand1Click(*w, 1);
  Settle();
  EXPECT_EQ(gReportPicking, 0);
  EXPECT_EQ(gDataItems[0].HasImage, 0);
  EXPECT_EQ(gDataWindows[size_t(entry)], nullptr);
  EXPECT_EQ(OpenDataWindowCount(), 0);
}

// An item deleted while the data window opened for it (by a click or a drop) still loads:
// the delivery is dropped and the freed slot, also when an item is added into it again,
// stays as the deletion left it.
TEST_F(ReportWindowTest, ADeliveryForAnItemDeletedMeanwhileIsDropped) {
  gDefaultSettings.Language = QStringLiteral("JP");
  frmExcelForm* form = Open();
  const QString path = files.ztx(QStringLiteral("Z1.ZTX"), 60);
  int16_t picked = 0;
  for (const bool drop : {false, true}) {
    for (const bool addAgain : {true, false}) {  // the added item takes the freed slot back
      SCOPED_TRACE(std::string(drop ? "drop" : "pick") + (addAgain ? ", added again" : ""));
      int slot = -1;
      onAdopt = [&](QWidget* widget) {
        auto* window = qobject_cast<FrmMain*>(widget);
        ASSERT_TRUE(window);
        QObject::connect(window, &FrmMain::loaded, form, [&, window] {
          slot = window->Tag.toInt();
          form->work.menuDataIndex = int16_t(slot);
          form->MenuD1Click(1);
          if (addAgain) form->MenuD1Click(0);
        });
      };
      if (drop) {
        form->OLEDragDrop({path});
      } else {
        dialogs.answerNext({path});
        form->Picture2MouseDown(++picked, Qt::LeftButton, QPoint());
      }
      Settle();
      form->Activate();
      onAdopt = nullptr;
      ASSERT_GE(slot, 0);
      const size_t s = size_t(slot);
      EXPECT_EQ(gDataItems[s].Used, addAgain ? 1 : 0);
      EXPECT_EQ(gDataItems[s].HasImage, 0);
      EXPECT_EQ(gSlotState[s], 0);
      EXPECT_EQ(gMarkerGrids[s][0].Rows(), 0);
      EXPECT_TRUE(form->pictures.dataImages[s].isNull());
      EXPECT_EQ(form->DText2[s]->text(), QStringLiteral("データタイトル"));
      EXPECT_EQ(form->H_Text[6]->text(), QStringLiteral("使用機器："));
      EXPECT_EQ(gReportPicking, 0);
      EXPECT_EQ(OpenDataWindowCount(), 0);
    }
  }
}

TEST_F(ReportWindowTest, DroppedPhotosAndDataFilesFillTheNextFreeSlots) {
  gDefaultSettings.Language = QStringLiteral("JP");
  gPhotoNum = 1;
  frmExcelForm* form = Open();
  ASSERT_TRUE(form->LoadPhotoFile(0, Photo(QStringLiteral("first.jpg"), 120, 90)));
  const QStringList drop = {Photo(QStringLiteral("a.BMP"), 60, 80), files.wqd(QStringLiteral("A.WQD"), 40),
                            Photo(QStringLiteral("b.png"), 80, 60), files.ztx(QStringLiteral("Z2.ZTX"), 60)};
  form->OLEDragDrop(drop);
  Settle();
  // Photos: slot 0 was loaded, so slots 1 and 2, each added to the layout first.
  EXPECT_EQ(gPhotoNum, 3);
  EXPECT_EQ(gPhotoItems[1].PictureLoaded, 1);
  EXPECT_EQ(gPhotoItems[2].PictureLoaded, 1);
  EXPECT_EQ(gPhotoItems[2].Used, 1);
  // Data: slots 0 and 1, both models (an M50 file without markers records no model).
  EXPECT_EQ(gDataItems[0].Model, kReportModelM30);
  EXPECT_EQ(form->H_Text[6]->text(), QStringLiteral("使用機器：QTZ-M50"));
  for (int s : {0, 1}) {
    EXPECT_EQ(gDataItems[size_t(s)].HasImage, 1) << s;
    EXPECT_FALSE(form->pictures.dataImages[size_t(s)].isNull()) << s;
    EXPECT_EQ(gSlotState[size_t(s)], 0) << s;  // taken in when the report window came back
  }
  // A file that cannot be read stops the drop after its data window's message.
  boxes.clear();
  form->OLEDragDrop({files.bytes(QStringLiteral("bad.jpeg"), "x"), files.wqd(QStringLiteral("B.WQD"), 20)});
  Settle();
  EXPECT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(gSlotState[2], 1);
  EXPECT_EQ(gDataItems[3].HasImage, 0);
  // While a pick is open, drops are ignored.
  gReportPicking = -1;
  form->OLEDragDrop({Photo(QStringLiteral("c.jpg"), 10, 10)});
  EXPECT_EQ(gPhotoItems[3].PictureLoaded, 0);
  gReportPicking = 0;
}

// Runs the item menus through the pop-up adapter: each pop-up triggers the action named.
class MenuScript {
 public:
  MenuScript() {
    previous_ = InstallPopupPresenter([this](QMenu& menu, const QPoint&) {
      menus.push_back(&menu);
      enabled.clear();
      for (QAction* a : menu.actions()) enabled.push_back(a->isEnabled());
      if (next) next->trigger();
      next = nullptr;
    });
  }
  ~MenuScript() { InstallPopupPresenter(previous_); }
  QAction* next = nullptr;
  std::vector<QMenu*> menus;
  std::vector<bool> enabled;

 private:
  PopupPresenter previous_;
};

TEST_F(ReportWindowTest, APhotoIsFittedIntoItsOwnSlotsBoxNotTheBoxFittedLast) {
  frmExcelForm* form = Open();
  ASSERT_EQ(gPhotoItems[1].Direction, 0);
  // Photo 0 turned to landscape: the last box fitted is a landscape one.
  ASSERT_TRUE(form->LoadPhotoFile(0, Photo(QStringLiteral("l.jpg"), 400, 300)));
  form->work.menuPhotoIndex = 0;
  form->MenuP2Click(1);
  ASSERT_EQ(gPhotoBoxWidth, 13 * 210 - 65);
  // A landscape picture into portrait slot 1 fits the portrait box (1825 x 1369 twips),
  // as the workbook places it at the portrait size, inside the slot's 9 columns.
  ASSERT_TRUE(form->LoadPhotoFile(1, Photo(QStringLiteral("w.jpg"), 400, 300)));
  EXPECT_EQ(form->Picture1[1]->size(), QSize(126, 95));
  EXPECT_LE(form->Picture1[1]->width(), 9 * 14);
}

TEST_F(ReportWindowTest, APhotoThatCannotBeReadKeepsTheBoxAndNamesTheFileAndTheCause) {
  gDefaultSettings.Language = QStringLiteral("EN");
  frmExcelForm* form = Open();
  MenuScript script;
  const QString good = Photo(QStringLiteral("good.jpg"), 400, 300);
  ASSERT_TRUE(form->LoadPhotoFile(0, good));
  const QRect loadedBox = form->Picture1[0]->geometry();
  for (const UnreadablePhoto& c : UnreadablePhotos(files)) {
    SCOPED_TRACE(c.name);
    // Through the dialog, into the loaded slot 0 and the empty slot 1.
    for (int16_t slot : {0, 1}) {
      boxes.clear();
      const QImage before = form->pictures.photos[size_t(slot)];
      const QRect box = form->Picture1[size_t(slot)]->geometry();
      dialogs.answerNext({c.path});
      form->Picture1MouseDown(slot, Qt::LeftButton, QPoint());
      ASSERT_EQ(boxes.shown().size(), 1u);
      EXPECT_TRUE(boxes.texts().first().contains(QDir::toNativeSeparators(c.path)));
      EXPECT_TRUE(boxes.texts().first().contains(PhotoFailureText(c.failure, false)));
      EXPECT_EQ(form->pictures.photos[size_t(slot)], before);
      EXPECT_EQ(gPhotoItems[size_t(slot)].PictureLoaded, slot == 0 ? 1 : 0);
      EXPECT_TRUE(form->Picture1[size_t(slot)]->isVisibleTo(form));
      EXPECT_EQ(form->Picture1[size_t(slot)]->geometry(), box);
      EXPECT_EQ(gPhotoDialogBusy, 0);
    }
    // Dropped: the drop ends with the message and adds no slot.
    boxes.clear();
    const int16_t photos = gPhotoNum;
    form->OLEDragDrop({c.path, Photo(QStringLiteral("after.png"), 40, 30)});
    EXPECT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(gPhotoNum, photos);
    EXPECT_EQ(gPhotoItems[1].PictureLoaded, 0);
  }
  EXPECT_EQ(form->Picture1[0]->geometry(), loadedBox);
  // The empty box still answers a right click with its menu.
  form->Picture1[1]->setFocus();
  QTest::mouseClick(form->Picture1[1], Qt::RightButton, {}, QPoint(5, 5));
  ASSERT_FALSE(script.menus.empty());
  EXPECT_EQ(script.menus.back(), form->MenuP);
  EXPECT_EQ(form->work.menuPhotoIndex, 1);
}

TEST_F(ReportWindowTest, ItemMenusAddDeleteTurnAndResize) {
  frmExcelForm* form = Open();
  MenuScript script;
  // Photo menu: add after photo 0.
  script.next = form->MenuP1[0];
  form->Picture1MouseDown(0, Qt::RightButton, QPoint());
  EXPECT_EQ(gPhotoNum, 3);
  EXPECT_EQ(gPhotoItems[2].Used, 1);
  EXPECT_EQ(form->work.menuPhotoIndex, 0);
  // Delete it again.
  script.next = form->MenuP1[1];
  form->Picture1MouseDown(2, Qt::RightButton, QPoint());
  EXPECT_EQ(gPhotoNum, 2);
  EXPECT_EQ(gPhotoItems[2].Used, 0);

  // With ten photos "add" is disabled; with one data item left "delete" is.
  gPhotoNum = 10;
  form->Picture1MouseDown(0, Qt::RightButton, QPoint());
  EXPECT_FALSE(script.enabled[0]);
  gPhotoNum = 2;
  gDataNum = 1;
  form->Picture2MouseDown(0, Qt::RightButton, QPoint());
  EXPECT_TRUE(script.enabled[0]);
  EXPECT_FALSE(script.enabled[1]);
  gDataNum = 10;

  // Turning a photo keeps its item height one row below its remark, both ways.
  const PhotoItem& p = gPhotoItems[0];
  ASSERT_EQ(p.ShowRemark, 1);
  ASSERT_EQ(p.ItemHeight, p.RemarkRow + 1);
  form->work.menuPhotoIndex = 0;
  form->MenuP2Click(1);
  EXPECT_EQ(p.PictureWidth, 13);
  EXPECT_EQ(p.PictureHeight, 9);
  EXPECT_EQ(p.ItemHeight, p.RemarkRow + 1);
  EXPECT_EQ(form->Picture1[0]->size(), QSize(13 * 14, 9 * 14));
  form->MenuP2Click(0);
  EXPECT_EQ(p.PictureHeight, 13);
  EXPECT_EQ(p.ItemHeight, p.RemarkRow + 1);

  // Data image size "大" on a small image moves its tables and remark 14 rows down.
  form->work.menuDataIndex = 0;
  const DataItem before = gDataItems[0];
  form->MenuD2Click(2);
  EXPECT_EQ(gDataItems[0].ImageRows, 22);
  EXPECT_EQ(gDataItems[0].RemarkRow - gDataItems[0].Table0Row, before.RemarkRow - before.Table0Row);
  EXPECT_EQ(gDataItems[0].Table0Row, gDataItems[0].ImageRow + 22 + 1);
  EXPECT_EQ(form->Picture2[0]->height(), 22 * 14);
}

TEST_F(ReportWindowTest, MovingFollowsTheMouseOnlyWhenBothCoordinatesChange) {
  frmExcelForm* form = Open();
  ASSERT_TRUE(form->LoadPhotoFile(0, Photo(QStringLiteral("m.jpg"), 90, 120)));
  form->work.menuPhotoIndex = 0;
  form->MenuP1Click(2);
  EXPECT_EQ(form->work.photoMoveActive, -1);
  EXPECT_EQ(form->work.photoMoveHasCopy, -1);
  EXPECT_TRUE(form->Move_Picture1->isVisibleTo(form));
  form->RecordMouse(3000, 1500);
  form->Timer1Timer();
  EXPECT_EQ(form->Move_Picture1->pos(), QPoint(201, 101));
  form->RecordMouse(4500, 1500);  // only x changed: the box stays
  form->Timer1Timer();
  EXPECT_EQ(form->Move_Picture1->pos(), QPoint(201, 101));
  // A press on a text box ends the move at the last recorded position.
  form->RecordMouse(4500, 1515);
  form->FormMouseDown();
  EXPECT_EQ(form->work.photoMoveActive, 0);
  EXPECT_FALSE(form->Move_Picture1->isVisibleTo(form));
  // Without a move, a press does nothing.
  const PhotoItem before = gPhotoItems[0];
  form->FormMouseDown();
  EXPECT_EQ(gPhotoItems[0].Row, before.Row);
}

TEST_F(ReportWindowTest, SaveWritesTheWorkbookWithItsProgressAndClosesTheWindow) {
  struct Case {
    const char* language;
    const char* failed;    // the failure box's first line
    const char* caption;   // the progress window's caption and message
    const char* message;
  } cases[] = {
      {"JP", "エクセル保存に失敗しました", "報告書作成", "処理中です、しばらくお待ちください"},
      {"EN", "The report workbook could not be saved.", "Report writing", "Please wait."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    UseLanguage(c.language);
    boxes.clear();
    frmExcelForm* form = Open();
    ASSERT_TRUE(form->LoadPhotoFile(0, Photo(QStringLiteral("s.jpg"), 64, 48)));
    form->H_Text[1]->setText(QStringLiteral("=1+1"));
    // Cancelled: nothing is shown and the window stays.
    dialogs.cancelNext();
    form->Command1Click(0);
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_EQ(ExcelForm(), form);
    // A folder that does not exist: the failure box in the current language, the window stays.
    dialogs.answerNext({files.path(QStringLiteral("no/such/folder/r.xlsx"))});
    form->Command1Click(0);
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Critical);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(QString::fromUtf8(c.failed))) << boxes.shown()[0].text.toStdString();
    EXPECT_EQ(ExcelForm(), form);
    EXPECT_TRUE(form->isEnabled());
    // Saved: the progress window showed its caption, message and steps and is gone;
    // message 3, the window closes; the boxes' texts went into the records.
    boxes.clear();
    const QString out = files.path(QStringLiteral("report.xlsx"));
    dialogs.answerNext({out});
    form->Command1Click(0);
    Settle();
    const Frm_ProgressBar* progress = Frm_ProgressBar::instance();
    EXPECT_EQ(progress->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(progress->taskText(), QString::fromUtf8(c.message));
    EXPECT_EQ(progress->valuesShown(), (QList<int>{33, 66, 100}));
    EXPECT_EQ(progress->percentText(), QStringLiteral("100%"));
    EXPECT_FALSE(progress->isVisible());
    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, MessageText(3));
    EXPECT_EQ(gHeaderItems[1].Text, QStringLiteral("=1+1"));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(2) == "PK");
    EXPECT_EQ(ExcelForm(), nullptr);
  }
  UseLanguage("JP");
}

// A folder where the report could not be saved (a system folder full of special files)
// is not where the next save dialog starts; the folder of a saved report, or of a photo
// or picked scan that loaded, is.
TEST_F(ReportWindowTest, OnlyASaveOrOpenThatSucceededChoosesTheNextDialogsFolder) {
  ForgetLastDialogFolder();
  frmExcelForm* form = Open();
  const auto nextStart = [&] {
    dialogs.cancelNext();
    form->Command1Click(0);
    return dialogs.requests().back().initialPath;
  };
  dialogs.answerNext({QStringLiteral("/proc/report.xlsx")});
  form->Command1Click(0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Critical);
  EXPECT_EQ(nextStart(), QDir::homePath());
  // A photo that cannot be read leaves it too; one that loads moves it.
  QTemporaryDir photos;
  const QString broken = QDir(photos.path()).filePath(QStringLiteral("broken.jpg"));
  QFile f(broken);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a picture");
  f.close();
  dialogs.answerNext({broken});
  form->ChoosePhotoFile(0);
  EXPECT_EQ(nextStart(), QDir::homePath());
  const QString photo = Photo(QStringLiteral("p.jpg"), 64, 48);
  dialogs.answerNext({photo});
  form->ChoosePhotoFile(0);
  EXPECT_EQ(nextStart(), QFileInfo(photo).absolutePath());
  // A scan picked for a data item.
  QTemporaryDir scans;
  const QString badScan = QDir(scans.path()).filePath(QStringLiteral("bad.ZTX"));
  ASSERT_TRUE(QFile::copy(broken, badScan));
  dialogs.answerNext({badScan});
  form->Picture2MouseDown(1, Qt::LeftButton, QPoint());
  Settle();
  EXPECT_EQ(gDataItems[1].HasImage, 0);
  EXPECT_EQ(nextStart(), QFileInfo(photo).absolutePath());
  const QString scan = QDir(scans.path()).filePath(QStringLiteral("Z0001.ZTX"));
  ASSERT_TRUE(QFile::copy(MarkedScan(QStringLiteral("Z0001.ZTX")), scan));
  dialogs.answerNext({scan});
  form->Picture2MouseDown(1, Qt::LeftButton, QPoint());
  Settle();
  EXPECT_EQ(gDataItems[1].HasImage, 1);
  EXPECT_EQ(nextStart(), scans.path());
  // A saved report.
  const QString out = photos.path() + QStringLiteral("/report.xlsx");
  dialogs.answerNext({out});
  form->Command1Click(0);
  Settle();
  ASSERT_TRUE(QFileInfo::exists(out));
  EXPECT_EQ(LastDialogFolder(), photos.path());
  ForgetLastDialogFolder();
}

TEST_F(ReportWindowTest, LanguageSwitchRecaptionsTheOpenReport) {
  UseLanguage("JP");
  frmExcelForm* form = Open();
  form->PText1[0]->setText(QStringLiteral("南側外壁"));  // typed by the user
  form->DText2[1]->setText(QStringLiteral("Z0001.ZTX"));  // a delivered title
  UseLanguage("EN");
  RefreshReportTexts();
  EXPECT_EQ(form->windowTitle(), gLanguageTexts.Menu2[6]);
  EXPECT_EQ(form->menu[0]->text(), gLanguageTexts.EMenu1[0]);
  EXPECT_EQ(form->Command1[0]->text(), QStringLiteral("Save"));
  EXPECT_EQ(form->Command1[2]->text(), QStringLiteral("Previous page"));
  EXPECT_GE(form->Command1[2]->width(), form->Command1[2]->sizeHint().width());
  EXPECT_LE(form->Command1[3]->geometry().right(), form->PageLabel[0]->x());
  // Default texts follow the language; what the user typed or a delivery wrote stays.
  EXPECT_EQ(form->H_Text[0]->text(), QStringLiteral("TiTle:"));
  EXPECT_EQ(form->H_Text[8]->text(), QStringLiteral("Remarks:"));
  EXPECT_EQ(form->PText1[1]->text(), QStringLiteral("Photo Title"));
  EXPECT_EQ(form->DText2[0]->text(), QStringLiteral("Data Title"));
  EXPECT_EQ(form->DText7[29]->text(), QStringLiteral("Remarks："));
  EXPECT_EQ(form->DText1[0]->text(), QStringLiteral("No."));
  EXPECT_EQ(form->PText1[0]->text(), QStringLiteral("南側外壁"));
  EXPECT_EQ(form->DText2[1]->text(), QStringLiteral("Z0001.ZTX"));
  // And back.
  UseLanguage("JP");
  RefreshReportTexts();
  EXPECT_EQ(form->H_Text[0]->text(), QStringLiteral("タイトル"));
  EXPECT_EQ(form->DText7[29]->text(), QStringLiteral("備考："));
  EXPECT_EQ(form->Command1[0]->text(), gLanguageTexts.SaveCap[0]);
}

}  // namespace
}  // namespace tq
