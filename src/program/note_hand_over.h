#pragma once
// What the note and comment editor hands back to its data window, and whether the texts
// in it differ from those the window holds (an editor closed because the program is
// ending hands them back only then, so that a window whose texts were not changed is not
// marked modified).

#include <QString>

#include <array>
#include <cstdint>

#include "measurement/measurement.h"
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

// What the editor edits, as a measurement holds it: the note, and the four comment fields
// (byte for byte) with the direction. An editor lends its text to its window for a
// session's save question; these put the window's own back afterwards.
struct EditorTexts {
  QString note;
  decltype(ZtxHeader::CompanyName) company{};
  decltype(ZtxHeader::Location) location{};
  decltype(ZtxHeader::UserName) user{};
  decltype(ZtxHeader::Region) region{};
  uint8_t direction = 0;
  bool operator==(const EditorTexts&) const = default;
};
EditorTexts EditorTextsOf(const Measurement& m);
void PutBackEditorTexts(Measurement& m, const EditorTexts& texts);

}  // namespace tq
