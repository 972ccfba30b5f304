#pragma once
// Small measurement files for the frame and data-window tests, written by the fixture
// writers into a temporary folder, and the program's generated SystemData.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "program/frame_state.h"
#include "systemdata/settings.h"
#include "fixtures/txd_fixture.h"
#include "fixtures/wqd_fixture.h"
#include "fixtures/ztx_fixture.h"
#include "processing/processing.h"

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

// Runs the event loop until done() holds or ms milliseconds have passed, then deletes what
// was closed meanwhile; returns done().
inline bool RunEventsUntil(const std::function<bool()>& done, int ms = 3000) {
  QDeadlineTimer deadline(ms);
  while (!done() && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return done();
}

}  // namespace tq::testing
