/*
 * The report window shows two layout pages side by side on a scrolled canvas. On it are line edits
 * for the header, photo and data texts, picture boxes for the photos and data images, and marker
 * grid views, each placed on the cells its record names. The page model (work and the global item
 * records) decides every position: ShowPreviewPages places the controls for the current page pair,
 * and each edit changes the model, repaginates and shows the pages again. Box texts live in the
 * line edits until a save copies them into the records. A move drags a floating picture box that
 * follows the mouse and is dropped by the next press.
 */
#include "report/ui/frm_excel_form.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>

#include <cmath>

#include "program/frame_state.h"
#include "program/open_paths.h"
#include "platform/event_log.h"
#include "platform/file_dialogs.h"
#include "platform/messages.h"
#include "platform/regular_file.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/progress_window.h"
#include "platform/ui/event_yield.h"
#include "platform/ui/quit_signal.h"
#include "platform/wait_cursor.h"
#include "report/layout_engine.h"
#include "report/marker_grid.h"
#include "report/pagination.h"
#include "report/slot_delivery.h"
#include "report/ui/report_dialogs.h"
#include "report/ui/report_widgets.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"

namespace tq {

namespace {

// The one open report window. QPointer becomes null once the window is deleted, so ExcelForm and
// RefreshReportTexts treat a closed window as absent.
QPointer<frmExcelForm> gExcelForm;

// Twips to pixels, rounded to the nearest pixel with halves away from zero (std::lround), unlike
// RoundEven below.
int Px(int32_t twips) { return int(std::lround(double(twips) / frmExcelForm::kTwipsPerPixel)); }

// Every text box starts hidden, with a 10-pixel font, a one-pixel grey border and no padding.
// ShowPreviewPages shows only the boxes that fall on the pages being shown.
QLineEdit* NewBox(QWidget* parent, const QString& name) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(name);
  QFont f = e->font();
  f.setPixelSize(10);
  e->setFont(f);
  e->setFrame(false);
  e->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #808080; padding: 0px; background: white; }"));
  e->hide();
  return e;
}

// The floating box of a move over the box it moves: its size and place and, withPicture,
// its picture. Returns withPicture (the box holds a copy).
bool ShowFloatingCopy(ReportPictureBox* floating, const ReportPictureBox* from, bool withPicture) {
  floating->resize(from->size());
  if (withPicture) floating->setPicture(from->picture(), from->innerSize());
  floating->move(from->pos());
  floating->show();
  floating->raise();
  return withPicture;
}

// The end of a move: the floating box hidden, its copy dropped, the move state cleared.
void HideFloatingCopy(ReportPictureBox* floating, int16_t& active, int16_t& hasCopy) {
  floating->hide();
  // Only a copy that this move made (hasCopy -1) is cleared. A move begun without a picture leaves
  // the floating box's picture alone.
  if (hasCopy == -1) floating->clearPicture();
  // Both flags go back to 0, which every press, mouse and timer handler reads as no move under
  // way.
  active = hasCopy = 0;
}

// The writer's progress window: its caption and message with 0 % as it appears, then
// the writer's steps (33, 66 and 100 %); it goes when the save ends. The report window
// takes no click meanwhile (the events run once as the window appears).
class WriterProgress {
 public:
  explicit WriterProgress(QWidget* window) : window_(window), bar_(Frm_ProgressBar::instance()) {
    // The window stays disabled for the whole save. The destructor enables it again on every
    // return path, if the window still exists.
    window_->setEnabled(false);
    if (SettingsLanguageIsJapanese())
      bar_->beginCentred(QStringLiteral("報告書作成"), QStringLiteral("処理中です、しばらくお待ちください"));
    else
      bar_->beginCentred(QStringLiteral("Report writing"), QStringLiteral("Please wait."));
    bar_->show();
    // The window can be closed or deleted during this yield. That is why both members are
    // QPointers, and why SaveExcelReport checks the window after constructing this object.
    YieldToEvents(YieldingCommand::ReportSave);
  }
  ~WriterProgress() {
    if (bar_) bar_->hide();
    if (window_) window_->setEnabled(true);
  }
  WriterProgress(const WriterProgress&) = delete;
  WriterProgress& operator=(const WriterProgress&) = delete;
  ReportProgress steps() const {
    // The callback captures the bar's QPointer rather than this object. It stays callable by the
    // writer, and it does nothing once the bar has gone.
    return [bar = bar_](int percent) {
      if (bar) bar->setPercent(percent);
    };
  }

 private:
  QPointer<QWidget> window_;
  QPointer<Frm_ProgressBar> bar_;
};

// The report window's message when its save failed, in the language of the settings.
QString ReportSaveFailedText() {
  return SettingsLanguageIsJapanese() ? QStringLiteral("エクセル保存に失敗しました") : QStringLiteral("The report workbook could not be saved.");
}

// Why nothing was written: the window went while the save let events run, and its marker
// tables with it.
QString ReportClosedDuringSaveText() {
  return SettingsLanguageIsJapanese() ? QStringLiteral("保存中に報告書のウィンドウが閉じられました。")
                    : QStringLiteral("The report window was closed during the save.");
}

// Round to the nearest whole, halves to even.
int32_t RoundEven(double v) { return int32_t(std::nearbyint(v)); }

}  // namespace

frmExcelForm* ExcelForm() { return gExcelForm; }

void RefreshReportTexts() {
  if (gExcelForm) gExcelForm->Recaption();
}

frmExcelForm::frmExcelForm(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frmExcelForm"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAcceptDrops(true);
  // The controls must exist before FormLoad, which captions, paginates and places them.
  CreateControls();
  FormLoad();
}

frmExcelForm::~frmExcelForm() {
  // A window deleted without a close event still unloads the model. closeEvent sets unloaded_, so
  // the unload never runs twice.
  if (!unloaded_) UnloadReportModel();
}

// Builds every child control once. The boxes start hidden and unplaced; their positions all come
// later from ShowPreviewPages and the fit functions.
void frmExcelForm::CreateControls() {
  menuBar = new QMenuBar(this);
  menuBar->setNativeMenuBar(false);
  for (int i = 0; i < 3; ++i) {
    menu[size_t(i)] = menuBar->addAction(QString());
    // The index is captured by value, so each action passes its own position to the handler.
    connect(menu[size_t(i)], &QAction::triggered, this, [this, i] { menuClick(i); });
  }
  for (int i = 0; i < 4; ++i) {
    Command1[size_t(i)] = new QPushButton(this);
    Command1[size_t(i)]->setObjectName(QStringLiteral("Command1_%1").arg(i));
    connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1Click(i); });
  }
  for (int i = 0; i < 2; ++i) {
    PageLabel[size_t(i)] = new QLabel(this);
    PageLabel[size_t(i)]->setObjectName(QStringLiteral("PageLabel_%1").arg(i));
  }
  // The pages scroll inside the window when the work area is smaller than they are.
  pageScroll = new QScrollArea(this);
  pageScroll->setFrameShape(QFrame::NoFrame);
  canvas = new QWidget;
  canvas->setObjectName(QStringLiteral("pages"));
  canvas->setAutoFillBackground(true);
  QPalette p = canvas->palette();
  p.setColor(QPalette::Window, QColor(250, 250, 250));
  canvas->setPalette(p);
  // Mouse tracking delivers moves with no button held. The floating box of a move needs these, and
  // the event filter receives them through the filter installed here.
  canvas->setMouseTracking(true);
  canvas->installEventFilter(this);
  pageScroll->setWidget(canvas);
  // The page labels follow the horizontal scroll, so they stay above their pages.
  connect(pageScroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceStrip(); });
  // The black one-pixel divider between the two pages, placed at dividerX by FormLoad.
  PLine = new QFrame(canvas);
  PLine->setObjectName(QStringLiteral("PLine"));
  PLine->setStyleSheet(QStringLiteral("background: black;"));

  auto watch = [this](QWidget* w) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
  };
  // The header boxes are not watched, so presses on them never reach eventFilter and cannot end a
  // move.
  for (int i = 0; i < kHeaderItemCount; ++i) H_Text[size_t(i)] = NewBox(canvas, QStringLiteral("H_Text_%1").arg(i));
  for (int i = 0; i < kPhotoSlots; ++i) {
    PText1[size_t(i)] = NewBox(canvas, QStringLiteral("PText1_%1").arg(i));
    PText3[size_t(i)] = NewBox(canvas, QStringLiteral("PText3_%1").arg(i));
    Picture1[size_t(i)] = new ReportPictureBox(canvas);
    Picture1[size_t(i)]->setObjectName(QStringLiteral("Picture1_%1").arg(i));
    Picture1[size_t(i)]->hide();
    for (QWidget* w : {static_cast<QWidget*>(PText1[size_t(i)]), static_cast<QWidget*>(PText3[size_t(i)]),
                       static_cast<QWidget*>(Picture1[size_t(i)])})
      watch(w);
  }
  for (int i = 0; i < kDataSlots; ++i) {
    DText1[size_t(i)] = NewBox(canvas, QStringLiteral("DText1_%1").arg(i));
    DText2[size_t(i)] = NewBox(canvas, QStringLiteral("DText2_%1").arg(i));
    DText7[size_t(i)] = NewBox(canvas, QStringLiteral("DText7_%1").arg(i));
    Picture2[size_t(i)] = new ReportPictureBox(canvas);
    Picture2[size_t(i)]->setObjectName(QStringLiteral("Picture2_%1").arg(i));
    Picture2[size_t(i)]->hide();
    for (int k = 0; k < 3; ++k) {
      // Each grid and its next-page twin show the same marker grid of the item. A table that runs
      // across a page break uses both (see PlaceMarkerTable).
      for (auto* views : {&MK, &MKNext}) {
        auto* g = new ReportGridView(canvas);
        g->setObjectName((views == &MK ? QStringLiteral("MK%1_%2") : QStringLiteral("MK%1_%2_next")).arg(k).arg(i));
        g->setGrid(&gMarkerGrids[size_t(i)][size_t(k)]);
        g->hide();
        (*views)[size_t(i)][size_t(k)] = g;
        watch(g);
      }
    }
    for (QWidget* w : {static_cast<QWidget*>(DText1[size_t(i)]), static_cast<QWidget*>(DText2[size_t(i)]),
                       static_cast<QWidget*>(DText7[size_t(i)]), static_cast<QWidget*>(Picture2[size_t(i)])})
      watch(w);
  }
  // The floating boxes shown during a photo move and a data move.
  Move_Picture1 = new ReportPictureBox(canvas);
  Move_Picture1->setObjectName(QStringLiteral("Move_Picture1"));
  Move_Picture2 = new ReportPictureBox(canvas);
  Move_Picture2->setObjectName(QStringLiteral("Move_Picture2"));
  for (ReportPictureBox* m : {Move_Picture1, Move_Picture2}) {
    m->hide();
    watch(m);
  }
  Timer1 = new QTimer(this);
  // Every 50 ms, Timer1Timer moves a floating box to the last mouse position recorded for its
  // move.
  Timer1->setInterval(50);
  connect(Timer1, &QTimer::timeout, this, &frmExcelForm::Timer1Timer);
  Timer1->start();

  // The item menus keep their design captions in every language.
  MenuP = new QMenu(this);
  MenuP->setObjectName(QStringLiteral("MenuP"));
  // The order matters: MenuP1Click takes index 0 as add, 1 as delete and 2 as move. Entry 3 is a
  // submenu whose two actions call MenuP2Click with 0 or 1.
  const char* photoItems[] = {"追加", "削除", "移動", "向き変更"};
  for (int i = 0; i < 4; ++i) {
    if (i == 3) {
      QMenu* sub = MenuP->addMenu(QString::fromUtf8(photoItems[i]));
      // The submenu's own action is kept in entry 3, so MenuP1 holds all four entries of the menu.
      MenuP1[3] = sub->menuAction();
      const char* dirs[] = {"縦", "横"};
      for (int k = 0; k < 2; ++k) {
        MenuP2[size_t(k)] = sub->addAction(QString::fromUtf8(dirs[k]));
        connect(MenuP2[size_t(k)], &QAction::triggered, this, [this, k] { MenuP2Click(k); });
      }
      continue;
    }
    MenuP1[size_t(i)] = MenuP->addAction(QString::fromUtf8(photoItems[i]));
    connect(MenuP1[size_t(i)], &QAction::triggered, this, [this, i] { MenuP1Click(i); });
  }
  MenuD = new QMenu(this);
  MenuD->setObjectName(QStringLiteral("MenuD"));
  const char* dataItems[] = {"追加", "削除", "移動", "幅変更"};
  for (int i = 0; i < 4; ++i) {
    if (i == 3) {
      QMenu* sub = MenuD->addMenu(QString::fromUtf8(dataItems[i]));
      MenuD1[3] = sub->menuAction();
      // MenuD2Click passes 0, 1 or 2 straight on to ResizeDataImage.
      const char* sizes[] = {"小", "標準", "大"};
      for (int k = 0; k < 3; ++k) {
        MenuD2[size_t(k)] = sub->addAction(QString::fromUtf8(sizes[k]));
        connect(MenuD2[size_t(k)], &QAction::triggered, this, [this, k] { MenuD2Click(k); });
      }
      continue;
    }
    MenuD1[size_t(i)] = MenuD->addAction(QString::fromUtf8(dataItems[i]));
    connect(MenuD1[size_t(i)], &QAction::triggered, this, [this, i] { MenuD1Click(i); });
  }
}

void frmExcelForm::CaptionControls(const ReportBoxTexts* shown) {
  const LanguageTexts& t = gLanguageTexts;
  for (int i = 0; i < 3; ++i) menu[size_t(i)]->setText(t.EMenu1[size_t(i)]);
  setWindowTitle(t.Menu2[6]);
  Command1[0]->setText(t.SaveCap[0]);
  Command1[1]->setText(t.SaveCap[1]);
  Command1[2]->setText(t.SetLogo3[9]);
  Command1[3]->setText(t.SetLogo3[10]);
  // The default texts; once the window is loaded only the boxes that still show the
  // defaults of the language they were made in (`shown`) take the new ones.
  boxesJapanese_ = SettingsLanguageIsJapanese();
  const ReportBoxTexts texts = ReportBoxDefaults(boxesJapanese_);
  const ReportBoxTexts& former = shown ? *shown : texts;
  const auto fill = [shown](QLineEdit* box, const QString& text, const QString& formerText) {
    // On the first load (no shown) every box is filled. Later, only a box whose text still equals
    // the former default is replaced, and a box the user typed into keeps its text.
    if (!shown || box->text() == formerText) box->setText(text);
  };
  for (int i = 0; i < kHeaderItemCount; ++i) fill(H_Text[size_t(i)], texts.header[size_t(i)], former.header[size_t(i)]);
  for (int i = 0; i < kPhotoSlots; ++i) {
    fill(PText1[size_t(i)], texts.photoTitle, former.photoTitle);
    fill(PText3[size_t(i)], texts.photoRemark, former.photoRemark);
  }
  for (int i = 0; i < kDataSlots; ++i) {
    fill(DText1[size_t(i)], texts.dataNo, former.dataNo);
    fill(DText2[size_t(i)], texts.dataTitle, former.dataTitle);
    fill(DText7[size_t(i)], texts.dataRemark, former.dataRemark);
  }
}

void frmExcelForm::Recaption() {
  // The defaults compared against are those of the language the boxes were filled in. A switch of
  // language therefore replaces only untouched boxes.
  const ReportBoxTexts shown = ReportBoxDefaults(boxesJapanese_);
  CaptionControls(&shown);
  PlaceStrip();
}

void frmExcelForm::PlaceStrip() {
  // The buttons as wide as their captions need (at least 90 pixels); the page labels
  // above their pages as the pages are scrolled, past the buttons and inside the window.
  const int top = menuBar->height() + 3;
  // The buttons start 8 px from the left with a 6 px gap. Four buttons at their 90 px minimum end
  // at x = 8 + 4 × 96 = 392.
  int x = 8;
  for (QPushButton* b : Command1) {
    const int w = std::max(90, b->sizeHint().width());
    b->setGeometry(x, top, w, 24);
    x += w + 6;
  }
  constexpr int kLabelWidth = 120;
  const int scrolled = pageScroll->horizontalScrollBar()->value();
  const int lastLeft = width() - kLabelWidth - 4;
  // A label is placed at its page's left edge less the scroll, capped at the window's right edge
  // less its width. It never sits left of `least`, which wins when the two bounds conflict.
  const auto above = [&](int32_t pageTwips, int least) {
    return std::max(least, std::min(Px(pageTwips) - scrolled, lastLeft));
  };
  // The left label keeps clear of the buttons; the right label stays at least 8 px past the left
  // one.
  PageLabel[0]->setGeometry(above(work.rightLabelLeft - work.dividerX, x + 4), top, kLabelWidth, 24);
  PageLabel[1]->setGeometry(above(work.rightLabelLeft, PageLabel[0]->x() + kLabelWidth + 8), top, kLabelWidth, 24);
}

void frmExcelForm::FormLoad() {
  // The photo-dialog, picking and set-up flags start cleared. A busy value of -1 would block
  // ChoosePhotoFile and drops in this window.
  gPhotoDialogBusy = 0;
  gReportPicking = 0;
  gHeaderSetupChanged = gPhotoSetupChanged = gDataSetupChanged = 0;
  CaptionControls();
  LoadReportModel(work);
  // The window shows from the start the layout the writer will write: the initial layout
  // leaves remarks on the next item's title row until a pagination moves them.
  PaginateReport(work);
  // Geometry of the sheet, below the strip of the menu bar, the buttons and the labels.
  const int bar = menuBar->sizeHint().height();
  const int strip = bar + 30;
  // The canvas holds the layout's full two-page width and height. The window can be smaller than
  // this and scrolls.
  canvas->setFixedSize(Px(work.windowWidth), Px(work.windowHeight));
  PLine->setGeometry(Px(work.dividerX), Px(15), 1, Px(work.windowHeight) - 2);
  stripHeight_ = strip;
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  // The window may grow to the canvas plus room for both scroll bars, and no further.
  setMaximumSize(canvas->width() + scrollBar, strip + canvas->height() + scrollBar);
  // The first size has no room for scroll bars. resizeEvent then places the scroll area below the
  // strip.
  resize(canvas->width(), strip + canvas->height());
  menuBar->setGeometry(0, 0, canvas->width(), bar);
  PlaceStrip();
  // The extra grids start hidden. ShowPreviewPages later hides every grid and shows only the ones
  // PlaceMarkerTable places.
  for (int i = 0; i < kDataSlots; ++i) {
    MK[size_t(i)][1]->hide();
    MK[size_t(i)][2]->hide();
    for (ReportGridView* g : MKNext[size_t(i)]) g->hide();
  }
  // Selector 0 fits every photo slot. Each data slot is then fitted on its own.
  FitPhotoPreview(0);
  for (int16_t s = 0; s < kDataSlots; ++s) FitDataPreview(s);
  ShowPreviewPages(1);
}

void frmExcelForm::Activate() {
  // Activate takes in what data windows and set-up dialogs changed while the window was inactive.
  // Each step redraws the current page pair only when its Apply or TakeIn call reports a change.
  if (TakeInDeliveredSlots(work)) ShowPreviewPages(work.currentPage);
  if (ApplyHeaderSetup(work)) ShowPreviewPages(work.currentPage);
  bool directionChanged = false;
  if (ApplyPhotoSetup(work, &directionChanged)) {
    // A turned photo changes the size of its box, so every photo preview is fitted again.
    if (directionChanged) FitPhotoPreview(0);
    ShowPreviewPages(work.currentPage);
  }
  std::array<bool, kDataSlots> resized{};
  if (ApplyDataSetup(work, &resized)) {
    for (int16_t s = 0; s < kDataSlots; ++s)
      if (resized[size_t(s)]) FitDataPreview(s);
    ShowPreviewPages(work.currentPage);
  }
}

QSize frmExcelForm::sizeHint() const { return QSize(canvas->width(), stripHeight_ + canvas->height()); }

void frmExcelForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The scroll area takes everything below the strip of menu bar, buttons and labels.
  pageScroll->setGeometry(0, stripHeight_, width(), height() - stripHeight_);
  PlaceStrip();
}

void frmExcelForm::closeEvent(QCloseEvent* event) {
  // Unload: the marker counts go; data windows still open for a slot stay open.
  if (!unloaded_) {
    // Setting unloaded_ keeps the destructor from unloading a second time.
    UnloadReportModel();
    unloaded_ = true;
    LogEvent(QStringLiteral("closed"), QStringLiteral("report"));
  }
  event->accept();
}

void frmExcelForm::Command1Click(int index) {
  // The program does not end under a command of this window: a request to end it that
  // comes while the save lets events run waits until the command is over.
  const QuitHold hold;
  switch (index) {
    case 0: {
      // Nothing of the window is touched once it has gone (the save and the message boxes
      // let events run).
      const QPointer<frmExcelForm> self(this);
      QString why;
      // The result is 0 when written, 1 when the file dialog was cancelled (no message is shown),
      // and -1 on failure, with why possibly set.
      const int16_t result = SaveExcelReport(&why);
      if (result == 0) {
        ShowMessage(MessageText(3), QString(), MsgIcon::Information);
        // After a successful save the window closes, but only if it still exists once the message
        // box has returned.
        if (self) CloseWindow(self);
      } else if (result != 1) {
        if (self) self->ShowPreviewPages(self->work.currentPage);  // the save paginated the report
        ShowMessage(ReportSaveFailedText() + (why.isEmpty() ? QString() : QStringLiteral("\r\r") + why), QString(),
                    MsgIcon::Critical);
      }
      break;
    }
    case 1:
      CloseWindow(this);
      break;
    case 2:
      // The pair shows pages t and t + 1. Forward stops at t = pageCount, so the last page can end
      // up alone on the left.
      if (work.currentPage >= 2) ShowPreviewPages(--work.currentPage);
      break;
    case 3:
      // Every page of the report can be reached.
      if (work.currentPage < work.pageCount) ShowPreviewPages(++work.currentPage);
      break;
    default:
      break;
  }
}

int16_t frmExcelForm::SaveExcelReport(QString* why) {
  // The writer reads the records, not the boxes, so the texts typed into the boxes are copied into
  // the records first.
  StoreBoxTexts();
  FileDialogRequest req;
  req.kind = FileDialogRequest::Save;
  req.owner = this;
  req.filters = {QStringLiteral("*.xlsx|*.xlsx")};
  req.defaultSuffix = QStringLiteral("xlsx");
  const auto chosen = RunFileDialog(req);
  // No choice, or a cancelled dialog, returns 1, which Command1Click treats as a silent cancel.
  if (!chosen || chosen->isEmpty()) return 1;
  const QString name = chosen->first();
  // A name of blanks only warns with message 2 and returns -1. Command1Click then also shows its
  // save-failed message.
  if (name.trimmed().isEmpty()) {
    ShowMessage(MessageText(2), QString(), MsgIcon::Exclamation);
    return -1;
  }
  WaitCursor wait;
  const QPointer<frmExcelForm> self(this);
  const WriterProgress progress(this);
  // The progress window let events run: a window closed meanwhile lost its marker tables
  // as it unloaded, and writes nothing rather than a report without them.
  if (!self || self->unloaded_) {
    if (why) *why = ReportClosedDuringSaveText();
    return -1;
  }
  // The writer reports 33, 66 and 100 % to the bar. When it fails, its description goes to *why.
  if (const auto error = tq::SaveExcelReport(work, pictures, name, progress.steps())) {
    if (why) *why = error->description;
    return -1;
  }
  LogEvent(QStringLiteral("saved"), name);
  // The folder is remembered only after a successful write.
  RememberDialogFolder(name);
  return 0;
}

void frmExcelForm::StoreBoxTexts() {
  for (int i = 0; i < kHeaderItemCount; ++i) gHeaderItems[size_t(i)].Text = H_Text[size_t(i)]->text();
  for (int i = 0; i < kPhotoSlots; ++i) {
    gPhotoItems[size_t(i)].TitleText = PText1[size_t(i)]->text();
    gPhotoItems[size_t(i)].RemarkText = PText3[size_t(i)]->text();
  }
  for (int i = 0; i < kDataSlots; ++i) {
    gDataItems[size_t(i)].NoText = DText1[size_t(i)]->text();
    gDataItems[size_t(i)].TitleText = DText2[size_t(i)]->text();
    gDataItems[size_t(i)].RemarkText = DText7[size_t(i)]->text();
  }
}

int frmExcelForm::SideOfRow(int32_t row) const {
  // Side 1 is page t on the left, side 2 is page t + 1 on the right, and 0 is a row on neither.
  // With 60 rows per page and t = 2, rows 61–120 are side 1 and rows 121–180 are side 2.
  const int32_t t = work.currentPage, n = work.rowsPerPage;
  if (row >= (t - 1) * n + 1 && row <= t * n) return 1;
  if (row >= t * n + 1 && row <= (t + 1) * n) return 2;
  return 0;
}

// A part on side k at column C + c and sheet row R + p: left ((k - 1) cellsAcross + C + c)
// x 210, top (R + p - (k + t - 2) rowsPerPage) x 210 twips.
void frmExcelForm::PlaceBox(QWidget* box, int side, int32_t column, int32_t row, int32_t widthCells,
                            int32_t heightCells) {
  // Side 2 starts one page width of cells further right.
  const int32_t left = ((side - 1) * work.cellsAcross + column) * kCellTwips;
  // The pages above the shown side are subtracted: side + t - 2 whole pages. With 60 rows per
  // page, t = 2 and side 2, row 130 lands 130 - 2 × 60 = 10 cells from the top.
  const int32_t top = (row - (side + work.currentPage - 2) * work.rowsPerPage) * kCellTwips;
  // A size of 0 cells keeps the box's current size. The picture boxes use this, as their size
  // comes from their fit.
  const int w = widthCells > 0 ? Px(widthCells * kCellTwips) : box->width();
  const int h = heightCells > 0 ? Px(heightCells * kCellTwips) : box->height();
  box->setGeometry(Px(left), Px(top), w, h);
  box->show();
}

void frmExcelForm::ShowPreviewPages(int32_t t) {
  // Every control is hidden and then placed again from the records, so whatever this page pair
  // does not place stays hidden.
  work.currentPage = t;
  PageLabel[0]->setText(QStringLiteral("P%1 / %2").arg(t).arg(work.pageCount));
  PageLabel[1]->setText(QStringLiteral("P%1 / %2").arg(t + 1).arg(work.pageCount));
  // Back is disabled on page 1. Forward is enabled while t is below pageCount.
  Command1[2]->setEnabled(t != 1);
  Command1[3]->setEnabled(t < work.pageCount);

  for (int i = 0; i < kHeaderItemCount; ++i) {
    const HeaderItem& h = gHeaderItems[size_t(i)];
    QLineEdit* box = H_Text[size_t(i)];
    // Header boxes show only on page 1, where their row and column are taken as absolute positions
    // with no side offset.
    if (t == 1 && h.Show == 1) {
      box->setGeometry(Px(h.Column * kCellTwips), Px(h.Row * kCellTwips), Px(h.Width * kCellTwips),
                       Px(kCellTwips));
      box->show();
    } else {
      box->hide();
    }
  }
  for (int i = 0; i < kPhotoSlots; ++i) {
    const PhotoItem& p = gPhotoItems[size_t(i)];
    PText1[size_t(i)]->hide();
    Picture1[size_t(i)]->hide();
    PText3[size_t(i)]->hide();
    if (p.Used != 1) continue;
    // A photo's side comes from its top row alone. Its title, picture and remark are placed on
    // that side, even if their rows fall past the page.
    const int side = SideOfRow(p.Row);
    if (side == 0) continue;
    if (p.ShowTitle == 1) PlaceBox(PText1[size_t(i)], side, p.Column, p.Row + p.TitleRow, p.PictureWidth, 1);
    PlaceBox(Picture1[size_t(i)], side, p.Column, p.Row + p.PictureRow, 0, 0);
    if (p.ShowRemark == 1) PlaceBox(PText3[size_t(i)], side, p.Column, p.Row + p.RemarkRow, p.PictureWidth, 1);
  }
  for (int i = 0; i < kDataSlots; ++i) {
    const DataItem& d = gDataItems[size_t(i)];
    for (QWidget* w : {static_cast<QWidget*>(DText1[size_t(i)]), static_cast<QWidget*>(DText2[size_t(i)]),
                       static_cast<QWidget*>(Picture2[size_t(i)]), static_cast<QWidget*>(DText7[size_t(i)])})
      w->hide();
    for (ReportGridView* g : MK[size_t(i)]) g->hide();
    for (ReportGridView* g : MKNext[size_t(i)]) g->hide();
    if (d.Used != 1) continue;
    const int side = SideOfRow(d.Row);
    // The No., title and picture follow the item's top row. The marker tables and the remark work
    // out their own sides, since they can fall on a later page than the top.
    if (side > 0) {
      if (d.ShowNo == 1) PlaceBox(DText1[size_t(i)], side, d.Column, d.Row + d.NoRow, 6, 1);
      if (d.ShowTitle == 1) PlaceBox(DText2[size_t(i)], side, d.Column + d.TitleColumn, d.Row + d.TitleRow, 24, 1);
      PlaceBox(Picture2[size_t(i)], side, d.Column, d.Row + d.ImageRow, 0, 0);
    }
    for (size_t k = 0; k < 3; ++k) PlaceMarkerTable(i, k);
    // The remark's row can lie on the next page, so its side is computed from its own row.
    const int rs = SideOfRow(d.Row + d.RemarkRow);
    if (d.ShowRemark == 1 && rs > 0) PlaceBox(DText7[size_t(i)], rs, d.Column, d.Row + d.RemarkRow, 30, 1);
  }
  // The floating boxes are raised above the controls just shown, so a move in progress stays
  // visible.
  for (ReportPictureBox* m : {Move_Picture1, Move_Picture2}) m->raise();
}

void frmExcelForm::PlaceMarkerTable(int i, size_t k) {
  const DataItem& d = gDataItems[size_t(i)];
  const std::array<int16_t, 3> placed = {d.Table0, d.Table1, d.Table2};
  const std::array<int32_t, 3> partRows = {d.Table0Row, d.Table1Row, d.Table2Row};
  const std::array<int32_t, 3> heights = {d.Table0Rows, d.Table1Rows, d.Table2Rows};
  // Nothing shows when markers are off for the item or this table is not placed.
  if (d.ShowMarkers != 1 || placed[k] != 1) return;
  // Grid row g stands on sheet row top + g, where the workbook writes it; a table longer
  // than what is left of its page runs on over the next pages.
  const int64_t top = int64_t(d.Row) + partRows[k];
  // A table with no height of its own uses the item's DefaultTableRows, and at least one row.
  const int32_t rows = heights[k] > 0 ? heights[k] : std::max<int32_t>(d.DefaultTableRows, 1);
  // The workbook writes an M30 table's labels after the two columns of the M50 group
  // cell, which it leaves empty; the M30 grid has no group column and stands there too.
  const int32_t indent = d.Model == kReportModelM50 ? 0 : kMarkerGroupColumns;
  std::array<ReportGridView*, 2> views = {MK[size_t(i)][k], MKNext[size_t(i)][k]};
  size_t used = 0;
  for (int side = 1; side <= 2; ++side) {
    // First sheet row of the side's page: page t for side 1 and page t + 1 for side 2. With 60
    // rows per page and t = 1, a table on rows 55–70 shows grid rows 0–5 on side 1 and rows 6–15
    // on side 2.
    const int64_t pageFirst = int64_t(work.currentPage + side - 2) * work.rowsPerPage + 1;
    const int64_t pageLast = pageFirst + work.rowsPerPage - 1;
    const int64_t first = std::max(top, pageFirst), last = std::min(top + rows - 1, pageLast);
    if (first > last) continue;
    // The first page the table reaches gets the MK view and the second gets MKNext, so a table
    // that crosses the break uses both.
    ReportGridView* view = views[used++];
    view->setRowRange(int32_t(first - top), int32_t(last - first + 1));
    PlaceBox(view, side, d.Column + indent, int32_t(first), d.Width - indent, int32_t(last - first + 1));
    // The view is narrowed to its content plus one pixel. It never goes below 20 pixels or beyond
    // the width it was placed at.
    view->resize(std::clamp(view->contentWidth() + 1, 20, view->width()), view->height());
  }
}

void frmExcelForm::FitInto(ReportPictureBox* box, const QImage& picture, int32_t boxWidth, int32_t boxHeight,
                           QSize full) {
  // The box is hidden while it is resized. The callers show it again only when its item is on a
  // shown page.
  box->hide();
  // The full-size picture measured in twips at the window's scale.
  if (full.isEmpty()) full = picture.size();
  const double W = double(full.width()) * kTwipsPerPixel, H = double(full.height()) * kTwipsPerPixel;
  const double fh = H > boxHeight ? H / boxHeight : 1.0;
  const double fw = W > boxWidth ? W / boxWidth : 1.0;
  // The factor is the larger of the two overflow ratios and never below 1, so a picture shrinks to
  // fit but is never enlarged. W 3000 × H 1500 twips into a 2000 × 2000 box gives fw 1.5, fh 1, f
  // 1.5, and 2000 × 1000.
  const double f = std::max(fh, fw);
  const int32_t w = RoundEven(W / f), h = RoundEven(H / f);
  // The box is the fitted picture plus a 65 × 60 twip margin, the same margin the callers subtract
  // from the cell box.
  box->resize(Px(w + 65), Px(h + 60));
  box->setPicture(picture, QSize(Px(w), Px(h)));
}

void frmExcelForm::FitPhotoPreview(int32_t selector) {
  for (int i = 0; i < kPhotoSlots; ++i) {
    // Selector 0 fits every slot; a selector n fits slot n - 1 only.
    if (selector != 0 && selector != i + 1) continue;
    PhotoItem& p = gPhotoItems[size_t(i)];
    ReportPictureBox* box = Picture1[size_t(i)];
    // The box first takes its full cell size, so an empty slot still shows a box as large as its
    // item.
    box->resize(Px(p.PictureWidth * kCellTwips), Px(p.PictureHeight * kCellTwips));
    if (p.PictureLoaded != 1) {
      box->clearPicture();
      continue;
    }
    // The fit area is the photo's cells less the margin that FitInto adds back to the box.
    gPhotoBoxWidth = p.PictureWidth * kCellTwips - 65;
    gPhotoBoxHeight = p.PictureHeight * kCellTwips - 60;
    FitInto(box, pictures.photos[size_t(i)], gPhotoBoxWidth, gPhotoBoxHeight);
    // FitInto leaves the box hidden. It is shown here only for a used photo whose top row is on a
    // shown page.
    if (p.Used == 1 && SideOfRow(p.Row) > 0) box->show();
  }
}

void frmExcelForm::FitDataPreview(int16_t slot) {
  DataItem& d = gDataItems.at(size_t(slot));
  ReportPictureBox* box = Picture2[size_t(slot)];
  box->resize(Px(d.Width * kCellTwips), Px(d.ImageRows * kCellTwips));
  // An item without an image, or with an empty holder, keeps an empty box of its full cell size.
  if (d.HasImage != 1 || pictures.dataImages[size_t(slot)].isNull()) {
    box->clearPicture();
    return;
  }
  gDataBoxWidth = d.Width * kCellTwips - 65;
  gDataBoxHeight = d.ImageRows * kCellTwips - 60;
  FitInto(box, pictures.dataImages[size_t(slot)], gDataBoxWidth, gDataBoxHeight, ReportDataImageSize(pictures, slot));
  if (d.Used == 1 && SideOfRow(d.Row) > 0) box->show();
}

bool frmExcelForm::LoadPhotoFile(int16_t slot, const QString& path) {
  if (slot < 0 || slot >= kPhotoSlots) return false;
  QString why;
  if (!LoadReportPhoto(slot, path, pictures, &why)) {
    // The box stays as it was.
    ShowPhotoFailure(path, why);
    return false;
  }
  // Only this slot is fitted again (selector slot + 1).
  FitPhotoPreview(slot + 1);
  return true;
}

void frmExcelForm::ShowPhotoFailure(const QString& path, const QString& why) {
  ShowMessage(MessageText(21) + QStringLiteral("\r\r") + QDir::toNativeSeparators(path) + QStringLiteral("\r") + why,
              QString(), MsgIcon::Exclamation);
}

void frmExcelForm::BeginMovePhoto() {
  // -1 marks a move as active. The moved slot is the one the pop-up menu was opened on.
  work.photoMoveActive = -1;
  work.photoMoveIndex = work.menuPhotoIndex;
  const bool loaded = gPhotoItems[size_t(work.photoMoveIndex)].PictureLoaded == 1;
  // The copy flag is set only when the picture was actually copied, so that HideFloatingCopy
  // clears only such a copy.
  if (ShowFloatingCopy(Move_Picture1, Picture1[size_t(work.photoMoveIndex)], loaded)) work.photoMoveHasCopy = -1;
}

void frmExcelForm::BeginMoveData() {
  work.dataMoveActive = -1;
  work.dataMoveIndex = work.menuDataIndex;
  const bool hasImage = gDataItems[size_t(work.dataMoveIndex)].HasImage == 1;
  if (ShowFloatingCopy(Move_Picture2, Picture2[size_t(work.dataMoveIndex)], hasImage)) work.dataMoveHasCopy = -1;
}

// ---------------------------------------------------------------------------------
// Editing.

void frmExcelForm::ShowChangedLayout(bool clampPage) {
  // Every edit repaginates the report. With clampPage, a report that got shorter pulls the current
  // page back to its last page, and the page is never below 1.
  PaginateReport(work);
  if (clampPage && work.pageCount < work.currentPage) work.currentPage = work.pageCount;
  if (work.currentPage < 1) work.currentPage = 1;
  ShowPreviewPages(work.currentPage);
}

void frmExcelForm::OLEDragDrop(const QStringList& paths) {
  // Drops are ignored while the photo dialog or a pick is running (flag -1).
  if (gPhotoDialogBusy == -1 || gReportPicking == -1) return;
  std::array<bool, kDataSlots> taken{};
  // Data slots that already hold an image are skipped. Marking slots as taken below also keeps two
  // files of one drop from aiming at the same slot before their windows deliver.
  for (int i = 0; i < kDataSlots; ++i) taken[size_t(i)] = gDataItems[size_t(i)].HasImage != 0;
  WaitCursor wait;
  for (const QString& path : paths) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // The extension is the part after the last dot, upper-cased so that its case does not matter;
    // a name without a dot has none.
    const QString ext = dot >= 0 ? name.mid(dot + 1).toUpper() : QString();
    // Nothing that is not a regular file is opened (a FIFO would never answer).
    if (!IsRegularFile(path)) {
      ShowPhotoFailure(path, ReportPhotoFailureText(PhotoFailure::NotRegularFile, QString()));
      return;
    }
    // Picture files go to photo slots; any other file goes to a data slot through a data window.
    if (ext == QStringLiteral("BMP") || ext == QStringLiteral("JPG") || ext == QStringLiteral("PNG")) {
      int16_t slot = -1;
      // The first photo slot without a loaded picture is used. When every slot is full, the file
      // is skipped and the drop goes on.
      for (int i = 0; i < kPhotoSlots; ++i) {
        if (gPhotoItems[size_t(i)].PictureLoaded == 0) {
          slot = int16_t(i);
          break;
        }
      }
      if (slot < 0) continue;
      // The file is read before its slot is added: a file that is no picture ends the
      // drop and leaves the report as it was.
      PhotoFailure failure = PhotoFailure::None;
      QString detail;
      std::optional<ReadPhoto> photo = ReadReportPhoto(path, &failure, &detail);
      if (!photo) {
        ShowPhotoFailure(path, ReportPhotoFailureText(failure, detail));
        return;
      }
      // An unused slot is first added to the layout, passing the slot before it (-1 for the first
      // slot).
      if (gPhotoItems[size_t(slot)].Used == 0) AddReportItem(work, kReportPhoto, int16_t(slot - 1));
      PutReportPhoto(slot, std::move(*photo), pictures);
      FitPhotoPreview(slot + 1);
      ShowChangedLayout(true);
      continue;
    }
    int16_t slot = -1;
    for (int i = 0; i < kDataSlots; ++i) {
      if (!taken[size_t(i)]) {
        slot = int16_t(i);
        break;
      }
    }
    if (slot < 0) continue;
    taken[size_t(slot)] = true;
    // When the data window cannot be opened, the rest of the dropped files are not handled.
    if (!OpenDataWindowForDrop(slot, path)) return;
  }
}

void frmExcelForm::dragEnterEvent(QDragEnterEvent* event) {
  // Only drags that carry URLs are accepted.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void frmExcelForm::dropEvent(QDropEvent* event) {
  const QStringList paths = PathsFromDroppedUrls(event->mimeData()->urls());
  event->acceptProposedAction();
  if (!paths.isEmpty()) OLEDragDrop(paths);
}

void frmExcelForm::ChoosePhotoFile(int16_t slot) {
  if (gPhotoDialogBusy == -1) return;
  // The busy flag blocks a second dialog and any drop while the file dialog runs its own loop. It
  // is cleared after the dialog, whatever the outcome.
  gPhotoDialogBusy = -1;
  FileDialogRequest req;
  req.kind = FileDialogRequest::OpenOne;
  req.owner = this;
  req.filters = {MessageText(33) + QStringLiteral("(*.jpg;*.bmp;*.png)|*.jpg;*.bmp;*.png;*.JPG;*.BMP;*.PNG")};
  const auto chosen = RunFileDialog(req);
  if (chosen && !chosen->isEmpty() && !chosen->first().trimmed().isEmpty()) {
    if (LoadPhotoFile(slot, chosen->first())) {
      RememberDialogFolder(chosen->first());
      ShowPreviewPages(work.currentPage);
    }
  }
  gPhotoDialogBusy = 0;
}

void frmExcelForm::Picture1MouseDown(int16_t slot, Qt::MouseButton button, const QPoint& globalPos) {
  // While a move is under way, any press on a picture ends the move instead of acting on the
  // picture.
  if (work.photoMoveActive != 0 || work.dataMoveActive != 0) {
    FormMouseDown();
    return;
  }
  if (button == Qt::LeftButton) {
    ChoosePhotoFile(slot);
  } else if (button == Qt::RightButton) {
    // Add is disabled while gPhotoNum equals kPhotoSlots. Delete is disabled while gPhotoNum is 0.
    MenuP1[0]->setEnabled(gPhotoNum != kPhotoSlots);
    MenuP1[1]->setEnabled(gPhotoNum != 0);
    work.menuPhotoIndex = slot;
    PopupMenu(*MenuP, globalPos);
  }
}

void frmExcelForm::Picture2MouseDown(int16_t slot, Qt::MouseButton button, const QPoint& globalPos) {
  if (work.photoMoveActive != 0 || work.dataMoveActive != 0) {
    FormMouseDown();
    return;
  }
  if (button == Qt::LeftButton) {
    OpenDataWindowForSlot(slot);
  } else if (button == Qt::RightButton) {
    MenuD1[0]->setEnabled(gDataNum != kDataSlots);
    // Add is disabled while gDataNum equals kDataSlots. Delete is disabled while gDataNum is 1.
    MenuD1[1]->setEnabled(gDataNum != 1);
    work.menuDataIndex = slot;
    PopupMenu(*MenuD, globalPos);
  }
}

// A deleted item's slot: its picture, and its boxes back to the texts of a fresh report.
void frmExcelForm::ClearPhotoSlot(int16_t slot) {
  // The defaults are taken in the current language, not in the language the boxes were first
  // filled in.
  const ReportBoxTexts texts = ReportBoxDefaults(SettingsLanguageIsJapanese());
  PText1[size_t(slot)]->setText(texts.photoTitle);
  PText3[size_t(slot)]->setText(texts.photoRemark);
  pictures.photos[size_t(slot)] = QImage();
  pictures.photoSources[size_t(slot)] = PhotoSource();
  Picture1[size_t(slot)]->clearPicture();
  FitPhotoPreview(slot + 1);
}

void frmExcelForm::ClearDataSlot(int16_t slot) {
  const ReportBoxTexts texts = ReportBoxDefaults(SettingsLanguageIsJapanese());
  DText1[size_t(slot)]->setText(texts.dataNo);
  DText2[size_t(slot)]->setText(texts.dataTitle);
  DText7[size_t(slot)]->setText(texts.dataRemark);
  pictures.dataImages[size_t(slot)] = QImage();
  Picture2[size_t(slot)]->clearPicture();
  FitDataPreview(slot);
}

void frmExcelForm::MenuP1Click(int index) {
  const int16_t m = work.menuPhotoIndex;
  if (index == 0) {
    // AddReportItem returns the new item's slot, or a negative value when nothing was added. The
    // layout is repaginated in both cases.
    const int16_t added = AddReportItem(work, kReportPhoto, m);
    if (added >= 0) FitPhotoPreview(added + 1);
    ShowChangedLayout(true);
  } else if (index == 1) {
    // The item is removed from the model before its boxes and picture are reset.
    DeleteReportItem(work, kReportPhoto, m);
    ClearPhotoSlot(m);
    ShowChangedLayout(true);
  } else if (index == 2) {
    BeginMovePhoto();
  }
}

void frmExcelForm::MenuP2Click(int index) {
  const int16_t m = work.menuPhotoIndex;
  // When TurnPhoto reports no change, nothing is refitted or redrawn. A turn does not pull the
  // current page back.
  if (!TurnPhoto(work, m, int16_t(index))) return;
  FitPhotoPreview(m + 1);
  ShowChangedLayout(false);
}

void frmExcelForm::MenuD1Click(int index) {
  const int16_t d = work.menuDataIndex;
  if (index == 0) {
    const int16_t added = AddReportItem(work, kReportData, d);
    if (added >= 0) FitDataPreview(added);
    ShowChangedLayout(true);
  } else if (index == 1) {
    DeleteReportItem(work, kReportData, d);
    ClearDataSlot(d);
    ShowChangedLayout(true);
  } else if (index == 2) {
    BeginMoveData();
  }
}

void frmExcelForm::MenuD2Click(int index) {
  const int16_t d = work.menuDataIndex;
  // When ResizeDataImage reports no change, nothing is refitted or redrawn. A resize does not pull
  // the current page back.
  if (!ResizeDataImage(work, d, int16_t(index))) return;
  FitDataPreview(d);
  ShowChangedLayout(false);
}

void frmExcelForm::menuClick(int index) { ShowReportItemDialog(index); }

void frmExcelForm::FormMouseDown() {
  bool moved = false;
  // A press ends whichever move is active: the floating box is hidden first, then DropPhoto or
  // DropData settles the item in the model.
  if (work.photoMoveActive == -1) {
    HideFloatingCopy(Move_Picture1, work.photoMoveActive, work.photoMoveHasCopy);
    DropPhoto(work);
    moved = true;
  }
  if (work.dataMoveActive == -1) {
    HideFloatingCopy(Move_Picture2, work.dataMoveActive, work.dataMoveHasCopy);
    DropData(work);
    moved = true;
  }
  // Photos are refitted and the page pair redrawn only when a move actually ended; no repagination
  // is done here.
  if (moved) {
    FitPhotoPreview(0);
    ShowPreviewPages(work.currentPage);
  }
}

void frmExcelForm::RecordMouse(int32_t x, int32_t y) {
  // Positions are canvas twips, recorded only for a move that is active.
  if (work.photoMoveActive == -1) {
    work.photoMouseX = x;
    work.photoMouseY = y;
  }
  if (work.dataMoveActive == -1) {
    work.dataMouseX = x;
    work.dataMouseY = y;
  }
}

void frmExcelForm::Timer1Timer() {
  // The floating box follows only when both coordinates changed.
  if (work.photoMoveActive == -1 && work.photoMouseX != photoShownX && work.photoMouseY != photoShownY) {
    // The floating box's corner goes 15 twips right of and below the recorded position.
    Move_Picture1->move(Px(work.photoMouseX + 15), Px(work.photoMouseY + 15));
    photoShownX = work.photoMouseX;
    photoShownY = work.photoMouseY;
  }
  if (work.dataMoveActive == -1 && work.dataMouseX != dataShownX && work.dataMouseY != dataShownY) {
    Move_Picture2->move(Px(work.dataMouseX + 15), Px(work.dataMouseY + 15));
    dataShownX = work.dataMouseX;
    dataShownY = work.dataMouseY;
  }
}

QPoint frmExcelForm::TwipsOf(QWidget* control, const QPoint& pos) const {
  // A position inside a child is first mapped to the canvas, so every recorded position is
  // measured from the canvas corner.
  const QPoint p = control == canvas ? pos : control->mapTo(canvas, pos);
  return p * kTwipsPerPixel;
}

bool frmExcelForm::eventFilter(QObject* watched, QEvent* event) {
  auto* control = qobject_cast<QWidget*>(watched);
  // Only presses and mouse moves are handled here; every other event takes the default path.
  if (!control || (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseMove))
    return QWidget::eventFilter(watched, event);
  auto* me = static_cast<QMouseEvent*>(event);
  const bool moving = work.photoMoveActive != 0 || work.dataMoveActive != 0;
  if (event->type() == QEvent::MouseMove) {
    // Moves are recorded only during a move, and the event still goes on to the control.
    if (moving) {
      const QPoint t = TwipsOf(control, me->position().toPoint());
      RecordMouse(t.x(), t.y());
    }
    return QWidget::eventFilter(watched, event);
  }
  // Presses. The right button's pop-ups run their own loop: nothing of the window is
  // touched once they have returned, should it have gone meanwhile.
  for (int16_t i = 0; i < kPhotoSlots; ++i) {
    if (control == Picture1[size_t(i)]) {
      Picture1MouseDown(i, me->button(), me->globalPosition().toPoint());
      // A handled press returns true, so the picture box itself never sees it.
      return true;
    }
  }
  for (int16_t i = 0; i < kDataSlots; ++i) {
    if (control == Picture2[size_t(i)]) {
      Picture2MouseDown(i, me->button(), me->globalPosition().toPoint());
      return true;
    }
  }
  if (control == canvas || control == Move_Picture1 || control == Move_Picture2) {
    FormMouseDown();
    // A press on the canvas goes on to the canvas; a press on a floating box is consumed.
    return control != canvas;
  }
  // The text boxes and marker grids forward a press only while a move is active.
  if (moving) {
    FormMouseDown();
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------

frmExcelForm* ShowExcelForm(QMdiArea* area) {
  // Only one report window exists: a second call brings the open one forward instead of making
  // another.
  if (gExcelForm) {
    BringForward(gExcelForm, area);
    return gExcelForm;
  }
  auto* form = new frmExcelForm;
  gExcelForm = form;
  if (area) {
    QMdiSubWindow* sub = area->addSubWindow(form, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                      Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // Activate runs each time this sub-window becomes active, to take in what other windows
    // changed meanwhile.
    QObject::connect(area, &QMdiArea::subWindowActivated, form, [form, sub](QMdiSubWindow* active) {
      if (active == sub) form->Activate();
    });
    sub->show();
    sub->move(0, 0);
    // As large as the pages, within the work area.
    const QSize room = area->viewport()->size();
    // The sub-window's frame is added to the form's wanted size.
    QSize wanted = form->sizeHint() + (sub->size() - form->size());
    // A horizontal scroll bar takes its height from the pages.
    if (wanted.width() > room.width()) wanted.rheight() += form->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    sub->resize(std::min(wanted.width(), room.width()), std::min(wanted.height(), room.height()));
    area->setActiveSubWindow(sub);
  } else {
    form->show();
  }
  // Activate also runs once at opening, including when there is no MDI area.
  form->Activate();
  LogEvent(QStringLiteral("opened"), QStringLiteral("report"));
  return form;
}

}  // namespace tq
