#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "fixtures/file_size_limit.h"
#include "platform/codepage.h"
#include "platform/ini_file.h"

namespace tq {
namespace {

class IniFileTest : public ::testing::Test {
 protected:
  QString write(const QByteArray& bytes) {
    QFile f(path_);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path_;
  }
  QByteArray contents() const {
    QFile f(path_);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
  }
  QTemporaryDir dir_;
  QString path_ = dir_.filePath(QStringLiteral("Default.ini"));
};

TEST_F(IniFileTest, ReadsWithProfileSemantics) {
  write(
      "; comment\r\n"
      "orphan=before any section\r\n"
      "[View]\r\n"
      "Gain = 3 \r\n"
      "Empty=\r\n"
      "Quoted=\"  a b \"\r\n"
      "gain=second\r\n"
      "NoEquals\r\n"
      "  [ Paths ]  \r\n"
      "Dir=C:/data\r\n"
      "[view]\r\n"
      "Other=later\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"View", "Gain", "3"},         {"VIEW", "gAIN", "3"},          // case-insensitive, first key wins
      {"View", "Empty", ""},         {"View", "Quoted", "  a b "},   // quotes keep inner blanks
      {"Paths", "Dir", "C:/data"},   {"View", "Other", "<def>"},     // first section of a name wins
      {"View", "NoEquals", "<def>"}, {"None", "Gain", "<def>"},
      {"View", "orphan", "<def>"},   {"View", " Gain ", "3"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IniReadString(path_, c.section, c.key, QStringLiteral("<def>")), QString::fromUtf8(c.expected))
        << c.section << "/" << c.key;
}

TEST_F(IniFileTest, MissingFileGivesDefaultExactly) {
  EXPECT_EQ(IniReadString(dir_.filePath(QStringLiteral("none.ini")), QStringLiteral("A"),
                          QStringLiteral("B"), QStringLiteral(" default ")),
            QStringLiteral(" default "));
}

TEST_F(IniFileTest, ValuesAreCutAt254BytesOnWholeCharacters) {
  write("[S]\r\nLong=" + QByteArray(300, 'x') + "\r\nWide=" + QByteArray("a") +
        QByteArray("\x82\xA0").repeated(150) + "\r\n");
  EXPECT_EQ(IniReadString(path_, "S", "Long", ""), QString(254, QLatin1Char('x')));
  const QString wide = IniReadString(path_, "S", "Wide", "");
  EXPECT_EQ(AnsiByteCount(wide), 253);  // 'a' + 126 double-byte characters
  EXPECT_EQ(wide.size(), 127);
  EXPECT_EQ(IniReadString(path_, "S", "None", QString(300, QLatin1Char('d'))), QString(254, QLatin1Char('d')));
}

// Control characters in a value read as themselves, beside Japanese or not, also where a
// long value is cut; written back they are the same bytes.
TEST_F(IniFileTest, ControlCharactersInValuesKeepTheirMeaning) {
  const QString ctl = QString(QChar(0x1A)) + QChar(0x1C) + QChar(0x7F);
  write("[S]\r\nNote=\xB1\x1A\x1C\x7F" "A\r\nAscii=a\x7F" "b\r\nLong=" + QByteArray(253, 'x') +
        "\x7F\x82\xA0\r\n");
  EXPECT_EQ(IniReadString(path_, "S", "Note", ""), QString::fromUtf8("ｱ") + ctl + QLatin1Char('A'));
  EXPECT_EQ(IniReadString(path_, "S", "Ascii", ""), QString::fromUtf8("a\x7F" "b"));
  EXPECT_EQ(IniReadString(path_, "S", "Long", ""), QString(253, QLatin1Char('x')) + QChar(0x7F));

  const QString value = QString::fromUtf8("測") + ctl + QString::fromUtf8("ｱ");
  EXPECT_TRUE(IniWriteString(path_, "T", "Note", value));
  EXPECT_TRUE(contents().endsWith("[T]\r\nNote=\x91\xAA\x1A\x1C\x7F\xB1\r\n"));
  EXPECT_EQ(IniReadString(path_, "T", "Note", ""), value);
}

TEST_F(IniFileTest, WritesReplaceOrAddAndKeepOtherLines) {
  write(
      "; settings\r\n"
      "[View]\r\n"
      "Gain=3\r\n"
      "strange line\r\n"
      "\r\n"
      "[Paths]\r\n"
      "Dir=/data\r\n");
  EXPECT_TRUE(IniWriteString(path_, "view", "GAIN", "5"));
  EXPECT_TRUE(IniWriteString(path_, "View", "Color", "測定"));
  EXPECT_TRUE(IniWriteString(path_, "New", "Key", "line1\nline2"));
  EXPECT_EQ(contents(),
            QByteArray("; settings\r\n"
                       "[View]\r\n"
                       "Gain=5\r\n"
                       "strange line\r\n"
                       "Color=\x91\xaa\x92\xe8\r\n"
                       "\r\n"
                       "[Paths]\r\n"
                       "Dir=/data\r\n"
                       "[New]\r\n"
                       "Key=line1 line2\r\n"));
  EXPECT_EQ(IniReadString(path_, "View", "Color", ""), QString::fromUtf8("測定"));
}

TEST_F(IniFileTest, WriteCreatesFileAndKeepsLineBreakStyle) {
  EXPECT_TRUE(IniWriteString(path_, "A", "k", "v"));
  EXPECT_EQ(contents(), QByteArray("[A]\r\nk=v\r\n"));

  write("[A]\nk=v");  // LF and no final break
  EXPECT_TRUE(IniWriteString(path_, "B", "x", "1"));
  EXPECT_EQ(contents(), QByteArray("[A]\nk=v\n[B]\nx=1\n"));
}

// A value typed as input methods type it is written in the code page's bytes.
TEST_F(IniFileTest, WritesJisFormsInTheCodePage) {
  EXPECT_TRUE(IniWriteString(path_, "Report", "Title", QString::fromUtf8("10\u301C20 \u2212" "5 \u2014")));
  EXPECT_EQ(contents(), QByteArray("[Report]\r\nTitle=10\x81\x60" "20 \x81\x7C" "5 \x81\x5C\r\n"));
  EXPECT_EQ(IniReadString(path_, "Report", "Title", ""), QString::fromUtf8("10\uFF5E20 \uFF0D" "5 \u2015"));
}

// A save that fails is reported and leaves the old file whole, with no temporary file
// beside it. Every way of failing here holds for root too: the disk fills up under the
// write, the target is a folder, the folder it should go in is missing or is a file.
TEST_F(IniFileTest, FailedWriteLeavesOldFileAndReportsIt) {
  const QByteArray old("[A]\r\nk=old\r\n");
  write(old);
  {
    const fixtures::FileSizeLimit full(4);
    EXPECT_FALSE(IniWriteString(path_, "A", "k", "new"));
  }
  EXPECT_EQ(contents(), old);
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList{QStringLiteral("Default.ini")});

  EXPECT_FALSE(IniWriteString(path_ + QStringLiteral("/under.ini"), "A", "k", "v"));
  EXPECT_EQ(contents(), old);
  EXPECT_FALSE(IniWriteString(dir_.filePath(QStringLiteral("no/such/dir.ini")), "A", "k", "v"));
  // A path that is a folder cannot be read or replaced.
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.ini")));
  EXPECT_FALSE(IniWriteString(dir_.filePath(QStringLiteral("folder.ini")), "A", "k", "v"));
  EXPECT_TRUE(QFileInfo(dir_.filePath(QStringLiteral("folder.ini"))).isDir());
}

// A folder that takes no new file: the save fails rather than writing over the old file
// in place. Root is not refused by the folder, so this one runs for other users only.
TEST_F(IniFileTest, ReadOnlyFolderKeepsTheOldFile) {
  write("[A]\r\nk=old\r\n");
  const auto readWrite = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
  QFile::setPermissions(dir_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  QFile probe(dir_.filePath(QStringLiteral("probe")));
  if (probe.open(QIODevice::WriteOnly)) {
    probe.remove();
    QFile::setPermissions(dir_.path(), readWrite);
    GTEST_SKIP() << "running with rights that ignore a read-only folder";
  }
  const bool written = IniWriteString(path_, "A", "k", "new");
  QFile::setPermissions(dir_.path(), readWrite);
  EXPECT_FALSE(written);
  EXPECT_EQ(contents(), QByteArray("[A]\r\nk=old\r\n"));
}

// The bytes of a literal, NULs among them.
template <size_t N>
QByteArray Bytes(const char (&literal)[N]) {
  return QByteArray(literal, N - 1);
}

// Lines the writer does not own stay as they were, byte for byte, whatever their line
// breaks and whatever bytes they hold (also those that read as no character of their
// own); carriage returns before a break (or the file's end) belong to it, so a value
// just written reads back, also after the text is read again.
TEST_F(IniFileTest, WritesKeepEveryOtherLineAndReadBack) {
  struct Case {
    QByteArray before;
    const char* section;
    const char* key;
    QByteArray after;
  } cases[] = {
      {QByteArray("\n[fuzz\r\r"), "Fuzz", "Key", QByteArray("\n[fuzz\r\r\nKey=v\n")},
      {QByteArray("[A]\r\r\nk=1\r\r\n; note\r"), "a", "K", QByteArray("[A]\r\r\nk=v\r\r\n; note\r")},
      {QByteArray("[A]\r\nk=1"), "A", "j", QByteArray("[A]\r\nk=1\r\nj=v\r\n")},
      {QByteArray("[A]\r\nk=1"), "A", "k", QByteArray("[A]\r\nk=v")},
      {QByteArray("x\ry\n[B\r]\n"), "B", "k", QByteArray("x\ry\n[B\r]\n[B]\nk=v\n")},
      // Lone lead bytes, a lead byte before a control byte, a pair the code page leaves
      // undefined.
      {Bytes("x=\x82\r\n[A]\r\nk=1\r\n;\x81\r\n\x85\x40=\x81\x1A\r\n"), "A", "k",
       Bytes("x=\x82\r\n[A]\r\nk=v\r\n;\x81\r\n\x85\x40=\x81\x1A\r\n")},
      // The bytes kept as characters of their own, control bytes and NUL, an unknown line
      // ending in a lead byte.
      {Bytes("[A]\r\nk=1\r\nu=\x80\xA0\xFD\xFE\xFF\r\n\x01\x1A\x1C\x7F\x00 \x9F\r\n\r\n[B]\r\n"), "A", "j",
       Bytes("[A]\r\nk=1\r\nu=\x80\xA0\xFD\xFE\xFF\r\n\x01\x1A\x1C\x7F\x00 \x9F\r\nj=v\r\n\r\n[B]\r\n")},
      // Line feeds alone; a lead byte before a break, before a carriage return inside a
      // line, before one that ends the file, at the end.
      {Bytes("[A]\nk=1\n\xE0\n;\x82\r\x9F\n\xFC"), "B", "x", Bytes("[A]\nk=1\n\xE0\n;\x82\r\x9F\n\xFC\n[B]\nx=v\n")},
      {Bytes("[\x82]\r\nk=\x82\r\n[A]\r\nk=\x9F" "2\r"), "a", "k", Bytes("[\x82]\r\nk=\x82\r\n[A]\r\nk=v\r")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before.toStdString());
    IniDocument doc;
    doc.parse(c.before);
    if (c.before.contains("k=1")) {
      EXPECT_EQ(doc.value(u"A", u"k"), QStringLiteral("1"));
    }
    doc.setValue(QString::fromLatin1(c.section), QString::fromLatin1(c.key), QStringLiteral("v"));
    EXPECT_EQ(doc.toBytes(), c.after);
    IniDocument again;
    again.parse(doc.toBytes());
    EXPECT_EQ(again.value(QString::fromLatin1(c.section), QString::fromLatin1(c.key)), QStringLiteral("v"));
    EXPECT_EQ(again.toBytes(), c.after);
  }
}

// A profile file that is there but is no regular file, or is too large, is refused at
// once with its cause: a read gives the default, a write leaves it alone.
TEST_F(IniFileTest, RefusesWhatIsNoRegularFileAndBoundsTheRead) {
  const QString fifo = dir_.filePath(QStringLiteral("fifo.ini"));
  ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
  const QString zero = dir_.filePath(QStringLiteral("zero.ini"));
  ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
  const QString folder = dir_.filePath(QStringLiteral("folder.ini"));
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("folder.ini")));
  const QByteArray text("[A]\r\nk=v\r\n");
  write(text);
  {
    QFile f(path_);
    ASSERT_TRUE(f.resize(kIniMaxFileBytes + 1));
  }
  const struct {
    QString path;
    QString cause;
  } cases[] = {
      {fifo, QStringLiteral("not a regular file")},
      {zero, QStringLiteral("not a regular file")},
      {folder, QStringLiteral("not a regular file")},
      {path_, QStringLiteral("larger than %1 bytes").arg(kIniMaxFileBytes)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path.toStdString());
    IniDocument doc;
    QString why;
    EXPECT_FALSE(doc.load(c.path, &why));
    EXPECT_TRUE(why.contains(c.path) && why.contains(c.cause)) << why.toStdString();
    EXPECT_EQ(IniReadString(c.path, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("<def>")),
              QStringLiteral("<def>"));
    EXPECT_FALSE(IniWriteString(c.path, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("new")));
  }
  EXPECT_EQ(QFileInfo(path_).size(), kIniMaxFileBytes + 1);
  EXPECT_TRUE(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());

  // A file of the largest size allowed reads; a missing one reads as empty, no error.
  {
    QFile f(path_);
    ASSERT_TRUE(f.resize(kIniMaxFileBytes));
  }
  EXPECT_EQ(IniReadString(path_, QStringLiteral("A"), QStringLiteral("k"), QStringLiteral("<def>")), QStringLiteral("v"));
  IniDocument missing;
  QString why = QStringLiteral("x");
  EXPECT_FALSE(missing.load(dir_.filePath(QStringLiteral("none.ini")), &why));
  EXPECT_TRUE(why.isEmpty());
}

}  // namespace
}  // namespace tq
