/*
 * Turns a MessageRequest into a QMessageBox and the button pressed back into a MsgAnswer. present
 * logs the request, builds the box over the active window with PrepareMessageBox, may arm a timer
 * that clicks the default button, and runs the box modally. Any result that is not a standard
 * button falls to EscapeAnswer.
 */
#include "platform/ui/message_box.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QTimer>

#include <cmath>

#include "platform/event_log.h"

namespace tq {

namespace {
// The window's icon, its buttons (close, and maximise and minimise on some desktops) and
// the title's margins, at 96 dpi.
constexpr double kTitleBarChrome = 160;
}  // namespace

// Example: at 144 logical dpi the scale is 1.5, so lround(160 × 1.5) = 240 pixels are added to the
// bold title's advance; with no primary screen the scale is 1 and 160 is added.
int TitleBarWidth(const QString& title) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double scale = screen ? screen->logicalDotsPerInchX() / 96.0 : 1.0;
  return QFontMetrics(font).horizontalAdvance(title) + int(std::lround(kTitleBarChrome * scale));
}

void PrepareMessageBox(QMessageBox& box, const MessageRequest& request) {
  box.setWindowTitle(request.title.isEmpty() ? ApplicationTitle() : request.title);
  box.setText(MessageTextForDisplay(request.text));
  // Plain text, so characters that look like markup in a message are shown as they are.
  box.setTextFormat(Qt::PlainText);
  switch (request.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
  }
  // Ok stays the default for Ok and OkCancel, YesNo follows defaultNo, and YesNoCancel always
  // defaults to Yes.
  QMessageBox::StandardButton def = QMessageBox::Ok;
  switch (request.buttons) {
    case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      def = request.defaultNo ? QMessageBox::No : QMessageBox::Yes;
      break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      def = QMessageBox::Yes;
      break;
  }
  box.setDefaultButton(def);
  // The box sizes itself to its layout: a row as wide as the title bar needs.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    // The spacer fills a new bottom row across every column, and the grid's side margins are
    // subtracted so that the row plus its margins equals the title bar width. Example: a 400-pixel
    // bar with margins 11 and 11 gives a 378-pixel spacer. If the layout is not a QGridLayout, the
    // box is not widened.
    const int margins = grid->contentsMargins().left() + grid->contentsMargins().right();
    grid->addItem(new QSpacerItem(TitleBarWidth(box.windowTitle()) - margins, 0, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
}

MsgAnswer QtMessagePresenter::present(const MessageRequest& request) {
  LogEvent(QStringLiteral("message"), request.text);
  QMessageBox box(QApplication::activeWindow());
  PrepareMessageBox(box, request);
  // Read before exec so the timer's lambda can hold it. The box is the timer's context, so the
  // timer is dropped if the box goes first.
  QAbstractButton* const def = box.defaultButton();
  bool ok = false;
  // If the variable is unset or not a number, ok is false and no timer is armed; 0 clicks the
  // default as soon as exec's loop processes events.
  const int dismissMs = qEnvironmentVariableIntValue("TQ_TEST_DISMISS_MS", &ok);
  if (ok && dismissMs >= 0) {
    QTimer::singleShot(dismissMs, &box, [def] {
      if (def) def->click();
    });
  }
  switch (box.exec()) {
    case QMessageBox::Ok: return MsgAnswer::Ok;
    case QMessageBox::Yes: return MsgAnswer::Yes;
    case QMessageBox::No: return MsgAnswer::No;
    case QMessageBox::Cancel: return MsgAnswer::Cancel;
    default: break;
  }
  // Closed with Esc or the close box.
  return EscapeAnswer(request.buttons);
}

void InstallQtMessagePresenter() {
  // A function-local static lives until the program exits, so the pointer given to
  // InstallMessagePresenter stays valid.
  static QtMessagePresenter presenter;
  InstallMessagePresenter(&presenter);
}

}  // namespace tq
