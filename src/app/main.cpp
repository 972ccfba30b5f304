// The program: one running instance per user. A second start hands its files to the
// running one and ends; the first start runs the frame.

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QSessionManager>

#include "program/frame_startup.h"
#include "program/open_paths.h"
#include "app/ui/frm_mdi.h"
#include "app/ui/frm_splash.h"
#include "app/ui/program_commands.h"
#include "platform/messages.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/input_box.h"
#include "platform/ui/message_box.h"
#include "platform/ui/printer.h"
#include "platform/ui/quit_signal.h"
#include "platform/ui/single_instance.h"
#include "platform/ui/test_driver.h"

int main(int argc, char** argv) {
  // Whole scale factors only: at 125 % or 150 % the screen's own dots per inch reach the
  // data window, which lays itself out by them and shows its pictures pixel for pixel.
  QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Floor);
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tessaline"));
  QApplication::setOrganizationName(QStringLiteral("Tessaline"));
  QApplication::setWindowIcon(QIcon(tq::ProgramLogo(64)));
  tq::InstallQtMessagePresenter();
  tq::InstallQtFileDialogs();
  tq::InstallQtClipboard();
  tq::InstallQtPrinter();
  tq::InstallQtInputPresenter();
  tq::InstallProgramCommands();

  // Full paths from the start: a window keeps the path it opened, and its dialogs start
  // in that path's folder.
  const QStringList arguments = tq::AbsoluteArguments(QApplication::arguments().mid(1), QDir::currentPath());
  tq::SingleInstance instance;
  if (instance.anotherInstanceRunning()) {
    if (arguments.isEmpty()) {
      tq::ShowMessage(tq::AlreadyRunningText(tq::UserLocaleIsJapanese()), tq::ApplicationTitle(),
                      tq::MsgIcon::Exclamation);
    } else {
      instance.handOver(arguments);
    }
    return 0;
  }
  instance.listen();

  tq::FrmMDI frame;
  QObject::connect(&instance, &tq::SingleInstance::argumentsReceived, &frame, &tq::FrmMDI::LinkExecute,
                   Qt::QueuedConnection);
  // Ended from outside (a signal, the end of the desktop session): close as the user
  // closing the frame would (save prompts included).
  tq::InstallQuitSignalHandler([&frame] { frame.close(); });
  const tq::QuitEventFilter sessionEnd([&frame] { return frame.isVisible(); }, [&frame] { frame.closeAsTheSessionEnds(); });
  // Before a logout, and at a checkpoint of the session, the session manager asks every
  // program to save its work: where it lets the program ask, each window with changes asks
  // its save question, and a Cancel (or a program that is busy) stops the logout.
  QObject::connect(
      &app, &QGuiApplication::commitDataRequest, &frame,
      [&frame](QSessionManager& manager) {
        if (!manager.allowsInteraction()) return;
        const bool mayEnd = frame.AskBeforeSessionEnds();
        manager.release();
        if (!mayEnd) manager.cancel();
      },
      Qt::DirectConnection);
  tq::StartTestDriverFromEnvironment();
  if (!frame.Startup(tq::PathsFromArguments(arguments))) return 1;
  return app.exec();
}
