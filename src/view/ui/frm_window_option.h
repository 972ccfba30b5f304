#pragma once
// The window options dialog of a data window: ten option frames (panels shown or hidden,
// the polarity of the display traces, all marker groups). OK stores the options into
// the data window chosen with SetfrmID; Cancel leaves them as they were.

#include <QDialog>

#include <array>
#include <cstdint>
#include <vector>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace tq {

class FrmWindowOption : public QDialog {
  Q_OBJECT
 public:
  explicit FrmWindowOption(QWidget* parent = nullptr);
  void SetfrmID(int32_t index) { frmID_ = index; }

  // Option frames 1..10 (index 0 unused) and their items; on/off frames have item 0
  // "hidden" and item 1 "shown", frame 7 has all, plus only, minus only.
  std::array<QGroupBox*, 11> OptionFrame{};
  std::array<std::vector<QRadioButton*>, 11> OptionSW{};
  std::array<QPushButton*, 2> OkCancel{};

  // Selects item i of frame k.
  void Select(int k, int item);
  // The item selected in frame k (-1 none).
  int Selected(int k) const;

 private:
  void Ok();
  int32_t frmID_ = -1;
};

}  // namespace tq
