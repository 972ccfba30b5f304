#pragma once
// frmNote, the note and comment editor of a data window: the note of an M30 measurement,
// or the four comment fields and the measuring direction of a device ZTX file. Text in a
// comment box is limited to the bytes its field can hold in the system code page.

#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <array>

#include "platform/ui/quit_signal.h"

class QLabel;
class QMimeData;
class QPushButton;
class QRadioButton;

namespace tq {

// A comment box that refuses (with a beep) a typed key that would take its text beyond
// its byte limit. Text that arrives otherwise (an input method's commit, a paste, a drop)
// is cut, in whole characters and with a beep, to what the limit and the field take.
class LimitedLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  LimitedLineEdit(int limitBytes, int fieldBytes, QWidget* parent);
  int limitBytes() const { return limit_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;

 private:
  // After any edit but a typed key: the inserted part cut to what fits.
  void limitEdit(const QString& edited);

  int limit_;
  int fieldBytes_;
  QString before_;      // the text before the current edit
  bool typing_ = false;  // a typed key is being handled (its own rule applies)
};

// The note box. A note is saved in a WQD file, in the system code page: a typed key that
// brings a character the file cannot keep is refused with a beep; from an input method's
// commit, a paste or a drop such characters are left out, with a beep. Each refusal
// names the characters through refused(). A character the code page holds under another
// code point (AnsiOwnForm) comes in in the code page's form, as the file will hold it.
// Of a paste or a drop the box takes the plain text alone.
class NoteTextEdit : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit NoteTextEdit(QWidget* parent);

 signals:
  void refused(const QString& chars);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  bool canInsertFromMimeData(const QMimeData* source) const override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // After an insertion from which chars were left out (none: nothing happens).
  void tellRefused(const QString& chars);
};

class frmNote : public QDialog, public KeepsTypedTextOnQuit {
  Q_OBJECT
 public:
  explicit frmNote(QWidget* owner = nullptr);

  // The target window's slot in gDataWindows and its file type; enables the note box
  // (types 6, 7) or the comment fields (type 10).
  void SetfrmID(int32_t id, int32_t fileType);
  // Command1(0) save, Command1(1) cancel.
  void Command1Click(int index);
  // The program is ending while the editor is open: texts that differ from the window's
  // go to it as Save hands them, so that its save question offers them.
  void keepTypedTextOnQuit() override;

  std::array<QLabel*, 6> Label{};  // Label1 .. Label6
  NoteTextEdit* Text1 = nullptr;
  LimitedLineEdit* Text2 = nullptr;
  LimitedLineEdit* Text3 = nullptr;
  LimitedLineEdit* Text4 = nullptr;
  LimitedLineEdit* Text5 = nullptr;
  std::array<QRadioButton*, 5> Option1{};
  std::array<QPushButton*, 2> Command1{};
  // Beside the buttons: the characters the note box refused.
  QLabel* refusedLabel = nullptr;

 private:
  // Save's hand-over to the target window (nothing when there is none).
  void handBack(bool onlyWhenEdited);

  int32_t id_ = 0;
  int32_t fileType_ = 0;
  QString refusedChars_;
};

}  // namespace tq
