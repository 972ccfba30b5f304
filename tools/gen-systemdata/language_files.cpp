/*
 * Builds the bytes of one language file from two tables: per-tag caption lists held side by side
 * in Japanese and English, and forty numbered messages. LanguageFile first checks the tag table
 * against the reader's list from tq::LanguageTags: the same tags, in the same order, with the same
 * value count each. It then checks every value for emptiness, commas and line breaks, because the
 * written lines are plain comma-separated text. The text is finally encoded as UTF-16LE with a
 * byte-order mark. The first mismatch or bad value returns an empty array with *error set, so no
 * partial file is ever handed back.
 */
#include "language_files.h"

#include "systemdata/language_texts.h"

#include <QStringEncoder>

#include <cstring>
#include <vector>

namespace gen {
namespace {

// One line of the file: the tag, then the jp or en list, whichever language is asked for. Only the
// chosen list is checked in a run, so both lists must carry the reader's count for the tag.
struct TagTexts {
  const char* tag;
  std::vector<const char*> jp;
  std::vector<const char*> en;
};

// Values as the reader takes them: exactly the tag's count, no commas (the file has no
// quoting). Where a window shows a fixed word in Japanese, the Japanese value is that word.
const std::vector<TagTexts>& Tags() {
  // Built once, on first use. The entries must keep the reader's tag order, since LanguageFile
  // compares entry i with reader tag i by name.
  static const std::vector<TagTexts> tags = {
      {"WINDOWTITLE", {"Tessaline"}, {"Tessaline"}},
      {"CPN", {"Tessaline プロジェクト"}, {"The Tessaline project"}},
      {"MENU1",
       {"ファイル", "感度", "階調方式", "深度校正", "表示レンジ", "かぶり倍率", "表示単位", "方向",
        "マーカリスト編集", "Bモード編集", "設定", "ウィンドウ", "ヘルプ"},
       {"File", "Sensitivity", "Gradation", "Depth calibration", "Display range",
        "Cover magnification", "Units", "Direction", "Marker list", "B-mode edit", "Settings",
        "Window", "Help"}},
      {"MENU2",
       {"開く", "上書き保存", "名前を付けて保存", "JPEG保存", "コピー", "印刷", "報告書作成", "閉じる",
        "一括変換", "エクスポート", "終了"},
       {"Open", "Save", "Save as", "Save JPEG", "Copy", "Print", "Create report", "Close",
        "Convert all", "Export", "Exit"}},
      {"MENU3",
       {"自動感度調整", "-2浅", "-1浅", "auto浅", "+1浅", "+2浅", "+3浅", "+4浅", "-2深", "-1深",
        "auto深", "+1深", "+2深", "+3深", "+4深"},
       {"Automatic sensitivity", "-2 shallow", "-1 shallow", "auto shallow", "+1 shallow",
        "+2 shallow", "+3 shallow", "+4 shallow", "-2 deep", "-1 deep", "auto deep", "+1 deep",
        "+2 deep", "+3 deep", "+4 deep"}},
      {"MENU4",
       {"カラー1-絶対値", "カラー1-ｵﾌｾｯﾄ", "カラー2-絶対値", "カラー2-ｵﾌｾｯﾄ", "カラー3-絶対値",
        "カラー3-ｵﾌｾｯﾄ", "モノクロ1-絶対値", "モノクロ1-ｵﾌｾｯﾄ", "モノクロ2-絶対値", "モノクロ2-ｵﾌｾｯﾄ",
        "モノクロ3-ｵﾌｾｯﾄ", "モノクロ4-ｵﾌｾｯﾄ"},
       {"Colour 1 - absolute", "Colour 1 - offset", "Colour 2 - absolute", "Colour 2 - offset",
        "Colour 3 - absolute", "Colour 3 - offset", "Mono 1 - absolute", "Mono 1 - offset",
        "Mono 2 - absolute", "Mono 2 - offset", "Mono 3 - offset", "Mono 4 - offset"}},
      {"MENU5",
       {"+3  [ 10.7 ]", "+2  [  9.8 ]", "+1  [  8.9 ]", "+0  [  8.0 ]", "-1  [  7.4 ]",
        "-2  [  6.8 ]", "-3  [  6.2 ]", "ns  [ 時間 ]", "比誘電率設定"},
       {"+3  [ 10.7 ]", "+2  [  9.8 ]", "+1  [  8.9 ]", "+0  [  8.0 ]", "-1  [  7.4 ]",
        "-2  [  6.8 ]", "-3  [  6.2 ]", "ns  [ Time ]", "Set permittivity"}},
      {"MENU6", {"正方向", "逆方向"}, {"Forward", "Reverse"}},
      {"MENU7", {"初期設定", "ウインドウ設定", "コメント", "表示設定"},
       {"Initial settings", "Window settings", "Comment", "Display settings"}},
      {"MENU8", {"重ねて表示", "並べて表示", "同期"}, {"Cascade", "Tile", "Synchronise"}},
      {"MENU9", {"バージョン情報"}, {"Version information"}},
      {"MENU10",
       {"マーカ追加", "マーカ削除", "マーカＧｒ変更", "マーカ自動検出", "原画再生", "固定表面波処理",
        "ユーザー表面波処理", "マニュアル表面波処理", "減算処理", "平均波処理", "自動感度調整",
        "ピーク処理", "比誘電率逆算"},
       {"Add marker", "Delete markers", "Marker group", "Detect markers", "Original picture",
        "Fixed surface wave", "User surface wave", "Manual surface wave", "Subtraction",
        "Average wave", "Automatic sensitivity", "Peak filter", "Permittivity from depth"}},
      {"MENU11", {"浅", "標準", "深", "浅W", "標準W", "深W"},
       {"Shallow", "Standard", "Deep", "Shallow W", "Standard W", "Deep W"}},
      {"MENU12", {"等倍", "1/2倍"}, {"Full", "1/2"}},
      {"MENU19", {"初めから", "終わりから"}, {"From the start", "From the end"}},
      {"MENU21", {"スクリーン印刷", "測定データ印刷"}, {"Print screen", "Print measurement"}},
      // Slots 1..4 and 9 head the list's columns of 10 characters with their unit,
      // "(in)" or "(ns)" the longest: the English words keep a blank before the next column.
      {"MARKERLIST",
       {"No", "距離", "深さ", "経過時間", "時間", "削除", "整列", "昇順", "降順", "ピッチ", "平均", "最小",
        "最大", "マーカ数"},
       {"No", "Dist", "Depth", "Time", "Time", "Delete", "Compact", "Ascending",
        "Descending", "Pitch", "Average", "Minimum", "Maximum", "Markers"}},
      {"CURSOR", {"カーソル位置", "距離", "深さ", "比誘電率"},
       {"Cursor position", "Distance", "Depth", "Permittivity"}},
      // Label, then the tire names by tire code 0..2 (slot tire code + 1).
      {"TIRE", {"タイヤ", "標準タイヤ", "小径タイヤ"}, {"Tire", "Standard tire", "Small tire"}},
      // Label; slots 1..3 the speeds of the first coding (speed code + 1), slots 4..8 those of
      // the later coding (second speed code x 2 + speed code + 4).
      {"SPEED",
       {"探査速度", "低速", "標準", "高速", "標準 A", "高速 A", "標準 B", "高速 B", "標準 C"},
       {"Scan speed", "Slow", "Normal", "Fast", "Normal A", "Fast A", "Normal B", "Fast B",
        "Normal C"}},
      // By processing mode 0..6; 7 follows a mode's caption when the peak filter is on.
      {"PRCSCAP",
       {"原画", "固定表面波処理", "マニュアル表面波処理", "減算処理", "平均波処理", "ユーザー表面波処理",
        "自動感度調整", "+ピーク処理", "処理なし"},
       {"Original", "Fixed surface wave", "Manual surface wave", "Subtraction", "Average wave",
        "User surface wave", "Automatic sensitivity", " + peak filter", "None"}},
      {"DATACAP", {"感度", "画像処理", "測定日", "データNo"},
       {"Sensitivity", "Processing", "Date", "Data No"}},
      {"NOTECAP", {"会社名", "現場名", "測定者", "測定部位", "測定方向", "メモ"},
       {"Company", "Site", "Measurer", "Part", "Direction", "Note"}},
      {"PARTCAP", {"未設定", "上向き", "下向き", "左向き", "右向き"},
       {"Not set", "Upward", "Downward", "Leftward", "Rightward"}},
      {"SAVECAP", {"保存", "キャンセル"}, {"Save", "Cancel"}},
      {"OKNGCAP", {"OK", "キャンセル", "全てに反映"}, {"OK", "Cancel", "Apply to all"}},
      {"DEFTITLE", {"初期設定", "全般", "QTZ-M30", "QTZ-M50"},
       {"Initial settings", "General", "QTZ-M30", "QTZ-M50"}},
      {"DEF0ITEM",
       {"言語", "Aモード", "測定日", "クロスカーソル", "作成日", "感度", "出力形式", "使用機種",
        "探査速度", "全マーカ表示", "Excelフォント", "マーカ番号"},
       {"Language", "A-mode", "Measurement date", "Cross cursor", "Creation date", "Sensitivity",
        "Output form", "Model", "Scan speed", "Show all markers", "Excel font", "Marker numbers"}},
      {"DEF1ITEM",
       {"比誘電率", "階調方式", "方向", "感度", "表示レンジ", "画像処理", "表示単位", "かぶり倍率"},
       {"Permittivity", "Gradation", "Direction", "Sensitivity", "Display range", "Processing",
        "Units", "Cover magnification"}},
      {"DEF1LOGO", {"指定する", "ファイルの設定"}, {"Set here", "Keep the file's"}},
      {"DEF2ITEM",
       {"比誘電率", "階調方式", "方向", "感度", "表示レンジ", "画像処理", "表示単位", "かぶり倍率"},
       {"Permittivity", "Gradation", "Direction", "Sensitivity", "Display range", "Processing",
        "Units", "Cover magnification"}},
      {"DEF2LOGO", {"指定する", "ファイルの設定"}, {"Set here", "Keep the file's"}},
      // Slot 2 is the one font offered for the workbooks: it must be installed.
      {"OUTPUTEXCEL", {"Excelの設定", "フォントを指定", "Noto Sans CJK JP"},
       {"Excel's setting", "Choose the font", "Noto Sans CJK JP"}},
      {"MARKEROPTION", {"文字サイズ"}, {"Font size"}},
      {"JPEG",
       {"Aモード", "有り", "無し", "開始位置", "終了位置", "カーソル位置", "距離表示", "絶対位置", "作成日",
        "測定日", "出力形式", "JPEG+CSV", "Excel", "JPEGのみ", "クロスカーソル", "感度", "使用機種",
        "探査速度"},
       {"A-mode", "Include", "Leave out", "Start", "End", "Cursor", "Distances", "Absolute",
        "Created", "Measured", "Output form", "JPEG + CSV", "Excel", "JPEG only", "Cross cursor",
        "Sensitivity", "Model", "Scan speed"}},
      {"ALLJPEG", {"一括変換", "全て選択", "変換するファイル"},
       {"Convert files", "Select all", "Files to convert"}},
      {"EMENU1", {"ヘッダフォーム編集", "写真フォーム編集", "測定データフォーム編集"},
       {"Header form", "Photo form", "Measurement form"}},
      {"SETLOGO1",
       {"フォーマット選択", "計測データ数", "測定データ数：", "写真数", "写真数：", "エクセル横幅", "A4縦",
        "A4横", "A3横"},
       {"Report format", "Measurements", "Measurements:", "Photos", "Photos:", "Sheet width",
        "A4 portrait", "A4 landscape", "A3 landscape"}},
      {"SETLOGO2",
       {"タイトル欄有無", "タイトル欄幅", "工事件名欄有無", "工事件名欄幅", "現場名欄有無", "現場名欄幅",
        "測定日欄有無", "測定日欄幅", "測定者欄有無", "測定者欄幅", "測定位置欄有無", "測定位置欄幅",
        "使用機器欄有無", "使用機器欄幅", "測定設定欄有無", "測定設定欄幅", "備考欄有無", "備考欄幅"},
       {"Title field", "Title width", "Project field", "Project width", "Site field",
        "Site width", "Date field", "Date width", "Measurer field", "Measurer width",
        "Position field", "Position width", "Equipment field", "Equipment width",
        "Setting field", "Setting width", "Remarks field", "Remarks width"}},
      {"SETLOGO3",
       {"有り       ⇔", "無し", "標準幅     ⇔", "幅広", "縦", "横", "小", "標準", "大", "前ページ",
        "次ページ"},
       {"Present", "Absent", "Standard", "Wide", "Portrait", "Landscape", "Small", "Standard",
        "Large", "Previous page", "Next page"}},
      {"SETLOGO4", {"写真方向", "DataNo", "Data縦サイズ", "マーカ欄有無"},
       {"Photo direction", "DataNo", "Data height", "Marker field"}},
      {"PAGEBREAK", {"ページ区切り", "通常", "1ページに1データ", "なし"},
       {"Page breaks", "Normal", "One measurement per page", "None"}},
      {"FILECOMMENT", {"ファイル情報", "コメント", "メモ"}, {"File information", "Comment", "Note"}},
      {"WININFO",
       {"Aモード表示", "マーカリスト", "カーソル情報", "比誘電率", "位置情報", "マーカ情報", "極性",
        "タイヤ", "探査速度"},
       {"A-mode", "Marker list", "Cursor information", "Permittivity", "Position",
        "Marker information", "Polarity", "Tire", "Scan speed"}},
      {"WINSET", {"無し", "有り       ⇔", "全て", "プラスのみ", "マイナスのみ"},
       {"Hidden", "Shown", "All", "Plus only", "Minus only"}},
  };
  return tags;
}

// Messages 1..40. Where a message is shown with others, the pieces read as one sentence:
// 6 + " " + 17; the CSV path + 7 + line break + 8; 36 + " " + number + " " + "delete";
// 21 followed by a stage tag; 33 followed by a filter.
struct Message {
  // Japanese and English text of one message. kMessages[n - 1] holds message n.
  const char* jp;
  const char* en;
};
// LanguageFile reads entries 1 to tq::kMessageCount of this array, so that count must not exceed
// 40. A smaller count leaves the last entries out of the file.
const Message kMessages[40] = {
    /* 1 */ {"処理を開始します。", "Starting."},
    /* 2 */ {"保存に失敗しました。", "The file could not be saved."},
    /* 3 */ {"保存しました。", "Saved."},
    /* 4 */ {"出力先フォルダを選択してください。", "Choose the output folder."},
    /* 5 */ {"処理中です。", "Working."},
    /* 6 */ {"比誘電率の値が正しくありません。", "The permittivity is not valid."},
    /* 7 */ {" のマーカCSVファイルは既に存在します。", " already exists."},
    /* 8 */ {"上書きしますか？", "Replace it?"},
    /* 9 */ {"ファイルが見つかりません。", "The file was not found."},
    /* 10 */ {"このパスは開けません。ドライブ名またはネットワークのパスを指定してください。",
              "This path cannot be opened. Choose a drive or network path."},
    /* 11 */ {"Excelファイルを1シートにまとめる", "All pictures on one Excel sheet"},
    /* 12 */ {"これ以上マーカを追加できません。", "No more markers can be added to this group."},
    /* 13 */ {"表示を変更できませんでした。", "The view could not be changed."},
    /* 14 */ {"データがありません。", "There is no data."},
    /* 15 */ {"対応していないファイルです。", "This file type is not supported."},
    /* 16 */ {"メモリが不足しています。", "Not enough memory."},
    /* 17 */ {"2.0～20.0の間で入力してください。", "Enter a value from 2.0 to 20.0."},
    /* 18 */ {"処理に失敗しました。", "The operation failed."},
    /* 19 */ {"印刷に失敗しました。", "Printing failed."},
    /* 20 */ {"プリンタが見つかりません。", "No printer was found."},
    /* 21 */ {"ファイルを開けませんでした。", "The file could not be opened."},
    /* 22 */ {"入力された深さはこの位置で計算できる範囲外です。",
              "The depth is outside the range that can be calculated at this position."},
    /* 23 */ {"ファイル名が正しくありません。", "The file name is not valid."},
    /* 24 */ {"書き込みできません。", "The file cannot be written."},
    /* 25 */ {"クリップボードにコピーしました。", "Copied to the clipboard."},
    /* 26 */ {"変換が終了しました。", "The conversion has finished."},
    /* 27 */ {"削除するマーカ番号を入力してください。(例: 3  1+4  2-5  ALL)",
              "Enter the markers to delete (for example 3  1+4  2-5  ALL)."},
    /* 28 */ {"そのマーカ番号はありません。", "There is no marker with that number."},
    /* 29 */ {"開始位置は終了位置より前にしてください。", "The start must lie before the end."},
    /* 30 */ {"日付を正しく入力してください。", "Enter a valid date."},
    /* 31 */ {"カーソル位置の実際の深さ(cm)を入力してください。",
              "Enter the true depth at the cursor in cm."},
    /* 32 */ {"変更されています。保存しますか？", "The measurement has changed. Save it?"},
    /* 33 */ {"すべてのファイル", "All files"},
    /* 34 */ {"ファイルを選択してください。", "Choose a file."},
    /* 35 */ {"処理を中止しました。", "Cancelled."},
    /* 36 */ {"マーカ", "Marker"},
    /* 37 */ {"ホームページ", "Home page"},
    /* 38 */ {"カーソル位置の実際の深さ(inch)を入力してください。",
              "Enter the true depth at the cursor in inches."},
    /* 39 */ {"しばらくお待ちください。", "Please wait."},
    /* 40 */ {"設定ファイルでエラーが発生しました。", "A settings file could not be used."},
};

// True when the value has no comma, CR or LF. A comma would split the value into two fields, and a
// line break would end the line early, moving every later value of the tag.
bool Clean(const QString& value) {
  return !value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('\r')) &&
         !value.contains(QLatin1Char('\n'));
}

}  // namespace

QByteArray LanguageFile(bool japanese, QString* error) {
  QString text;
  int tagCount = 0;
  // The reader's tags with their value counts. tagCount receives the number of entries in the
  // returned array.
  const tq::LanguageTag* tags = tq::LanguageTags(&tagCount);
  // The size check runs before any text is built. For example, a tag added to the reader's list
  // but not here gives "42 tags written, the reader knows 43".
  if (int(Tags().size()) != tagCount) {
    *error = QStringLiteral("%1 tags written, the reader knows %2").arg(Tags().size()).arg(tagCount);
    return {};
  }
  // The loop runs over the reader's count, which the check above has made equal to Tags().size(),
  // so Tags()[i] stays in range.
  for (int i = 0; i < tagCount; ++i) {
    const TagTexts& t = Tags()[size_t(i)];
    const std::vector<const char*>& values = japanese ? t.jp : t.en;
    // Tags are compared by name and by position. Two swapped entries therefore fail here even when
    // their counts agree, and the error names both this table's tag and the reader's.
    if (std::strcmp(t.tag, tags[i].tag) != 0 || int(values.size()) != tags[i].count) {
      *error = QStringLiteral("tag %1: %2 values, the reader takes %3 of %4")
                   .arg(QLatin1String(t.tag))
                   .arg(values.size())
                   .arg(tags[i].count)
                   .arg(QLatin1String(tags[i].tag));
      return {};
    }
    // A line is the tag followed by ",value" for each value. For example, MENU6 in English gives
    // "MENU6,Forward,Reverse" and then CR LF.
    text += QLatin1String(t.tag);
    for (const char* v : values) {
      const QString value = QString::fromUtf8(v);
      // An empty value is refused along with any value holding a comma or line break. The first
      // bad value ends the run with nothing returned.
      if (value.isEmpty() || !Clean(value)) {
        *error = QStringLiteral("tag %1: value \"%2\" is empty or holds a comma")
                     .arg(QLatin1String(t.tag), value);
        return {};
      }
      // Each value brings its own leading comma, so the line has no trailing comma after its last
      // value.
      text += QLatin1Char(',') + value;
    }
    // Every tag line, the last one included, ends in CR LF, and so does every message line.
    text += QLatin1String("\r\n");
  }
  // Messages follow all the tags, numbered from 1 without gaps. For example, message 3 in English
  // is written as "MSG3,Saved." and then CR LF.
  for (int n = 1; n <= tq::kMessageCount; ++n) {
    // n - 1 indexes the zero-based array. Leading blanks, as in message 7 or the " + peak filter"
    // caption, are kept as they stand, since only commas and line breaks are rejected.
    const QString value = QString::fromUtf8(japanese ? kMessages[n - 1].jp : kMessages[n - 1].en);
    if (value.isEmpty() || !Clean(value)) {
      *error = QStringLiteral("message %1 is empty or holds a comma").arg(n);
      return {};
    }
    text += QStringLiteral("MSG%1,").arg(n) + value + QLatin1String("\r\n");
  }
  // A new encoder is made for each call, so the byte-order mark is written exactly once, at the
  // start of the returned bytes, ahead of the first tag line.
  QStringEncoder encode(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  return encode(text);
}

}  // namespace gen
