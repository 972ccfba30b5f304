/*
 * Tests how report photos are read from files, refused, scaled and stored in a workbook. A fixture
 * writes each sample file and returns its path. ReadReportPhoto gives the decoded image and its
 * source: a JPEG flag, plus the file's bytes when they still match the image. LoadReportPhoto puts
 * a photo in a slot of ReportPictures, and ReportPhotoPicture or SaveExcelReport turn slots into
 * workbook pictures that ReadXlsx reads back. Tests change global settings and the report model,
 * so TearDown restores both after each test.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include "app/frame_samples.h"
#include "fixtures/photo_fixture.h"
#include "report/layout_engine.h"
#include "report/layout_file.h"
#include "report/page_model.h"
#include "report/report_photo.h"
#include "report/report_photo_fixture.h"
#include "report/report_workbook.h"
#include "report/slot_delivery.h"
#include "systemdata/settings.h"
#include "workbooks/workbook_fixture.h"

namespace tq {
namespace {

using namespace tq::testing;

class ReportPhotoTest : public ::testing::Test {
 protected:
  void SetUp() override { SetReportLayoutDefaults(); }
  // Restores the globals the tests change (the language, the photo and data counts and the loaded
  // model) so no test's state reaches the next.
  void TearDown() override {
    gDefaultSettings = DefaultSettingsDefaults();
    SetReportLayoutDefaults();
    ClearReportModel();
  }
  SampleFiles files;
};

// For every unreadable sample, the read must fail with that sample's own failure cause and both
// forms of its text must be non-empty.
TEST_F(ReportPhotoTest, FilesThatAreNoUsablePictureAreRefusedWithTheirCause) {
  const QByteArray jpeg = fixtures::CameraJpeg(320, 240, 1);
  for (const UnreadablePhoto& c : UnreadablePhotos(files)) {
    SCOPED_TRACE(c.name);
    QElapsedTimer clock;
    clock.start();
    PhotoFailure failure = PhotoFailure::None;
    EXPECT_FALSE(ReadReportPhoto(c.path, &failure));
    EXPECT_EQ(failure, c.failure);
    // The 2000 ms bound catches a refusal that comes only after a full decode of the file.
    EXPECT_LT(clock.elapsed(), 2000);  // refused at once, not after a decode
    EXPECT_FALSE(PhotoFailureText(failure, false).isEmpty());
    EXPECT_FALSE(PhotoFailureText(failure, true).isEmpty());
  }
  // The slot keeps what it had, and the reason is given in the report's language.
  ReportPictures pictures;
  // Fills slot 0 first so the failed load below can be checked against a slot that already holds a
  // photo.
  ASSERT_TRUE(LoadReportPhoto(0, files.bytes(QStringLiteral("ok.jpg"), jpeg), pictures));
  const QImage before = pictures.photos[0];
  gDefaultSettings.Language = QStringLiteral("EN");
  QString why;
  const QString fifo = files.path(QStringLiteral("fifo.jpg"));  // the table's FIFO
  // The FIFO is not a regular file, so the load must stop with NotRegularFile and put that cause's
  // text into why.
  EXPECT_FALSE(LoadReportPhoto(0, fifo, pictures, &why));
  EXPECT_EQ(why, PhotoFailureText(PhotoFailure::NotRegularFile, false));
  EXPECT_EQ(pictures.photos[0], before);
  // PictureLoaded is still 1 from the first load, so the failed load did not reset the slot's
  // flag.
  EXPECT_EQ(gPhotoItems[0].PictureLoaded, 1);
}

// An 8000 x 6000 photo is 4:3, so the long side becomes kPhotoLongSidePixels and the height
// follows that ratio, giving 536.
TEST_F(ReportPhotoTest, A48MegapixelPhotoLoadsScaledToWhatTheBoxesNeed) {
  const QString big = files.bytes(QStringLiteral("big.jpg"), fixtures::CameraJpeg(8000, 6000, 3, 60));
  ReportPictures pictures;
  QString why;
  ASSERT_TRUE(LoadReportPhoto(4, big, pictures, &why)) << why.toStdString();
  EXPECT_EQ(pictures.photos[4].size(), QSize(kPhotoLongSidePixels, 536));
  EXPECT_TRUE(pictures.photoSources[4].jpeg);
  // The source stays marked as JPEG after scaling, so the workbook can still store it as JPEG.
  EXPECT_TRUE(pictures.photoSources[4].ownBytes.isEmpty());  // shrunk: the file's bytes are not that picture
  // A PNG of 5000 x 4000 (80 MB decoded whole) is read row by row at the needed size.
  const QString png = files.bytes(QStringLiteral("big.png"), Encoded(fixtures::CameraPicture(5000, 4000, 4), "png", 90));
  const std::optional<ReadPhoto> p = ReadReportPhoto(png);
  ASSERT_TRUE(p);
  // A 5000 x 4000 picture is 5:4, so the same long side gives a height of 572 rather than 536.
  EXPECT_EQ(p->image.size(), QSize(kPhotoLongSidePixels, 572));
  EXPECT_FALSE(p->source.jpeg);
}

// Qt shrinks a picture of 1 bit a pixel into black and white dots, whatever its palette.
TEST_F(ReportPhotoTest, APictureOfAPaletteKeepsItsColourWhenReadShrunkAndStored) {
  // Orange cannot survive as black and white dots, so checking it at each stage detects a palette
  // that was lost.
  const QRgb orange = qRgb(255, 165, 0);
  struct Case {
    const char* name;
    QByteArray file;
    QSize read;
  } cases[] = {
      {"1-bit PNG", PalettePicture(640, 480, orange, 1, "png"), QSize(640, 480)},
      {"1-bit PNG, shrunk", PalettePicture(3000, 2000, orange, 1, "png"), QSize(kPhotoLongSidePixels, 476)},
      {"8-bit palette PNG, shrunk", PalettePicture(2000, 1500, orange, 8, "png"), QSize(kPhotoLongSidePixels, 536)},
      {"1-bit BMP, shrunk", PalettePicture(1600, 1200, orange, 1, "bmp"), QSize(kPhotoLongSidePixels, 536)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ReadPhoto> photo = ReadReportPhoto(files.bytes(QStringLiteral("p"), c.file));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->image.size(), c.read);
    // Shrunk again into a small box, and shrunk into a workbook's box as stored there.
    const QImage boxed = photo->image.scaled(QSize(99, 77), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // A box of 120 x 90 points is 500 x 375 pixels at 300 dpi (120 / 72 x 300 = 500), so the
    // stored PNG's width is 500.
    const std::optional<SheetPicture> stored = ReportPhotoPicture(photo->image, photo->source, 120, 90);
    ASSERT_TRUE(stored);
    const QImage back = QImage::fromData(stored->png);
    EXPECT_EQ(back.width(), 500);
    // Two pixels at the edge, the centre and the far corner are checked in the read, boxed and
    // stored images.
    for (const QImage* image : {&photo->image, &boxed, &back})
      for (const QPoint at : {QPoint(0, 0), QPoint(1, 0), QPoint(image->width() / 2, image->height() / 2),
                              QPoint(image->width() - 1, image->height() - 1)})
        EXPECT_EQ(image->pixel(at), orange) << image->width() << " x " << image->height() << " at " << at.x()
                                            << ", " << at.y();
  }
}

// Orientation tag 6 turns the 400 x 300 picture to 300 x 400. The file's bytes still hold the
// unturned picture, so they are not kept.
TEST_F(ReportPhotoTest, TheOrientationTagTurnsThePhotoAndItsBytesAreNotKept) {
  const QByteArray jpeg = fixtures::CameraJpeg(400, 300, 5);
  const std::optional<ReadPhoto> upright = ReadReportPhoto(files.bytes(QStringLiteral("u.jpg"), jpeg));
  ASSERT_TRUE(upright);
  EXPECT_EQ(upright->image.size(), QSize(400, 300));
  EXPECT_EQ(upright->source.ownBytes, jpeg);
  const std::optional<ReadPhoto> turned =
      ReadReportPhoto(files.bytes(QStringLiteral("t.jpg"), fixtures::WithOrientationTag(jpeg, 6)));
  ASSERT_TRUE(turned);
  EXPECT_EQ(turned->image.size(), QSize(300, 400));
  EXPECT_TRUE(turned->source.jpeg);
  EXPECT_TRUE(turned->source.ownBytes.isEmpty());
}

// The box is 160 x 120 points, so no stored side may exceed PrintPixels of that side.
TEST_F(ReportPhotoTest, TheWorkbookTakesAJpegAsJpegAndNoMorePixelsThanPrintAt300Dpi) {
  const QByteArray small = fixtures::CameraJpeg(400, 300, 6);
  const QByteArray large = fixtures::CameraJpeg(3000, 2000, 7);
  const QByteArray png = Encoded(fixtures::CameraPicture(3000, 2000, 8), "png", 90);
  struct Case {
    const char* name;
    QByteArray file;
    PictureFormat format;
    QSize pixels;    // in the workbook, placed 160 x 120 points (667 x 500 at 300 dpi)
    bool ownBytes;   // the file's bytes as they are
  } cases[] = {
      {"small JPEG", small, PictureFormat::Jpeg, QSize(400, 300), true},
      {"large JPEG", large, PictureFormat::Jpeg, QSize(667, 444), false},
      {"turned JPEG", fixtures::WithOrientationTag(small, 8), PictureFormat::Jpeg, QSize(300, 400), false},
      {"PNG", png, PictureFormat::Png, QSize(667, 444), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ReadPhoto> photo = ReadReportPhoto(files.bytes(QStringLiteral("p"), c.file));
    ASSERT_TRUE(photo);
    const std::optional<SheetPicture> p = ReportPhotoPicture(photo->image, photo->source, 160, 120);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->format, c.format);
    EXPECT_EQ(QSize(p->pixelWidth, p->pixelHeight), c.pixels);
    // The picture's bytes equal the file exactly when the file is stored unchanged: only the
    // small, unturned JPEG.
    EXPECT_EQ(p->png == c.file, c.ownBytes);
    EXPECT_LE(p->pixelWidth, PrintPixels(160));
    EXPECT_LE(p->pixelHeight, PrintPixels(120));
    const QImage back = QImage::fromData(p->png);
    EXPECT_EQ(back.size(), c.pixels);
    // Fewer than 2 bytes per pixel shows the bytes are compressed, not raw pixels.
    EXPECT_LT(p->png.size(), 2 * c.pixels.width() * c.pixels.height());  // compressed
  }
}

TEST_F(ReportPhotoTest, AReportOfCameraJpegsStaysNearTheSizeOfItsFilesAndStoresAPhotoOnce) {
  // These counts set the model to three photo items and one data item before LoadReportModel
  // builds it.
  gPhotoNum = 3;
  gDataNum = 1;
  ReportWorkState w;
  LoadReportModel(w);
  ReportPictures pictures;
  const QByteArray a = fixtures::CameraJpeg(4000, 3000, 9), b = fixtures::CameraJpeg(320, 240, 10);
  const QString fileA = files.bytes(QStringLiteral("a.jpg"), a);
  ASSERT_TRUE(LoadReportPhoto(0, fileA, pictures));
  // The same file in two slots must end up as one media part in the workbook.
  ASSERT_TRUE(LoadReportPhoto(1, fileA, pictures));  // the same photo in two slots
  ASSERT_TRUE(LoadReportPhoto(2, files.bytes(QStringLiteral("b.jpg"), b), pictures));
  const QString out = files.path(QStringLiteral("report.xlsx"));
  // SaveExcelReport returns nothing on success, so a false result means the workbook was written.
  ASSERT_FALSE(SaveExcelReport(w, pictures, out));
  const std::optional<XlsxContent> x = ReadXlsx(out);
  ASSERT_TRUE(x);
  EXPECT_EQ(x->pictures.size(), 4u);  // three photos and the empty data holder
  EXPECT_EQ(x->mediaCount, 3);        // the photo of two slots once
  const std::optional<XlsxPart> types = ReadXlsxPart(out, QStringLiteral("\\[Content_Types\\].xml"));
  ASSERT_TRUE(types);
  EXPECT_TRUE(types->bytes.contains("image/jpeg"));
  // The small photo goes in as its own file, stored.
  bool own = false;
  // Searches the media parts for the one whose bytes equal the small JPEG and records whether it
  // was stored without compression.
  for (int n = 1; n <= 3; ++n) {
    const std::optional<XlsxPart> media = ReadXlsxPart(out, QStringLiteral("xl/media/image%1.jpeg").arg(n));
    if (media && media->bytes == b) own = media->method == QLatin1String("stored");
  }
  EXPECT_TRUE(own);
  // Even with the large photo placed twice, the workbook must be smaller than the two JPEG files
  // together.
  EXPECT_LT(QFile(out).size(), a.size() + b.size());
}

TEST_F(ReportPhotoTest, ADataImageEncodedAtItsDeliveryIsCopiedOnlyWhileItIsTheSlotsImage) {
  gPhotoNum = 0;
  gDataNum = 1;
  ReportWorkState w;
  LoadReportModel(w);
  ReportPictures pictures;
  pictures.dataImages[0] = MakePicture(300, 100);
  // Encoding at delivery leaves a ready picture in dataPictures[0], which a later save can reuse.
  EncodeReportDataImage(pictures, 0);
  ASSERT_TRUE(pictures.dataPictures[0].picture);
  // Replacing the PNG bytes with a marker shows whether the sheet takes the encoded copy instead
  // of encoding again.
  pictures.dataPictures[0].picture->png = QByteArray("ahead");  // marks the copy
  const auto ahead = ReportWorkbookSheet(pictures);
  ASSERT_TRUE(ahead);
  ASSERT_EQ(ahead->pictures.size(), 1u);
  EXPECT_EQ(ahead->pictures[0].png, QByteArray("ahead"));
  // Another image in the slot (a new delivery not yet encoded, or a cleared slot) is
  // encoded at the save, never taken from the older one.
  pictures.dataImages[0] = MakePicture(200, 100);
  // The 200 x 100 image now in the slot is encoded fresh, so its width of 200 appears and the
  // marker does not.
  const auto replaced = ReportWorkbookSheet(pictures);
  ASSERT_TRUE(replaced);
  EXPECT_EQ(replaced->pictures[0].pixelWidth, 200);
  EXPECT_NE(replaced->pictures[0].png, QByteArray("ahead"));
  // An empty image stands for a cleared slot, and its picture must also not be the earlier encoded
  // copy.
  pictures.dataImages[0] = QImage();
  const auto cleared = ReportWorkbookSheet(pictures);
  ASSERT_TRUE(cleared);
  EXPECT_NE(cleared->pictures[0].png, QByteArray("ahead"));
}

}  // namespace
}  // namespace tq
