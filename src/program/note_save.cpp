/*
 * Builds the messages that name the note characters a WQD file cannot store, and asks before such
 * a note is saved. ListedChars walks whole characters, so surrogate pairs stay together, and
 * labels each one with its code point.
 */
#include "program/note_save.h"

#include "measurement/header_texts.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/ui_language.h"

namespace tq {

QString ListedChars(const QString& chars, int maxShown) {
  QString out;
  int shown = 0;
  for (qsizetype i = 0; i < chars.size();) {
    // The width is 2 for a surrogate pair and 1 otherwise.
    const qsizetype width = CharLengthAt(chars, i);
    const QString c = chars.mid(i, width);
    i += width;
    if (!out.isEmpty()) out += QLatin1Char(' ');
    // The ellipsis takes the place of character maxShown + 1; for example, with maxShown 4 and six
    // characters, four are shown and then the ellipsis.
    if (shown++ == maxShown) {
      out += QChar(0x2026);
      break;
    }
    const char32_t code = width == 2 ? QChar::surrogateToUcs4(c[0], c[1]) : c[0].unicode();
    // The code point is written in upper-case hex, padded to at least four digits, such as U+00FC.
    const QString codeText = QStringLiteral("U+%1").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper();
    // A character that shows nothing by itself is named by its code point alone.
    const bool visible = width == 2 || (c[0].isPrint() && !c[0].isSpace() && !c[0].isMark());
    out += visible ? c + QStringLiteral(" (") + codeText + QLatin1Char(')') : codeText;
  }
  return out;
}

QString NoteCharsRefusedText(bool japanese, const QString& chars) {
  const QString list = ListedChars(chars, 4);
  if (japanese) return QStringLiteral("WQDファイルに保存できない文字です:\n") + list;
  return QStringLiteral("Not taken, a WQD file cannot store:\n") + list;
}

QString WqdNoteLossText(bool japanese, const QString& chars) {
  const QString list = ListedChars(chars, 20);
  if (japanese)
    return QStringLiteral("メモの次の文字はWQDファイルに保存できません。\r") + list +
           QStringLiteral("\r\rこれらの文字を「?」に置き換えて保存しますか？\r"
                          "「いいえ」を選ぶと保存せず、メモはそのまま残ります。");
  return QStringLiteral("The note holds characters that a WQD file cannot store:\r") + list +
         QStringLiteral("\r\rSave it with each of them replaced by \"?\"?\r"
                        "No saves nothing and keeps the note as it is.");
}

bool ConfirmWqdNote(const QString& note) {
  const QString chars = NoteCharsNotStored(note);
  // A note with no unstorable characters is saved without asking.
  if (chars.isEmpty()) return true;
  MessageRequest request;
  request.text = WqdNoteLossText(UiLanguageIsJapanese(), chars);
  request.buttons = MsgButtons::YesNo;
  request.icon = MsgIcon::Exclamation;
  request.defaultNo = true;
  // Only Yes lets the save go on; No, the default button, stops it.
  return ShowMessage(request) == MsgAnswer::Yes;
}

}  // namespace tq
