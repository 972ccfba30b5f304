// The report window shows the layout the workbook will have: paginated from the start,
// and a deleted item's slot reset whole before it is used again.

#include <QLineEdit>

#include "report/marker_grid.h"
#include "report/pagination.h"
#include "report/ui/report_widgets.h"
#include "report_window_fixture.h"
#include "workbooks/workbook_fixture.h"

namespace tq {
namespace {

using namespace tq::testing;

TEST_F(ReportWindowTest, OpensWithThePaginatedLayout) {
  for (const char* sheet : {"A4L", "A4W", "A3W"}) {
    SCOPED_TRACE(sheet);
    gSheet = QLatin1String(sheet);
    frmExcelForm* form = Open();
    ASSERT_TRUE(form);
    // A pagination changes nothing: the records are those the writer will write.
    std::vector<std::pair<int32_t, int32_t>> shown;
    for (const DataItem& d : gDataItems) shown.emplace_back(d.Row, d.RemarkRow);
    const int16_t pages = form->work.pageCount;
    ReportWorkState again = form->work;
    PaginateReport(again);
    std::vector<std::pair<int32_t, int32_t>> paginated;
    for (const DataItem& d : gDataItems) paginated.emplace_back(d.Row, d.RemarkRow);
    EXPECT_EQ(shown, paginated);
    EXPECT_EQ(pages, again.pageCount);
    // Each remark shown stands above the next item's title on the same page.
    for (int s = 0; s + 1 < gDataNum; ++s) {
      const QLineEdit* remark = form->DText7[size_t(s)];
      const QLineEdit* next = form->DText1[size_t(s + 1)];
      if (!remark->isVisibleTo(form) || !next->isVisibleTo(form) || next->x() != remark->x()) continue;
      EXPECT_LT(remark->geometry().bottom(), next->y()) << "item " << s;
    }
    form->Command1Click(1);
    Settle();
  }
}

TEST_F(ReportWindowTest, ADeletedSlotIsResetWhole) {
  gDefaultSettings.Language = QStringLiteral("EN");
  frmExcelForm* form = Open();
  const ReportBoxTexts fresh = ReportBoxDefaults(false);
  // A delivered scan with its marker table, a typed remark; a photo with its texts.
  const QString scan = MarkedScan(QStringLiteral("OLD0001.ZTX"));
  dialogs.answerNext({scan});
  form->Picture2MouseDown(2, Qt::LeftButton, QPoint());
  Settle();
  form->Activate();
  ASSERT_EQ(form->DText2[2]->text(), QStringLiteral("OLD0001.ZTX"));
  ASSERT_EQ(gMarkerGrids[2][0].Text(0, 2), QStringLiteral("001"));
  form->DText1[2]->setText(QStringLiteral("OLD-NO"));
  form->DText7[2]->setText(QStringLiteral("OLD-REMARK"));
  ASSERT_TRUE(form->LoadPhotoFile(1, Photo(QStringLiteral("old.jpg"), 64, 48)));
  form->PText1[1]->setText(QStringLiteral("OLD-PHOTO-TITLE"));
  form->PText3[1]->setText(QStringLiteral("OLD-PHOTO-REMARK"));
  form->StoreBoxTexts();

  // Deleted through the item menus, then added again: the same slots come back empty.
  form->work.menuDataIndex = 2;
  form->MenuD1Click(1);
  form->work.menuPhotoIndex = 1;
  form->MenuP1Click(1);
  form->work.menuDataIndex = 0;
  form->MenuD1Click(0);
  form->work.menuPhotoIndex = 0;
  form->MenuP1Click(0);
  ASSERT_EQ(gDataItems[2].Used, 1);
  ASSERT_EQ(gPhotoItems[1].Used, 1);
  EXPECT_EQ(form->DText1[2]->text(), fresh.dataNo);
  EXPECT_EQ(form->DText2[2]->text(), fresh.dataTitle);
  EXPECT_EQ(form->DText7[2]->text(), fresh.dataRemark);
  EXPECT_EQ(form->PText1[1]->text(), fresh.photoTitle);
  EXPECT_EQ(form->PText3[1]->text(), fresh.photoRemark);
  EXPECT_EQ(gDataItems[2].HasImage, 0);
  EXPECT_EQ(gPhotoItems[1].PictureLoaded, 0);
  EXPECT_TRUE(form->pictures.dataImages[2].isNull());
  EXPECT_TRUE(form->pictures.photos[1].isNull());
  EXPECT_EQ(gMarkerGrids[2][0].Rows(), 0);

  // The workbook holds none of the old texts.
  const QString out = files.path(QStringLiteral("report.xlsx"));
  dialogs.answerNext({out});
  form->Command1Click(0);
  Settle();
  const std::optional<XlsxContent> x = ReadXlsx(out);
  ASSERT_TRUE(x);
  for (const char* old : {"OLD0001.ZTX", "OLD-NO", "OLD-REMARK", "OLD-PHOTO-TITLE", "OLD-PHOTO-REMARK", "001"})
    EXPECT_FALSE(x->cells.values().contains(QLatin1String(old))) << old;
  EXPECT_TRUE(x->cells.values().contains(fresh.dataTitle));
}

}  // namespace
}  // namespace tq
