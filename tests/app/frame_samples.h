#pragma once
// Small measurement files for the frame and data-window tests, written by the fixture
// writers into a temporary folder, and the program's generated SystemData.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>


#include "program/frame_state.h"
#include "systemdata/settings.h"
#include "fixtures/txd_fixture.h"
#include "fixtures/wqd_fixture.h"
#include "fixtures/ztx_fixture.h"
#include "processing/processing.h"
#include "run_events.h"

namespace tq::testing {

struct SampleFiles {
  QTemporaryDir dir;

  QString path(const QString& name) const { return dir.filePath(name); }

  QString ztx(const QString& name, int traces = 40) const {
    fixtures::ScanScene scene;
    scene.traces = traces;
    scene.rebars = {{traces / 2, 200}};
    const QString p = path(name);
    fixtures::WriteZtxFixture(p, fixtures::RealisticZtx(scene));
    return p;
  }
  QString txd(const QString& name, int traces = 30) const {
    fixtures::ScanScene scene;
    scene.traces = traces;
    const QString p = path(name);
    fixtures::WriteTxdFixture(p, fixtures::RealisticTxd(scene, true));
    return p;
  }
  QString wqd(const QString& name, int traces = 20) const {
    const QString p = path(name);
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(fixtures::MakeWqdFile(fixtures::RealisticWqd(traces, {})));
    return p;
  }
  QString bytes(const QString& name, const QByteArray& content) const {
    const QString p = path(name);
    QFile f(p);
    if (f.open(QIODevice::WriteOnly)) f.write(content);
    return p;
  }
};

// The generated SystemData beside the test programs, loaded as start-up loads it.
inline void UseProgramSystemData() {
  SetSystemDataDir(QStringLiteral(TQ_SYSTEMDATA_DIR));
  InstallProcessingHooks();
}

}  // namespace tq::testing
