// The headless rules of the open roads: the queue, the window slots, the paths of each
// source, the load's progress milestones and the close prompt.

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

#include <gtest/gtest.h>

#include "program/frame_close.h"
#include "program/frame_startup.h"
#include "program/frame_state.h"
#include "systemdata/language_texts.h"
#include "program/open_paths.h"
#include "program/open_progress.h"
#include "program/open_queue.h"
#include "measurement/file_type.h"
#include "measurement/measurement.h"
#include "platform/messages.h"
#include "platform/wait_cursor.h"

namespace tq {
namespace {

// While a1 is being opened, the opener submits list b. The expectations show that b waits until
// list a has ended rather than running inside a1. a2 fails, so a3 is never tried, and a's callback
// gets all=false with one path opened.
TEST(OpenQueue, AFailedPathEndsItsOwnListOnly) {
  QStringList tried;
  QStringList results;
  // Assigned at 41, before the first submit, because the opener captures it by reference and needs
  // the queue it belongs to.
  OpenQueue* self = nullptr;
  OpenQueue queue([&](const QString& p) {
    tried << p;
    // While the first list loads, a second opener (a drop, a second start) arrives.
    if (p == QLatin1String("a1")) self->submit({QStringLiteral("b1"), QStringLiteral("b2")},
                                               [&](bool all, int) { results << (all ? "b:all" : "b:stopped"); });
    // Only a2 fails. Every other path, including b1 and b2, counts as opened.
    return p != QLatin1String("a2");
  });
  self = &queue;
  queue.submit({QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")},
               [&](bool all, int opened) { results << (all ? QStringLiteral("a:all") : QStringLiteral("a:stopped after %1").arg(opened)); });
  // b1 comes after a2, not after a1, and a3 is missing. The failure ended list a only, and list b
  // still ran in full.
  EXPECT_EQ(tried, (QStringList{"a1", "a2", "b1", "b2"}));
  EXPECT_EQ(results, (QStringList{"a:stopped after 1", "b:all"}));
  EXPECT_FALSE(queue.running());
  // Once both lists are done, every hourglass the queue raised has been lowered again.
  EXPECT_EQ(HourglassDepth(), 0);
}

TEST(OpenQueue, EmptyListOpensNothingAndLeavesThePointer) {
  int calls = 0;
  OpenQueue queue([&](const QString&) {
    ++calls;
    // During an open the wait cursor is raised exactly once.
    EXPECT_EQ(HourglassDepth(), 1);
    return true;
  });
  bool done = false;
  // An empty list calls back at once with all=true and never reaches the opener.
  queue.submit({}, [&](bool all, int) { done = all; });
  EXPECT_TRUE(done);
  EXPECT_EQ(calls, 0);
  // The completion callback is optional. This submit passes none and still opens x.
  queue.submit({QStringLiteral("x")});
  EXPECT_EQ(calls, 1);
  // After the empty submit and the one-path submit, the hourglass depth is back to zero.
  EXPECT_EQ(HourglassDepth(), 0);
}

TEST(DataWindowSlots, SlotsGrowClosedSlotsStayEmptyAndAFailedOpenRemovesOnlyItsOwn) {
  // Slot 0 is held empty, so window slots are numbered from 1.
  gDataWindows.assign(1, nullptr);
  QObject w1, w2, w3, w4, other;
  EXPECT_EQ(AppendDataWindowSlot(&w1), 1);
  EXPECT_EQ(AppendDataWindowSlot(&w2), 2);
  EXPECT_EQ(AppendDataWindowSlot(&w3), 3);
  // The tag is the slot number as text. Slot 2 becomes null, and the array keeps its length.
  ClearDataWindowSlotByTag(QStringLiteral("2"));  // the second window closes
  // Appending never refills the emptied slot 2. It grows the array to slot 4.
  EXPECT_EQ(AppendDataWindowSlot(&w4), 4);
  // 5 is slot 0 plus slots 1..4.
  EXPECT_EQ(gDataWindows.size(), 5u);
  EXPECT_EQ(gDataWindows[2], nullptr);
  // The count is of non-null slots: 1, 3 and 4.
  EXPECT_EQ(OpenDataWindowCount(), 3);

  // A failed open as the last slot: the array is as it was before that open.
  const int k = AppendDataWindowSlot(&other);
  // Dropping the last slot shortens the array, back to 5 entries.
  DropDataWindowSlot(k);
  EXPECT_EQ(gDataWindows.size(), 5u);

  // A failed open whose slot is no longer the last (someone appended meanwhile): only its
  // own slot empties.
  const int mine = AppendDataWindowSlot(&other);
  const int theirs = AppendDataWindowSlot(&w1);
  // mine is no longer last, so dropping it only nulls it. theirs keeps its index and window.
  DropDataWindowSlot(mine);
  EXPECT_EQ(gDataWindows[size_t(mine)], nullptr);
  EXPECT_EQ(gDataWindows[size_t(theirs)], &w1);

  // Tags that name no slot change nothing.
  for (const char* tag : {"", "x", "-1", "99"}) ClearDataWindowSlotByTag(QString::fromLatin1(tag));
  EXPECT_EQ(gDataWindows[1], &w1);
  // The slots are global, so they are cleared for the tests that follow.
  gDataWindows.clear();
}

TEST(OpenPaths, DialogAnswers) {
  QStringList paths;
  EXPECT_EQ(PathsFromOpenDialog({}, &paths), DialogPathsResult::Nothing);
  // An entry of blanks only counts as no answer, the same as an empty list.
  EXPECT_EQ(PathsFromOpenDialog({QStringLiteral("   ")}, &paths), DialogPathsResult::Nothing);
  EXPECT_EQ(PathsFromOpenDialog({QStringLiteral("rel/B.TXD")}, &paths), DialogPathsResult::NotAbsolute);
  // A relative path refuses the whole answer, and nothing is put in paths.
  EXPECT_TRUE(paths.isEmpty());
  EXPECT_EQ(PathsFromOpenDialog({QStringLiteral("/d/B1.TXD"), QStringLiteral("/d/A.ZTX")}, &paths),
            DialogPathsResult::Paths);
  // Absolute paths come back in the order the dialog gave them.
  EXPECT_EQ(paths, (QStringList{"/d/B1.TXD", "/d/A.ZTX"}));
}

TEST(OpenPaths, DialogFilterOffersDeviceFilesInBothCasesAndAllFiles) {
  const QStringList f = OpenDialogFilters(QStringLiteral("All files"));
  ASSERT_EQ(f.size(), 2);
  // Only the ends of the numbered range, 0 and 9, are checked, plus each device extension in upper
  // and lower case.
  for (const char* p : {"*.??0", "*.??9", "*.WQD", "*.wqd", "*.TXD", "*.txd", "*.ZTX", "*.ztx"})
    EXPECT_TRUE(f[0].contains(QString::fromLatin1(p))) << p;
  // Each filter is a label, a '|', then its patterns.
  EXPECT_EQ(f[1], QStringLiteral("All files|*"));
}

// The sample scans are named as the devices name their files, so the open dialog's
// device filter shows every one of them.
TEST(OpenPaths, DialogFilterShowsEverySampleScan) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QProcess samples;
  // The sample tool writes its scans for 20 traces into the temporary folder. It gets up to 60
  // seconds and must exit with code 0.
  samples.start(QStringLiteral(TQ_BIN_DIR "/make-samples"), {dir.path(), QStringLiteral("--traces"), QStringLiteral("20")});
  ASSERT_TRUE(samples.waitForFinished(60000));
  ASSERT_EQ(samples.exitCode(), 0);
  const QString filter = OpenDialogFilters(QStringLiteral("All files"))[0];
  QList<QRegularExpression> patterns;
  // The device patterns follow the '|' and are split at ';'. They are matched case-sensitively, as
  // the devices' names are given.
  for (const QString& p : filter.mid(filter.indexOf(QLatin1Char('|')) + 1).split(QLatin1Char(';')))
    patterns << QRegularExpression::fromWildcard(p, Qt::CaseSensitive);
  const QStringList names = QDir(dir.path()).entryList(QDir::Files);
  EXPECT_EQ(names.size(), 7);
  int m30Text = 0;
  for (const QString& name : names) {
    EXPECT_TRUE(std::any_of(patterns.begin(), patterns.end(),
                            [&name](const QRegularExpression& re) { return re.match(name).hasMatch(); }))
        << name.toStdString();
    // The two M30 text scans have to be recognised by their content, since the filter only looks
    // at names.
    m30Text += ClassifyMeasurementFile(dir.filePath(name)) == kFileTypeM30Text;
  }
  EXPECT_EQ(m30Text, 2);
}

TEST(OpenPaths, ArgumentsAreOnePathEachAndASecondStartMakesThemAbsolute) {
  const QStringList args = {QStringLiteral("/a b/c.ZTX"), QString(), QStringLiteral("rel.WQD")};
  // Each argument is one path, kept unchanged, even when it holds a blank or is empty.
  EXPECT_EQ(PathsFromArguments(args), args);
  // A second start resolves relative arguments against its own folder. Absolute and empty
  // arguments pass unchanged.
  EXPECT_EQ(AbsoluteArguments(args, QStringLiteral("/home/u")),
            (QStringList{"/a b/c.ZTX", "", "/home/u/rel.WQD"}));
}

TEST(OpenPaths, RelativeArgumentsBecomeCleanFullPathsNamingTheSameFile) {
  // "./", "//" and "." are removed and ".." goes up a level from the base. An already absolute
  // path keeps its "/./".
  EXPECT_EQ(AbsoluteArguments({"./s/Z0001.ZTX", "../x.WQD", "s//./t/../B0001.TXD", "/abs/./y"}, "/home/u"),
            (QStringList{"/home/u/s/Z0001.ZTX", "/home/x.WQD", "/home/u/s/B0001.TXD", "/abs/./y"}));
  // Through a link to a folder, ".." goes up from the folder linked to: the path keeps
  // its "..", so that it still names that file.
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("a/b")));
  QFile file(dir.filePath(QStringLiteral("a/f.ZTX")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // "link" points to a/b, so link/.. on disk is a, and the kept ".." still finds a/f.ZTX.
  // Collapsing it would name a missing file beside link.
  ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("a/b")), dir.filePath(QStringLiteral("link"))));
  EXPECT_EQ(AbsoluteArguments({"link/../f.ZTX"}, dir.path()), QStringList{dir.filePath("link/../f.ZTX")});
}

TEST(OpenPaths, DropsTakeLocalFilesOnly) {
  const QList<QUrl> urls = {QUrl::fromLocalFile(QStringLiteral("/d/x.ZTX")), QUrl(QStringLiteral("https://e.org/y.ZTX")),
                            QUrl::fromLocalFile(QStringLiteral("/d/with blank.WQD"))};
  // The https URL is dropped. The local URLs give their paths with the blank restored.
  EXPECT_EQ(PathsFromDroppedUrls(urls), (QStringList{"/d/x.ZTX", "/d/with blank.WQD"}));
}

TEST(LoadProgress, MilestonesOfEachStep) {
  struct Case {
    LoadProgressStep step;
    int value, traces, percent;
  } cases[] = {
      {LoadProgressStep::Read, 1000, 8000, 6},     {LoadProgressStep::Read, 5000, 8000, 32},
      {LoadProgressStep::Read, 8000, 8000, 35},    {LoadProgressStep::Read, 999, 8000, -1},
      {LoadProgressStep::Upsample, 3000, 3000, 48},  // the listed count wins over the last row
      {LoadProgressStep::Upsample, 2999, 3000, -1}, {LoadProgressStep::Upsample, 12, 12, 63},
      {LoadProgressStep::Process, 3000, 3000, 70},  {LoadProgressStep::Process, 12, 12, -1},
      {LoadProgressStep::Image, 4500, 8000, 92},    {LoadProgressStep::Image, 8000, 8000, 99},
      {LoadProgressStep::Image, 1500, 1500, 82},
      {LoadProgressStep::Upsample, 0, 0, -1},  // a reference row while the count is unknown
      {LoadProgressStep::Upsample, -1, -1, -1},
  };
  // -1 means the value is no milestone of that step. Zero or negative counts, with the total not
  // yet known, give no percent.
  for (const auto& c : cases)
    EXPECT_EQ(LoadMilestonePercent(c.step, c.value, c.traces), c.percent) << int(c.step) << " " << c.value;
  // The language code is matched by case: "JP" gives the Japanese caption, while "jp" falls back
  // to English.
  EXPECT_EQ(LoadProgressCaption(QStringLiteral("JP")), QStringLiteral("データ読み込み"));
  EXPECT_EQ(LoadProgressCaption(QStringLiteral("jp")), QStringLiteral("Data loading"));
  EXPECT_EQ(LoadProgressText(QStringLiteral("EN")), QStringLiteral("Is loading Measurement data. Please wait."));
}

// Closing a modified window: message 32 and the save road of its file type.
TEST(ClosePrompt, MatrixOfAnswersSaveRoadsAndOutcomes) {
  // Message texts are indexed by number: 32 asks about saving, 2 reports a failed save.
  gMessageTexts[32] = QStringLiteral("Save changes?");
  gMessageTexts[2] = QStringLiteral("Save failed.");
  struct Case {
    int fileType;
    MsgAnswer answer;
    SaveOutcome outcome;
    bool closes;
    int saves;
    SaveRoad road;
    bool message2;
  } cases[] = {
      {kFileTypeWqd, MsgAnswer::Yes, SaveOutcome::Saved, true, 1, SaveRoad::WriteWqd, false},
      {kFileTypeWqd, MsgAnswer::Yes, SaveOutcome::Failed, false, 1, SaveRoad::WriteWqd, true},
      {kFileTypeZtx, MsgAnswer::Yes, SaveOutcome::Saved, true, 1, SaveRoad::WriteZtx, false},
      {kFileTypeZtxConverted, MsgAnswer::Yes, SaveOutcome::Saved, true, 1, SaveRoad::WriteZtx, false},
      {kFileTypeTxd, MsgAnswer::Yes, SaveOutcome::Cancelled, false, 1, SaveRoad::SaveAs, false},
      {kFileTypeM30Text, MsgAnswer::Yes, SaveOutcome::Saved, true, 1, SaveRoad::SaveAs, false},
      {kFileTypeM30Text, MsgAnswer::No, SaveOutcome::Saved, true, 0, SaveRoad::SaveAs, false},
      {kFileTypeZtx, MsgAnswer::Cancel, SaveOutcome::Saved, false, 0, SaveRoad::SaveAs, false},
  };
  // Each case scripts one answer to the prompt. The save callback records which road it was given
  // and returns the scripted outcome.
  for (const auto& c : cases) {
    ScriptedMessages boxes;
    boxes.answerNext(c.answer);
    int saves = 0;
    // Only compared when a save ran. The No and Cancel rows give SaveAs only as a placeholder.
    SaveRoad road = SaveRoad::SaveAs;
    const bool closes = ConfirmCloseDataWindow(true, c.fileType, QStringLiteral("/d/f"), [&](SaveRoad r) {
      ++saves;
      road = r;
      return c.outcome;
    });
    EXPECT_EQ(closes, c.closes) << c.fileType << " " << int(c.answer);
    EXPECT_EQ(saves, c.saves);
    if (saves) {
      EXPECT_EQ(road, c.road);
    }
    ASSERT_GE(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Save changes?"));
    // The prompt's title is the window's file path.
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("/d/f"));
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Question);
    // Message 2 appears as a second box only after a failed save. A cancelled Save As closes
    // nothing and shows no error.
    EXPECT_EQ(boxes.shown().size() == 2 && boxes.shown()[1].text == QStringLiteral("Save failed."), c.message2);
  }
  // Not modified: nothing is asked.
  ScriptedMessages boxes;
  // An unmodified window closes without a prompt. The callback that would fail the save is never
  // called.
  EXPECT_TRUE(ConfirmCloseDataWindow(false, kFileTypeWqd, QString(), [](SaveRoad) { return SaveOutcome::Failed; }));
  EXPECT_TRUE(boxes.shown().empty());
}

TEST(FrameStartup, BuiltInTextsSizesAndVersions) {
  EXPECT_EQ(AlreadyRunningText(true), QStringLiteral("既に起動しています"));
  EXPECT_EQ(AlreadyRunningText(false), QStringLiteral("Already running."));
  // The restored size is 1280 x 1000 scaled by dpi/96: at 144 dpi that is 1.5 times, giving 1920 x
  // 1500.
  EXPECT_EQ(FrameRestoredSize(96), QSize(1280, 1000));
  EXPECT_EQ(FrameRestoredSize(144), QSize(1920, 1500));
  // A twip is 1/1440 inch, so 1440/dpi twips make a pixel: 15 at 96, 12 at 120, 10 at 144.
  EXPECT_EQ(TwipsPerPixel(96), 15);
  EXPECT_EQ(TwipsPerPixel(120), 12);
  EXPECT_EQ(TwipsPerPixel(144), 10);
  EXPECT_TRUE(SplashVersionText().startsWith(QStringLiteral("Ver. ")));
  // The splash text's five-character "Ver. " matches a four-character start in the About text, and
  // the rest of both is the same.
  EXPECT_EQ(AboutVersionText().mid(4), SplashVersionText().mid(5));
}

}  // namespace
}  // namespace tq
