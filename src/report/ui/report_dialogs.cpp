/*
 * Builds the report's layout dialogs and keeps each of them to a single instance. Positions are
 * given in twips and rounded to pixels at 15 twips per pixel. A shared base class supplies the
 * menu bar, which opens the item dialogs by index, the OK and Cancel buttons, and option frames
 * that widen to fit their captions. The format window stores the chosen counts, paper and page
 * breaks, then opens or raises the report window. The three item dialogs copy their options into
 * the global header, photo and data settings, and set a change flag whenever an option is
 * selected.
 */
#include "report/ui/report_dialogs.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

#include "program/frame_state.h"
#include "platform/event_log.h"
#include "platform/messages.h"
#include "report/layout_file.h"
#include "report/page_model.h"
#include "report/ui/frm_excel_form.h"
#include "report/ui/report_widgets.h"
#include "systemdata/language_texts.h"

namespace tq {

namespace {

constexpr int kTwips = 15;
// Rounds to the nearest pixel, with halves rounding away from zero: 2490 twips gives 166, and 1387
// twips (92.47) gives 92.
int Px(int twips) { return int(std::lround(double(twips) / kTwips)); }

// A QPointer resets itself to null when the object it watches is destroyed, so these globals never
// point at a deleted area or dialog. Each dialog deletes itself on close, which lets the next
// ShowOnce call create a fresh one.
QPointer<QMdiArea> gReportArea;
QPointer<frmExcelFormSetup> gFormatWindow;
// Indexed the same way as the menu: 0 header, 1 photo, 2 data.
std::array<QPointer<ReportDialog>, 3> gItemDialogs;

// The caption at load, or the design caption when the language texts leave it empty.
QString Caption(const QString& loaded, const char* builtIn) {
  return loaded.isEmpty() ? QString::fromUtf8(builtIn) : loaded;
}

// The places of the dialogs inside the frame's work area, in twips.
constexpr QPoint kFormatWindowPlace(2490, 2655);
constexpr QPoint kItemDialogPlace(1305, 3150);

// Shows a dialog as a child of the report area at its place (brought forward where it
// is when it is open).
template <typename Dialog>
Dialog* ShowOnce(QPointer<Dialog>& slot, const char* name, QPoint placeTwips) {
  // When an instance is already open, it is raised and returned unchanged, and nothing is logged.
  if (slot) {
    BringForward(slot, gReportArea);
    return slot;
  }
  auto* dialog = new Dialog;
  slot = dialog;
  if (gReportArea) {
    QMdiSubWindow* sub = AddDialogSubWindow(gReportArea, dialog);
    // Placed before it is shown, so the area does not place it itself.
    sub->move(Px(placeTwips.x()), Px(placeTwips.y()));
    sub->show();
    gReportArea->setActiveSubWindow(sub);
  } else {
    // With no work area, the dialog appears as a top-level window at a position the system picks.
    dialog->show();
  }
  LogEvent(QStringLiteral("opened"), QString::fromLatin1(name));
  return dialog;
}

}  // namespace

void SetReportArea(QMdiArea* area) { gReportArea = area; }
QMdiArea* ReportArea() { return gReportArea; }

void OptionFrame::select(int value) {
  // An index outside the frame leaves the current selection as it is; it does not clear it.
  if (value >= 0 && value < int(options.size())) options[size_t(value)]->setChecked(true);
}

int OptionFrame::selected() const {
  // Returns the first checked option in index order. Inside an exclusive group only one option can
  // be checked.
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i]->isChecked()) return int(i);
  return -1;
}

ReportDialog::ReportDialog(QWidget* parent) : QWidget(parent) {
  // Closing deletes the dialog, which sets the global QPointers for it back to null.
  setAttribute(Qt::WA_DeleteOnClose);
  menuBar = new QMenuBar(this);
  // A non-native bar stays inside the dialog's own window, even when the dialog sits in an MDI
  // area.
  menuBar->setNativeMenuBar(false);
  for (int i = 0; i < 3; ++i) {
    menu[size_t(i)] = menuBar->addAction(gLanguageTexts.EMenu1[size_t(i)]);
    connect(menu[size_t(i)], &QAction::triggered, this, [i] { ShowReportItemDialog(i); });
  }
  body = new QWidget(this);
  for (int i = 0; i < 2; ++i) {
    OkCancel[size_t(i)] = new QPushButton(Caption(gLanguageTexts.OkNgCap[size_t(i)], i == 0 ? "OK" : "キャンセル"), body);
    OkCancel[size_t(i)]->setObjectName(QStringLiteral("OkCancel_%1").arg(i));
  }
  // These calls go through virtual functions at click time, after construction is complete, so the
  // subclass's okClick and cancelClick are the ones that run.
  connect(OkCancel[0], &QPushButton::clicked, this, [this] { okClick(); });
  connect(OkCancel[1], &QPushButton::clicked, this, [this] { cancelClick(); });
}

void ReportDialog::unloadSelf() { CloseWindow(this); }

OptionFrame ReportDialog::addOptions(const QString& caption, int x, int y, int w, int h, const QStringList& captions,
                                     const std::vector<int>& leftToRight, int step) {
  OptionFrame f;
  f.frame = new QGroupBox(caption, body);
  f.frame->setGeometry(Px(x), Px(y), Px(w), Px(h));
  f.group = new QButtonGroup(f.frame);
  // Options are created in caption order and get group ids equal to their index. leftToRight only
  // decides where each one is placed: {1, 0} puts option 1 on the left.
  f.options.resize(size_t(captions.size()));
  for (qsizetype i = 0; i < captions.size(); ++i) {
    auto* b = new QRadioButton(captions[i], f.frame);
    f.options[size_t(i)] = b;
    f.group->addButton(b, int(i));
  }
  // Each option at its place and at least as wide as its caption needs; one that needs
  // more pushes the options right of it, and the frame grows to hold them.
  const int n = int(leftToRight.size());
  int right = 0;
  for (int k = 0; k < n; ++k) {
    QRadioButton* b = f.options[size_t(leftToRight[size_t(k)])];
    // Example for side-by-side options with w=2775 and n=2: each slot is (2775-240)/2 = 1267 twips
    // wide. The first starts at Px(120)=8 px and is 84 px wide; the second starts at Px(1387)=92
    // px. If the first caption needs 100 px, right becomes 108 and the second option moves to 112
    // px.
    QRect place = step > 0 ? QRect(Px(240), Px(300 + k * step), Px(w - 360), Px(300))
                           : QRect(Px(120 + k * (w - 240) / n), Px(260), Px((w - 240) / n), Px(300));
    if (step <= 0 && k > 0) place.moveLeft(std::max(place.left(), right + 4));
    place.setWidth(std::max(place.width(), b->sizeHint().width()));
    b->setGeometry(place);
    right = std::max(right, place.right() + 1);
  }
  // The frame keeps an inner margin of Px(120)=8 px to the right of its widest option.
  if (right + Px(120) > f.frame->width()) f.frame->resize(right + Px(120), f.frame->height());
  return f;
}

void ReportDialog::finishLayout(int widthTwips, int heightTwips) {
  // As wide as the twips say, or wider where a frame grew for its captions.
  int width = Px(widthTwips);
  // Only frames directly under body are checked, which is where addOptions and countFrame put
  // them.
  for (QGroupBox* frame : body->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
    width = std::max(width, frame->geometry().right() + 1 + Px(120));
  const int bar = menuBar->sizeHint().height();
  menuBar->setGeometry(0, 0, width, bar);
  body->setGeometry(0, bar, width, Px(heightTwips));
  // OK sits 40 px from the left edge. Cancel's left edge is 113 px in from the right edge, so it
  // keeps its place however wide the dialog grows. Both sit 470 twips above the bottom of body.
  OkCancel[0]->setGeometry(Px(600), Px(heightTwips - 470), Px(1100), Px(350));
  OkCancel[1]->setGeometry(width - Px(1700), Px(heightTwips - 470), Px(1100), Px(350));
  // The size is fixed, so the user cannot resize the dialog.
  setFixedSize(width, bar + Px(heightTwips));
}

// ---------------------------------------------------------------------------------
// The format window.

frmExcelFormSetup::frmExcelFormSetup(QWidget* parent) : ReportDialog(parent) {
  setObjectName(QStringLiteral("frmExcelFormSetup"));
  const LanguageTexts& t = gLanguageTexts;
  setWindowTitle(Caption(t.SetLogo1[0], "フォーマット選択"));
  // The settings the next report starts with.
  const FormatChoice current = CurrentFormatChoice();
  const int leftX = 240, rightX = 3360;
  auto countFrame = [&](QGroupBox*& frame, QLabel*& label, QScrollBar*& scale, int x, const QString& caption,
                        const QString& text, int lo, int hi, int value) {
    frame = new QGroupBox(caption, body);
    frame->setGeometry(Px(x), Px(120), Px(2755), Px(1000));
    label = new QLabel(frame);
    label->setGeometry(Px(240), Px(280), Px(2300), Px(260));
    scale = new QScrollBar(Qt::Horizontal, frame);
    scale->setGeometry(Px(240), Px(600), Px(2175), Px(255));
    scale->setRange(lo, hi);
    scale->setValue(value);
    label->setText(text + QString::number(scale->value()));
    // The label follows every change of the scroll bar, whether it comes from dragging or from
    // setValue.
    connect(scale, &QScrollBar::valueChanged, label, [label, text](int v) { label->setText(text + QString::number(v)); });
  };
  countFrame(DataNumFrm, DataNum, DataNumScale, leftX, Caption(t.SetLogo1[1], "計測データ数"),
             Caption(t.SetLogo1[2], "測定データ数："), 1, kDataSlots, current.counts.dataNum);
  countFrame(PhotoNumFrm, PhotoNum, PhotoNumScale, rightX, Caption(t.SetLogo1[3], "写真数"),
             Caption(t.SetLogo1[4], "写真数："), 0, kPhotoSlots, current.counts.photoNum);
  DataNumScale->setObjectName(QStringLiteral("DataNumScale"));
  PhotoNumScale->setObjectName(QStringLiteral("PhotoNumScale"));
  // Both frames stack their three options 360 twips apart, starting 300 twips down.
  wideSize = addOptions(Caption(t.SetLogo1[5], "エクセル横幅"), leftX, 1240, 2755, 1440,
                        {Caption(t.SetLogo1[6], "A4縦"), Caption(t.SetLogo1[7], "A4横"), Caption(t.SetLogo1[8], "A3横")},
                        {0, 1, 2}, 360);
  PageBreak = addOptions(Caption(t.PageBreak[0], "ページ区切り"), rightX, 1240, 2775, 1455,
                         {Caption(t.PageBreak[1], "通常"), Caption(t.PageBreak[2], "1ページに1データ"),
                          Caption(t.PageBreak[3], "なし")},
                         {0, 1, 2}, 360);
  wideSize.frame->setObjectName(QStringLiteral("PrnSheetFrame"));
  PageBreak.frame->setObjectName(QStringLiteral("PageBreakFrame"));
  for (size_t i = 0; i < 3; ++i) {
    wideSize.options[i]->setObjectName(QStringLiteral("wideSize_%1").arg(i));
    PageBreak.options[i]->setObjectName(QStringLiteral("PageBreak_%1").arg(i));
  }
  wideSize.select(current.sheetOption);
  // A page-break value outside 0..2 selects none.
  PageBreak.group->setExclusive(false);
  for (QRadioButton* b : PageBreak.options) b->setChecked(false);
  PageBreak.group->setExclusive(true);
  PageBreak.select(current.pageBreakOption);
  // A dialog of 6405 x 3300 twips becomes 427 x 220 px, plus the menu bar, or wider if a frame
  // grew.
  finishLayout(6405, 3300);
}

void frmExcelFormSetup::okClick() {
  // While a report window is open, the counts are stored for the next report: the open
  // one keeps its slots.
  const FormatChoice choice{{int16_t(PhotoNumScale->value()), int16_t(DataNumScale->value())},
                            wideSize.selected(),
                            PageBreak.selected()};
  ReportLayoutFailure failure;
  // A return of 0 means the file could not be written. Whether a report window is open is passed
  // along, which decides how the counts are stored.
  if (StoreFormatChoice(choice, ExcelForm() != nullptr, ReportLayoutPath(SystemDataDir()), &failure) == 0) {
    // The settings hold for this run; the user learns that the file kept its old ones.
    ShowMessage(failure.boxText, QString(), MsgIcon::Exclamation);
  }
  // An open report keeps the paper, page breaks and items it was laid out with: the user
  // learns that what was chosen applies to the next report.
  const QString kept = ExcelForm() ? OpenReportKeepsItsLayoutText() : QString();
  QMdiArea* area = ReportArea();
  unloadSelf();
  ShowExcelForm(area);
  if (!kept.isEmpty()) ShowMessage(kept, QString(), MsgIcon::Information);
}

// ---------------------------------------------------------------------------------
// The item dialogs.

namespace {

QStringList PresentAbsent() {
  // Index 0 absent, 1 present; the present option stands on the left.
  return {Caption(gLanguageTexts.SetLogo3[1], "無し"), Caption(gLanguageTexts.SetLogo3[0], "有り       ⇔")};
}

// When nothing is selected (-1), the result counts as absent.
int16_t PresentValue(const OptionFrame& f) { return f.selected() == 1 ? 1 : 0; }

}  // namespace

ReportItemDialog::ReportItemDialog(int16_t& changeFlag, QWidget* parent) : ReportDialog(parent), changed_(changeFlag) {
  // The reference points at a global flag, so the report window sees the dialog's state even after
  // the dialog is gone.
  changed_ = 0;
}

void ReportItemDialog::cancelClick() {
  changed_ = 0;
  unloadSelf();
}

void ReportItemDialog::raiseOnSelect(std::initializer_list<const OptionFrame*> frames) {
  for (const OptionFrame* f : frames) {
    // idToggled also fires for the option being unchecked; only the newly checked option raises
    // the flag. The connection is tied to the frame, so it ends when the frame is destroyed.
    connect(f->group, &QButtonGroup::idToggled, f->frame, [this](int, bool on) {
      if (on) changed_ = -1;
    });
  }
}

frmHeaderSetup::frmHeaderSetup(QWidget* parent) : ReportItemDialog(gHeaderSetupChanged, parent) {
  setObjectName(QStringLiteral("frmHeaderSetup"));
  const LanguageTexts& t = gLanguageTexts;
  setWindowTitle(Caption(t.EMenu1[0], "ヘッダフォーム編集"));
  static const char* shows[9] = {"タイトル欄有無", "工事件名欄有無", "現場名欄有無", "測定日欄有無", "測定者欄有無",
                                 "測定位置欄有無", "使用機器欄有無", "測定設定欄有無", "備考欄有無"};
  static const char* widths[9] = {"タイトル欄幅", "工事件名欄幅", "現場名欄幅", "測定日欄幅", "測定者欄幅",
                                  "測定位置欄幅", "使用機器欄幅", "測定設定欄幅", "備考欄幅"};
  for (int i = 0; i < 9; ++i) {
    // Rows sit 660 twips apart, and row i takes captions SetLogo2[2i] and [2i+1]. For i=3 that
    // means y=2040 with SetLogo2[6] and [7].
    const int y = 60 + i * 660;
    showOption[size_t(i)] = addOptions(Caption(t.SetLogo2[size_t(2 * i)], shows[i]), 120, y, 2775, 600,
                                       PresentAbsent(), {1, 0});
    wideOption[size_t(i)] = addOptions(
        Caption(t.SetLogo2[size_t(2 * i + 1)], widths[i]), 3240, y, 2775, 600,
        {Caption(t.SetLogo3[2], "標準幅     ⇔"), Caption(t.SetLogo3[3], "幅広")}, {0, 1});
    // Wired before the stored values are selected, so any stored value within range already sets
    // the flag to -1 when the dialog opens.
    raiseOnSelect({&showOption[size_t(i)], &wideOption[size_t(i)]});
    showOption[size_t(i)].select(gHeaderItems[size_t(i)].Show);
    wideOption[size_t(i)].select(gHeaderItems[size_t(i)].Wide);
  }
  finishLayout(6405, 60 + 9 * 660 + 600);
}

void frmHeaderSetup::okClick() {
  for (size_t i = 0; i < 9; ++i) {
    gHeaderItems[i].Show = PresentValue(showOption[i]);
    // Anything other than option 0, including no selection, is stored as wide (1).
    gHeaderItems[i].Wide = wideOption[i].selected() == 0 ? 0 : 1;
  }
  unloadSelf();
}

frmPhotoSetup::frmPhotoSetup(QWidget* parent) : ReportItemDialog(gPhotoSetupChanged, parent) {
  setObjectName(QStringLiteral("frmPhotoSetup"));
  const LanguageTexts& t = gLanguageTexts;
  setWindowTitle(Caption(t.EMenu1[1], "写真フォーム編集"));
  PTitleOption = addOptions(Caption(t.SetLogo2[0], "タイトル欄有無"), 1700, 60, 2775, 600, PresentAbsent(), {1, 0});
  PDirOption = addOptions(Caption(t.SetLogo4[0], "写真方向"), 1700, 720, 2775, 600,
                          {Caption(t.SetLogo3[4], "縦"), Caption(t.SetLogo3[5], "横")}, {0, 1});
  PText3Option = addOptions(Caption(t.SetLogo2[16], "備考欄有無"), 1700, 1380, 2775, 600, PresentAbsent(), {1, 0});
  raiseOnSelect({&PTitleOption, &PDirOption, &PText3Option});
  PTitleOption.select(gPTitle);
  // The note option is read from and written to gPText1.
  PText3Option.select(gPText1);
  PDirOption.select(gPDir);
  finishLayout(6405, 1380 + 600 + 600);
}

void frmPhotoSetup::okClick() {
  gPTitle = PresentValue(PTitleOption);
  gPText1 = PresentValue(PText3Option);
  // No selection is stored as 1, the same as option 1.
  gPDir = PDirOption.selected() == 0 ? 0 : 1;
  unloadSelf();
}

frmDataSetup::frmDataSetup(QWidget* parent) : ReportItemDialog(gDataSetupChanged, parent) {
  setObjectName(QStringLiteral("frmDataSetup"));
  const LanguageTexts& t = gLanguageTexts;
  setWindowTitle(Caption(t.EMenu1[2], "測定データフォーム編集"));
  DNoOption = addOptions(Caption(t.SetLogo4[1], "DataNo"), 1700, 60, 2775, 600, PresentAbsent(), {1, 0});
  DTitleOption = addOptions(Caption(t.SetLogo2[0], "タイトル欄有無"), 1700, 720, 2775, 600, PresentAbsent(), {1, 0});
  // The three size options stack 400 twips apart, which needs the taller 1500-twip frame.
  DSizeOption = addOptions(Caption(t.SetLogo4[2], "Data縦サイズ"), 1700, 1380, 2775, 1500,
                           {Caption(t.SetLogo3[6], "小"), Caption(t.SetLogo3[7], "標準"), Caption(t.SetLogo3[8], "大")},
                           {0, 1, 2}, 400);
  DMarkOption = addOptions(Caption(t.SetLogo4[3], "マーカ欄有無"), 1700, 2940, 2775, 600, PresentAbsent(), {1, 0});
  DText7Option = addOptions(Caption(t.SetLogo2[16], "備考欄"), 1700, 3600, 2775, 600, PresentAbsent(), {1, 0});
  raiseOnSelect({&DNoOption, &DTitleOption, &DSizeOption, &DMarkOption, &DText7Option});
  DNoOption.select(gDNo);
  DTitleOption.select(gDTitle);
  DMarkOption.select(gDMark);
  DText7Option.select(gDText1);
  DSizeOption.select(gDSize);
  finishLayout(6405, 3600 + 600 + 600);
}

void frmDataSetup::okClick() {
  gDNo = PresentValue(DNoOption);
  gDTitle = PresentValue(DTitleOption);
  gDMark = PresentValue(DMarkOption);
  gDText1 = PresentValue(DText7Option);
  const int size = DSizeOption.selected();
  // Option 0 gives 0, option 1 gives 1, and option 2 or no selection (-1) gives 2.
  gDSize = int16_t(size == 0 ? 0 : size == 1 ? 1 : 2);
  unloadSelf();
}

frmExcelFormSetup* ShowExcelFormSetup(QMdiArea* area) {
  // A null area keeps the work area that was set before.
  if (area) SetReportArea(area);
  return ShowOnce(gFormatWindow, "format", kFormatWindowPlace);
}

namespace {
template <typename Dialog>
ReportDialog* ShowItemDialog(size_t index, const char* name) {
  // A slot holding no dialog, or one of another type, gives a null pointer here, so ShowOnce
  // creates a new Dialog.
  QPointer<Dialog> open(qobject_cast<Dialog*>(gItemDialogs[index].data()));
  ReportDialog* dialog = ShowOnce(open, name, kItemDialogPlace);
  gItemDialogs[index] = dialog;
  return dialog;
}
}  // namespace

ReportDialog* ShowReportItemDialog(int index) {
  switch (index) {
    case 0:
      return ShowItemDialog<frmHeaderSetup>(0, "header setup");
    case 1:
      return ShowItemDialog<frmPhotoSetup>(1, "photo setup");
    case 2:
      return ShowItemDialog<frmDataSetup>(2, "data setup");
    default:
      // Indexes outside 0..2 open nothing.
      return nullptr;
  }
}

}  // namespace tq
