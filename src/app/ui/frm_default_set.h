#pragma once
// frmDefaultSet, the settings dialog: every key of Default.ini on three tabs (general,
// QTZ-M30, QTZ-M50). OK checks the permittivities and writes the keys; CANCEL writes
// only the open tab. The rules live in app/frame_settings_dialog.h.

#include <QDialog>

#include <array>

#include "program/frame_settings_dialog.h"

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace tq {

class frmDefaultSet : public QDialog {
  Q_OBJECT
 public:
  explicit frmDefaultSet(QWidget* owner = nullptr);

  // Command1(0) OK and Command1(1) CANCEL.
  void Command1Click(int index);
  // Esc (and a close from outside) is CANCEL.
  void reject() override;

  // The controls of one model tab.
  struct ModelTabControls {
    QButtonGroup* permittivity = nullptr;
    QLineEdit* permittivityText = nullptr;
    std::array<QButtonGroup*, 5> keep{};  // gradation, direction, sensitivity, range, processing
    std::array<QComboBox*, 5> lists{};
    QButtonGroup* unitKeep = nullptr;
    QComboBox* distanceUnit = nullptr;
    QComboBox* depthUnit = nullptr;
    QComboBox* magnification = nullptr;
  };

  QTabWidget* SSTab1 = nullptr;
  QComboBox* Combo1 = nullptr;                 // language
  std::array<QButtonGroup*, 10> Option{};      // Option0 .. Option9 of the general tab
  QComboBox* Combo2 = nullptr;                 // Excel font
  QLineEdit* MarkerFontSizeText = nullptr;
  ModelTabControls m30, m50;                   // tabs 1 and 2
  std::array<QPushButton*, 2> Command1{};

  // The dialog's state as the rules see it.
  SettingsDialogModel model() const;

 private:
  QWidget* buildGeneralTab();
  QWidget* buildModelTab(ModelTabControls& c, bool m50);
  void showModel(const SettingsDialogModel& m);
  void showModelTab(ModelTabControls& c, const SettingsModelTab& t);
  void mirrorMagnification(QComboBox* from, QComboBox* to);

  bool mirroringMagnification_ = false;
};

}  // namespace tq
