#pragma once
// Every caption and message the user sees, loaded from SystemData/Laini/<Language>.ini
// (UTF-16LE; one line per tag: TAG,value,value,...).

#include <QString>
#include <QStringView>

#include <array>
#include <cstdint>

namespace tq {

// One field per tag of the language file. Lists are indexed from 0 as the file gives
// their values; Tire and Speed have one slot more than the file fills (always empty).
struct LanguageTexts {
  QString WindowTitle;
  QString Cpn;
  std::array<QString, 13> Menu1;
  std::array<QString, 11> Menu2;
  std::array<QString, 15> Menu3;
  std::array<QString, 12> Menu4;
  std::array<QString, 9> Menu5;
  std::array<QString, 2> Menu6;
  std::array<QString, 4> Menu7;
  std::array<QString, 3> Menu8;
  QString Menu9;
  std::array<QString, 13> Menu10;
  std::array<QString, 6> Menu11;
  std::array<QString, 2> Menu12;
  std::array<QString, 2> Menu19;
  std::array<QString, 2> Menu21;
  std::array<QString, 14> MarkerList;
  std::array<QString, 4> Cursor;
  std::array<QString, 4> Tire;    // [0] label, [tire code + 1] tire name, [3] always empty
  std::array<QString, 10> Speed;  // [0] label, [1..8] speed captions, [9] always empty
  std::array<QString, 9> PrcsCap;
  std::array<QString, 4> DataCap;
  std::array<QString, 6> NoteCap;
  std::array<QString, 5> PartCap;
  std::array<QString, 2> SaveCap;
  std::array<QString, 3> OkNgCap;
  std::array<QString, 4> DefTitle;
  std::array<QString, 12> Def0Item;
  std::array<QString, 8> Def1Item;
  std::array<QString, 2> Def1Logo;
  std::array<QString, 8> Def2Item;
  std::array<QString, 2> Def2Logo;
  std::array<QString, 3> OutputExcel;
  QString MarkerOption;
  std::array<QString, 18> Jpeg;
  std::array<QString, 3> AllJpeg;
  std::array<QString, 3> EMenu1;
  std::array<QString, 9> SetLogo1;
  std::array<QString, 18> SetLogo2;
  std::array<QString, 11> SetLogo3;
  std::array<QString, 4> SetLogo4;
  std::array<QString, 4> PageBreak;
  std::array<QString, 3> FileComment;
  std::array<QString, 9> WinInfo;
  std::array<QString, 5> WinSet;
};

extern LanguageTexts gLanguageTexts;
// Message n (1..40) of the language file in slot n; slot 0 and 41..100 stay empty.
extern std::array<QString, 101> gMessageTexts;

// One tag of the language file: its name (upper case), how many values the reader takes,
// and the field (a single caption when count is 1 and single is set).
struct LanguageTag {
  const char* tag;
  int count;
  bool single;
  QString* (*field)(LanguageTexts&);  // first slot of the field
};

// Every caption tag, in the order they are matched (messages are MSG1..MSG40).
const LanguageTag* LanguageTags(int* count);
// The caption tag of that name (case-insensitive), or nullptr.
const LanguageTag* FindLanguageTag(QStringView tag);

inline constexpr int kMessageCount = 40;

// Value k (from 0) of a caption tag, e.g. LanguageText(u"MENU1", 3); empty for an
// unknown tag or a slot out of range. Tire and Speed give their extra empty slot.
const QString& LanguageText(QStringView tag, int k);
// Message n, 1..40 (empty outside 0..100).
const QString& MessageText(int n);

}  // namespace tq
