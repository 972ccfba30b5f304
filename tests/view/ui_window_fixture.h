#pragma once
// A work area hosting loaded data windows as the frame hosts them (subwindows of a
// QMdiArea), with the program's SystemData and language texts, synthetic colour tables,
// scripted message boxes and small sample files.

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <vector>

#include "app/frame_samples.h"
#include "program/frame_startup.h"
#include "program/frame_state.h"
#include "systemdata/settings.h"
#include "platform/messages.h"
#include "view/ui/frm_main.h"
#include "view_fixtures.h"

namespace tq::testing {

class DataWindowArea : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallSyntheticTables();
    area.resize(1600, 1200);
    area.show();
    UseProgramSystemData();
    ASSERT_TRUE(ReadMessageWithBox());
    gOpenForReport = 0;
    gDataWindows.assign(8, nullptr);
  }
  void TearDown() override {
    for (FrmMain* w : windows) delete w->parentWidget();
    gDefaultSettings = DefaultSettingsDefaults();
    gDataWindows.clear();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // Hosts a new window in slot `slot` and loads path into it.
  FrmMain* OpenPath(int slot, const QString& path) {
    auto* w = new FrmMain;
    area.addSubWindow(w);
    windows.push_back(w);
    w->Tag = QString::number(slot);
    gDataWindows[size_t(slot)] = w;
    EXPECT_TRUE(w->SetFile2(path));
    return w;
  }
  // A loaded M50 ZTX window of `traces` traces in the standard range.
  FrmMain* Open(int slot, int traces, int16_t direction = 0) {
    gDefaultSettings.DirectionM50 = direction;
    gDefaultSettings.IndicationRangeM50 = 1;
    return OpenPath(slot, files.ztx(QStringLiteral("S%1.ZTX").arg(slot), traces));
  }

  QMdiArea area;
  SampleFiles files;
  ScriptedMessages boxes;
  std::vector<FrmMain*> windows;
};

}  // namespace tq::testing
