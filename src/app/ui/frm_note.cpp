/*
 * A modal editor for a data window's note, or for its four comment fields and measurement
 * direction, whose boxes keep input within what the file can hold. LimitedLineEdit checks each
 * printable key against a byte limit before it lands, and trims input-method commits and any other
 * edit (paste, drop, undo) by comparing with the text of the last change, beeping when it cuts.
 * NoteTextEdit removes characters the note cannot store from keys, commits and pastes, and reports
 * them through refused, which the dialog gathers into a label. SetfrmID must run before the
 * buttons are used, because handBack finds its window by the id stored there.
 */
#include "app/ui/frm_note.h"

#include <algorithm>

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "platform/ui_language.h"
#include "program/frame_state.h"
#include "program/note_hand_over.h"
#include "program/note_save.h"
#include "systemdata/language_texts.h"
#include "measurement/header_texts.h"
#include "view/ui/form_metrics.h"
#include "view/ui/frm_main.h"

namespace tq {

LimitedLineEdit::LimitedLineEdit(int limitBytes, int fieldBytes, QWidget* parent)
    : QLineEdit(parent), limit_(limitBytes), fieldBytes_(fieldBytes) {
  // textEdited comes before textChanged: before_ still holds the text of the last change.
  connect(this, &QLineEdit::textEdited, this, &LimitedLineEdit::limitEdit);
  // The box's own text: a change made inside textEdited is followed by the stale signal
  // of the edit it replaced.
  connect(this, &QLineEdit::textChanged, this, [this] { before_ = text(); });
}

// Backspace, keys without a printable character and the paste shortcut go straight to the base
// class; a paste is then limited by limitEdit through textEdited.
void LimitedLineEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = event->text();
  const bool printable = !typed.isEmpty() && typed.at(0).isPrint() && !event->matches(QKeySequence::Paste);
  if (event->key() == Qt::Key_Backspace || !printable) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  const int key = typed.at(0).unicode();
  // The selection's length is passed because typing replaces it; a result of 0 means no room, so
  // the key is swallowed with a beep.
  if (LimitTextBytes(key, limit_, text(), int(selectedText().size())) == 0) {
    QApplication::beep();
    event->accept();
    return;
  }
  // Marks the key as already checked, so limitEdit, reached from inside the base handler, leaves
  // it alone.
  typing_ = true;
  QLineEdit::keyPressEvent(event);
  typing_ = false;
}

void LimitedLineEdit::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = event->commitString();
  // An empty commit only updates the preedit text and adds nothing.
  if (commit.isEmpty()) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  // What stays of the box: its text without the selection and the replaced range.
  QString kept = text();
  qsizetype cursor = cursorPosition();
  if (hasSelectedText()) {
    cursor = selectionStart();
    kept.remove(cursor, selectedText().size());
  }
  // The replacement range is relative to the cursor and may reach outside the text, so it is
  // clamped; e.g. kept "abc", cursor 3, replacementStart -1, length 1 gives start 2 and kept "ab".
  const qsizetype start = std::clamp<qsizetype>(cursor + event->replacementStart(), 0, kept.size());
  kept.remove(start, std::min<qsizetype>(event->replacementLength(), kept.size() - start));
  const QString fits = FitCommentInsertion(kept, commit, limit_, fieldBytes_);
  // An unchanged result means the whole commit fits.
  if (fits == commit) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QApplication::beep();
  // The event is rebuilt with the shortened commit, keeping the preedit string and attributes.
  QInputMethodEvent cut(event->preeditString(), event->attributes());
  cut.setCommitString(fits, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&cut);
  event->accept();
}

// Example: old "abcd", edited "abXYcd" gives head 2 and tail 2, so inserted is "XY" and kept is
// "abcd".
void LimitedLineEdit::limitEdit(const QString& edited) {
  if (typing_) return;
  // The inserted part lies between what the edit left of the old text at both ends.
  const QString& old = before_;
  qsizetype head = 0;
  while (head < old.size() && head < edited.size() && old[head] == edited[head]) ++head;
  qsizetype tail = 0;
  // Bounding tail by old.size() - head keeps the two ends from overlapping, e.g. when a repeated
  // letter is inserted.
  while (tail < old.size() - head && tail < edited.size() - head &&
         old[old.size() - 1 - tail] == edited[edited.size() - 1 - tail])
    ++tail;
  // Never split a surrogate pair at either end.
  if (head > 0 && edited[head - 1].isHighSurrogate()) --head;
  if (tail > 0 && edited[edited.size() - tail].isLowSurrogate()) --tail;
  const QString inserted = edited.mid(head, edited.size() - head - tail);
  // A pure deletion inserts nothing and needs no limit.
  if (inserted.isEmpty()) return;
  const QString kept = edited.left(head) + edited.right(tail);
  const QString fits = FitCommentInsertion(kept, inserted, limit_, fieldBytes_);
  if (fits == inserted) return;
  QApplication::beep();
  // setText fires textChanged, which refreshes before_; the cursor is put just after the part that
  // was kept.
  setText(edited.left(head) + fits + edited.right(tail));
  setCursorPosition(int(head + fits.size()));
}

NoteTextEdit::NoteTextEdit(QWidget* parent) : QPlainTextEdit(parent) {}

void NoteTextEdit::tellRefused(const QString& chars) {
  // Nothing refused means no beep and no signal.
  if (chars.isEmpty()) return;
  QApplication::beep();
  emit refused(chars);
}

void NoteTextEdit::keyPressEvent(QKeyEvent* event) {
  const QString chars = NoteCharsNotStored(event->text());
  // A key carrying any unstorable character is swallowed whole.
  if (!chars.isEmpty()) {
    event->accept();
    tellRefused(chars);
    return;
  }
  const QString own = NoteStorablePart(event->text());
  if (own == event->text()) {
    QPlainTextEdit::keyPressEvent(event);
    return;
  }
  // Otherwise a copy of the key carrying only its storable part is sent on, and its acceptance is
  // copied back to the original.
  QKeyEvent ownKey(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                   event->nativeVirtualKey(), event->nativeModifiers(), own, event->isAutoRepeat(),
                   quint16(event->count()));
  QPlainTextEdit::keyPressEvent(&ownKey);
  event->setAccepted(ownKey.isAccepted());
}

void NoteTextEdit::inputMethodEvent(QInputMethodEvent* event) {
  // Unlike a key, a commit keeps its storable part and reports only the rest.
  const QString chars = NoteCharsNotStored(event->commitString());
  const QString own = NoteStorablePart(event->commitString());
  if (own == event->commitString()) {
    QPlainTextEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent kept(event->preeditString(), event->attributes());
  kept.setCommitString(own, event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&kept);
  event->accept();
  tellRefused(chars);
}

bool NoteTextEdit::canInsertFromMimeData(const QMimeData* source) const { return source && source->hasText(); }

void NoteTextEdit::insertFromMimeData(const QMimeData* source) {
  // The box is plain text: of a paste or a drop it takes the text alone, never a richer
  // form offered beside it (rich text or markdown), whose characters would pass unchecked.
  if (!canInsertFromMimeData(source)) return;
  const QString text = source->text();
  // A fresh QMimeData holding only the text, so the base class sees no other format.
  QMimeData kept;
  kept.setText(NoteStorablePart(text));
  QPlainTextEdit::insertFromMimeData(&kept);
  tellRefused(NoteCharsNotStored(text));
}

frmNote::frmNote(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint) {
  setObjectName(QStringLiteral("frmNote"));
  setModal(true);
  const FormMetrics fm(this);
  // Every position and size is given in the form's units and converted by FormMetrics; the size is
  // fixed.
  setFixedSize(fm.size(7890, 5400));
  const int labelTops[6] = {240, 720, 1200, 1680, 2160, 3000};
  for (int i = 0; i < 6; ++i) {
    Label[size_t(i)] = new QLabel(gLanguageTexts.NoteCap[size_t(i)], this);
    Label[size_t(i)]->setGeometry(fm.rect(240, labelTops[i], 1335 + 400, 330));
  }
  Text2 = new LimitedLineEdit(kCompanyTypingLimit, kCompanyNameBytes, this);
  Text2->setGeometry(fm.rect(2160, 240, 4000, 325));
  Text3 = new LimitedLineEdit(kLocationTypingLimit, kLocationBytes, this);
  Text3->setGeometry(fm.rect(2160, 720, 4000, 325));
  Text4 = new LimitedLineEdit(kUserTypingLimit, kUserNameBytes, this);
  Text4->setGeometry(fm.rect(2160, 1200, 2000, 325));
  Text5 = new LimitedLineEdit(kRegionTypingLimit, kRegionBytes, this);
  Text5->setGeometry(fm.rect(2160, 1680, 2000, 325));
  const QPoint optionAt[5] = {{2160, 2160}, {3600, 2160}, {5160, 2160}, {3600, 2640}, {5160, 2640}};
  for (int i = 0; i < 5; ++i) {
    Option1[size_t(i)] = new QRadioButton(gLanguageTexts.PartCap[size_t(i)], this);
    Option1[size_t(i)]->setGeometry(fm.rect(optionAt[i].x(), optionAt[i].y(), 1575, 255 + 60));
  }
  Text1 = new NoteTextEdit(this);
  Text1->setObjectName(QStringLiteral("Text1"));
  Text1->setGeometry(fm.rect(120, 3360, 7695 - 200, 1200));
  Text1->setLineWrapMode(QPlainTextEdit::NoWrap);
  refusedLabel = new QLabel(this);
  refusedLabel->setObjectName(QStringLiteral("refusedLabel"));
  refusedLabel->setGeometry(fm.rect(3600, 4600, 7615 - 3600, 780));
  refusedLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  refusedLabel->setWordWrap(true);
  refusedLabel->setTextFormat(Qt::PlainText);
  // The line names every character refused while the editor is open, each once.
  connect(Text1, &NoteTextEdit::refused, this, [this](const QString& chars) {
    // The gathered string is run through NoteCharsNotStored again before the label is rebuilt in
    // the current language.
    refusedChars_ = NoteCharsNotStored(refusedChars_ + chars);
    refusedLabel->setText(NoteCharsRefusedText(UiLanguageIsJapanese(), refusedChars_));
  });
  for (int i = 0; i < 2; ++i) {
    Command1[size_t(i)] = new QPushButton(gLanguageTexts.SaveCap[size_t(i)], this);
    Command1[size_t(i)]->setObjectName(QStringLiteral("frmNote_Command1_%1").arg(i));
    Command1[size_t(i)]->setGeometry(fm.rect(120 + i * 1800, 4680, 1575, 495));
    connect(Command1[size_t(i)], &QPushButton::clicked, this, [this, i] { Command1Click(i); });
  }
  // Editor load: the comment boxes start empty.
  for (QLineEdit* t : {Text2, Text3, Text4, Text5}) t->clear();
}

// The id and type are always stored; a type other than the note types or ZTX leaves every
// control's enabled state as it was.
void frmNote::SetfrmID(int32_t id, int32_t fileType) {
  id_ = id;
  fileType_ = fileType;
  bool note = false;
  if (fileType == kFileTypeM30Text || fileType == kFileTypeWqd) note = true;
  else if (fileType != kFileTypeZtx) return;
  // Note files enable the note box alone; ZTX files enable only the comment boxes, their labels
  // and the direction buttons.
  Label[5]->setEnabled(note);
  Text1->setEnabled(note);
  for (int i = 0; i < 5; ++i) Label[size_t(i)]->setEnabled(!note);
  for (QWidget* w : {static_cast<QWidget*>(Text2), static_cast<QWidget*>(Text3), static_cast<QWidget*>(Text4),
                     static_cast<QWidget*>(Text5)})
    w->setEnabled(!note);
  for (QRadioButton* o : Option1) o->setEnabled(!note);
}

// Index 0 (OK) writes to the window, then closes; index 1 (CANCEL) only closes.
void frmNote::Command1Click(int index) {
  if (index == 0) handBack(false);
  close();
}

// On quit, text is handed back only when it differs from the window's, so unchanged boxes cause no
// SetNote or SetComment call.
void frmNote::keepTypedTextOnQuit() { handBack(true); }

void frmNote::handBack(bool onlyWhenEdited) {
  // The window is looked up by id at this moment; if it is gone, nothing is written.
  FrmMain* target = DataWindowAt(id_);
  if (!target) return;
  if (fileType_ == kFileTypeM30Text || fileType_ == kFileTypeWqd) {
    // The note keeps its line breaks as CR LF.
    const QString note = NoteFromEditor(Text1->toPlainText());
    if (!onlyWhenEdited || NoteEdited(note, target->dataInfo.Note)) target->SetNote(note);
  } else if (fileType_ == kFileTypeZtx) {
    // With no direction button checked, direction 0 is written.
    int16_t dir = 0;
    for (int i = 0; i < 5; ++i)
      if (Option1[size_t(i)]->isChecked()) {
        dir = int16_t(i);
        break;
      }
    const std::array<QString, 4> texts{Text2->text(), Text3->text(), Text4->text(), Text5->text()};
    // CommentEdited compares the four texts and the direction with the window's ZTX header.
    if (!onlyWhenEdited || CommentEdited(target->ztxHeader, texts, dir))
      target->SetComment(texts[0], texts[1], texts[2], texts[3], dir);
  }
}

}  // namespace tq
