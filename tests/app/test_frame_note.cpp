// The note and comment editor: typing limits in bytes, which boxes serve which file
// type, and what Save and Cancel hand back to the data window.

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "program/frame_state.h"
#include "app/ui/frm_note.h"
#include "measurement/header_texts.h"
#include "measurement/text_routines.h"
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

}  // namespace
}  // namespace tq
