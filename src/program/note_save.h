#pragma once
// A note that a WQD file cannot keep as it stands: the texts that name the characters it
// cannot store (the note editor refuses them as they come in), and the question asked
// before an M30 measurement whose note holds them is saved.

#include <QString>

namespace tq {

// chars (whole characters) listed for a message: each with its code point, "ü (U+00FC)",
// separated by blanks; after maxShown of them an ellipsis stands for the rest.
QString ListedChars(const QString& chars, int maxShown);

// The note editor's lines after it refused characters.
QString NoteCharsRefusedText(bool japanese, const QString& chars);
// The question before the save.
QString WqdNoteLossText(bool japanese, const QString& chars);

// Before note is saved in a WQD file: when it holds characters the file cannot store,
// names them and asks whether to save with each replaced by "?" (Yes, No the default).
// True when the save may go on: nothing to ask, or Yes.
bool ConfirmWqdNote(const QString& note);

}  // namespace tq
