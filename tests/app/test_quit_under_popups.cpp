// A request to end the program that comes while a pop-up menu is open (shown with its own
// event loop from inside the handler of the click or key that opened it) closes the pop-up
// first and runs once that handler has returned: no window is deleted under it, and the
// program ends as it would without the pop-up. Should a window go while its pop-up is
// open all the same, the handler touches nothing of it afterwards.

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "app/frame_samples.h"
#include "app/ui/frm_mdi.h"
#include "fixtures/wqd_fixture.h"
#include "platform/messages.h"
#include "platform/ui/quit_signal.h"
#include "program/frame_state.h"
#include "report/ui/frm_excel_form.h"
#include "report/ui/report_dialogs.h"
#include "report/ui/report_widgets.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "view/ui/frm_main.h"
#include "view/ui/picture_box.h"

namespace tq {
namespace {

// What a right click or a key gives the widget that opens a pop-up.
struct Opener {
  const char* name;
  QWidget* (*target)(QWidget& window);  // the widget the event goes to
  QEvent::Type type;                    // a mouse event of the right button, or Space
  QMenu* (*menu)(QWidget& window);      // the pop-up it opens
};

QWidget* Picture(QWidget& w) { return static_cast<FrmMain&>(w).picb; }
QWidget* MarkerList(QWidget& w) { return static_cast<FrmMain&>(w).mklist->viewport(); }
QMenu* EditMenu(QWidget& w) { return static_cast<FrmMain&>(w).Menu1[13]; }
QMenu* ListMenu(QWidget& w) { return static_cast<FrmMain&>(w).Menu1[14]; }
QWidget* PhotoBox(QWidget& w) { return static_cast<frmExcelForm&>(w).Picture1[0]; }
QWidget* DataBox(QWidget& w) { return static_cast<frmExcelForm&>(w).Picture2[0]; }
QMenu* PhotoMenu(QWidget& w) { return static_cast<frmExcelForm&>(w).MenuP; }
QMenu* DataMenu(QWidget& w) { return static_cast<frmExcelForm&>(w).MenuD; }

const Opener kPictureClick{"right click on the picture", Picture, QEvent::MouseButtonRelease, EditMenu};
const Opener kPictureSpace{"Space on the picture", Picture, QEvent::KeyRelease, EditMenu};
const Opener kListClick{"right click on the marker list", MarkerList, QEvent::MouseButtonRelease, ListMenu};
const Opener kPhotoClick{"right click on a photo box", PhotoBox, QEvent::MouseButtonPress, PhotoMenu};
const Opener kDataClick{"right click on a data box", DataBox, QEvent::MouseButtonPress, DataMenu};

class QuitUnderPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::UseProgramSystemData();
    gSettingsClosed = 0;
  }
  void TearDown() override {
    EXPECT_FALSE(QuitUnderWay());
    frame.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    gDataWindows.clear();
  }
  // The frame with one M30 scan with markers; its window's list has its first marker
  // selected.
  FrmMain* openScan(const QString& name) {
    fixtures::WqdDescription d = fixtures::RealisticWqd(60, {{30, 150}});
    d.markers = {{20, 40}, {40, 50}};
    frame = std::make_unique<FrmMDI>(FrmMDI::Options{false});
    if (!frame->Startup({files.bytes(name, fixtures::MakeWqdFile(d))}) || frame->dataSubWindows().size() != 1)
      return nullptr;
    auto* w = qobject_cast<FrmMain*>(frame->dataSubWindows().at(0)->widget());
    if (w->mklist->count() < 2) return nullptr;
    w->mklist->setCurrentRow(1);
    return w;
  }
  // The frame with the report window, as its File menu opens it.
  frmExcelForm* openReport() {
    frame = std::make_unique<FrmMDI>(FrmMDI::Options{false});
    if (!frame->Startup({})) return nullptr;
    frame->fileMenu(7);
    return ShowExcelForm(ReportArea());
  }

  // Gives the opener's widget of window its event; once the pop-up it opens shows, runs
  // whileOpen. Returns the pop-up that was open then (nullptr: none); alive tells
  // whether the window was still there when the event's handlers had returned.
  QWidget* openPopup(QWidget& window, const Opener& o, const std::function<void()>& whileOpen, bool& alive) {
    QWidget* target = o.target(window);
    const QPointer<QWidget> guard(&window);
    QWidget* shown = nullptr;
    QTimer::singleShot(0, [&] {
      shown = QApplication::activePopupWidget();
      whileOpen();
    });
    // Never left open, should nothing close it.
    QTimer stop;
    stop.setSingleShot(true);
    QObject::connect(&stop, &QTimer::timeout, [] {
      if (QWidget* p = QApplication::activePopupWidget()) p->close();
    });
    stop.start(3000);
    const QPointF local(target->width() / 2.0, target->height() / 2.0);
    if (o.type == QEvent::KeyRelease) {
      QKeyEvent key(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
      QApplication::sendEvent(target, &key);
    } else {
      const Qt::MouseButtons held = o.type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton;
      QMouseEvent mouse(o.type, local, target->mapToGlobal(local), Qt::RightButton, held, Qt::NoModifier);
      QApplication::sendEvent(target, &mouse);
    }
    alive = !guard.isNull();
    return shown;
  }
  // What the quit signal and the session's end run.
  void requestQuit() {
    RequestQuit([f = QPointer<FrmMDI>(frame.get())] {
      if (f) f->close();
    });
  }
  static bool waitUntil(const std::function<bool()>& done) { return testing::RunEventsUntil(done); }

  std::unique_ptr<FrmMDI> frame;
  testing::SampleFiles files;
};

// Each pop-up of a data window: the pop-up closes, the window outlives the handler that
// opened it, then it closes (a changed one after its question) and the program ends.
TEST_F(QuitUnderPopupTest, AQuitUnderADataWindowsPopUpClosesItBeforeTheWindow) {
  const struct {
    const Opener& opener;
    bool changed;
  } cases[] = {{kPictureClick, false}, {kPictureSpace, false}, {kListClick, false}, {kPictureSpace, true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.opener.name) + (c.changed ? ", changed" : ""));
    ScriptedMessages boxes(MsgAnswer::No);
    FrmMain* w = openScan(QStringLiteral("P%1.WQD").arg(++n));
    ASSERT_TRUE(w);
    if (c.changed) w->modified = -1;
    bool alive = false;
    QWidget* shown = openPopup(*w, c.opener, [this] { requestQuit(); }, alive);
    EXPECT_TRUE(alive) << "the window was deleted under the handler of its pop-up";
    if (alive) {
      EXPECT_EQ(shown, c.opener.menu(*w));
    }
    EXPECT_TRUE(waitUntil([&] { return !frame->isVisible(); }));
    EXPECT_TRUE(frame->dataSubWindows().isEmpty());
    EXPECT_EQ(boxes.shown().size(), c.changed ? 1u : 0u);
    if (c.changed && !boxes.shown().empty()) {
      EXPECT_EQ(boxes.shown()[0].text, MessageText(32));
    }
  }
}

TEST_F(QuitUnderPopupTest, AQuitUnderAReportWindowsPopUpClosesItBeforeTheWindow) {
  for (const Opener* o : {&kPhotoClick, &kDataClick}) {
    SCOPED_TRACE(o->name);
    ScriptedMessages boxes(MsgAnswer::No);
    frmExcelForm* form = openReport();
    ASSERT_TRUE(form);
    bool alive = false;
    QWidget* shown = openPopup(*form, *o, [this] { requestQuit(); }, alive);
    EXPECT_TRUE(alive) << "the report window was deleted under the handler of its pop-up";
    if (alive) {
      EXPECT_EQ(shown, o->menu(*form));
    }
    EXPECT_TRUE(waitUntil([&] { return !frame->isVisible(); }));
    EXPECT_EQ(ExcelForm(), nullptr);
  }
}

// A window closed and deleted while its pop-up is open: the pop-up goes with it and the
// handler that opened it returns without touching the window.
TEST_F(QuitUnderPopupTest, AWindowGoneUnderItsPopUpIsNotTouchedByItsHandler) {
  int n = 0;
  for (const Opener* o : {&kPictureClick, &kPictureSpace, &kListClick, &kPhotoClick, &kDataClick}) {
    SCOPED_TRACE(o->name);
    ScriptedMessages boxes(MsgAnswer::No);
    QWidget* window = nullptr;
    if (o->type == QEvent::MouseButtonPress) window = openReport();
    else window = openScan(QStringLiteral("G%1.WQD").arg(++n));
    ASSERT_TRUE(window);
    QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_TRUE(sub);
    bool alive = true;
    QWidget* shown = openPopup(*window, *o, [sub] {
      sub->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }, alive);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(alive);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(frame->dataSubWindows().isEmpty());
    EXPECT_TRUE(frame->isVisible());
  }
}

}  // namespace
}  // namespace tq
