/*
 * Checks CreateUniqueTempFile: two calls with one prefix give two different empty files in the
 * given folder, and a missing folder, or one too deep for any name, gives an empty string.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/temp_files.h"

namespace tq {
namespace {

TEST(TempFiles, CreatesDistinctEmptyFilesNamedByPrefix) {
  QTemporaryDir dir;
  const QString a = CreateUniqueTempFile(dir.path(), QStringLiteral("vxq77"));
  const QString b = CreateUniqueTempFile(dir.path(), QStringLiteral("vxq77"));
  ASSERT_FALSE(a.isEmpty());
  ASSERT_FALSE(b.isEmpty());
  EXPECT_NE(a, b);
  // Only the prefix's first three characters are kept: "vxq77" gives names of "vxq", four
  // uppercase hex digits and ".TMP".
  const QRegularExpression form(QStringLiteral("^vxq[0-9A-F]{4}\\.TMP$"));
  for (const QString& p : {a, b}) {
    QFileInfo info(p);
    EXPECT_TRUE(info.exists());
    EXPECT_EQ(info.size(), 0);
    EXPECT_EQ(info.absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
    EXPECT_TRUE(form.match(info.fileName()).hasMatch()) << info.fileName().toStdString();
  }
}

TEST(TempFiles, FailsInsteadOfCuttingOrWhenFolderIsMissing) {
  QTemporaryDir dir;
  EXPECT_EQ(CreateUniqueTempFile(dir.filePath(QStringLiteral("missing")), QStringLiteral("vxq")), QString());
  // The 250-character folder name leaves no room for a file name, so the call must fail instead of
  // cutting the name.
  const QString deep = dir.path() + QLatin1Char('/') + QString(250, QLatin1Char('d'));
  ASSERT_TRUE(QDir().mkpath(deep));  // exists, but no name fits beside it
  EXPECT_EQ(CreateUniqueTempFile(deep, QStringLiteral("vxq")), QString());
}

}  // namespace
}  // namespace tq
