/*
 * Maps each caption tag of the language file to its field in the global LanguageTexts through a
 * fixed table, and answers lookups by tag name or by message number. Every table entry carries an
 * accessor that returns the field's first slot, so a caller writes or reads `count` values through
 * one plain pointer whether the field is a list or a single caption. Lookups that miss return a
 * shared empty string rather than failing.
 */
#include "systemdata/language_texts.h"

#include <iterator>

namespace tq {

LanguageTexts gLanguageTexts;
std::array<QString, 101> gMessageTexts;

namespace {

// TQ_LIST hands out the array's data() pointer and TQ_ONE the address of a lone QString, so both
// kinds of field look alike to the reader.
#define TQ_LIST(tag, n, member) \
  {tag, n, false, [](LanguageTexts& t) -> QString* { return t.member.data(); }}
#define TQ_ONE(tag, member) {tag, 1, true, [](LanguageTexts& t) -> QString* { return &t.member; }}

const LanguageTag kTags[] = {
    TQ_ONE("WINDOWTITLE", WindowTitle),
    TQ_ONE("CPN", Cpn),
    TQ_LIST("MENU1", 13, Menu1),
    TQ_LIST("MENU2", 11, Menu2),
    TQ_LIST("MENU3", 15, Menu3),
    TQ_LIST("MENU4", 12, Menu4),
    TQ_LIST("MENU5", 9, Menu5),
    TQ_LIST("MENU6", 2, Menu6),
    TQ_LIST("MENU7", 4, Menu7),
    TQ_LIST("MENU8", 3, Menu8),
    TQ_ONE("MENU9", Menu9),
    TQ_LIST("MENU10", 13, Menu10),
    TQ_LIST("MENU11", 6, Menu11),
    TQ_LIST("MENU12", 2, Menu12),
    TQ_LIST("MENU19", 2, Menu19),
    TQ_LIST("MENU21", 2, Menu21),
    TQ_LIST("MARKERLIST", 14, MarkerList),
    TQ_LIST("CURSOR", 4, Cursor),
    TQ_LIST("TIRE", 3, Tire),
    TQ_LIST("SPEED", 9, Speed),
    TQ_LIST("PRCSCAP", 9, PrcsCap),
    TQ_LIST("DATACAP", 4, DataCap),
    TQ_LIST("NOTECAP", 6, NoteCap),
    TQ_LIST("PARTCAP", 5, PartCap),
    TQ_LIST("SAVECAP", 2, SaveCap),
    TQ_LIST("OKNGCAP", 3, OkNgCap),
    TQ_LIST("DEFTITLE", 4, DefTitle),
    TQ_LIST("DEF0ITEM", 12, Def0Item),
    TQ_LIST("DEF1ITEM", 8, Def1Item),
    TQ_LIST("DEF1LOGO", 2, Def1Logo),
    TQ_LIST("DEF2ITEM", 8, Def2Item),
    TQ_LIST("DEF2LOGO", 2, Def2Logo),
    TQ_LIST("OUTPUTEXCEL", 3, OutputExcel),
    TQ_ONE("MARKEROPTION", MarkerOption),
    TQ_LIST("JPEG", 18, Jpeg),
    TQ_LIST("ALLJPEG", 3, AllJpeg),
    TQ_LIST("EMENU1", 3, EMenu1),
    TQ_LIST("SETLOGO1", 9, SetLogo1),
    TQ_LIST("SETLOGO2", 18, SetLogo2),
    TQ_LIST("SETLOGO3", 11, SetLogo3),
    TQ_LIST("SETLOGO4", 4, SetLogo4),
    TQ_LIST("PAGEBREAK", 4, PageBreak),
    TQ_LIST("FILECOMMENT", 3, FileComment),
    TQ_LIST("WININFO", 9, WinInfo),
    TQ_LIST("WINSET", 5, WinSet),
};

#undef TQ_LIST
#undef TQ_ONE

// Slots each field really has (Tire and Speed one more than the file fills).
int FieldSlots(const LanguageTag& t) {
  if (t.single) return 1;
  // Worked number: TIRE has count 3 but 4 slots, matching its std::array of 4, so
  // LanguageText(u"TIRE", 3) returns that never-filled slot rather than kEmpty.
  if (qstrcmp(t.tag, "TIRE") == 0 || qstrcmp(t.tag, "SPEED") == 0) return t.count + 1;
  return t.count;
}

// Returned by reference from the lookups below, so it must outlive every caller; a namespace-level
// constant does.
const QString kEmpty;

}  // namespace

const LanguageTag* LanguageTags(int* count) {
  if (count) *count = int(std::size(kTags));
  return kTags;
}

const LanguageTag* FindLanguageTag(QStringView tag) {
  // A linear scan of the table: "menu1" finds MENU1, and the first matching entry is returned.
  for (const LanguageTag& t : kTags)
    if (tag.compare(QLatin1String(t.tag), Qt::CaseInsensitive) == 0) return &t;
  return nullptr;
}

const QString& LanguageText(QStringView tag, int k) {
  const LanguageTag* t = FindLanguageTag(tag);
  // Bounded by FieldSlots rather than count, so the extra Tire and Speed slot stays reachable.
  if (!t || k < 0 || k >= FieldSlots(*t)) return kEmpty;
  return t->field(gLanguageTexts)[k];
}

const QString& MessageText(int n) {
  // Any n in 0..100 returns its slot, including the always-empty slot 0 and slots 41..100.
  if (n < 0 || n >= int(gMessageTexts.size())) return kEmpty;
  return gMessageTexts[size_t(n)];
}

}  // namespace tq
