#pragma once
// The free texts of a measurement: the note of an M30 measurement and the four UTF-8
// comment fields and the measuring direction of a ZTX header.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

#include "measurement/measurement.h"

namespace tq {

// UTF-8 the way the device's comment fields hold it: each UTF-16 code unit encoded by
// itself (a surrogate pair takes six bytes), optionally behind a byte-order mark.
QByteArray Utf8Encode(const QString& text, bool addBom = false);

// Decodes one- to three-byte sequences; a leading byte-order mark is dropped; every byte
// that starts no valid sequence becomes defaultChar (nothing when it is empty) and the
// next byte is examined afresh. Zero bytes come out as NUL characters.
QString Utf8Decode(QByteArrayView bytes, const QString& defaultChar = QString());

// Field widths of the comment fields, and the typing limits of their editor boxes in
// bytes of the system code page.
constexpr int kCompanyNameBytes = 63;
constexpr int kLocationBytes = 63;
constexpr int kUserNameBytes = 33;
constexpr int kRegionBytes = 33;
constexpr int kCompanyTypingLimit = 40;
constexpr int kLocationTypingLimit = 40;
constexpr int kUserTypingLimit = 20;
constexpr int kRegionTypingLimit = 20;

// Measuring directions of the header.
enum MeasDir : uint8_t { kMeasDirNotSet = 0, kMeasDirUp = 1, kMeasDirDown = 2, kMeasDirLeft = 3, kMeasDirRight = 4 };

// The characters of a note that a WQD file cannot keep, each once, in the order they first
// appear: those the system code page cannot hold, and the double quote, which would end
// the note's quoted field (what follows it would be lost or break the file).
QString NoteCharsNotStored(QStringView note);
// text without the characters NoteCharsNotStored names, the others in the code page's own
// form (AnsiOwnForm): what the note box shows of what comes into it.
QString NoteStorablePart(QStringView text);
// The note as a WQD file keeps it: each character it cannot keep becomes "?", the others
// are in the code page's own form.
QString NoteAsStored(QStringView note);

// Stores the note. The caller marks its window modified.
void SetNote(Measurement& m, const QString& note);

// Stores company, site, worker and measured part in the header's comment fields (the
// UTF-8 encoding of as many whole characters as the field holds, zero bytes after it)
// and the measuring direction. The caller marks its window modified.
void SetComment(Measurement& m, const QString& company, const QString& location, const QString& user,
                const QString& region, int16_t measDir);

// The comment field's text as the editor and the exports show it: up to the first NUL.
QString CommentFieldText(QByteArrayView field);

// The key filter of the comment boxes: the key code to let through, or 0 to refuse the
// key (the caller then beeps). Backspace (8) always passes; otherwise the box's bytes in
// the system code page, less one per selected character, plus one for the key, must
// stay within limit.
int LimitTextBytes(int keyCode, int limit, const QString& text, int selectionLength);

// Text that reaches a comment box otherwise than by a typed key (an input method's
// commit, a paste, a drop): the leading whole characters of inserted that the box takes
// beside the text it keeps, so that the whole stays within limit bytes of the system code
// page and within fieldBytes bytes of UTF-8 (the width of the field it is saved to).
QString FitCommentInsertion(const QString& kept, const QString& inserted, int limit, int fieldBytes);

}  // namespace tq
