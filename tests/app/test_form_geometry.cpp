// Every dialog of the program shows its controls whole: each visible control lies inside
// the dialog's inside (its client area) and inside the control that holds it (inside a
// group frame's content, below its title), in Japanese
// and in English, at 96 dpi and at 144 dpi. The 144-dpi run is this test program again,
// started on an offscreen screen of that resolution.

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/frame_samples.h"
#include "program/frame_startup.h"
#include "app/ui/frm_about.h"
#include "app/ui/frm_default_set.h"
#include "app/ui/frm_note.h"
#include "app/ui/frm_splash.h"
#include "export/ui/batch_convert.h"
#include "export/ui/frm_jpeg.h"
#include "systemdata/settings.h"
#include "view/ui/frm_dielectric.h"
#include "view/ui/frm_window_option.h"

namespace tq {
namespace {

constexpr char kDpiRun[] = "TQ_FORM_GEOMETRY_DPI";

using DialogMaker = std::function<std::unique_ptr<QDialog>()>;

template <class T>
DialogMaker Make() {
  return [] { return std::unique_ptr<QDialog>(new T(nullptr)); };
}

// The controls of a shown dialog that reach outside it or outside their holder.
QStringList ControlsOutside(QDialog& dialog) {
  dialog.show();
  QCoreApplication::processEvents();
  QStringList out;
  const QRect inside = dialog.rect();
  for (QWidget* c : dialog.findChildren<QWidget*>()) {
    if (c->isWindow() || !c->isVisibleTo(&dialog)) continue;
    const QString name = QStringLiteral("%1 \"%2\" %3")
                             .arg(QLatin1String(c->metaObject()->className()), c->objectName(),
                                  c->property("text").toString().left(20));
    const QRect r(c->mapTo(&dialog, QPoint(0, 0)), c->size());
    if (!inside.contains(r))
      out << QStringLiteral("%1 at %2,%3 %4x%5 outside the dialog's %6x%7")
                 .arg(name)
                 .arg(r.x())
                 .arg(r.y())
                 .arg(r.width())
                 .arg(r.height())
                 .arg(inside.width())
                 .arg(inside.height());
    else if (c->parentWidget() != &dialog && !c->parentWidget()->rect().contains(c->geometry()))
      out << name + QStringLiteral(" outside its holder");
    // In a group frame: inside its content, below its title.
    else if (auto* frame = qobject_cast<QGroupBox*>(c->parentWidget());
             frame && !frame->contentsRect().contains(c->geometry()))
      out << name + QStringLiteral(" across the title or edge of its frame \"%1\"").arg(frame->title());
  }
  dialog.hide();
  return out;
}

void ExpectEveryControlInside() {
  const std::pair<const char*, DialogMaker> dialogs[] = {
      {"frmDielectric", Make<FrmDielectric>()}, {"frmWindowOption", Make<FrmWindowOption>()},
      {"frmAbout", Make<frmAbout>()},           {"frmNote", Make<frmNote>()},
      {"frmSplash", Make<frmSplash>()},         {"frmSaveFolder", Make<frmSaveFolder>()},
      {"frmJpeg", Make<frmJpeg>()},             {"frmDefaultSet", Make<frmDefaultSet>()},
  };
  for (const char* language : {"JP", "EN"}) {
    QFile file(QStringLiteral(TQ_SYSTEMDATA_DIR "/Laini/%1.ini").arg(QLatin1String(language)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_NE(ReadLanguageTexts(file.readAll()), 0);
    for (const auto& [name, make] : dialogs) {
      const std::unique_ptr<QDialog> dialog = make();
      const QStringList outside = ControlsOutside(*dialog);
      EXPECT_TRUE(outside.isEmpty()) << name << " in " << language << ":\n"
                                     << outside.join(QLatin1Char('\n')).toStdString();
    }
  }
}

TEST(FormGeometry, EveryDialogShowsItsControlsWholeAt96And144Dpi) {
  testing::UseProgramSystemData();
  ASSERT_TRUE(ReadMessageWithBox());
  const QByteArray dpi = qgetenv(kDpiRun);
  const double expected = dpi.isEmpty() ? 96.0 : dpi.toDouble();
  ASSERT_EQ(QGuiApplication::primaryScreen()->logicalDotsPerInchY(), expected);
  ExpectEveryControlInside();
  ReadMessageWithBox();
  if (!dpi.isEmpty()) return;

  // Again on a screen of 144 dpi.
  QTemporaryDir dir;
  const QString screens = dir.filePath(QStringLiteral("screens.json"));
  QFile json(screens);
  ASSERT_TRUE(json.open(QIODevice::WriteOnly));
  json.write(R"({"screens": [{"name": "s", "x": 0, "y": 0, "width": 2560, "height": 1600,
                 "logicalDpi": 144, "logicalBaseDpi": 96, "dpr": 1}]})");
  json.close();
  QProcess run;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens);
  env.insert(QString::fromLatin1(kDpiRun), QStringLiteral("144"));
  run.setProcessEnvironment(env);
  run.setProcessChannelMode(QProcess::MergedChannels);
  run.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_filter=FormGeometry.EveryDialogShowsItsControlsWholeAt96And144Dpi")});
  ASSERT_TRUE(run.waitForFinished(120000));
  const QString output = QString::fromLocal8Bit(run.readAll());
  EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

}  // namespace
}  // namespace tq
