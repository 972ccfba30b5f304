#pragma once
// frmExcelForm, the report window: an MDI child showing two pages of the report side by
// side at 15 twips per pixel (a cell is 210 twips), with the header, photo and data
// boxes where the page model puts them. It takes in delivered data slots and changed
// layout settings when it is activated, loads photos, opens data windows for its data
// slots, and offers the item menus, moving with the mouse and drops of files.

#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>

#include "report/handoff.h"
#include "report/page_model.h"
#include "report/report_workbook.h"

class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QMenuBar;
class QAction;
class QPushButton;
class QScrollArea;
class QTimer;

namespace tq {

class FrmMain;
class MarkerGrid;
class ReportPictureBox;
class ReportGridView;

class frmExcelForm : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kTwipsPerPixel = 15;

  explicit frmExcelForm(QWidget* parent = nullptr);
  ~frmExcelForm() override;

  // The whole of both pages with the strip above them.
  QSize sizeHint() const override;

  // Form.Activate: takes in delivered slots and changed header, photo and data settings.
  void Activate();
  // After a language switch: the captions in the language loaded now, and the boxes that
  // still hold the default texts of the former language those of the new one.
  void Recaption();
  // Command1.Click: 0 save, 1 cancel, 2 previous page, 3 next page.
  void Command1Click(int index);

  // The preview of pages t and t + 1.
  void ShowPreviewPages(int32_t leftPage);
  // selector 0: every photo slot; n: photo slot n - 1 only.
  void FitPhotoPreview(int32_t selector);
  void FitDataPreview(int16_t slot);
  // Loads a picture file into photo slot, fitted into the slot's own box; false, with a
  // message naming the file and the cause and the box as it was, when the file cannot be
  // read as a picture.
  bool LoadPhotoFile(int16_t slot, const QString& path);
  void BeginMovePhoto();
  void BeginMoveData();

  // Editing.
  void OLEDragDrop(const QStringList& paths);
  void ChoosePhotoFile(int16_t slot);
  void Picture1MouseDown(int16_t slot, Qt::MouseButton button, const QPoint& globalPos);
  void Picture2MouseDown(int16_t slot, Qt::MouseButton button, const QPoint& globalPos);
  void MenuP1Click(int index);
  void MenuP2Click(int index);
  void MenuD1Click(int index);
  void MenuD2Click(int index);
  void menuClick(int index);
  // Form.MouseDown: ends a move.
  void FormMouseDown();
  // A mouse position in window twips during a move.
  void RecordMouse(int32_t xTwips, int32_t yTwips);
  void Timer1Timer();

  // The slot hand-off: a data window for slot through its open dialog; a data window
  // for a dropped file (false when the file could not be opened).
  void OpenDataWindowForSlot(int16_t slot);
  bool OpenDataWindowForDrop(int16_t slot, const QString& path);

  // Writes the texts of the boxes into the records, as the writer reads them.
  void StoreBoxTexts();
  // A delivery's texts in the boxes (the data window's side of the hand-off).
  void ShowDelivery(int16_t slot, const DeliveryTexts& delivery);

  // Saves the report under a name chosen in the save dialog: 0 saved, 1 cancelled, -1
  // failed (the reason in *why).
  int16_t SaveExcelReport(QString* why = nullptr);

  ReportWorkState work;
  // The pictures of the hidden holders: photos as loaded, data images as delivered.
  ReportPictures pictures;

  // --- Controls -----------------------------------------------------------------------
  std::array<QLineEdit*, kHeaderItemCount> H_Text{};
  std::array<QLineEdit*, kPhotoSlots> PText1{}, PText3{};
  std::array<ReportPictureBox*, kPhotoSlots> Picture1{};
  std::array<QLineEdit*, kDataSlots> DText1{}, DText2{}, DText7{};
  std::array<ReportPictureBox*, kDataSlots> Picture2{};
  // MK shows the rows of a table on the first of the two pages shown that holds any;
  // MKNext those on the right page when the table runs on from the left page onto it.
  std::array<std::array<ReportGridView*, 3>, kDataSlots> MK{}, MKNext{};
  std::array<QPushButton*, 4> Command1{};
  std::array<QLabel*, 2> PageLabel{};
  QWidget* PLine = nullptr;
  ReportPictureBox* Move_Picture1 = nullptr;
  ReportPictureBox* Move_Picture2 = nullptr;
  QTimer* Timer1 = nullptr;
  QMenuBar* menuBar = nullptr;
  std::array<QAction*, 3> menu{};
  QMenu* MenuP = nullptr;
  std::array<QAction*, 4> MenuP1{};
  std::array<QAction*, 2> MenuP2{};
  QMenu* MenuD = nullptr;
  std::array<QAction*, 4> MenuD1{};
  std::array<QAction*, 3> MenuD2{};
  // The area the pages are drawn on (window twips / 15 = its pixels), in a scroll area.
  QWidget* canvas = nullptr;
  QScrollArea* pageScroll = nullptr;

  int32_t photoShownX = 0, photoShownY = 0, dataShownX = 0, dataShownY = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void FormLoad();
  void CreateControls();
  void CaptionControls(const ReportBoxTexts* shown = nullptr);
  // The buttons and page labels of the strip above the pages.
  void PlaceStrip();
  void PlaceBox(QWidget* box, int side, int32_t column, int32_t row, int32_t widthCells, int32_t heightCells);
  int SideOfRow(int32_t row) const;
  // Marker table k of data slot i on the pages shown: the rows of each page it reaches,
  // at the rows the workbook writes them.
  void PlaceMarkerTable(int i, size_t k);
  void ShowChangedLayout(bool clampPage);
  void ClearPhotoSlot(int16_t slot);
  void ClearDataSlot(int16_t slot);
  void ShowPhotoFailure(const QString& path, const QString& why);
  // picture painted into box shrunk as a full-size picture of `full` pixels (the picture's
  // own size when empty) is fitted into boxWidth x boxHeight twips.
  void FitInto(ReportPictureBox* box, const QImage& picture, int32_t boxWidth, int32_t boxHeight, QSize full = {});
  QPoint TwipsOf(QWidget* control, const QPoint& pos) const;

  bool unloaded_ = false;
  bool boxesJapanese_ = true;  // the language of the default texts in the boxes
  int stripHeight_ = 0;
};

// The one report window, or nullptr.
frmExcelForm* ExcelForm();
// The report window, when one is open, takes the language texts read now.
void RefreshReportTexts();
// Shows the report window in area (loads it when none is open); returns it.
frmExcelForm* ShowExcelForm(QMdiArea* area);

// Installs the data windows' side of the report: the delivery at the end of a load in
// pick mode, and their File menu's report item (the frame's format window).
void InstallReportCommands();

// The data window's decide (0) and cancel (1) buttons in pick mode.
void DataWindowCommand1Click(FrmMain& window, int index);

}  // namespace tq
