#include <QAction>
#include <QFile>
#include <QLabel>
#include <QButtonGroup>
#include <QGroupBox>
#include <QMenuBar>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>

#include "report/ui/report_widgets.h"
#include "report_window_fixture.h"
#include "view/ui/frm_main.h"

namespace tq {
namespace {

using namespace tq::testing;

// The visible captions under root that their control cuts off: buttons, labels, frame
// titles and menu bars whose text needs more room than the control has.
QStringList CutCaptions(QWidget* root) {
  QStringList out;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(root)) continue;
    QString text;
    int need = 0, room = w->width();
    if (auto* r = qobject_cast<QRadioButton*>(w)) {
      text = r->text();
      need = r->sizeHint().width();
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
      text = b->text();
      // Its size hint, but not the style's least width of a button with a caption.
      need = std::min(b->sizeHint().width(), b->fontMetrics().horizontalAdvance(text) +
                                                 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      text = l->text();
      need = l->fontMetrics().horizontalAdvance(text);
      room = l->contentsRect().width();
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
      text = g->title();
      need = g->fontMetrics().horizontalAdvance(text) + 16;
    } else if (auto* m = qobject_cast<QMenuBar*>(w)) {
      text = QStringLiteral("menu bar");
      need = m->sizeHint().width();
    } else {
      continue;
    }
    if (need > room) out << QStringLiteral("\"%1\" needs %2 px, has %3").arg(text).arg(need).arg(room);
  }
  // Frames that grew for their captions cover no other frame.
  const QList<QGroupBox*> frames = root->findChildren<QGroupBox*>();
  for (QGroupBox* a : frames)
    for (QGroupBox* b : frames)
      if (a < b && a->parentWidget() == b->parentWidget() && a->geometry().intersects(b->geometry()))
        out << QStringLiteral("\"%1\" covers \"%2\"").arg(a->title(), b->title());
  return out;
}

class ReportDialogs : public ReportWindowTest {
 protected:
  void SetUp() override {
    ReportWindowTest::SetUp();
    // The layout file goes to a folder of the test's own.
    SetSystemDataDir(layoutDir.path());
  }
  void TearDown() override {
    ReportWindowTest::TearDown();
    UseProgramSystemData();
  }
  QString LayoutPath() const { return ReportLayoutPath(layoutDir.path()); }
  QTemporaryDir layoutDir;
};

TEST_F(ReportDialogs, FormatWindowWritesTheLayoutAndOpensTheReport) {
  frmExcelFormSetup* format = ShowExcelFormSetup(&area);
  EXPECT_EQ(format->DataNumScale->value(), 10);
  EXPECT_EQ(format->PhotoNumScale->value(), 2);
  EXPECT_EQ(format->wideSize.selected(), 1);
  EXPECT_EQ(format->PageBreak.selected(), 0);
  EXPECT_EQ(format->DataNum->text(), gLanguageTexts.SetLogo1[2] + QStringLiteral("10"));
  format->DataNumScale->setValue(4);
  EXPECT_EQ(format->DataNum->text(), gLanguageTexts.SetLogo1[2] + QStringLiteral("4"));
  format->PhotoNumScale->setValue(3);
  format->wideSize.select(2);
  format->PageBreak.select(1);
  EXPECT_EQ(ShowExcelFormSetup(&area), format);  // one at a time
  format->OkCancel[0]->click();
  Settle();
  EXPECT_EQ(gSheet, QStringLiteral("A3W"));
  EXPECT_EQ(gDataNum, 4);
  EXPECT_EQ(gPhotoNum, 3);
  EXPECT_EQ(gPageBreak, 1);
  ASSERT_TRUE(QFile::exists(LayoutPath()));
  SetReportLayoutDefaults();
  EXPECT_EQ(ReadReportLayout(LayoutPath()), -1);
  EXPECT_EQ(gSheet, QStringLiteral("A3W"));
  EXPECT_EQ(gDataNum, 4);
  ASSERT_TRUE(ExcelForm());
  EXPECT_EQ(ExcelForm()->work.sheet, QStringLiteral("A3W"));
  EXPECT_TRUE(boxes.shown().empty());
}

// The format window at 2490, 2655 twips inside the work area, the item dialogs at 1305,
// 3150 (15 twips a pixel); shown again, a dialog stays where the user moved it.
TEST_F(ReportDialogs, DialogsOpenAtTheirPlacesInsideTheWorkArea) {
  QWidget* format = ShowExcelFormSetup(&area)->parentWidget();
  Settle();
  EXPECT_EQ(format->pos(), QPoint(166, 177));
  for (int i : {0, 1, 2}) {
    SCOPED_TRACE(i);
    QWidget* item = ShowReportItemDialog(i)->parentWidget();
    Settle();
    EXPECT_EQ(item->pos(), QPoint(87, 210));
  }
  format->move(300, 20);
  ShowExcelFormSetup(&area);
  Settle();
  EXPECT_EQ(format->pos(), QPoint(300, 20));
}

TEST_F(ReportDialogs, StoredValuesOutsideTheOptionsAreWrittenAsTheDialogShowsThem) {
  gSheet = QStringLiteral("a4w");  // compared exactly: shows A4 portrait
  gPageBreak = 7;                  // selects no option; OK stores 0
  frmExcelFormSetup* format = ShowExcelFormSetup(&area);
  EXPECT_EQ(format->wideSize.selected(), 0);
  EXPECT_EQ(format->PageBreak.selected(), -1);
  format->OkCancel[0]->click();
  Settle();
  EXPECT_EQ(gSheet, QStringLiteral("A4L"));
  EXPECT_EQ(gPageBreak, 0);
}

TEST_F(ReportDialogs, FailedLayoutWriteIsReportedAndTheProgramGoesOn) {
  SetSystemDataDir(layoutDir.filePath(QStringLiteral("missing/folder")));
  frmExcelFormSetup* format = ShowExcelFormSetup(&area);
  format->OkCancel[0]->click();
  Settle();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_TRUE(boxes.shown()[0].text.startsWith(MessageText(40)));
  // The settings hold for the run, and the report opens.
  EXPECT_TRUE(ExcelForm());
}

// The format window over an open report stores its choices for the next report: the open
// one keeps its slots and their counts, its paper and its page breaks (the user is told
// when the choices differ), and the next report window is laid out on what was stored.
TEST_F(ReportDialogs, FormatWindowKeepsTheCountsPaperAndPageBreaksOfAnOpenReport) {
  frmExcelForm* form = Open();
  ASSERT_EQ(gPhotoNum, 2);
  const int32_t itemRow = gDataItems[1].Row;
  const QSize pages = form->canvas->size();
  frmExcelFormSetup* format = ShowExcelFormSetup(&area);
  format->PhotoNumScale->setValue(6);
  format->DataNumScale->setValue(1);
  format->wideSize.select(2);
  format->PageBreak.select(1);
  format->OkCancel[0]->click();
  Settle();
  EXPECT_EQ(gPhotoNum, 2);
  EXPECT_EQ(gDataNum, 10);
  EXPECT_EQ(gSheet, QStringLiteral("A3W"));
  EXPECT_EQ(gPageBreak, 1);
  EXPECT_EQ(ExcelForm(), form);
  int used = 0;
  for (const PhotoItem& p : gPhotoItems) used += p.Used;
  EXPECT_EQ(used, gPhotoNum);
  // The file holds the counts chosen, for the next report.
  QFile file(LayoutPath());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("PhotoNum=6\r\nDataNum=1\r\n"));
  ASSERT_EQ(boxes.texts(), QStringList{QStringLiteral("開いているレポートは、用紙「A4横」、ページ区切り「通常」、"
                                                      "測定データ数「10」、写真数「2」のままです。"
                                                      "新しい設定は次に開くレポートから使われます。")});
  EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Information);
  // The window and its pagination (run again by the data dialog's OK) stay those of A4
  // landscape with normal page breaks.
  gDataSetupChanged = -1;
  form->Activate();
  EXPECT_EQ(form->work.sheet, QStringLiteral("A4W"));
  EXPECT_EQ(form->canvas->size(), pages);
  EXPECT_EQ(gDataItems[1].Row, itemRow);

  // Shown again, the window offers the counts chosen for the next report. Choices that
  // match the open report need no word; in English the box names the paper and page
  // breaks as the format window captions them.
  UseLanguage("EN");
  boxes.clear();
  format = ShowExcelFormSetup(&area);
  EXPECT_EQ(format->PhotoNumScale->value(), 6);
  EXPECT_EQ(format->DataNumScale->value(), 1);
  format->PhotoNumScale->setValue(2);
  format->DataNumScale->setValue(10);
  format->wideSize.select(1);
  format->PageBreak.select(0);
  format->OkCancel[0]->click();
  Settle();
  EXPECT_TRUE(boxes.shown().empty());
  // Counts that differ alone are told.
  const QString keeps = QStringLiteral(
      "The open report keeps its paper (A4 landscape), page breaks (Normal) and its 10 measurements and 2 photos. "
      "The new settings apply to the next report.");
  format = ShowExcelFormSetup(&area);
  format->PhotoNumScale->setValue(3);
  format->DataNumScale->setValue(4);
  format->OkCancel[0]->click();
  Settle();
  EXPECT_EQ(boxes.texts(), QStringList{keeps});
  boxes.clear();
  format = ShowExcelFormSetup(&area);
  format->PageBreak.select(2);
  format->OkCancel[0]->click();
  Settle();
  EXPECT_EQ(boxes.texts(), QStringList{keeps});
  EXPECT_EQ(gPhotoNum, 2);
  EXPECT_EQ(gDataNum, 10);
  UseLanguage("JP");

  // The next report takes what was stored.
  gSheet = QStringLiteral("A3W");
  for (QMdiSubWindow* sub : area.subWindowList()) sub->close();
  Settle();
  ASSERT_FALSE(ExcelForm());
  EXPECT_EQ(Open()->work.sheet, QStringLiteral("A3W"));
  EXPECT_EQ(gReportSheet, QStringLiteral("A3W"));
  EXPECT_EQ(gReportPageBreak, 2);
  EXPECT_EQ(gPhotoNum, 3);
  EXPECT_EQ(gDataNum, 4);
  used = 0;
  for (const DataItem& d : gDataItems) used += d.Used;
  EXPECT_EQ(used, 4);
}

TEST_F(ReportDialogs, ItemDialogsRaiseTheirFlagsAndTheReportTakesTheSettings) {
  frmExcelForm* form = Open();
  // Header: OK without a change still raises the flag; Cancel after a change lowers it.
  auto* header = qobject_cast<frmHeaderSetup*>(ShowReportItemDialog(0));
  ASSERT_TRUE(header);
  EXPECT_EQ(gHeaderSetupChanged, -1);
  header->showOption[1].select(0);
  header->cancelClick();
  Settle();
  EXPECT_EQ(gHeaderSetupChanged, 0);
  EXPECT_EQ(gHeaderItems[1].Show, 1);
  header = qobject_cast<frmHeaderSetup*>(ShowReportItemDialog(0));
  header->showOption[1].select(0);
  header->wideOption[0].select(1);
  header->okClick();
  Settle();
  EXPECT_EQ(gHeaderItems[1].Show, 0);
  EXPECT_EQ(gHeaderItems[0].Wide, 1);

  // Photo: no title, landscape.
  auto* photo = qobject_cast<frmPhotoSetup*>(ShowReportItemDialog(1));
  photo->PTitleOption.select(0);
  photo->PDirOption.select(1);
  photo->okClick();
  Settle();
  EXPECT_EQ(gPTitle, 0);
  EXPECT_EQ(gPDir, 1);

  // Data: the large image, also when no size is selected.
  auto* data = qobject_cast<frmDataSetup*>(ShowReportItemDialog(2));
  data->DSizeOption.group->setExclusive(false);
  for (QRadioButton* b : data->DSizeOption.options) b->setChecked(false);
  data->okClick();
  Settle();
  EXPECT_EQ(gDSize, 2);

  // The report window's activation applies all three.
  form->Activate();
  EXPECT_EQ(gHeaderSetupChanged, 0);
  EXPECT_EQ(gPhotoSetupChanged, 0);
  EXPECT_EQ(gDataSetupChanged, 0);
  EXPECT_FALSE(form->H_Text[1]->isVisibleTo(form));
  EXPECT_EQ(form->H_Text[0]->width(), 30 * 14);
  EXPECT_EQ(gPhotoItems[0].ShowTitle, 0);
  EXPECT_EQ(gPhotoItems[0].PictureWidth, 13);
  EXPECT_FALSE(form->PText1[0]->isVisibleTo(form));
  EXPECT_EQ(gDataItems[0].ImageRows, 22);
  EXPECT_EQ(form->Picture2[0]->height(), 22 * 14);

  // The report window's menu opens the same dialogs.
  form->menu[2]->trigger();
  EXPECT_TRUE(qobject_cast<frmDataSetup*>(ShowReportItemDialog(2)));
}

// Report creation is the frame's File item; a data window keeps its own hidden.
TEST_F(ReportDialogs, DataWindowOffersNoReportItem) {
  gOpenForReport = 0;
  auto* w = new FrmMain;
  adoptDataWindow(w);
  gDataWindows.push_back(w);
  w->Tag = QStringLiteral("1");
  ASSERT_TRUE(w->SetFile2(files.wqd(QStringLiteral("R.WQD"), 20)));
  w->Activate();
  EXPECT_FALSE(w->menu2[7]->isVisible());
  w->RefreshTexts();
  EXPECT_FALSE(w->menu2[7]->isVisible());
  // Its pick buttons stay hidden outside a report pick.
  EXPECT_FALSE(w->Command1[0]->isVisibleTo(w));
}

TEST_F(ReportDialogs, EveryCaptionFitsItsControlInBothLanguages) {
  for (const char* language : {"JP", "EN"}) {
    SCOPED_TRACE(language);
    UseLanguage(language);
    std::vector<QWidget*> windows = {ShowExcelFormSetup(&area)};
    for (int i = 0; i < 3; ++i) windows.push_back(ShowReportItemDialog(i));
    gSheet = QStringLiteral("A4L");  // the narrowest report window
    windows.push_back(Open());
    for (QWidget* window : windows) {
      const QStringList cut = CutCaptions(window);
      EXPECT_TRUE(cut.isEmpty()) << window->objectName().toStdString() << ":\n"
                                 << cut.join(QLatin1Char('\n')).toStdString();
    }
    for (QMdiSubWindow* sub : area.subWindowList()) sub->close();
    Settle();
  }
  UseLanguage("JP");
}

}  // namespace
}  // namespace tq
