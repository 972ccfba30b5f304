/*
 * Builds the modeless JPEG save dialog of one data window and turns its choices into an export.
 * The constructor lays out eleven framed rows from kRows, adds the range pickers and date boxes,
 * then calls FormLoad for captions and defaults. SetData binds the dialog to its window and fills
 * the range, positions and dates. Command1Click moves the range ends to the window's cursor, and
 * OK checks range and dates, fills ExportOptions, calls SetJpgFileName and reports the outcome.
 * Unload detaches the dialog from its window and deletes it.
 */
#include "export/ui/frm_jpeg.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "export/jpeg_file.h"
#include "export/ui/frm_main_export.h"
#include "platform/messages.h"
#include "platform/ui/quit_signal.h"
#include "view/coordinates.h"
#include "view/ui/frm_main.h"
#include "view/view_text.h"
#include "measurement/date_text.h"

namespace tq {

namespace {

// Rows of the dialog: the option buttons of each frame (J entries as captions).
struct Row {
  int label;              // J entry of the row label
  std::vector<int> options;  // Option1 indexes
  std::vector<int> captions; // their J entries
};
// Row f is Frame1[f], and its options are the Option1 indexes 0 to 18 that share that frame's
// button group. Rows 1 and 2 have no options and hold the range pickers; rows 4 and 5 also hold
// the date boxes.
const Row kRows[11] = {
    {0, {0, 1}, {1, 2}},          {3, {}, {}},         {4, {}, {}},
    {6, {2, 3}, {3, 7}},          {9, {4, 5}, {1, 2}}, {8, {6, 7}, {1, 2}},
    {10, {8, 9, 10}, {11, 12, 13}}, {14, {11, 12}, {1, 2}}, {15, {13, 14}, {1, 2}},
    {16, {15, 16}, {1, 2}},       {17, {17, 18}, {1, 2}},
};

// Text of the position labels shown beside "m".
QString PositionText(double metres) { return FormatFixed(metres, 4); }

}  // namespace

frmJpeg::frmJpeg(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmJpeg"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowTitle(QStringLiteral("SaveJpeg"));
  setAttribute(Qt::WA_DeleteOnClose, false);
  setModal(false);
  auto* outer = new QVBoxLayout(this);
  for (int f = 0; f < 11; ++f) {
    Frame1[size_t(f)] = new QFrame(this);
    Frame1[size_t(f)]->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(Frame1[size_t(f)]);
    Label1[size_t(f)] = new QLabel(Frame1[size_t(f)]);
    Label1[size_t(f)]->setMinimumWidth(160);
    row->addWidget(Label1[size_t(f)]);
    // One group per frame keeps its options exclusive; each button's id is its Option1 index.
    groups_[size_t(f)] = new QButtonGroup(this);
    for (int i : kRows[f].options) {
      auto* b = new QRadioButton(Frame1[size_t(f)]);
      b->setObjectName(QStringLiteral("Option1_%1").arg(i));
      Option1[size_t(i)] = b;
      groups_[size_t(f)]->addButton(b, i);
      row->addWidget(b);
      connect(b, &QRadioButton::clicked, this, [this, i] { Option1Click(i); });
    }
    // Frames 1 and 2 become picker k = 0 (range start) and k = 1 (range end), which Command1Click
    // indexes the same way.
    if (f == 1 || f == 2) {
      const int k = f - 1;
      Label3[size_t(k)] = new QLabel(Frame1[size_t(f)]);
      Label3[size_t(k)]->setObjectName(QStringLiteral("Label3_%1").arg(k));
      Label3[size_t(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      Label3[size_t(k)]->setMinimumWidth(80);
      Label2[size_t(k)] = new QLabel(QStringLiteral("m"), Frame1[size_t(f)]);
      Command1[size_t(k)] = new QPushButton(Frame1[size_t(f)]);
      Command1[size_t(k)]->setObjectName(QStringLiteral("Command1_%1").arg(k));
      row->addWidget(Label3[size_t(k)]);
      row->addWidget(Label2[size_t(k)]);
      row->addWidget(Command1[size_t(k)]);
      connect(Command1[size_t(k)], &QPushButton::clicked, this, [this, k] { Command1Click(k); });
    }
    // Frame 4 gets Text2[0], the measurement date, and frame 5 gets Text2[1], the creation date;
    // Option1Click enables or disables them.
    if (f == 4 || f == 5) {
      const int k = f - 4;
      Text2[size_t(k)] = new QLineEdit(Frame1[size_t(f)]);
      Text2[size_t(k)]->setObjectName(QStringLiteral("Text2_%1").arg(k));
      row->addWidget(Text2[size_t(k)]);
    }
    row->addStretch(1);
    outer->addWidget(Frame1[size_t(f)]);
  }
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  Command2[0] = new QPushButton(QStringLiteral("OK"), this);
  Command2[1] = new QPushButton(QStringLiteral("CANCEL"), this);
  for (int k = 0; k < 2; ++k) {
    Command2[size_t(k)]->setObjectName(QStringLiteral("Command2_%1").arg(k));
    // With no auto-default button, Enter in a date box does not press OK.
    Command2[size_t(k)]->setAutoDefault(false);
    buttons->addWidget(Command2[size_t(k)]);
    connect(Command2[size_t(k)], &QPushButton::clicked, this, [this, k] { Command2Click(k); });
  }
  outer->addLayout(buttons);
  FormLoad();
}

void frmJpeg::FormLoad() {
  const auto& J = gLanguageTexts.Jpeg;
  for (int f = 0; f < 11; ++f) {
    Label1[size_t(f)]->setText(J[size_t(kRows[f].label)]);
    for (size_t k = 0; k < kRows[f].options.size(); ++k) {
      Option1[size_t(kRows[f].options[k])]->setText(J[size_t(kRows[f].captions[k])]);
    }
  }
  Command1[0]->setText(J[5]);
  Command1[1]->setText(J[5]);
  // Defaults: the row's first option plus the setting (a setting outside the row's
  // options chooses its nearest one).
  const DefaultSettings& s = gDefaultSettings;
  // Clamps the setting into the row's option count. Row 6 has options 8, 9 and 10, so setting 5
  // checks Option1[10] and -1 checks Option1[8]. Calling Option1Click keeps the date boxes'
  // enabled state in step with the default.
  auto choose = [this](int row, int setting) {
    const std::vector<int>& options = kRows[row].options;
    const int k = std::clamp(setting, 0, int(options.size()) - 1);
    const int index = options[size_t(k)];
    Option1[size_t(index)]->setChecked(true);
    Option1Click(index);
  };
  choose(0, s.AModePrint);
  // Checks Option1[3], so OK sends DChk = 1.
  choose(3, 1);  // absolute distances
  choose(4, s.MeasurementDatePrint);
  choose(5, s.CreationDatePrint);
  choose(6, s.PrintingForm);
  choose(7, s.CrossCursorPrint);
  choose(8, s.SensPrint);
  choose(9, s.UseModelPrint);
  choose(10, s.UseSpeedPrint);
}

// The first option of rows 4 and 5 (4, 6) enables its date box and the second (5, 7) disables it;
// other indexes change nothing.
void frmJpeg::Option1Click(int index) {
  if (index == 4) Text2[0]->setEnabled(true);
  if (index == 5) Text2[0]->setEnabled(false);
  if (index == 6) Text2[1]->setEnabled(true);
  if (index == 7) Text2[1]->setEnabled(false);
}

// The range starts as 1..EL, and traceLimit caps later cursor picks.
void frmJpeg::SetData(FrmMain& window, int id, int32_t EL, const QDate& MjD, const QDate& MkD,
                      const QString& frmTitle, const QString& strFPath) {
  window_ = &window;
  windowIndex = id;
  rangeStart = 1;
  rangeEnd = EL;
  traceLimit = EL;
  measurementDate = MjD;
  fileTitle = frmTitle;
  dataFolder = strFPath;
  double x = 1, y = 1, n = 0;
  int32_t type = 0, range = 0;
  GetPos(window.measurement, x, y, n, type, range);
  Label3[0]->setText(PositionText(x));
  // End label position: trace EL, or half of it when range > 2, e.g. EL = 1000 gives 500. y and n
  // are reset because the first GetPos call may have changed them.
  x = range > 2 ? EL / 2.0 : EL;
  y = 1;
  n = 0;
  GetPos(window.measurement, x, y, n, type, range);
  Label3[1]->setText(PositionText(x));
  // With a null MjD the box shows the measurement's own date text, kept in measurementDateText so
  // OK can accept it unchanged.
  measurementDateText =
      MjD.isValid() ? ShortDateText(MjD) : MeasurementDateText(window.dataInfo.Date, DateForm::Short);
  Text2[0]->setText(measurementDateText);
  Text2[1]->setText(ShortDateText(MkD));
  setWindowTitle(QStringLiteral("SaveJpeg   ") + frmTitle);
}

// Takes the cursor column a from RetPos and ignores it past traceLimit. The label shows GetPos's
// x. When range > 2 the stored value is the model's trace for a, or a itself when none is found.
void frmJpeg::Command1Click(int index) {
  if (!window_) return;
  FrmMain& w = *window_;
  const int32_t a = RetPos(w);
  if (a > traceLimit) return;
  double x = a, y = 1, n = 0;
  int32_t type = 0, range = 0;
  GetPos(w.measurement, x, y, n, type, range);
  int32_t stored = a;
  if (range > 2) {
    const std::optional<int32_t> trace = IsModelM50(type) ? GetXPosM50r(w.dataInfo, a) : GetXPosM30r(w.dataInfo, a);
    stored = trace.value_or(a);
  }
  (index == 0 ? rangeStart : rangeEnd) = stored;
  Label3[size_t(index)]->setText(PositionText(x));
}

// Joins folder and title with one slash: "C:/data" and "C:/data/" both give "C:/data/A1".
QString frmJpeg::MessageTitle() const {
  return dataFolder.endsWith(QLatin1Char('/')) ? dataFolder + fileTitle
                                               : dataFolder + QLatin1Char('/') + fileTitle;
}

bool frmJpeg::Checked(int index) const { return Option1[size_t(index)]->isChecked(); }

void frmJpeg::Command2Click(int index) {
  if (index == 1) {
    Unload();
    return;
  }
  // The program does not end under the export: a request to end it that comes while the
  // save lets events run (after its workbook) waits until the export is over.
  const QuitHold hold;
  gExcelOneSheet = false;
  // The start must lie strictly before the end; equal ends, e.g. 1 and 1, give message 29.
  if (rangeStart >= rangeEnd) {
    ShowMessage(MessageText(29), MessageTitle(), MsgIcon::Exclamation);
    return;
  }
  ExportOptions o;
  // Dates: a printed date must be one; a date without a time. A measurement date text
  // that is no date, left in its box as given, stays the measurement's own (null MjD).
  auto dateOf = [](const QLineEdit* box) -> QDate {
    const std::optional<QDateTime> dt = ParseDateText(box->text().trimmed());
    return dt ? dt->date() : QDate();
  };
  if (Checked(4)) {
    o.MjD = dateOf(Text2[0]);
    // True only when the box still holds the measurement's own text that was no date.
    const bool ownText = measurementDate.isNull() && Text2[0]->text() == measurementDateText;
    if (!o.MjD.isValid() && !ownText) {
      ShowMessage(MessageText(30), MessageTitle(), MsgIcon::Exclamation);
      return;
    }
  } else {
    o.MjD = measurementDate;
  }
  if (Checked(6)) {
    o.MkD = dateOf(Text2[1]);
    if (!o.MkD.isValid()) {
      ShowMessage(MessageText(30), MessageTitle(), MsgIcon::Exclamation);
      return;
    }
  } else {
    // Without a printed creation date, today is used.
    o.MkD = QDate::currentDate();
  }
  // Each flag is 0 when its row's first option is checked and 1 otherwise.
  o.AChk = Checked(0) ? 0 : 1;
  o.SL = rangeStart;
  o.EL = rangeEnd;
  o.DChk = Checked(2) ? 0 : 1;
  o.MjDChk = Checked(4) ? 0 : 1;
  o.MkDChk = Checked(6) ? 0 : 1;
  o.CursorPrint = Checked(11) ? 0 : 1;
  o.SensPrint = Checked(13) ? 0 : 1;
  o.UseModelPrint = Checked(15) ? 0 : 1;
  o.UseSpeedPrint = Checked(17) ? 0 : 1;
  // Row 6 gives 0, 1 or 2 for Option1[8], [9] or [10].
  const int16_t MFChk = Checked(8) ? 0 : Checked(9) ? 1 : 2;
  // window_ is a QPointer, so it is null here once the data window has closed.
  if (!window_) return;
  const int16_t result = SetJpgFileName(*window_, o, MFChk);
  // Result 2 leaves the dialog open with no message; 0 reports success and any other value reports
  // an error, and both then close the dialog.
  if (result == 2) return;
  if (result == 0) ShowMessage(MessageText(3), MessageTitle(), MsgIcon::Information);
  else ShowMessage(MessageText(18), MessageTitle(), MsgIcon::Exclamation);
  Unload();
}

// Escape and the close box act as CANCEL.
void frmJpeg::reject() { Command2Click(1); }

void frmJpeg::Unload() {
  if (window_) {
    SetJpegCHK(*window_);
    // The window's pointer is cleared only if it still points at this dialog.
    if (window_->jpegForm == this) window_->jpegForm = nullptr;
  }
  hide();
  // deleteLater, since Unload runs inside this dialog's own button slots.
  deleteLater();
}

}  // namespace tq
