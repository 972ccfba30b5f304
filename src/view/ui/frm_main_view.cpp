// The view steps of the load road, in the least form the load needs until the picture,
// its axes and the cursor readout are drawn here: captions, the defaults applied at
// load, the scroll range and a redraw that only captions the window.

#include <QAction>
#include <QMenu>
#include <QScrollBar>

#include "app/language_texts.h"
#include "app/settings.h"
#include "processing/processing.h"
#include "view/ui/frm_main.h"

namespace tq {

int16_t FrmMain::SetMenuText() {
  for (int i = 0; i <= 12; ++i) Menu1[size_t(i)]->setTitle(gLanguageTexts.Menu1[size_t(i)]);
  for (int i = 1; i <= 11; ++i)
    if (menu2[size_t(i)]) menu2[size_t(i)]->setText(gLanguageTexts.Menu2[size_t(i - 1)]);
  for (int i = 0; i < 3; ++i) Menu7[size_t(i)]->setText(gLanguageTexts.Menu7[size_t(i)]);
  Menu9[0]->setText(gLanguageTexts.Menu9);
  Menu9[1]->setText(MessageText(37));
  return -1;
}

QString FrmMain::SetTitleText(const QString& name) { return name; }

void FrmMain::SetPictureHeight() {}

namespace {
// The sensitivity setting of Default.ini as gain level and depth-gain mode.
void ApplySensitivityM30(DataInfo& d, int16_t v) {
  if (v >= 0 && v <= 4) {
    d.Stc = 0;
    d.Gain = int16_t(v + 1);
  } else if (v >= 5) {
    d.Stc = 1;
    d.Gain = int16_t(v - 4);
  }
}

void ApplySensitivityM50(DataInfo& d, int16_t v) {
  if (v == 0) {
    d.Stc = 2;
    d.Gain = 0;
  } else if (v >= 1 && v <= 7) {
    d.Stc = 0;
    d.Gain = v;
  } else if (v >= 8) {
    d.Stc = 1;
    d.Gain = int16_t(v - 7);
  }
}

void SnapshotFileSettings(Measurement& m) {
  const DataInfo& d = m.dataInfo;
  m.fileEr = float(d.Er);
  m.fileColor = int16_t(d.Color);
  m.fileDirection = d.Direction;
  m.fileStc = d.Stc;
  m.fileGain = d.Gain;
  m.fileViewRange = d.ViewRange;
  m.fileProcessing = d.Processing;
  m.fileXUnit = d.XUnit;
  m.fileYUnit = d.YUnit;
}
}  // namespace

void FrmMain::ApplyDefaultViewM30() {
  SnapshotFileSettings(measurement);
  const DefaultSettings& s = gDefaultSettings;
  DataInfo& d = dataInfo;
  if (s.RelativePermittivitySettingM30 == 0 && d.DepthIndex != 7) d.Er = double(s.RelativePermittivityM30);
  if (s.GradationSystemM30 != -1) d.Color = s.GradationSystemM30;
  if (s.DirectionM30 != -1) d.Direction = s.DirectionM30;
  if (s.IndicationRangeM30 != -1) d.ViewRange = s.IndicationRangeM30;
  if (s.PictureProcM30 != -1) d.Processing = s.PictureProcM30;
  if (s.SensitivityM30 != -1) ApplySensitivityM30(d, s.SensitivityM30);
  d.CoverMagnification = s.PuttingOnMagnification;
  if (s.Unit != -1) {
    d.XUnit = s.DistanceUnit;
    d.YUnit = s.DepthUnit;
  }
}

void FrmMain::ApplyDefaultViewM50() {
  SnapshotFileSettings(measurement);
  const DefaultSettings& s = gDefaultSettings;
  DataInfo& d = dataInfo;
  if (s.RelativePermittivitySettingM50 == 0 && d.DepthIndex != 7) d.Er = double(s.RelativePermittivityM50);
  if (s.GradationSystemM50 != -1) d.Color = s.GradationSystemM50;
  if (s.DirectionM50 != -1) d.Direction = s.DirectionM50;
  if (s.IndicationRangeM50 != -1) d.ViewRange = s.IndicationRangeM50;
  if (s.PictureProcM50 != -1) d.Processing = s.PictureProcM50;
  if (s.SensitivityM50 != -1) ApplySensitivityM50(d, s.SensitivityM50);
  d.CoverMagnification = s.PuttingOnMagnification;
  if (s.UnitM50 != -1) {
    d.XUnit = s.DistanceUnitM50;
    d.YUnit = s.DepthUnitM50;
  }
}

void FrmMain::SetScrollRange() { hsc->setRange(1, qMax(1, int(dataInfo.TraceCount))); }

namespace {
// The M50 pass reports each trace; the window turns milestones into progress.
class WindowProcessProgress : public ProcessProgress {
 public:
  explicit WindowProcessProgress(FrmMain& w) : w_(w) {}
  void advanceProcess(int trace) override { w_.AdvanceProcessProgress(trace); }

 private:
  FrmMain& w_;
};
}  // namespace

bool FrmMain::RefreshView(int32_t position, int16_t process, int16_t picture, int16_t scale, int16_t list,
                          int16_t cursor) {
  (void)position;
  setWindowTitle(SetTitleText(fileName[1]));
  if (process == 1) {
    WindowProcessProgress progress(*this);
    if (!ProcessData(measurement, polarityApplied, &progress)) return false;
  }
  (void)picture;
  (void)scale;
  (void)list;
  (void)cursor;
  return true;
}

void FrmMain::SetMenuCheck() {}
void FrmMain::DrawClrBarM30(int32_t) {}
void FrmMain::DrawClrBarM50(int32_t) {}
void FrmMain::UpdateCursorM30() {}
void FrmMain::UpdateCursorM50() {}

void FrmMain::InitLayout() { resize(640, 420); }

void FrmMain::ReleasePictures() { imageReady = 0; }

}  // namespace tq
