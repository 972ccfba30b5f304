#pragma once
// The caption and message texts of the language files, Japanese and English.

#include <QByteArray>
#include <QString>

namespace gen {

// The whole language file for "JP" or "EN": UTF-16LE with a byte-order mark, one
// "TAG,value,..." line per tag and MSG1 to MSG40, lines ended by CR LF. Empty with
// *error set when a tag's texts do not match the reader's value count or hold a comma.
QByteArray LanguageFile(bool japanese, QString* error);

}  // namespace gen
