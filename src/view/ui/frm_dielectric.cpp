/*
 * Builds the permittivity dialog at fixed twip geometry and joins it to PermittivityDialogModel.
 * Scroll bar moves set the model's value and refresh the caption. Each of the three buttons closes
 * the model with its own Button, then accepts or rejects the dialog. A title-bar close that
 * follows no button is recorded as Cancel, so the model's globals are written on every way out.
 */
#include "view/ui/frm_dielectric.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "systemdata/language_texts.h"
#include "view/ui/form_metrics.h"

namespace tq {

FrmDielectric::FrmDielectric(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmDielectric"));
  setWindowTitle(QStringLiteral("Form1"));
  const FormMetrics fm(this);
  setFixedSize(fm.size(5355, 2565));
  Label1 = new QLabel(MessageText(17), this);
  Label1->setGeometry(fm.rect(360, 240, 3855, 615));
  Label1->setWordWrap(true);
  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("NumFrm"));
  frame->setGeometry(fm.rect(120, 600, 5160, 1000));
  NumText = new QLabel(frame);
  NumText->setGeometry(fm.rect(120, 240, 2500, 240));
  NumScale = new QScrollBar(Qt::Horizontal, frame);
  NumScale->setObjectName(QStringLiteral("NumScale"));
  NumScale->setGeometry(fm.rect(120, 600, 4935, 255));
  // The range matches the model's clamp, so the int16_t cast in the handler cannot overflow; a
  // page step of 1 makes a trough click move one tenth, like the arrows.
  NumScale->setRange(20, 200);
  NumScale->setSingleStep(1);
  NumScale->setPageStep(1);
  // Index i is the Button value (0 OK, 1 Cancel, 2 apply to all), so OK stands at the left, apply
  // to all in the middle and Cancel at the right.
  const int lefts[3] = {240, 3600, 1920};
  for (int i = 0; i < 3; ++i) {
    OkCancel[size_t(i)] = new QPushButton(gLanguageTexts.OkNgCap[size_t(i)], this);
    OkCancel[size_t(i)]->setObjectName(QStringLiteral("OkCancel%1").arg(i));
    OkCancel[size_t(i)]->setGeometry(fm.rect(lefts[i], 1920, 1455, 495));
    connect(OkCancel[size_t(i)], &QPushButton::clicked, this,
            [this, i] { finish(PermittivityDialogModel::Button(i)); });
  }
  // The value is set before the handler is connected, so the caption is set here directly rather
  // than through the signal.
  NumScale->setValue(model_.value());
  NumText->setText(model_.numText());
  connect(NumScale, &QScrollBar::valueChanged, this, [this](int v) {
    model_.setValue(int16_t(v));
    NumText->setText(model_.numText());
  });
}

void FrmDielectric::finish(PermittivityDialogModel::Button button) {
  model_.close(button);
  if (button == PermittivityDialogModel::Button::Cancel) reject();
  else accept();
}

void FrmDielectric::closeEvent(QCloseEvent* event) {
  // A button click has already closed the model through finish; only a close with no button before
  // it is recorded as Cancel, so a button's result is never overwritten.
  if (!model_.closedBy()) model_.close(PermittivityDialogModel::Button::Cancel);
  QDialog::closeEvent(event);
}

}  // namespace tq
