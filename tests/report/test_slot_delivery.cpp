/*
 * Tests how a scan file is loaded for the report and delivered into a report slot, and how photo
 * files fill photo slots. LoadForReport reads a file, and DeliverToReportSlot or
 * DeliverToRequestedSlot composes its picture into a ReportPictures. Delivery also writes the
 * shared globals gDataItems, gSlotState, gHeaderItems and gMarkerGrids, which persist across
 * tests. Each test therefore clears the report model before use, and TearDown restores
 * gDefaultSettings.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QHashSeed>
#include <QSet>

#include "app/frame_samples.h"
#include "program/frame_startup.h"
#include "report/slot_delivery.h"
#include "systemdata/language_texts.h"
#include "systemdata/settings.h"
#include "systemdata/system_tables.h"
#include "report/layout_engine.h"
#include "report/layout_file.h"
#include "report/marker_grid.h"
#include "report/page_model.h"
#include "report/report_photo.h"
#include "report/report_workbook.h"
#include "view/bmode_image.h"

namespace tq {
namespace {

using namespace tq::testing;

// The fixture loads system data once per test and supplies helpers that write ZTX fixture files
// into temporary sample files.
class SlotDeliveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // System tables and message texts must load before any delivery can build its texts, so a
    // failure here stops the test.
    UseProgramSystemData();
    ASSERT_TRUE(LoadSystemTables(QStringLiteral(TQ_SYSTEMDATA_DIR)));
    ASSERT_TRUE(ReadMessageWithBox());
  }
  // Tests change AModePrint and Language on the global settings, so restoring the defaults keeps
  // them from leaking into later tests.
  void TearDown() override { gDefaultSettings = DefaultSettingsDefaults(); }

  QString Ztx(const QString& name, const fixtures::ZtxFixture& f) const {
    const QString p = files.path(name);
    // EXPECT rather than ASSERT, so a failed write is recorded but the path is still returned and
    // the following load then fails.
    EXPECT_TRUE(fixtures::WriteZtxFixture(p, f));
    return p;
  }
  static fixtures::ZtxFixture Scene(int traces) {
    fixtures::ScanScene scene;
    scene.traces = traces;
    // One rebar is placed at the middle trace, so Scene(300) puts it at trace 150.
    scene.rebars = {{traces / 2, 200}};
    return fixtures::RealisticZtx(scene);
  }
  SampleFiles files;
};

TEST_F(SlotDeliveryTest, LoadedFileIsDeliveredWithImageRecordsAndTexts) {
  // Runs once with the A-scope panel (AModePrint 0) and once without it (AModePrint 1).
  for (const int16_t aMode : {int16_t(0), int16_t(1)}) {
    SCOPED_TRACE(aMode);
    gDefaultSettings.AModePrint = aMode;
    gDefaultSettings.Language = QStringLiteral("JP");
    // Clearing the model each pass starts slot 4's records fresh, so the second pass cannot pass
    // on the first pass's values.
    ClearReportModel();
    fixtures::ZtxFixture f = Scene(300);
    f.Date = "2026/12/14 10:20:30";
    f.CompanyName = "テスト建設";
    f.markerSlots = {{fixtures::ZtxSlotOf(1, 1), 100, 400, 1}};
    const auto loaded = LoadForReport(Ztx(QStringLiteral("B0001.ZTX"), f));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->measurement.fileType, kFileTypeZtx);
    ReportPictures pictures;
    const DeliveryTexts t = DeliverToReportSlot(4, loaded->source(), pictures);
    // The whole file, no text lines: scale + cut (at least 60) + the A-scope panel when asked.
    const QImage& image = pictures.dataImages[4];
    const int columns = PictureColumns(loaded->measurement.dataInfo);
    ASSERT_FALSE(image.isNull());
    // Width is 50 for the scale, then at least 60 cut columns, then 132 for the panel. With 300
    // columns that gives 482 when aMode is 0 and 350 when it is 1.
    EXPECT_EQ(image.width(), 50 + std::max(60, columns) + (aMode == 0 ? 132 : 0));
    // The cut is 768 pixels high at CoverMagnification 0, otherwise 384, and 20 more pixels are
    // added below.
    EXPECT_EQ(image.height(), (loaded->measurement.dataInfo.CoverMagnification == 0 ? 768 : 384) + 20);
    // Records: image flag, model and marker counts, slot state, texts.
    EXPECT_EQ(gDataItems[4].HasImage, 1);
    EXPECT_EQ(gDataItems[4].Model, kReportModelM50);
    EXPECT_EQ(gDataItems[4].Table1Markers, 1);
    // State 2 marks a slot that has been filled by a delivery, as opposed to 1 (opened by a drop)
    // and 0 (reset).
    EXPECT_EQ(gSlotState[4], 2);
    EXPECT_EQ(gDataItems[4].TitleText, QStringLiteral("B0001.ZTX"));
    // The returned texts and the global header records must agree.
    EXPECT_EQ(t.header[0], QStringLiteral("会社名：テスト建設"));
    EXPECT_EQ(gHeaderItems[0].Text, QStringLiteral("会社名：テスト建設"));
    EXPECT_EQ(gHeaderItems[3].Text, QStringLiteral("測定日：2026/12/14 10:20:30"));
    EXPECT_EQ(gHeaderItems[6].Text, QStringLiteral("使用機器：QTZ-M50"));
  }
}

// A delivery fills the slot only while the slot is still the use that asked for it: a
// slot deleted since (and perhaps added again, or the report loaded anew) stays reset.
TEST_F(SlotDeliveryTest, DeliveryForASlotFreedSinceTheRequestIsDropped) {
  fixtures::ZtxFixture f = Scene(200);
  f.markerSlots = {{fixtures::ZtxSlotOf(0, 1), 100, 400, 0}};
  const auto loaded = LoadForReport(Ztx(QStringLiteral("Z0001.ZTX"), f));
  ASSERT_TRUE(loaded);
  struct Case {
    const char* name;
    // Each flag names an event between the request and the delivery, plus whether the delivery is
    // expected to land.
    bool deleteSlot, addAgain, reload, delivered;
  };
  const Case cases[] = {
      {"the slot as it was", false, false, false, true},
      {"deleted", true, false, false, false},
      {"deleted and added again", true, true, false, false},
      {"the report loaded again", false, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearReportModel();
    SetReportLayoutDefaults();
    // Marker grids are reset by hand so that a non-empty grid can only come from this delivery.
    for (auto& grids : gMarkerGrids) grids = {};
    ReportWorkState w;
    ASSERT_TRUE(LoadReportModel(w));
    // A marker value: it stays "typed" only if the delivery did not write the device line.
    gHeaderItems[6].Text = QStringLiteral("typed");
    // The request is taken before any delete or reload, so it records the slot's use as it was at
    // that moment.
    const SlotRequest request = RequestSlot(2);
    gSlotState[2] = 1;  // opened by a drop
    if (c.deleteSlot) DeleteReportItem(w, kReportData, 2);
    if (c.addAgain) {
      // The freed slot 2 is handed out again, but the new use must not accept the old request.
      ASSERT_EQ(AddReportItem(w, kReportData, 1), 2);
    }
    if (c.reload) {
      ASSERT_TRUE(LoadReportModel(w));
    }
    ReportPictures pictures;
    const std::optional<DeliveryTexts> t = DeliverToRequestedSlot(request, loaded->source(), pictures);
    EXPECT_EQ(t.has_value(), c.delivered);
    EXPECT_EQ(pictures.dataImages[2].isNull(), !c.delivered);
    EXPECT_EQ(gDataItems[2].HasImage, c.delivered ? 1 : 0);
    // Only the untouched slot reaches 2. Every other case has deleteSlot or reload set, and the
    // re-added slot also stays 0.
    EXPECT_EQ(gSlotState[2], c.delivered ? 2 : c.deleteSlot || c.reload ? 0 : 1);
    EXPECT_EQ(gDataItems[2].TitleText.isEmpty(), !c.delivered);
    EXPECT_EQ(gMarkerGrids[2][0].Rows() == 0, !c.delivered);
    EXPECT_EQ(gHeaderItems[6].Text == QStringLiteral("typed"), !c.delivered);
  }
  // Leaves no report state for the tests that follow.
  ClearReportModel();
  SetReportLayoutDefaults();
  for (auto& grids : gMarkerGrids) grids = {};
}

// A scan wider than its paper's largest data box at 300 dpi is kept at that size once
// delivered, and encoded so; the slot still knows the size it was composed at, and the
// same scan delivered twice gives the same picture.
TEST_F(SlotDeliveryTest, AWideScanIsKeptAtPrintSizeOfItsLargestBox) {
  ClearReportModel();
  SetReportLayoutDefaults();
  gSheet = QStringLiteral("A4L");
  ReportWorkState w;
  LoadReportModel(w);
  gDefaultSettings.AModePrint = 0;
  const auto loaded = LoadForReport(Ztx(QStringLiteral("W0001.ZTX"), Scene(2400)));
  ASSERT_TRUE(loaded);
  // Composed width with the panel (AModePrint 0): scale 50 + columns + panel 132, with 2400 traces
  // making it wide.
  const int composedWidth = 50 + PictureColumns(loaded->measurement.dataInfo) + 132;
  const std::array<float, 2> box = ReportDataImageLargestBox(gSheet);
  // The test means something only if the composed scan really is wider than the box at print
  // resolution.
  ASSERT_GT(composedWidth, PrintPixels(box[0]));
  ReportPictures pictures;
  // The same scan goes to two slots so their encoded PNG bytes can be compared.
  for (const int16_t slot : {int16_t(0), int16_t(1)}) {
    DeliverToReportSlot(slot, loaded->source(), pictures);
    const QImage& held = pictures.dataImages[size_t(slot)];
    EXPECT_EQ(held.width(), PrintPixels(box[0]));  // a wide scan fills the box's width
    EXPECT_LE(held.height(), PrintPixels(box[1]));
    // The slot reports the size the picture was composed at, not the shrunken size it holds.
    EXPECT_EQ(ReportDataImageSize(pictures, slot).width(), composedWidth);
    const std::optional<SheetPicture>& encoded = pictures.dataPictures[size_t(slot)].picture;
    ASSERT_TRUE(encoded);
    EXPECT_EQ(QSize(encoded->pixelWidth, encoded->pixelHeight), held.size());
    // The picture stored is the one held, pixel for pixel.
    EXPECT_EQ(QImage::fromData(encoded->png, "PNG").convertToFormat(QImage::Format_RGB32),
              held.convertToFormat(QImage::Format_RGB32));
  }
  EXPECT_EQ(pictures.dataPictures[0].picture->png, pictures.dataPictures[1].picture->png);
  // Shrunk in the composed image's own colours: shrinking adds none.
  const auto composed = MakeJPG(loaded->source(), ReportDeliveryOptions(0, QDate::currentDate()));
  ASSERT_TRUE(composed);
  const auto colours = [](const QImage& image) {
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QSet<QRgb> out;
    for (int y = 0; y < rgb.height(); ++y)
      for (int x = 0; x < rgb.width(); ++x) out.insert(rgb.pixel(x, y));
    return out;
  };
  const QSet<QRgb> own = colours(composed->image);
  // QSet::contains with a set checks that every colour of the held image is a subset of the
  // composed image's colours.
  EXPECT_TRUE(own.contains(colours(pictures.dataImages[0])));
  // And the same picture in every run, whatever order the program's hashes take.
  QHashSeed::setDeterministicGlobalSeed();
  ReportPictures again;
  again.dataImages[0] = composed->image;
  EncodeReportDataImage(again, 0);
  QHashSeed::resetRandomGlobalSeed();
  ASSERT_TRUE(again.dataPictures[0].picture);
  EXPECT_EQ(again.dataPictures[0].picture->png, pictures.dataPictures[0].picture->png);
}

// A file whose date text is no date is delivered, its date line showing the text as it stands.
TEST_F(SlotDeliveryTest, DateTextThatIsNoDateIsDeliveredAsItStands) {
  // Cases cover a plain text date in JP and an impossible calendar date in EN.
  const struct {
    const char* language;
    const char* date;
    const char* line;
  } cases[] = {
      {"JP", "NO DATE", "測定日：NO DATE"},
      {"EN", "2024/13/45", "Date:2024/13/45"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    gDefaultSettings.Language = QString::fromLatin1(c.language);
    ClearReportModel();
    fixtures::ZtxFixture f = Scene(60);
    f.Date = c.date;
    const auto loaded = LoadForReport(Ztx(QStringLiteral("U0001.ZTX"), f));
    ASSERT_TRUE(loaded);
    ReportPictures pictures;
    const DeliveryTexts t = DeliverToReportSlot(0, loaded->source(), pictures);
    // Index 3 is the date line; the text is copied unchanged after the language's label.
    EXPECT_EQ(t.header[3], QString::fromUtf8(c.line));
    EXPECT_EQ(gHeaderItems[3].Text, QString::fromUtf8(c.line));
    EXPECT_FALSE(pictures.dataImages[0].isNull());
    EXPECT_EQ(gSlotState[0], 2);
  }
}

TEST_F(SlotDeliveryTest, EveryReadableFormatLoadsAsTheWindowDraws) {
  const QString paths[] = {files.wqd(QStringLiteral("A.WQD"), 40), files.txd(QStringLiteral("B0002.TXD"), 40),
                           files.ztx(QStringLiteral("Z.ZTX"), 40)};
  for (const QString& path : paths) {
    SCOPED_TRACE(path.toStdString());
    const auto loaded = LoadForReport(path);
    ASSERT_TRUE(loaded);
    EXPECT_FALSE(loaded->markImage.isNull());
    EXPECT_FALSE(loaded->scaleImage.isNull());
    // The mark strip is exactly one column wide per picture column.
    EXPECT_EQ(loaded->markImage.width(), PictureColumns(loaded->measurement.dataInfo));
  }
}

TEST_F(SlotDeliveryTest, PhotoFileFillsItsSlotAndANonPictureLeavesItAsItWas) {
  ClearReportModel();
  ReportPictures pictures;
  QImage image(64, 48, QImage::Format_RGB32);
  image.fill(Qt::red);
  const QString png = files.path(QStringLiteral("p.png"));
  ASSERT_TRUE(image.save(png));
  // A real PNG fills photo slot 2 and marks it loaded.
  ASSERT_TRUE(LoadReportPhoto(2, png, pictures));
  EXPECT_EQ(pictures.photos[2].size(), QSize(64, 48));
  EXPECT_EQ(gPhotoItems[2].PictureLoaded, 1);

  QString error;
  // Bytes that are no picture fail with an error text and leave slot 3 empty and unmarked.
  EXPECT_FALSE(LoadReportPhoto(3, files.bytes(QStringLiteral("bad.jpg"), QByteArray("no picture")), pictures, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_TRUE(pictures.photos[3].isNull());
  EXPECT_EQ(gPhotoItems[3].PictureLoaded, 0);
  // kPhotoSlots is one past the last slot, so it is refused.
  EXPECT_FALSE(LoadReportPhoto(kPhotoSlots, png, pictures, &error));
  ClearReportModel();
}

TEST_F(SlotDeliveryTest, UnreadableFileIsRefused) {
  QString error;
  EXPECT_FALSE(LoadForReport(files.bytes(QStringLiteral("X.WQD"), QByteArray("garbage")), &error));
  // The error message starts with message text 21 from the loaded message table.
  EXPECT_TRUE(error.startsWith(MessageText(21)));
  // A missing file is refused as well.
  EXPECT_FALSE(LoadForReport(files.path(QStringLiteral("missing.ZTX")), &error));
}

}  // namespace
}  // namespace tq
