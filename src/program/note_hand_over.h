#pragma once
// What the note and comment editor hands back to its data window, and whether the texts
// in it differ from those the window holds (an editor closed because the program is
// ending hands them back only then, so that a window whose texts were not changed is not
// marked modified).

#include <QString>

#include <array>
#include <cstdint>

#include "measurement/ztx_header.h"

namespace tq {

// The note box's text as the note keeps it: line breaks as CR LF.
QString NoteFromEditor(const QString& boxText);

// True when the note edited (as NoteFromEditor gives it) would be saved otherwise than
// the note held: a text that differs only in a character the file stores the same way
// (or cannot store either way) is no change.
bool NoteEdited(const QString& edited, const QString& held);

// True when the comment boxes (company, site, worker, measured part) or the direction
// chosen differ from what the editor was filled with from held: each field's text up to
// its first NUL, and its direction (0 for a value outside 0 to 4, which no option shows).
bool CommentEdited(const ZtxHeader& held, const std::array<QString, 4>& texts, int16_t direction);

}  // namespace tq
