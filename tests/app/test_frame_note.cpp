// The note and comment editor: typing limits in bytes, what the note box takes, which
// boxes serve which file type, what Save and Cancel hand back to the data window, and the
// editor when the program is ended while it waits.

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "app/frame_samples.h"
#include "app/ui/frm_mdi.h"
#include "program/frame_state.h"
#include "app/ui/frm_note.h"
#include "measurement/header_texts.h"
#include "measurement/text_routines.h"
#include "platform/ui_language.h"
#include "program/note_save.h"
#include "view/ui/frm_main.h"

namespace tq {
namespace {

TEST(NoteEditor, CommentBoxesRefuseKeysBeyondTheirByteLimit) {
  frmNote note;
  note.SetfrmID(0, kFileTypeZtx);
  note.Text4->setText(QString(20, QLatin1Char('a')));
  QTest::keyClick(note.Text4, Qt::Key_B);
  EXPECT_EQ(note.Text4->text(), QString(20, QLatin1Char('a')));
  // With two letters selected, a typed letter replaces them.
  note.Text4->setSelection(0, 2);
  QTest::keyClick(note.Text4, Qt::Key_B);
  EXPECT_EQ(note.Text4->text(), QStringLiteral("b") + QString(18, QLatin1Char('a')));
  QTest::keyClick(note.Text4, Qt::Key_Backspace);
  EXPECT_EQ(note.Text4->text().size(), 18);
  // 39 single-byte characters take one double-byte character more (it counts as one).
  note.Text2->setText(QString(39, QLatin1Char('x')));
  QKeyEvent wide(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("あ"));
  QCoreApplication::sendEvent(note.Text2, &wide);
  EXPECT_EQ(CountAnsiBytes(note.Text2->text()), 41);
  QTest::keyClicks(note.Text2, QStringLiteral("y"));
  EXPECT_EQ(CountAnsiBytes(note.Text2->text()), 41);
  EXPECT_EQ(note.Text3->limitBytes(), 40);
  EXPECT_EQ(note.Text5->limitBytes(), 20);
}

// An input method's commit and a paste are held to the same limit, in whole characters.
TEST(NoteEditor, CommittedAndPastedTextIsCutToTheByteLimit) {
  frmNote note;
  note.SetfrmID(0, kFileTypeZtx);
  const QChar a(0x3042);
  auto commit = [](QLineEdit* box, const QString& text, int replaceFrom = 0, int replaceLength = 0) {
    QInputMethodEvent event(QString(), {});
    event.setCommitString(text, replaceFrom, replaceLength);
    QCoreApplication::sendEvent(box, &event);
  };
  commit(note.Text2, QString(25, a));
  EXPECT_EQ(note.Text2->text(), QString(20, a));  // 40 bytes
  // The commit replaces the selection: two letters make room for one character.
  note.Text4->setText(QString(20, QLatin1Char('b')));
  note.Text4->setSelection(5, 2);
  commit(note.Text4, QString(3, a));
  EXPECT_EQ(note.Text4->text(), QString(5, QLatin1Char('b')) + a + QString(13, QLatin1Char('b')));
  // A replacement range of the input method counts as removed.
  note.Text5->setText(QString(20, QLatin1Char('c')));
  note.Text5->setCursorPosition(20);
  commit(note.Text5, QString(2, a), -4, 4);
  EXPECT_EQ(note.Text5->text(), QString(16, QLatin1Char('c')) + QString(2, a));
  // Pasted half-width katakana: 40 fit the code page, 21 the 63-byte field.
  QGuiApplication::clipboard()->setText(QString(40, QChar(0xFF71)));
  note.Text3->setFocus();
  note.Text3->paste();
  EXPECT_EQ(note.Text3->text(), QString(21, QChar(0xFF71)));
  // Pasted in the middle: the pasted part is cut, the text around it stays.
  note.Text4->setText(QStringLiteral("left") + QStringLiteral("right"));
  note.Text4->setCursorPosition(4);
  QGuiApplication::clipboard()->setText(QStringLiteral("0123456789abcdef"));
  QTest::keySequence(note.Text4, QKeySequence::Paste);
  EXPECT_EQ(note.Text4->text(), QStringLiteral("left0123456789aright"));
  EXPECT_EQ(note.Text4->cursorPosition(), 15);
  // Typed text after it follows the key rule as before.
  QTest::keyClick(note.Text4, Qt::Key_X);
  EXPECT_EQ(note.Text4->text(), QStringLiteral("left0123456789aright"));
}

// The note is saved in the system code page: whatever way text comes into the note box,
// a character a WQD file cannot keep does not get in, and the line beside the buttons
// names it; the rest comes in as it was. A table of inputs, each typed key by key,
// committed by an input method, pasted and dropped in the middle of the note.
TEST(NoteEditor, NoteBoxTakesOnlyWhatAWqdFileKeeps) {
  enum class Road { Typed, Committed, Pasted, Dropped };
  const Road roads[] = {Road::Typed, Road::Committed, Road::Pasted, Road::Dropped};
  struct Case {
    QString input, expected, refused;
  } cases[] = {
      {QStringLiteral("Müller ✓ 5℃"), QStringLiteral("Mller  5℃"), QStringLiteral("ü✓")},
      {QStringLiteral("鉄筋 D13 ① ｿﾌﾄ ～"), QStringLiteral("鉄筋 D13 ① ｿﾌﾄ ～"), QString()},
      {QStringLiteral("say \"hi\""), QStringLiteral("say hi"), QStringLiteral("\"")},
      {QStringLiteral("a😀b"), QStringLiteral("ab"), QStringLiteral("😀")},
      // As input methods type them: taken, and shown as the file will hold them.
      {QStringLiteral(" 10〜20 −5 ‖¢£¬—"), QStringLiteral(" 10～20 －5 ∥￠￡￢―"), QString()},
      {QStringLiteral("MD\"〜é"), QStringLiteral("MD～"), QStringLiteral("\"é")},
  };
  auto type = [](QWidget* box, const QString& text) {
    for (qsizetype i = 0; i < text.size();) {
      const qsizetype width = text[i].isHighSurrogate() ? 2 : 1;
      QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(i, width));
      QCoreApplication::sendEvent(box, &key);
      i += width;
    }
  };
  for (const Case& c : cases) {
    for (Road road : roads) {
      frmNote note;
      note.SetfrmID(0, kFileTypeWqd);
      note.Text1->setPlainText(QStringLiteral("[]"));
      note.Text1->moveCursor(QTextCursor::Start);
      note.Text1->moveCursor(QTextCursor::NextCharacter);
      switch (road) {
        case Road::Typed:
          type(note.Text1, c.input);
          break;
        case Road::Committed: {
          QInputMethodEvent commit(QString(), {});
          commit.setCommitString(c.input);
          QCoreApplication::sendEvent(note.Text1, &commit);
          break;
        }
        case Road::Pasted:
          QGuiApplication::clipboard()->setText(c.input);
          note.Text1->paste();
          break;
        case Road::Dropped: {
          QMimeData data;
          data.setText(c.input);
          const QPoint at = note.Text1->cursorRect().center();
          QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
          QCoreApplication::sendEvent(note.Text1->viewport(), &enter);
          QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
          QCoreApplication::sendEvent(note.Text1->viewport(), &move);
          QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
          QCoreApplication::sendEvent(note.Text1->viewport(), &drop);
          break;
        }
      }
      const std::string what = c.input.toStdString() + " road " + std::to_string(int(road));
      EXPECT_EQ(note.Text1->toPlainText(), QStringLiteral("[") + c.expected + QStringLiteral("]")) << what;
      EXPECT_EQ(note.refusedLabel->text(),
                c.refused.isEmpty() ? QString() : NoteCharsRefusedText(UiLanguageIsJapanese(), c.refused))
          << what;
    }
  }
  // The line gathers what was refused while the editor is open, each character once.
  frmNote note;
  note.SetfrmID(0, kFileTypeWqd);
  type(note.Text1, QStringLiteral("ü✓u"));
  QGuiApplication::clipboard()->setText(QStringLiteral("é ü"));
  note.Text1->paste();
  EXPECT_EQ(note.Text1->toPlainText(), QStringLiteral("u "));
  EXPECT_EQ(note.refusedLabel->text(), NoteCharsRefusedText(UiLanguageIsJapanese(), QStringLiteral("ü✓é")));
}

// Of a paste or a drop the note box takes the plain text alone, checked as typed text is,
// whatever richer form (markdown, rich text) the data offers before it; data without plain
// text brings nothing.
TEST(NoteEditor, PasteAndDropTakeOnlyTheCheckedPlainText) {
  struct Case {
    QString markdown, html, plain;
    QString expected, refused;
  } cases[] = {
      {QString(), QString(), QStringLiteral("MD\"〜é"), QStringLiteral("MD～"), QStringLiteral("\"é")},
      {QStringLiteral("**MD**\"〜é"), QString(), QStringLiteral("MD\"〜é"), QStringLiteral("MD～"),
       QStringLiteral("\"é")},
      {QString(), QStringLiteral("<b>MD\"〜é</b>"), QStringLiteral("MD\"〜é"), QStringLiteral("MD～"),
       QStringLiteral("\"é")},
      {QStringLiteral("MD\"〜é"), QString(), QStringLiteral("plain"), QStringLiteral("plain"), QString()},
      {QStringLiteral("MD\"〜é"), QString(), QString(), QString(), QString()},
      {QString(), QStringLiteral("<i>MD\"〜é</i>"), QString(), QString(), QString()},
  };
  auto makeData = [](const Case& c) {
    auto* data = new QMimeData;
    // The richer forms come first, as a markdown editor or a browser offers them.
    if (!c.markdown.isEmpty()) data->setData(QStringLiteral("text/markdown"), c.markdown.toUtf8());
    if (!c.html.isEmpty()) data->setHtml(c.html);
    if (!c.plain.isEmpty()) data->setText(c.plain);
    return data;
  };
  for (const Case& c : cases) {
    for (const bool drop : {false, true}) {
      frmNote note;
      note.SetfrmID(0, kFileTypeWqd);
      note.Text1->setPlainText(QStringLiteral("[]"));
      note.Text1->moveCursor(QTextCursor::Start);
      note.Text1->moveCursor(QTextCursor::NextCharacter);
      if (!drop) {
        QGuiApplication::clipboard()->setMimeData(makeData(c));
        note.Text1->paste();
      } else {
        std::unique_ptr<QMimeData> data(makeData(c));
        const QPoint at = note.Text1->cursorRect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(note.Text1->viewport(), &enter);
        QDragMoveEvent move(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(note.Text1->viewport(), &move);
        EXPECT_EQ(move.isAccepted(), !c.plain.isEmpty()) << c.plain.toStdString();
        QDropEvent dropped(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(note.Text1->viewport(), &dropped);
      }
      const std::string what = (c.markdown + c.html + c.plain).toStdString() + (drop ? " dropped" : " pasted");
      EXPECT_EQ(note.Text1->toPlainText(), QStringLiteral("[") + c.expected + QStringLiteral("]")) << what;
      EXPECT_EQ(note.refusedLabel->text(),
                c.refused.isEmpty() ? QString() : NoteCharsRefusedText(UiLanguageIsJapanese(), c.refused))
          << what;
    }
  }
}

TEST(NoteEditor, FileTypeChoosesTheNoteOrTheCommentFields) {
  frmNote m30;
  m30.SetfrmID(1, kFileTypeWqd);
  EXPECT_TRUE(m30.Text1->isEnabled());
  EXPECT_FALSE(m30.Text2->isEnabled());
  EXPECT_FALSE(m30.Option1[0]->isEnabled());
  EXPECT_TRUE(m30.Text2->isVisibleTo(&m30));
  frmNote ztx;
  ztx.SetfrmID(1, kFileTypeZtx);
  EXPECT_FALSE(ztx.Text1->isEnabled());
  EXPECT_TRUE(ztx.Text5->isEnabled());
  EXPECT_FALSE(ztx.Label[5]->isEnabled());
}

TEST(NoteEditor, SaveHandsTheTextsToTheWindowAndCancelHandsNothing) {
  gDataWindows.assign(1, nullptr);
  FrmMain window;
  window.fileType = kFileTypeZtx;
  gDataWindows.push_back(&window);
  {
    frmNote note;
    note.SetfrmID(1, kFileTypeZtx);
    note.Text2->setText(QStringLiteral("会社"));
    note.Command1Click(1);
    EXPECT_EQ(window.modified, 0);
  }
  {
    frmNote note;
    note.SetfrmID(1, kFileTypeZtx);
    note.Text2->setText(QStringLiteral("会社"));
    note.Text4->setText(QStringLiteral("worker"));
    note.Command1Click(0);  // no direction chosen: 0
    EXPECT_EQ(window.modified, -1);
    const auto& h = window.ztxHeader;
    EXPECT_EQ(CommentFieldText(QByteArrayView(h.CompanyName.data(), h.CompanyName.size())), QStringLiteral("会社"));
    EXPECT_EQ(CommentFieldText(QByteArrayView(h.UserName.data(), h.UserName.size())), QStringLiteral("worker"));
    EXPECT_EQ(h.MeasDir, 0);
  }
  {
    window.fileType = kFileTypeWqd;
    frmNote note;
    note.SetfrmID(1, kFileTypeWqd);
    note.Text1->setPlainText(QStringLiteral("line 1\nline 2"));
    note.Command1Click(0);
    EXPECT_EQ(window.dataInfo.Note, QStringLiteral("line 1\r\nline 2"));
  }
  gDataWindows.clear();
}

// The program ended from outside while the editor waits (the frame closes, and with it
// the editor's window): the editor goes with its window and the program goes on cleanly.
TEST(NoteEditor, ClosingTheFrameWhileTheEditorWaitsEndsCleanly) {
  testing::UseProgramSystemData();
  testing::SampleFiles files;
  {
    FrmMDI frame(FrmMDI::Options{false});
    ASSERT_TRUE(frame.Startup({files.wqd(QStringLiteral("N.WQD"))}));
    ASSERT_EQ(frame.dataSubWindows().size(), 1);
    QPointer<FrmMain> window = qobject_cast<FrmMain*>(frame.dataSubWindows()[0]->widget());
    bool editorShown = false;
    QTimer::singleShot(0, &frame, [&] {
      editorShown = QApplication::activeModalWidget() != nullptr;
      frame.close();
    });
    window->Menu7[2]->trigger();  // returns when the editor has gone
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(editorShown);
    EXPECT_FALSE(window);
    EXPECT_TRUE(frame.dataSubWindows().isEmpty());
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  gDataWindows.clear();
}

}  // namespace
}  // namespace tq
