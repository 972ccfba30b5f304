#pragma once
// The permittivity dialog: a scroll bar over 2.0 .. 20.0 (in tenths) with OK, Cancel and
// "apply to all windows". It reads gPermittivityX10 when it opens and writes it (and
// gPermittivityApplyAll) when a button closes it; Cancel and the title bar change nothing.

#include <QDialog>

#include <array>

#include "view/permittivity.h"

class QLabel;
class QPushButton;
class QScrollBar;

namespace tq {

class FrmDielectric : public QDialog {
  Q_OBJECT
 public:
  explicit FrmDielectric(QWidget* parent = nullptr);
  QScrollBar* NumScale = nullptr;
  QLabel* NumText = nullptr;
  QLabel* Label1 = nullptr;
  std::array<QPushButton*, 3> OkCancel{};
  const PermittivityDialogModel& model() const { return model_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void finish(PermittivityDialogModel::Button button);
  PermittivityDialogModel model_;
};

}  // namespace tq
