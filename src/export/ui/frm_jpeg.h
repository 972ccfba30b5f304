#pragma once
// frmJpeg, the JPEG save dialog of one data window: the range (start and end taken from
// the window's cross cursor), the two date lines, the output form and the picture
// options. OK hands them to the window's SetJpgFileName and reports the outcome.
// Modeless: the window stays usable, so the cursor can move between the clicks.

#include <QDate>
#include <QDialog>
#include <QPointer>

#include <array>
#include <cstdint>

class QButtonGroup;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tq {

class FrmMain;

class frmJpeg : public QDialog {
  Q_OBJECT
 public:
  explicit frmJpeg(QWidget* parent = nullptr);

  // Hands the dialog its window and data: the window's index, its trace count, the
  // measurement date (null when the measurement's date text is no date: the box then
  // shows that text, and an export with the box unchanged keeps it), the creation date,
  // the file title and the data file's folder.
  void SetData(FrmMain& window, int windowIndex, int32_t EL, const QDate& MjD, const QDate& MkD,
               const QString& frmTitle, const QString& strFPath);

  // Command1: take the cursor column as start (0) or end (1) of the range.
  void Command1Click(int index);
  // Command2: OK (0) or CANCEL (1).
  void Command2Click(int index);
  void Option1Click(int index);

  // Module state.
  int32_t rangeStart = 1;
  int32_t rangeEnd = 0;
  int32_t traceLimit = 0;
  QDate measurementDate;
  QString measurementDateText;  // what the measurement date box was given
  int windowIndex = 0;
  QString fileTitle;
  QString dataFolder;

  // Controls.
  std::array<QFrame*, 11> Frame1{};
  std::array<QLabel*, 11> Label1{};
  std::array<QRadioButton*, 19> Option1{};
  std::array<QLabel*, 2> Label2{};
  std::array<QLabel*, 2> Label3{};
  std::array<QPushButton*, 2> Command1{};
  std::array<QLineEdit*, 2> Text2{};
  std::array<QPushButton*, 2> Command2{};

 protected:
  void reject() override;

 private:
  void FormLoad();
  QString MessageTitle() const;
  bool Checked(int index) const;
  void Unload();

  QPointer<FrmMain> window_;
  std::array<QButtonGroup*, 11> groups_{};
};

}  // namespace tq
