// Saving an M30 measurement whose note a WQD file cannot keep as it stands: the save asks
// first, naming the characters; No saves nothing and keeps the note, Yes stores them as
// "?" and the window then holds the note as the file does. Every road to a WQD file: the
// in-place save, the save-as, the close prompt.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include "export/export_window_fixture.h"
#include "fixtures/m30_text_fixture.h"
#include "measurement/wqd_file.h"
#include "platform/ui_language.h"
#include "program/note_save.h"

namespace tq {
namespace {

using namespace tq::testing;

using NoteSave = ExportWindowTest;

const QString kTyped = QStringLiteral("Müller ✓ 5℃");
const QString kStored = QStringLiteral("M?ller ? 5℃");

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString NoteInFile(const QString& path) {
  Measurement m;
  return ReadWqdFile(path, m) ? m.dataInfo.Note : QStringLiteral("<unreadable>");
}

TEST(NoteSaveTexts, NameEachCharacterWithItsCodePoint) {
  EXPECT_EQ(ListedChars(QStringLiteral("ü✓\"😀"), 9), QStringLiteral("ü (U+00FC) ✓ (U+2713) \" (U+0022) 😀 (U+1F600)"));
  // Characters that show nothing by themselves: the code point alone.
  EXPECT_EQ(ListedChars(QStringLiteral("\u00A0\u0308\u200B"), 9), QStringLiteral("U+00A0 U+0308 U+200B"));
  EXPECT_EQ(ListedChars(QStringLiteral("abc"), 2), QStringLiteral("a (U+0061) b (U+0062) …"));
  for (bool japanese : {true, false}) {
    EXPECT_TRUE(WqdNoteLossText(japanese, QStringLiteral("ü")).contains(QStringLiteral("ü (U+00FC)")));
    EXPECT_TRUE(NoteCharsRefusedText(japanese, QStringLiteral("ü")).contains(QStringLiteral("ü (U+00FC)")));
  }
  EXPECT_TRUE(WqdNoteLossText(false, QStringLiteral("ü")).contains(QStringLiteral("cannot store")));
}

TEST_F(NoteSave, InPlaceSaveAndClosePromptAskFirst) {
  Open(files.wqd(QStringLiteral("LINE01.WQD")));
  const QString path = w->fileName[0];
  const QByteArray before = Bytes(path);
  w->SetNote(kTyped);
  const QString question = WqdNoteLossText(UiLanguageIsJapanese(), QStringLiteral("ü✓"));

  // No: nothing is written, nothing else is said, the note and the change stay.
  boxes.answerNext(MsgAnswer::No);
  w->menu2Click(2);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, question);
  EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNo);
  EXPECT_TRUE(boxes.shown()[0].defaultNo);
  EXPECT_EQ(Bytes(path), before);
  EXPECT_EQ(w->dataInfo.Note, kTyped);
  EXPECT_EQ(w->modified, -1);

  // The close prompt: Yes to saving, No to the note: the window stays open.
  boxes.clear();
  boxes.answerNext(MsgAnswer::Yes);
  boxes.answerNext(MsgAnswer::No);
  w->menu2[8]->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(w);
  EXPECT_EQ(boxes.texts(), (QStringList{MessageText(32), question}));
  EXPECT_EQ(Bytes(path), before);

  // Yes: saved with "?", and the window holds the note as the file does.
  boxes.clear();
  boxes.answerNext(MsgAnswer::Yes);
  w->menu2Click(2);
  EXPECT_EQ(boxes.texts(), (QStringList{question, MessageText(3)}));
  EXPECT_EQ(NoteInFile(path), kStored);
  EXPECT_EQ(w->dataInfo.Note, kStored);
  EXPECT_EQ(w->modified, 0);

  // A note the file keeps asks nothing.
  boxes.clear();
  w->SetNote(QStringLiteral("鉄筋 ①\r\n5℃"));
  w->menu2Click(2);
  EXPECT_EQ(boxes.texts(), QStringList{MessageText(3)});
  EXPECT_EQ(NoteInFile(path), QStringLiteral("鉄筋 ①\r\n5℃"));
}

// An M30 text file becomes a WQD file by the save-as; a note it holds that the file cannot
// keep is named before the save dialog.
TEST_F(NoteSave, SaveAsAsksBeforeTheDialog) {
  const QString text = files.bytes(QStringLiteral("M0001.001"),
                                   fixtures::MakeM30TextFile(fixtures::RealisticM30Text(20, {}, false)));
  Open(text);
  ASSERT_EQ(w->fileType, kFileTypeM30Text);
  w->SetNote(QStringLiteral("say \"hi\" ✓"));
  const QString question = WqdNoteLossText(UiLanguageIsJapanese(), QStringLiteral("\"✓"));

  boxes.answerNext(MsgAnswer::No);
  w->menu2Click(3);
  EXPECT_EQ(boxes.texts(), QStringList{question});
  EXPECT_TRUE(dialogs.requests().empty());
  EXPECT_EQ(w->fileType, kFileTypeM30Text);

  boxes.clear();
  boxes.answerNext(MsgAnswer::Yes);
  const QString target = files.path(QStringLiteral("M0001.WQD"));
  dialogs.answerNext({target});
  w->menu2Click(3);
  EXPECT_EQ(boxes.texts(), (QStringList{question, MessageText(3)}));
  EXPECT_EQ(dialogs.requests().size(), 1u);
  EXPECT_EQ(w->fileType, kFileTypeWqd);
  EXPECT_EQ(NoteInFile(target), QStringLiteral("say ?hi? ?"));
  EXPECT_EQ(w->dataInfo.Note, QStringLiteral("say ?hi? ?"));
}

}  // namespace
}  // namespace tq
