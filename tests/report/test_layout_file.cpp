// ReportLayout.ini: defaults, reading, writing, start-up, and the format dialog's counts.

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "program/frame_startup.h"
#include "program/frame_state.h"
#include "platform/messages.h"
#include "systemdata/language_texts.h"
#include "report/report_fixture.h"

namespace tq::test {
namespace {

class LayoutFileTest : public ReportModelTest {
 protected:
  void SetUp() override {
    ReportModelTest::SetUp();
    ASSERT_TRUE(dir.isValid());
    path = ReportLayoutPath(dir.path());
  }
  void WriteFile(const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QByteArray FileBytes() const {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  QString path;
};

TEST_F(LayoutFileTest, WithoutAFileEverySettingIsItsDefault) {
  gSheet = QStringLiteral("A3W");
  gDataNum = 3;
  gHeaderItems[4].Show = 0;
  gDSize = 2;
  EXPECT_EQ(ReadReportLayout(path), -1);
  EXPECT_EQ(gSheet, QStringLiteral("A4W"));
  EXPECT_EQ(gPhotoNum, 2);
  EXPECT_EQ(gDataNum, 10);
  EXPECT_EQ(gPageBreak, 0);
  for (const HeaderItem& h : gHeaderItems) {
    EXPECT_EQ(h.Show, 1);
    EXPECT_EQ(h.Wide, 0);
  }
  EXPECT_EQ(gPTitle, 1);
  EXPECT_EQ(gPText1, 1);
  EXPECT_EQ(gPDir, 0);
  EXPECT_EQ(gDNo, 1);
  EXPECT_EQ(gDTitle, 1);
  EXPECT_EQ(gDMark, 1);
  EXPECT_EQ(gDText1, 1);
  EXPECT_EQ(gDSize, 0);

  // Writing the defaults creates the file with every key in order.
  EXPECT_EQ(WriteReportLayout(path), -1);
  const QByteArray bytes = FileBytes();
  EXPECT_EQ(bytes, DefaultReportLayoutBytes());
  EXPECT_TRUE(bytes.startsWith("[Common]\r\nSheet=A4W\r\nPhotoNum=2\r\nDataNum=10\r\nPageBreak=0\r\n[Header]\r\n"
                               "H_Text0=1\r\nH_Text0W=0\r\nH_Text1=1\r\n"));
  EXPECT_TRUE(bytes.endsWith("[Data]\r\nDNo=1\r\nDTitle=1\r\nDMark=1\r\nDText1=1\r\nDSize=0\r\n"));
}

TEST_F(LayoutFileTest, RoundTripKeepsTheFilesOtherLines) {
  WriteFile("; layout of the site office\r\n[common]\r\nsheet=A3W\r\nOwner=me\r\n[Photo]\r\npdir=1\r\n");
  EXPECT_EQ(ReadReportLayout(path), -1);
  EXPECT_EQ(gSheet, QStringLiteral("A3W"));
  EXPECT_EQ(gPDir, 1);
  EXPECT_EQ(gDataNum, 10);
  gDataNum = 25;
  gHeaderItems[7].Wide = 1;
  gDSize = 1;
  EXPECT_EQ(WriteReportLayout(path), -1);
  const QByteArray bytes = FileBytes();
  EXPECT_TRUE(bytes.contains("; layout of the site office"));
  EXPECT_TRUE(bytes.contains("Owner=me"));
  SetReportLayoutDefaults();
  EXPECT_EQ(ReadReportLayout(path), -1);
  EXPECT_EQ(gSheet, QStringLiteral("A3W"));
  EXPECT_EQ(gDataNum, 25);
  EXPECT_EQ(gHeaderItems[7].Wide, 1);
  EXPECT_EQ(gDSize, 1);
  EXPECT_EQ(gPDir, 1);
}

TEST_F(LayoutFileTest, ValuesAsTheNumericConversionReadsThem) {
  struct Case {
    const char* value;
    int expected;  // -1000: the read fails
    int error;
  };
  const Case cases[] = {
      {" 7 ", 7, 0}, {"1.5", 2, 0}, {"2.5", 2, 0}, {"-3", -3, 0}, {"abc", -1000, 13},
      {"", -1000, 13}, {"40000", -1000, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    gPageBreak = 99;
    WriteFile(QByteArray("[Common]\r\nPageBreak=") + c.value + "\r\n");
    ReportLayoutFailure failure;
    const int16_t result = ReadReportLayout(path, &failure);
    if (c.expected == -1000) {
      EXPECT_EQ(result, 0);
      EXPECT_EQ(failure.number, c.error);
      EXPECT_TRUE(failure.description.contains(QStringLiteral("PageBreak")));
      EXPECT_EQ(gPageBreak, 0);  // the key's default
    } else {
      EXPECT_EQ(result, -1);
      EXPECT_EQ(gPageBreak, c.expected);
    }
  }
}

// A bad value gives its key the default and the read goes on: the keys after it take
// their values from the file, which is left as it is. Every bad key is named.
TEST_F(LayoutFileTest, ABadValueTakesItsDefaultAndTheReadGoesOn) {
  gDSize = 2;
  gPTitle = 0;
  gDataNum = 3;
  const QByteArray bytes("[Common]\r\nSheet=a4w\r\nPhotoNum=5\r\nDataNum=abc\r\n[Data]\r\nDSize=1\r\nDMark=x\r\n");
  WriteFile(bytes);
  ReportLayoutFailure failure;
  EXPECT_EQ(ReadReportLayout(path, &failure), 0);
  EXPECT_EQ(gSheet, QStringLiteral("a4w"));  // kept as it stands
  EXPECT_EQ(gPhotoNum, 5);
  EXPECT_EQ(gDataNum, 10);
  EXPECT_EQ(gDSize, 1);
  EXPECT_EQ(gDMark, 1);
  EXPECT_EQ(gPTitle, 1);
  EXPECT_EQ(failure.number, 13);
  EXPECT_TRUE(failure.boxText.startsWith(MessageText(40) + QStringLiteral("\r\r")));
  EXPECT_TRUE(failure.boxText.contains(QStringLiteral("DataNum=abc")));
  EXPECT_TRUE(failure.boxText.contains(QStringLiteral("DMark=x")));
  EXPECT_TRUE(failure.boxText.endsWith(QStringLiteral("(13)")));
  EXPECT_EQ(FileBytes(), bytes);
}

// A layout that cannot be written is reported to the caller, who carries on; the file
// that was there stays as it was.
TEST_F(LayoutFileTest, AFailedWriteIsReported) {
  // The file's folder is a plain file: nothing can be written under it.
  const QString blocker = dir.filePath(QStringLiteral("blocker"));
  {
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ReportLayoutFailure failure;
  EXPECT_EQ(WriteReportLayout(ReportLayoutPath(blocker), &failure), 0);
  EXPECT_EQ(failure.number, 75);
  EXPECT_FALSE(failure.boxText.isEmpty());

  // A path that is a folder cannot be read as a layout and is left alone.
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("ReportLayout.ini")));
  EXPECT_EQ(WriteReportLayout(path, &failure), 0);
  EXPECT_TRUE(QFileInfo(path).isDir());
}

// Start-up reads the layout beside the program; a bad value or a file that is no regular
// file is shown and start-up goes on with the defaults, leaving the file as it is.
TEST_F(LayoutFileTest, StartupReadsTheLayoutBesideTheProgram) {
  const QString before = SystemDataDir();
  SetSystemDataDir(dir.path());
  InstallReportLayoutReader();
  ScriptedMessages boxes;

  WriteFile("[Common]\r\nSheet=A4L\r\n");
  EXPECT_TRUE(ReadReportLayout());
  EXPECT_EQ(gSheet, QStringLiteral("A4L"));
  EXPECT_TRUE(boxes.shown().empty());

  gDSize = 2;
  WriteFile("[Common]\r\nDataNum=abc\r\n[Data]\r\nDSize=\r\n");
  EXPECT_TRUE(ReadReportLayout());
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Exclamation);
  EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("DataNum")));
  EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("DSize")));
  EXPECT_EQ(gDataNum, 10);
  EXPECT_EQ(gDSize, 0);
  EXPECT_EQ(FileBytes(), QByteArray("[Common]\r\nDataNum=abc\r\n[Data]\r\nDSize=\r\n"));

  // A FIFO in its place neither hangs the start nor is read.
  ASSERT_TRUE(QFile::remove(path));
  ASSERT_EQ(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
  gSheet = QStringLiteral("A3W");
  EXPECT_TRUE(ReadReportLayout());
  ASSERT_EQ(boxes.shown().size(), 2u);
  EXPECT_TRUE(boxes.shown()[1].text.contains(QStringLiteral("not a regular file")));
  EXPECT_EQ(gSheet, QStringLiteral("A4W"));
  // The format window's OK does not write over it either: the failure is reported.
  ReportLayoutFailure failure;
  EXPECT_EQ(WriteReportLayout(path, &failure), 0);
  EXPECT_TRUE(failure.description.contains(QStringLiteral("not a regular file")));

  SetReportLayoutReader(nullptr);
  SetSystemDataDir(before);
}

TEST_F(LayoutFileTest, FormatDialogChoices) {
  gSheet = QStringLiteral("a4w");
  gPageBreak = 7;
  FormatChoice c = CurrentFormatChoice();
  EXPECT_EQ(c.sheetOption, 0);
  EXPECT_EQ(c.pageBreakOption, -1);
  // OK without changes then stores "A4L" and page break 0, and writes them.
  EXPECT_EQ(StoreFormatChoice(c, false, path), -1);
  EXPECT_EQ(gSheet, QStringLiteral("A4L"));
  EXPECT_EQ(gPageBreak, 0);
  EXPECT_TRUE(FileBytes().contains("Sheet=A4L\r\n"));
  c = {{4, 12}, 2, 1};
  EXPECT_EQ(StoreFormatChoice(c, false, path), -1);
  EXPECT_EQ(CurrentFormatChoice().sheetOption, 2);
  EXPECT_EQ(gPageBreak, 1);
  EXPECT_EQ(gDataNum, 12);
  EXPECT_EQ(gPhotoNum, 4);
}

TEST_F(LayoutFileTest, CountsChosenOverAnOpenReportAreTheNextReports) {
  gPhotoNum = 2;
  gDataNum = 10;
  LoadReportModel(w);
  AddReportItem(w, kReportPhoto, 1);
  DeleteReportItem(w, kReportData, 4);
  DeleteReportItem(w, kReportData, 5);
  // With the report open it keeps its slots and counts; the chosen counts are the next
  // report's, in the file and in the format dialog.
  EXPECT_EQ(StoreFormatChoice({{7, 25}, 1, 0}, true, path), -1);
  EXPECT_EQ(gPhotoNum, 3);
  EXPECT_EQ(gDataNum, 8);
  EXPECT_EQ(BandTableFault(), QString());
  EXPECT_TRUE(FileBytes().contains("PhotoNum=7\r\nDataNum=25\r\n")) << FileBytes().constData();
  EXPECT_EQ(CurrentFormatChoice().counts, (ReportCounts{7, 25}));
  // An edit of the open report counts its items, and leaves the choice alone.
  AddReportItem(w, kReportData, 0);
  EXPECT_EQ(gDataNum, 9);
  EXPECT_EQ(NextReportCounts(), (ReportCounts{7, 25}));
  // The next report starts with them.
  UnloadReportModel();
  LoadReportModel(w);
  EXPECT_EQ(gPhotoNum, 7);
  EXPECT_EQ(gDataNum, 25);
  EXPECT_EQ(CurrentFormatChoice().counts, (ReportCounts{7, 25}));

  // Without an open report the counts are stored at once, within their ranges.
  EXPECT_EQ(StoreFormatChoice({{12, 0}, 1, 0}, false, path), -1);
  EXPECT_EQ(gPhotoNum, 10);
  EXPECT_EQ(gDataNum, 1);
  EXPECT_TRUE(FileBytes().contains("PhotoNum=10\r\nDataNum=1\r\n"));
  // A choice waiting for the next report is gone once the file is read again.
  EXPECT_EQ(StoreFormatChoice({{4, 5}, 1, 0}, true, path), -1);
  EXPECT_EQ(ReadReportLayout(path), -1);
  EXPECT_EQ(NextReportCounts(), (ReportCounts{4, 5}));
  EXPECT_EQ(gNextPhotoNum, -1);
}

}  // namespace
}  // namespace tq::test
