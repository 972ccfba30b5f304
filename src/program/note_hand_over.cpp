/*
 * Converts texts between the note and comment editor and a measurement. It decides whether edited
 * texts differ from the held ones in a way the stored file would show, and copies the edited
 * fields out of and back into a Measurement.
 */
#include "program/note_hand_over.h"

#include "measurement/header_texts.h"
#include "platform/codepage.h"

namespace tq {

QString NoteFromEditor(const QString& boxText) {
  QString note = boxText;
  // CR LF is collapsed first so that existing pairs are not doubled: "a\r\nb\nc" becomes
  // "a\r\nb\r\nc". A lone CR is left as it is.
  note.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  note.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return note;
}

bool NoteEdited(const QString& edited, const QString& held) {
  // Texts that differ only in characters the ANSI encoding turns into the same bytes count as
  // unchanged.
  if (edited == held) return false;
  return AnsiEncode(NoteAsStored(edited)) != AnsiEncode(NoteAsStored(held));
}

bool CommentEdited(const ZtxHeader& held, const std::array<QString, 4>& texts, int16_t direction) {
  const auto shown = [](const auto& field) { return CommentFieldText(QByteArrayView(field.data(), field.size())); };
  if (texts[0] != shown(held.CompanyName) || texts[1] != shown(held.Location) || texts[2] != shown(held.UserName) ||
      texts[3] != shown(held.Region))
    return true;
  // A MeasDir above kMeasDirRight is compared as kMeasDirNotSet.
  const int shownDirection = held.MeasDir <= kMeasDirRight ? int(held.MeasDir) : int(kMeasDirNotSet);
  return direction != shownDirection;
}

EditorTexts EditorTextsOf(const Measurement& m) {
  const ZtxHeader& h = m.ztxHeader;
  return {m.dataInfo.Note, h.CompanyName, h.Location, h.UserName, h.Region, h.MeasDir};
}

void PutBackEditorTexts(Measurement& m, const EditorTexts& texts) {
  ZtxHeader& h = m.ztxHeader;
  m.dataInfo.Note = texts.note;
  h.CompanyName = texts.company;
  h.Location = texts.location;
  h.UserName = texts.user;
  h.Region = texts.region;
  h.MeasDir = texts.direction;
}

}  // namespace tq
