/*
 * Builds the default-settings dialog with three tabs: general print and output options, then an
 * M30 tab and an M50 tab built the same way from different language texts. showModel fills the
 * widgets from a SettingsDialogModel loaded from gDefaultSettings and the language folder, and
 * model() reads the widgets back into that same struct. OK saves the current tab, checks the
 * permittivities, and then writes the model to Default.ini and to gDefaultSettings. Cancel, Escape
 * and closing the window save only the tab. The two magnification lists mirror each other, so one
 * value serves both models.
 */
#include "app/ui/frm_default_set.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "program/frame_state.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "platform/messages.h"

namespace tq {

namespace {

// Each button's id is its caption's position (0, 1, 2 ...), so checkedId() gives the stored
// setting value directly.
QButtonGroup* AddButtons(QWidget* parent, QLayout* layout, const QStringList& captions) {
  auto* group = new QButtonGroup(parent);
  group->setExclusive(true);
  for (int i = 0; i < captions.size(); ++i) {
    auto* b = new QRadioButton(captions[i], parent);
    group->addButton(b, i);
    layout->addWidget(b);
  }
  return group;
}

// button(id) is null for an id with no button, for example a stored -1. In that case every button
// is cleared.
void SelectButton(QButtonGroup* g, int id) {
  if (QAbstractButton* b = g->button(id)) {
    b->setChecked(true);
    return;
  }
  // No button stands for the value: none is selected.
  g->setExclusive(false);
  for (QAbstractButton* b : g->buttons()) b->setChecked(false);
  g->setExclusive(true);
}

QComboBox* AddList(QWidget* parent, QLayout* layout, const QStringList& entries) {
  auto* combo = new QComboBox(parent);
  combo->addItems(entries);
  combo->setEditable(false);
  layout->addWidget(combo);
  return combo;
}

// Picks the entries in the order the indexes are listed, so {4, 5, 7, 9, 6} yields Menu10[4], [5],
// [7], [9], [6]. A stored list index therefore means the position in this order, not in texts.
template <size_t N>
QStringList Entries(const std::array<QString, N>& texts, std::initializer_list<int> indexes) {
  QStringList out;
  for (int s : indexes) out << texts[size_t(s)];
  return out;
}

// Inclusive at both ends: 0..11 yields 12 entries.
template <size_t N>
QStringList EntriesRange(const std::array<QString, N>& texts, int first, int last) {
  QStringList out;
  for (int s = first; s <= last; ++s) out << texts[size_t(s)];
  return out;
}

}  // namespace

frmDefaultSet::frmDefaultSet(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint) {
  setObjectName(QStringLiteral("frmDefaultSet"));
  setModal(true);
  // The re-entry guard of mirrorMagnification; it is true only while one list is being copied into
  // the other.
  mirroringMagnification_ = false;
  setWindowTitle(gLanguageTexts.DefTitle[0]);
  auto* layout = new QVBoxLayout(this);
  SSTab1 = new QTabWidget(this);
  SSTab1->addTab(buildGeneralTab(), gLanguageTexts.DefTitle[1]);
  // M30 is tab 1 and M50 is tab 2; SSTab1's index is what gets saved as the Tab setting.
  SSTab1->addTab(buildModelTab(m30, false), gLanguageTexts.DefTitle[2]);
  SSTab1->addTab(buildModelTab(m50, true), gLanguageTexts.DefTitle[3]);
  layout->addWidget(SSTab1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  Command1[0] = new QPushButton(QStringLiteral("OK"), this);
  Command1[1] = new QPushButton(QStringLiteral("CANCEL"), this);
  for (int i = 0; i < 2; ++i) {
    buttons->addWidget(Command1[size_t(i)]);
    connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1Click(i); });
  }
  layout->addLayout(buttons);
  // A fixed size, as wide and high as the tabs need: a window manager draws no resize
  // handle below the buttons.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // A change in either magnification list is copied into the other one.
  connect(m30.magnification, &QComboBox::currentIndexChanged, this,
          [this] { mirrorMagnification(m30.magnification, m50.magnification); });
  connect(m50.magnification, &QComboBox::currentIndexChanged, this,
          [this] { mirrorMagnification(m50.magnification, m30.magnification); });

  showModel(LoadSettingsDialog(gDefaultSettings, LanguageFolderFiles(SystemDataDir())));
}

QWidget* frmDefaultSet::buildGeneralTab() {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  const QStringList twoButtons = {gLanguageTexts.Jpeg[1], gLanguageTexts.Jpeg[2]};
  // Frames fill a three-column grid by index: frame 10 goes to row 3, column 1.
  auto frame = [&](int index) {
    auto* box = new QGroupBox(gLanguageTexts.Def0Item[size_t(index)], page);
    auto* l = new QHBoxLayout(box);
    grid->addWidget(box, index / 3, index % 3);
    return std::pair<QGroupBox*, QHBoxLayout*>(box, l);
  };
  {
    auto [box, l] = frame(0);
    Combo1 = AddList(box, l, {});
  }
  // Frames 1..9 hold Option0..Option8 (frame 6: three buttons).
  for (int i = 1; i <= 9; ++i) {
    auto [box, l] = frame(i);
    const QStringList captions =
        i == 6 ? QStringList{gLanguageTexts.Jpeg[11], gLanguageTexts.Jpeg[12], gLanguageTexts.Jpeg[13]} : twoButtons;
    Option[size_t(i - 1)] = AddButtons(box, l, captions);
  }
  {
    auto [box, l] = frame(10);
    Option[9] = AddButtons(box, l, {gLanguageTexts.OutputExcel[0], gLanguageTexts.OutputExcel[1]});
    Combo2 = AddList(box, l, {});
    // The font list is usable only while the second button (id 1) is checked.
    connect(Option[9], &QButtonGroup::idToggled, this, [this](int, bool) {
      Combo2->setEnabled(Option[9]->checkedId() == 1);
    });
  }
  {
    auto [box, l] = frame(11);
    l->addWidget(new QLabel(gLanguageTexts.MarkerOption, box));
    MarkerFontSizeText = new QLineEdit(box);
    l->addWidget(MarkerFontSizeText);
  }
  return page;
}

QWidget* frmDefaultSet::buildModelTab(ModelTabControls& c, bool m50) {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  const auto& items = m50 ? gLanguageTexts.Def2Item : gLanguageTexts.Def1Item;
  const auto& logo = m50 ? gLanguageTexts.Def2Logo : gLanguageTexts.Def1Logo;
  const QStringList buttons = {logo[0], logo[1]};
  // Two columns here: frame 6 goes to row 3, column 0.
  auto frame = [&](int index) {
    auto* box = new QGroupBox(items[size_t(index)], page);
    auto* l = new QHBoxLayout(box);
    grid->addWidget(box, index / 2, index % 2);
    return std::pair<QGroupBox*, QHBoxLayout*>(box, l);
  };
  {
    auto [box, l] = frame(0);
    c.permittivity = AddButtons(box, l, buttons);
    c.permittivityText = new QLineEdit(box);
    l->addWidget(c.permittivityText);
    // c is the member m30 or m50, so capturing it by reference stays valid for the dialog's
    // lifetime.
    connect(c.permittivity, &QButtonGroup::idToggled, this,
            [&c](int, bool) { c.permittivityText->setEnabled(c.permittivity->checkedId() == 0); });
  }
  // Rows are in the order gradation, direction, sensitivity, range, processing, the order used by
  // showModelTab and model(). The M30 processing list is a subset, so its index 2 shows Menu3[3].
  const QStringList lists[5] = {
      m50 ? EntriesRange(gLanguageTexts.Menu4, 0, 11) : EntriesRange(gLanguageTexts.Menu4, 0, 9),
      EntriesRange(gLanguageTexts.Menu6, 0, 1),
      m50 ? EntriesRange(gLanguageTexts.Menu3, 0, 14) : Entries(gLanguageTexts.Menu3, {1, 2, 3, 4, 5, 8, 9, 10, 11, 12}),
      EntriesRange(gLanguageTexts.Menu11, 0, 5),
      Entries(gLanguageTexts.Menu10, {4, 5, 7, 9, 6}),
  };
  for (int i = 0; i < 5; ++i) {
    auto [box, l] = frame(i + 1);
    c.keep[size_t(i)] = AddButtons(box, l, buttons);
    c.lists[size_t(i)] = AddList(box, l, lists[i]);
    QButtonGroup* g = c.keep[size_t(i)];
    QComboBox* list = c.lists[size_t(i)];
    // The first button (id 0) enables the list; no selection (-1) or id 1 disables it.
    connect(g, &QButtonGroup::idToggled, this, [g, list](int, bool) { list->setEnabled(g->checkedId() == 0); });
  }
  {
    auto [box, l] = frame(6);
    c.unitKeep = AddButtons(box, l, buttons);
    l->addWidget(new QLabel(gLanguageTexts.Cursor[1], box));
    c.distanceUnit = AddList(box, l, UnitEntries());
    l->addWidget(new QLabel(gLanguageTexts.Cursor[2], box));
    c.depthUnit = AddList(box, l, UnitEntries());
    connect(c.unitKeep, &QButtonGroup::idToggled, this, [&c](int, bool) {
      const bool on = c.unitKeep->checkedId() == 0;
      c.distanceUnit->setEnabled(on);
      c.depthUnit->setEnabled(on);
    });
  }
  {
    auto [box, l] = frame(7);
    c.magnification = AddList(box, l, EntriesRange(gLanguageTexts.Menu12, 0, 1));
  }
  return page;
}

// Enabled states are set here as well as by the toggle handlers, because no toggle signal fires
// when the right button is already checked.
void frmDefaultSet::showModelTab(ModelTabControls& c, const SettingsModelTab& t) {
  c.permittivityText->setText(t.permittivityText);
  SelectButton(c.permittivity, t.permittivityButton);
  c.permittivityText->setEnabled(t.permittivityButton == 0);
  const SettingsChoice* choices[5] = {&t.gradation, &t.direction, &t.sensitivity, &t.range, &t.processing};
  for (int i = 0; i < 5; ++i) {
    c.lists[size_t(i)]->setCurrentIndex(choices[i]->index);
    SelectButton(c.keep[size_t(i)], choices[i]->button);
    c.lists[size_t(i)]->setEnabled(choices[i]->button == 0);
  }
  // indexOf gives -1 for a unit text not in UnitEntries, and setCurrentIndex(-1) then shows no
  // selection.
  c.distanceUnit->setCurrentIndex(UnitEntries().indexOf(t.distanceUnit));
  c.depthUnit->setCurrentIndex(UnitEntries().indexOf(t.depthUnit));
  SelectButton(c.unitKeep, t.unitButton);
  c.distanceUnit->setEnabled(t.unitButton == 0);
  c.depthUnit->setEnabled(t.unitButton == 0);
}

void frmDefaultSet::showModel(const SettingsDialogModel& m) {
  // A stored tab outside 0..2 is clamped to the nearest tab.
  SSTab1->setCurrentIndex(qBound(0, m.tab, 2));
  showModelTab(m50, m.m50);
  Combo1->clear();
  Combo1->addItems(m.languageEntries);
  Combo1->setCurrentIndex(m.languageIndex);
  showModelTab(m30, m.m30);
  // Setting m30's list already mirrors into m50's; the second call keeps m50 right even when m30's
  // index did not change and so emitted no signal.
  m30.magnification->setCurrentIndex(m.magnification);
  m50.magnification->setCurrentIndex(m.magnification);
  // The order of Option[0..8], which is not the order of the keys in the ini table; model() reads
  // back in the same order.
  const int values[9] = {m.AModePrint,   m.MeasurementDatePrint, m.CrossCursorPrint, m.CreationDatePrint, m.SensPrint,
                         m.PrintingForm, m.UseModelPrint,        m.UseSpeedPrint,    m.ShowALLMarker};
  for (int i = 0; i < 9; ++i) SelectButton(Option[size_t(i)], values[i]);
  SelectButton(Option[9], m.OutputExcel);
  Combo2->clear();
  Combo2->addItems(m.fontEntries);
  Combo2->setCurrentIndex(m.fontIndex);
  // Matches the toggle handler for the stored values 0 and 1 only; any other value enables the
  // list here, while that handler checks for id 1.
  Combo2->setEnabled(m.OutputExcel != 0);
  MarkerFontSizeText->setText(m.markerFontSizeText);
}

// A group with nothing checked reads back as -1, and a list with no selection reads back as index
// -1.
SettingsDialogModel frmDefaultSet::model() const {
  SettingsDialogModel m;
  m.tab = SSTab1->currentIndex();
  for (int i = 0; i < Combo1->count(); ++i) m.languageEntries << Combo1->itemText(i);
  m.languageIndex = Combo1->currentIndex();
  m.AModePrint = Option[0]->checkedId();
  m.MeasurementDatePrint = Option[1]->checkedId();
  m.CrossCursorPrint = Option[2]->checkedId();
  m.CreationDatePrint = Option[3]->checkedId();
  m.SensPrint = Option[4]->checkedId();
  m.PrintingForm = Option[5]->checkedId();
  m.UseModelPrint = Option[6]->checkedId();
  m.UseSpeedPrint = Option[7]->checkedId();
  m.ShowALLMarker = Option[8]->checkedId();
  m.OutputExcel = Option[9]->checkedId();
  for (int i = 0; i < Combo2->count(); ++i) m.fontEntries << Combo2->itemText(i);
  m.fontIndex = Combo2->currentIndex();
  m.markerFontSizeText = MarkerFontSizeText->text();
  auto tab = [](const ModelTabControls& c) {
    SettingsModelTab t;
    t.permittivityButton = c.permittivity->checkedId();
    t.permittivityText = c.permittivityText->text();
    SettingsChoice* choices[5] = {&t.gradation, &t.direction, &t.sensitivity, &t.range, &t.processing};
    for (int i = 0; i < 5; ++i) *choices[i] = {c.keep[size_t(i)]->checkedId(), c.lists[size_t(i)]->currentIndex()};
    t.unitButton = c.unitKeep->checkedId();
    t.distanceUnit = c.distanceUnit->currentText();
    t.depthUnit = c.depthUnit->currentText();
    return t;
  };
  m.m30 = tab(m30);
  m.m50 = tab(m50);
  // Only m30's list is read; mirroring keeps both lists at the same index.
  m.magnification = m30.magnification->currentIndex();
  return m;
}

// Refilling and setting the target emits its currentIndexChanged, which would call this again with
// the lists swapped; the flag stops that second call.
void frmDefaultSet::mirrorMagnification(QComboBox* from, QComboBox* to) {
  if (mirroringMagnification_) return;
  mirroringMagnification_ = true;
  to->clear();
  to->addItems(EntriesRange(gLanguageTexts.Menu12, 0, 1));
  to->setCurrentIndex(from->currentIndex());
  mirroringMagnification_ = false;
}

// Escape and the close button go through the Cancel path, so the current tab is still saved.
void frmDefaultSet::reject() { Command1Click(1); }

void frmDefaultSet::Command1Click(int index) {
  const QString ini = DefaultIniPath(SystemDataDir());
  // Written before either branch, so both OK and Cancel remember which tab was open.
  WriteSettingsTab(SSTab1->currentIndex(), ini);
  if (index == 1) {
    QDialog::reject();
    return;
  }
  const SettingsDialogModel m = model();
  const QString problem = CheckSettingsPermittivities(m);
  // A failed check keeps the dialog open; only the tab has been written so far.
  if (!problem.isEmpty()) {
    ShowMessage(problem, ApplicationTitle(), MsgIcon::Exclamation);
    return;
  }
  WriteSettingsDialog(m, gDefaultSettings, ini);
  accept();
}

}  // namespace tq
