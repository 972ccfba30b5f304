#pragma once
// The about box: the program's title and version and a link to the home page.

#include <QDialog>

class QLabel;
class QPushButton;

namespace tq {

class frmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit frmAbout(QWidget* owner = nullptr);

  // A click on the home-page label.
  void lblHPClick();

  QLabel* picIcon = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblHP = nullptr;
  QPushButton* cmdOK = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tq
