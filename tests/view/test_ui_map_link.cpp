// The map link of a device ZTX file's GPS position: the host comes from the user's
// stored setting (a value that is not a plain host name gives the default), and a click
// on the location label opens the address built from the parsed position.

#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "fixtures/ztx_fixture.h"
#include "platform/registry.h"
#include "platform/shell_open.h"
#include "ui_window_fixture.h"
#include "view/map_link.h"

namespace tq {
namespace {

// The stored host for the duration of a test, read afresh.
class StoredMapHost {
 public:
  explicit StoredMapHost(const std::optional<QString>& host) : store_(dir_.filePath(QStringLiteral("r.ini"))) {
    if (host) {
      EXPECT_TRUE(WriteRegistryString(kMapHostSection, kMapHostKey, *host));
    }
    ReloadMapServiceHost();
  }
  ~StoredMapHost() { ReloadMapServiceHost(); }

 private:
  QTemporaryDir dir_;
  ScopedRegistryFile store_;
};

TEST(MapLinkSetting, StoredHostIsUsedAndAnUnsafeOneFallsBackToTheDefault) {
  const QString fallback = QString::fromLatin1(kDefaultMapServiceHost);
  struct Case {
    std::optional<QString> stored;
    QString want;
  } cases[] = {
      {std::nullopt, fallback},
      {QStringLiteral("maps.example.org"), QStringLiteral("maps.example.org")},
      {QStringLiteral(" localhost:8080 "), QStringLiteral("localhost:8080")},
      {QStringLiteral("evil.com/x?y"), fallback},
      {QStringLiteral("a b"), fallback},
      {QStringLiteral("javascript:alert(1)"), fallback},
      {QStringLiteral("user@evil.com"), fallback},
      {QStringLiteral("evil.com\n"), QStringLiteral("evil.com")},  // trimmed: a plain host
      {QStringLiteral("evil.com\nx"), fallback},
      {QStringLiteral("file:///etc/passwd"), fallback},
      {QString(), fallback},
  };
  ZtxHeader header;
  const QByteArray lat = "12.5", lon = "45.25";
  std::copy(lat.begin(), lat.end(), header.GPS_Ido.begin());
  std::copy(lon.begin(), lon.end(), header.GPS_Keido.begin());
  for (const Case& c : cases) {
    StoredMapHost stored(c.stored);
    EXPECT_EQ(MapServiceHost(), c.want) << (c.stored ? c.stored->toStdString() : "(none)");
    const auto url = MapAddressOf(header);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->toString(), QStringLiteral("https://") + c.want +
                                   QStringLiteral("/maps?q=loc:12.500000,45.250000&ll=12.500000,45.250000&z=16"));
  }
  // A host refused for this run is never stored; an accepted one is, and is read back.
  StoredMapHost empty(std::nullopt);
  EXPECT_FALSE(StoreMapServiceHost(QStringLiteral("evil.com/x")));
  EXPECT_FALSE(IsValidMapHost(QStringLiteral("evil.com\n")));
  EXPECT_FALSE(ReadRegistryString(kMapHostSection, kMapHostKey).has_value());
  EXPECT_TRUE(StoreMapServiceHost(QStringLiteral("maps.example.net")));
  ReloadMapServiceHost();
  EXPECT_EQ(MapServiceHost(), QStringLiteral("maps.example.net"));
}

class MapLinkClick : public testing::DataWindowArea {
 protected:
  FrmMain* OpenWithGps(int slot, const char* latitude, const char* longitude) {
    fixtures::ScanScene scene;
    scene.traces = 60;
    fixtures::ZtxFixture f = fixtures::RealisticZtx(scene);
    f.GPS_Ido = latitude;
    f.GPS_Keido = longitude;
    const QString path = files.path(QStringLiteral("G%1.ZTX").arg(slot));
    EXPECT_TRUE(fixtures::WriteZtxFixture(path, f));
    return OpenPath(slot, path);
  }
};

TEST_F(MapLinkClick, ClickingTheLocationOpensTheMapOfAFileWithGpsOnly) {
  StoredMapHost stored(QStringLiteral("maps.example.org"));
  RecordingShell shell;
  FrmMain* w = OpenWithGps(1, "35.681236", "139.767125");
  ASSERT_TRUE(w->lbl_Location->isVisible());
  EXPECT_TRUE(w->lbl_Location->text().contains(QStringLiteral(" 35.681236")));
  EXPECT_TRUE(w->lbl_Location->text().contains(QStringLiteral(" 139.767125")));
  QTest::mouseClick(w->lbl_Location, Qt::LeftButton);
  ASSERT_EQ(shell.opened.size(), 1);
  EXPECT_EQ(shell.opened[0], QStringLiteral("https://maps.example.org/maps?q=loc:35.681236,139.767125"
                                            "&ll=35.681236,139.767125&z=16"));
  // Only a left click opens it.
  QTest::mouseClick(w->lbl_Location, Qt::RightButton);
  EXPECT_EQ(shell.opened.size(), 1);

  // No position (the device writes "0..." or blanks): the label stays hidden and a
  // click that reaches it anyway opens nothing.
  int slot = 2;
  for (const char* none : {"0.000000", "", "-"}) {
    FrmMain* n = OpenWithGps(slot++, none, "0.000000");
    EXPECT_FALSE(n->lbl_Location->isVisible()) << none;
    QTest::mouseClick(n->lbl_Location, Qt::LeftButton);
    EXPECT_EQ(shell.opened.size(), 1) << none;
  }
  // With the GPS option off the label is hidden and cannot open the map.
  w->showGpsPosition = 0;
  w->ReLayout();
  w->UpdateCursor();
  EXPECT_FALSE(w->lbl_Location->isVisible());
  QTest::mouseClick(w->lbl_Location, Qt::LeftButton);
  EXPECT_EQ(shell.opened.size(), 1);
}

}  // namespace
}  // namespace tq
