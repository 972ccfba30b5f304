/*
 * Builds the window options dialog from design coordinates in twips: ten group boxes, each holding
 * an exclusive radio group, placed through FormMetrics. A box grows wherever the style's title and
 * rows need more room, and every later frame and both buttons move down by as much. Select and
 * Selected write and read the choice by frame and item. OK turns the choices into ten values,
 * passes them to SetDispSet on the data window found at frmID_, and accepts; Cancel rejects.
 */
#include "view/ui/frm_window_option.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

#include "systemdata/language_texts.h"
#include "view/ui/form_metrics.h"
#include "view/ui/frm_main.h"

namespace tq {

FrmWindowOption::FrmWindowOption(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmWindowOption"));
  setWindowTitle(QStringLiteral("WindowOption"));
  const FormMetrics fm(this);
  struct FrameDef {
    int k;
    int top;
    const char* caption;
  };
  // Frames are listed top to bottom, 720 twips apart, not in k order. k also indexes OptionFrame,
  // OptionSW and the WinInfo titles.
  const FrameDef frames[] = {{1, 120, "AModeWin"},   {2, 840, "MKList"},   {3, 1560, "CursorInfo"},
                             {4, 2280, "Dielectric"}, {5, 3000, "Position"}, {8, 3720, "Tire"},
                             {9, 4440, "Measurement Speed"}, {6, 5160, "MarkerInfo"},
                             {10, 5880, "全マーカ表示"},  {7, 6600, "AModeSet"}};
  // The rows of a frame start below its title, whose height is the style's: a frame
  // grows where its title and rows need more than the design's height, and everything
  // below it moves down by as much.
  int grown = 0;
  for (const FrameDef& f : frames) {
    const int designHeight = f.k == 7 ? 1440 : 600;
    auto* box = new QGroupBox(QString::fromUtf8(f.caption), this);
    box->setObjectName(QStringLiteral("Option%1Frame").arg(f.k));
    // Frames 1 to 9 take their titles from WinInfo; frame 10 keeps its fixed caption.
    if (f.k <= 9) box->setTitle(gLanguageTexts.WinInfo[size_t(f.k - 1)]);
    QRect place = fm.rect(240, f.top, 3800, designHeight);
    place.translate(0, grown);
    box->setGeometry(place);
    const QRect content = box->contentsRect();
    auto* group = new QButtonGroup(box);
    OptionFrame[size_t(f.k)] = box;
    int bottom = 0;
    // A row at (l, t) of the design, whose first row stands at 180, just below the title.
    auto add = [&](const QString& text, int l, int t) {
      auto* b = new QRadioButton(text, box);
      const int x = std::max(content.left(), fm.x(l));
      // Design row 180 maps to the top of the content, so the style's title height decides where
      // the rows start.
      const int y = content.top() + fm.y(t - 180);
      // A row is 3400 wide in frame 7 and 1700 elsewhere, cut short so that the button ends inside
      // the content.
      const int w = std::min(fm.x(f.k == 7 ? 3400 : 1700), content.right() + 1 - x);
      b->setGeometry(x, y, w, std::max(fm.y(300), b->sizeHint().height()));
      bottom = std::max(bottom, b->geometry().bottom() + 1);
      group->addButton(b);
      OptionSW[size_t(f.k)].push_back(b);
    };
    // Item indices follow the order of add, not the position on screen, so in frame 7 item 2
    // stands at the top.
    if (f.k == 7) {
      add(gLanguageTexts.WinSet[2], 120, 580);  // item 0: all
      add(gLanguageTexts.WinSet[3], 120, 980);  // item 1: plus only
      add(gLanguageTexts.WinSet[4], 120, 180);  // item 2: minus only
    } else if (f.k == 10) {
      add(QStringLiteral("無し"), 2000, 180);
      add(QStringLiteral("有り       ⇔"), 120, 180);
    } else {
      // Item 0 sits on the right and item 1 on the left.
      add(gLanguageTexts.WinSet[0], 2000, 180);
      add(gLanguageTexts.WinSet[1], 120, 180);
    }
    // The needed height is the lowest row's bottom, plus a 120 margin, plus the frame's bottom
    // border. With rows ending at 40, a margin of 8 and a border of 2, needed is 50; in a 40-high
    // frame, grown rises by 10 and every later frame moves down 10.
    const int needed = bottom + fm.y(120) + (box->height() - 1 - content.bottom());
    if (needed > place.height()) {
      grown += needed - place.height();
      place.setHeight(needed);
      box->setGeometry(place);
    }
  }
  for (int i = 0; i < 2; ++i) {
    OkCancel[size_t(i)] = new QPushButton(gLanguageTexts.OkNgCap[size_t(i)], this);
    OkCancel[size_t(i)]->setObjectName(QStringLiteral("OkCancel%1").arg(i));
    OkCancel[size_t(i)]->setGeometry(fm.rect(i == 0 ? 360 : 2760, 8280, 1100, 345).translated(0, grown));
  }
  setFixedSize(fm.size(4200, 8895) + QSize(0, grown));
  connect(OkCancel[0], &QPushButton::clicked, this, [this] { Ok(); });
  connect(OkCancel[1], &QPushButton::clicked, this, &QDialog::reject);
}

void FrmWindowOption::Select(int k, int item) {
  if (k < 1 || k > 10) return;
  auto& items = OptionSW[size_t(k)];
  // In an exclusive group, checking one item unchecks the rest. An out-of-range k or item does
  // nothing.
  if (item >= 0 && item < int(items.size())) items[size_t(item)]->setChecked(true);
}

int FrmWindowOption::Selected(int k) const {
  if (k < 1 || k > 10) return -1;
  const auto& items = OptionSW[size_t(k)];
  for (size_t i = 0; i < items.size(); ++i)
    if (items[i]->isChecked()) return int(i);
  // Also -1 when no item is checked; an out-of-range k gives -1 earlier.
  return -1;
}

void FrmWindowOption::Ok() {
  // Gives 1 only for item 1; item 0 or no choice gives 0.
  auto on = [this](int k) { return int16_t(Selected(k) == 1 ? 1 : 0); };
  const int p = Selected(7);
  // Frame 7 maps item 0 to 0 and item 1 to 1. Anything else, including no choice, becomes 2.
  const int16_t sw7 = p == 0 ? 0 : p == 1 ? 1 : 2;
  // Without a data window at frmID_, nothing is stored, yet the dialog still closes as accepted.
  if (FrmMain* w = DataWindowAt(frmID_))
    w->SetDispSet(on(1), on(2), on(3), on(4), on(5), on(6), sw7, on(8), on(9), on(10));
  accept();
}

}  // namespace tq
