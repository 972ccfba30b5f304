#pragma once
// The report layout dialogs: the format window frmExcelFormSetup (sheet, item counts,
// page breaks; its OK writes ReportLayout.ini and opens the report window) and the three
// item dialogs frmHeaderSetup, frmPhotoSetup and frmDataSetup, which change the settings
// in memory and raise the change flag the report window applies when it is activated.
// Each exists at most once; they are modeless children of the frame's work area.

#include <QWidget>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

class QAction;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QMdiArea;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace tq {

// A frame holding option buttons; button(i) is the option with index i.
class OptionFrame {
 public:
  QGroupBox* frame = nullptr;
  std::vector<QRadioButton*> options;  // by index
  QButtonGroup* group = nullptr;
  // Selects option value (none when value is no index of the frame).
  void select(int value);
  // The index of the selected option, or -1.
  int selected() const;
};

// What the four dialogs share: the menu bar of the three item dialogs, OK and Cancel.
class ReportDialog : public QWidget {
  Q_OBJECT
 public:
  explicit ReportDialog(QWidget* parent = nullptr);
  std::array<QAction*, 3> menu{};
  std::array<QPushButton*, 2> OkCancel{};
  // Closes the dialog (its sub-window in a work area).
  void unloadSelf();

 protected:
  virtual void okClick() = 0;
  virtual void cancelClick() { unloadSelf(); }
  // A frame of option buttons at (x, y) twips, w x h twips, the options side by side
  // (or stacked `step` twips apart when step > 0), captioned in index order.
  OptionFrame addOptions(const QString& caption, int x, int y, int w, int h, const QStringList& captions,
                         const std::vector<int>& leftToRight, int step = 0);
  // Sizes the dialog to width x height twips of inside below its menu bar and puts the
  // two buttons at its bottom.
  void finishLayout(int widthTwips, int heightTwips);
  QMenuBar* menuBar = nullptr;
  QWidget* body = nullptr;
};

class frmExcelFormSetup : public ReportDialog {
  Q_OBJECT
 public:
  explicit frmExcelFormSetup(QWidget* parent = nullptr);
  QGroupBox* DataNumFrm = nullptr;
  QLabel* DataNum = nullptr;
  QScrollBar* DataNumScale = nullptr;
  QGroupBox* PhotoNumFrm = nullptr;
  QLabel* PhotoNum = nullptr;
  QScrollBar* PhotoNumScale = nullptr;
  OptionFrame wideSize;
  OptionFrame PageBreak;
  void okClick() override;
};

// What the three item dialogs share: their change flag. Opening sets it to 0, every
// selection of an option (the stored values' included) to -1; OK keeps it, Cancel sets
// it to 0.
class ReportItemDialog : public ReportDialog {
  Q_OBJECT
 public:
  ReportItemDialog(int16_t& changeFlag, QWidget* parent);
  void cancelClick() override;

 protected:
  // Wires the frames' options to raise the change flag.
  void raiseOnSelect(std::initializer_list<const OptionFrame*> frames);

 private:
  int16_t& changed_;
};

class frmHeaderSetup : public ReportItemDialog {
  Q_OBJECT
 public:
  explicit frmHeaderSetup(QWidget* parent = nullptr);
  std::array<OptionFrame, 9> showOption;   // H_Text<i>_Option: (1) present, (0) absent
  std::array<OptionFrame, 9> wideOption;   // H_Text<i>W_Option: (0) standard, (1) wide
  void okClick() override;
};

class frmPhotoSetup : public ReportItemDialog {
  Q_OBJECT
 public:
  explicit frmPhotoSetup(QWidget* parent = nullptr);
  OptionFrame PTitleOption, PDirOption, PText3Option;
  void okClick() override;
};

class frmDataSetup : public ReportItemDialog {
  Q_OBJECT
 public:
  explicit frmDataSetup(QWidget* parent = nullptr);
  OptionFrame DNoOption, DTitleOption, DSizeOption, DMarkOption, DText7Option;
  void okClick() override;
};

// The frame's File menu item 7: the format window (brought forward when open).
frmExcelFormSetup* ShowExcelFormSetup(QMdiArea* area);
// menu(0..2) of the report windows: the header, photo and data dialogs.
ReportDialog* ShowReportItemDialog(int index);
// The work area the report windows open in (the frame's).
void SetReportArea(QMdiArea* area);
QMdiArea* ReportArea();

}  // namespace tq
