#include <gtest/gtest.h>

#include "measurement/header_texts.h"

namespace tq {
namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }
QByteArray B(std::initializer_list<uint8_t> bytes) {
  QByteArray out;
  for (uint8_t b : bytes) out.append(char(b));
  return out;
}
template <size_t N>
QByteArray Field(const std::array<uint8_t, N>& f) {
  return QByteArray(reinterpret_cast<const char*>(f.data()), qsizetype(N));
}

TEST(HeaderTexts, Utf8EncodeEachCodeUnitByItself) {
  EXPECT_EQ(Utf8Encode("abc"), QByteArray("abc"));
  EXPECT_EQ(Utf8Encode("abc", true), QByteArray("\xEF\xBB\xBF" "abc"));
  EXPECT_EQ(Utf8Encode(QString(QChar(0xE9))), B({0xC3, 0xA9}));
  EXPECT_EQ(Utf8Encode(QString(QChar(0x3042))), B({0xE3, 0x81, 0x82}));
  EXPECT_EQ(Utf8Encode(U("\xF0\x9F\x98\x80")), B({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}));
  EXPECT_EQ(Utf8Encode(QString(), true), QByteArray());
  EXPECT_EQ(Utf8Encode(QString(QChar(0))), B({0x00}));
}

TEST(HeaderTexts, Utf8DecodeVectors) {
  const QString nul(QChar(0));
  const QString r = QStringLiteral("#");
  struct Case {
    QByteArray bytes;
    QString replacement;
    QString expected;
  } cases[] = {
      {B({0x61, 0x00, 0x00}), r, QStringLiteral("a") + nul + nul},
      {B({0xEF, 0xBB, 0xBF, 0x61}), r, QStringLiteral("a")},
      {B({0xEF, 0xBB, 0xBF}), r, QString()},
      {B({0xEF, 0xBB}), r, QStringLiteral("##")},
      {B({0xEF, 0xBB}), QString(), QString()},
      {B({0xC0, 0x80}), r, QStringLiteral("##")},
      {B({0xC3, 0x41}), r, QStringLiteral("#A")},
      {B({0xE0, 0x80, 0x80}), r, nul},  // overlong forms are taken
      {B({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), r, U("\xF0\x9F\x98\x80")},
      {B({0xF0, 0x9F, 0x98, 0x80}), QString(), QString()},
      {B({0xE3, 0x81, 0x82, 0xE3, 0x81}), QString(), QString(QChar(0x3042))},  // cut character dropped
      {QByteArray(), r, QString()},
      {B({0xC3, 0xA9, 0x7F}), r, QString(QChar(0xE9)) + QChar(0x7F)},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8Decode(c.bytes, c.replacement), c.expected) << c.bytes.toHex().constData();
}

// A text longer than its field keeps as many whole characters as the field holds; the
// rest of the field is zero.
TEST(HeaderTexts, SetCommentCutsAtFieldWidthAndZeroFills) {
  Measurement m;
  m.ztxHeader.Region.fill(0xAA);
  const QString a21(21, QChar(0x3042));
  SetComment(m, a21, QString(22, QChar(0x3042)), QString(11, QChar(0x3042)) + QLatin1Char('x'),
             QLatin1Char('x') + QString(11, QChar(0x3042)), 3);
  EXPECT_EQ(Field(m.ztxHeader.CompanyName), Utf8Encode(a21));  // 63 bytes, no zero byte
  EXPECT_EQ(Field(m.ztxHeader.Location), Utf8Encode(a21));
  EXPECT_EQ(Utf8Decode(Field(m.ztxHeader.Location)), a21);
  EXPECT_EQ(Utf8Decode(Field(m.ztxHeader.UserName)), QString(11, QChar(0x3042)));  // letter lost
  // The eleventh character does not fit whole: none of its bytes is stored.
  const QByteArray region = Field(m.ztxHeader.Region);
  EXPECT_EQ(region, Utf8Encode(QLatin1Char('x') + QString(10, QChar(0x3042))) + QByteArray(2, '\0'));
  EXPECT_EQ(m.ztxHeader.MeasDir, 3);
  // A surrogate pair (six bytes) goes whole or not at all.
  const QString face = U("\xF0\x9F\x98\x80");
  SetComment(m, QString(), QString(), QString(27, QLatin1Char('u')) + face, QString(28, QLatin1Char('r')) + face, 0);
  EXPECT_EQ(Utf8Decode(Field(m.ztxHeader.UserName)), QString(27, QLatin1Char('u')) + face);
  EXPECT_EQ(Field(m.ztxHeader.Region), QByteArray(28, 'r') + QByteArray(5, '\0'));

  SetComment(m, QString(), QString(), U("ab"), QString(), 0);
  EXPECT_EQ(Field(m.ztxHeader.CompanyName), QByteArray(63, '\0'));
  EXPECT_EQ(Field(m.ztxHeader.Region), QByteArray(33, '\0'));
  EXPECT_EQ(Field(m.ztxHeader.UserName), QByteArray("ab") + QByteArray(31, '\0'));
  EXPECT_EQ(CommentFieldText(Field(m.ztxHeader.UserName)), QStringLiteral("ab"));
  EXPECT_EQ(m.ztxHeader.MeasDir, 0);

  SetNote(m, QStringLiteral("line 1\r\nline 2"));
  EXPECT_EQ(m.dataInfo.Note, QStringLiteral("line 1\r\nline 2"));
}

TEST(HeaderTexts, LimitTextBytesCountsCodePageBytes) {
  const QString twenty(20, QLatin1Char('a'));
  EXPECT_EQ(LimitTextBytes('b', kUserTypingLimit, twenty, 0), 0);
  EXPECT_EQ(LimitTextBytes('b', kUserTypingLimit, twenty, 2), 'b');
  EXPECT_EQ(LimitTextBytes(8, kUserTypingLimit, twenty + twenty, 0), 8);
  // 39 single bytes: a double-byte key counts one byte and still passes (41 bytes then).
  EXPECT_EQ(LimitTextBytes(0x3042, kCompanyTypingLimit, QString(39, QLatin1Char('a')), 0), 0x3042);
  EXPECT_EQ(LimitTextBytes('a', kCompanyTypingLimit, QString(39, QLatin1Char('a')) + QChar(0x3042), 0), 0);
}

// Text from an input method or a paste: the whole characters that keep the box within
// its code-page limit and its field's UTF-8 width.
TEST(HeaderTexts, FitCommentInsertionTakesWholeCharactersThatFit) {
  const QString a(QChar(0x3042)), hw(QChar(0xFF71));  // あ (2 code-page bytes), ｱ (1; 3 in UTF-8)
  const QString face = U("\xF0\x9F\x98\x80");
  struct Case {
    QString kept, inserted;
    int limit, field;
    QString expected;
  } cases[] = {
      {QString(), a.repeated(25), 40, 63, a.repeated(20)},
      {QString(38, QLatin1Char('k')), a + a, 40, 63, a},
      {QString(39, QLatin1Char('k')), a + QLatin1Char('b'), 40, 63, QString()},  // the first does not fit
      {QString(), hw.repeated(40), 40, 63, hw.repeated(21)},                       // the field is the bound
      {QString(27, QLatin1Char('k')), face + face, 40, 33, face},
      {QString(28, QLatin1Char('k')), face, 40, 33, QString()},
      {QString(21, QLatin1Char('k')), QStringLiteral("b"), 20, 33, QString()},  // already over
      {QString(), QStringLiteral("abc"), 20, 33, QStringLiteral("abc")},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FitCommentInsertion(c.kept, c.inserted, c.limit, c.field), c.expected)
        << c.kept.size() << " " << c.inserted.toStdString();
}

// What a WQD note cannot keep: characters outside the system code page, and the double
// quote that would end its field. Left out of an insertion, "?" in the stored note.
TEST(HeaderTexts, NoteCharactersAWqdFileCannotKeep) {
  struct Case {
    QString note, notStored, storable, asStored;
  } cases[] = {
      {U("Müller ✓ 5℃"), U("ü✓"), U("Mller  5℃"), U("M?ller ? 5℃")},
      {U("鉄筋 D13 @200\r\n深さ ①"), U(""), U("鉄筋 D13 @200\r\n深さ ①"), U("鉄筋 D13 @200\r\n深さ ①")},
      {U("say \"hi\", ok"), U("\""), U("say hi, ok"), U("say ?hi?, ok")},
      {U("é\"ü😀é"), U("é\"ü😀"), U(""), U("?????")},  // in order of first appearance
      {U("a😀b"), U("😀"), U("ab"), U("a?b")},              // one "?" for the whole character
      // As input methods type them: kept, in the code page's own form.
      {U(" 10〜20 −5 ‖¢£¬—"), U(""), U(" 10～20 －5 ∥￠￡￢―"), U(" 10～20 －5 ∥￠￡￢―")},
      {U("〜\"é"), U("\"é"), U("～"), U("～??")},
      {U(""), U(""), U(""), U("")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NoteCharsNotStored(c.note), c.notStored) << c.note.toStdString();
    EXPECT_EQ(NoteStorablePart(c.note), c.storable) << c.note.toStdString();
    EXPECT_EQ(NoteAsStored(c.note), c.asStored) << c.note.toStdString();
  }
}

}  // namespace
}  // namespace tq
